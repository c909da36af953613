#include "calc/FixedPoint.h"

#include "calc/CheckedMath.h"

#include <cmath>

namespace fixedpoint {

namespace {
// An average is a whole number of tenths, a standard deviation of hundredths.
constexpr std::int64_t TenthUnit = FixedPointUnit / 10;
constexpr std::int64_t HundredthUnit = FixedPointUnit / 100;
} // namespace

std::int64_t integerSquareRoot(std::int64_t n)
{
    if (n <= 0)
        return 0;
    // The double square root is within one of the answer for every int64; the two
    // loops make it exact.
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (root > 0 && root > n / root)
        --root;
    while (root + 1 <= n / (root + 1))
        ++root;
    return root;
}

FixedPoint roundedAverage(std::int64_t sum, std::int64_t n)
{
    if (n == 0)
        return 0;
    // S × 10 ÷ n + 0.5 = (20 S + n) ÷ 2n; C++ division truncates like Trunc.
    const auto numerator = checked::sum<std::int64_t>(checked::product<std::int64_t>(sum, 20), n);
    const auto tenths = numerator / checked::product<std::int64_t>(n, 2);
    return checked::product<FixedPoint>(tenths, TenthUnit);
}

FixedPoint roundedStandardDeviation(FixedPoint sumOfSquares, std::int64_t n, FixedPoint average)
{
    if (n <= 0)
        return 0;
    // With Q = Σx² and A = the average in tenths: v = Q ÷ n − A² ÷ 100, so
    // √v × 100 = √R with R = 100 (100 Q − n A²) ÷ n. The result m = Trunc(√R + 0.5) is
    // the largest m with (2m − 1)² <= 4R, i.e. 2m − 1 <= isqrt(floor(4R)).
    const std::int64_t squares = sumOfSquares / FixedPointUnit;
    const std::int64_t tenths = average / TenthUnit;
    const auto numerator = checked::difference<std::int64_t>(
        checked::product<std::int64_t>(squares, 100),
        checked::product<std::int64_t>(n, checked::product<std::int64_t>(tenths, tenths)));
    if (numerator <= 0)
        return 0;
    const std::int64_t fourR = checked::product<std::int64_t>(numerator, 400) / n;
    const std::int64_t hundredths = (integerSquareRoot(fourR) + 1) / 2;
    return checked::product<FixedPoint>(hundredths, HundredthUnit);
}

std::int64_t deviationValue(std::int64_t score, FixedPoint average, FixedPoint standardDeviation)
{
    // With A = the average in tenths and M = the deviation in hundredths:
    // (x − A/10) × 10 ÷ (M/100) + 50.5 = (200 (10x − A) + 101 M) ÷ 2M.
    const std::int64_t tenths = average / TenthUnit;
    const std::int64_t hundredths = standardDeviation / HundredthUnit;
    const auto offset =
        checked::difference<std::int64_t>(checked::product<std::int64_t>(score, 10), tenths);
    const auto numerator =
        checked::sum<std::int64_t>(checked::product<std::int64_t>(offset, 200),
                                   checked::product<std::int64_t>(hundredths, 101));
    return numerator / checked::product<std::int64_t>(hundredths, 2);
}

DeviationTable deviationTable(FixedPoint average, FixedPoint standardDeviation)
{
    // The numerator of deviationValue grows by 200 × 10 with each point of score; the
    // quotient and remainder of a floor division follow it step by step, and Trunc is
    // the floor, plus one for a negative numerator that does not divide evenly.
    const std::int64_t tenths = average / TenthUnit;
    const std::int64_t divisor =
        checked::product<std::int64_t>(standardDeviation / HundredthUnit, 2);
    std::int64_t numerator =
        checked::sum<std::int64_t>(checked::product<std::int64_t>(tenths, -200),
                                   checked::product<std::int64_t>(divisor / 2, 101));
    constexpr std::int64_t step = 2000;
    std::int64_t quotient = numerator / divisor;
    std::int64_t remainder = numerator % divisor;
    if (remainder < 0) {
        remainder += divisor;
        --quotient;
    }
    DeviationTable table{};
    for (int score = 0; score <= stats::MaxScoreValue; ++score) {
        table[static_cast<size_t>(score)] = quotient + (numerator < 0 && remainder != 0 ? 1 : 0);
        numerator += step;
        quotient += step / divisor;
        remainder += step % divisor;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
    }
    return table;
}

} // namespace fixedpoint
