// The rounding rules of the printed figures, in exact integer arithmetic. The results
// are what exact real arithmetic gives for the program's formulas, on every platform
// and for every input, so a figure never lands on the wrong side of a rounding step.
// All values are FixedPoint (value × 10 000); arithmetic is overflow-checked.
#pragma once

#include "calc/Statistics.h"

#include <array>
#include <cstdint>

namespace fixedpoint {

// The largest r with r × r <= n (n >= 0).
std::int64_t integerSquareRoot(std::int64_t n);

// Trunc(S × 10 ÷ n + 0.5) ÷ 10: the average of `n` scores summing to `sum`, rounded
// half up to one decimal; 0 when n is 0.
FixedPoint roundedAverage(std::int64_t sum, std::int64_t n);

// Trunc(√v × 100 + 0.5) ÷ 100 with v = Σx² ÷ n − a², where a is the rounded average
// (a multiple of 0.1): the population standard deviation to two decimals. Because the
// rounded average is used, v can fall below zero (a grade where nearly every score is
// 100); the standard deviation is then 0, which the deviation values read as "none".
FixedPoint roundedStandardDeviation(FixedPoint sumOfSquares, std::int64_t n, FixedPoint average);

// Trunc((x − a) × 10 ÷ sd + 50 + 0.5) for a score x, an average a rounded to 0.1 and
// a standard deviation sd rounded to 0.01 and above 0. Trunc cuts toward zero, also
// for the (rare) negative results.
std::int64_t deviationValue(std::int64_t score, FixedPoint average, FixedPoint standardDeviation);

// deviationValue for every score 0..200 at once, for a standard deviation above 0.
// Consecutive scores differ by a fixed step, so the table is built by adding that step
// instead of dividing for each student.
using DeviationTable = std::array<std::int64_t, stats::MaxScoreValue + 1>;
DeviationTable deviationTable(FixedPoint average, FixedPoint standardDeviation);

} // namespace fixedpoint
