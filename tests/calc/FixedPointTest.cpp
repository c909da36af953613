// The rounding rules of the printed figures, on hand-worked cases and on the
// boundaries where floating-point arithmetic lands on the wrong side.
#include "calc/FixedPoint.h"
#include "GradeBuilder.h"
#include "calc/CheckedMath.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using grade::fixed;

TEST(FixedPoint, AverageRoundsHalfUpToOneDecimal)
{
    struct Case
    {
        std::int64_t sum, n;
        FixedPoint expected;
    };
    const Case cases[] = {
        {500, 7, fixed(71.4)},       // 5000 ÷ 7 = 714.28…, + 0.5 → 714 → 71.4
        {1, 20, fixed(0.1)},         // 10 ÷ 20 = 0.5 exactly, + 0.5 → 1 → 0.1 (half goes up)
        {1, 21, fixed(0.0)},         // 10 ÷ 21 = 0.476…, + 0.5 → 0
        {201, 4, fixed(50.3)},       // 2010 ÷ 4 = 502.5 → 503 → 50.3
        {260, 4, fixed(65.0)},       // 650 exactly
        {99999, 1000, fixed(100.0)}, // 999.99 + 0.5 → 1000
        {0, 0, 0},                   // no scores: 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(fixedpoint::roundedAverage(c.sum, c.n), c.expected) << c.sum << " / " << c.n;
}

TEST(FixedPoint, StandardDeviationRoundsHalfUpToTwoDecimals)
{
    struct Case
    {
        const char *what;
        std::int64_t squares, n;
        FixedPoint average, expected;
    };
    const Case cases[] = {
        // 2 4 4 4 5 5 7 9: Σx² = 232, a = 5.0, v = 232/8 − 25 = 4, √v = 2.00
        {"whole", 232, 8, fixed(5.0), fixed(2.00)},
        // 80 60 70 50: Σx² = 17400, a = 65.0, v = 4350 − 4225 = 125, √125 = 11.1803…
        {"truncated", 17400, 4, fixed(65.0), fixed(11.18)},
        // 63 × 0 and 1 × 1: v = 1/64, √v = 0.125 exactly: the half goes up to 0.13
        {"half up", 1, 64, fixed(0.0), fixed(0.13)},
        // 3 × 2 and 61 × 5: a = 4.9, v = 1537/64 − 24.01 = 0.005625, √v = 0.075 exactly → 0.08.
        // In doubles 4.9² is a hair above 24.01 and the result would be 0.07.
        {"double misses", 1537, 64, fixed(4.9), fixed(0.08)},
        // 53 × 1 and 11 × 2: a = 1.2, v = 97/64 − 1.44 = 0.075625, √v = 0.275 → 0.28
        {"half up, a not binary", 97, 64, fixed(1.2), fixed(0.28)},
        // all 100: v = 0
        {"zero", 1000000, 100, fixed(100.0), 0},
        // 19 × 100 and 1 × 99: a = 100.0 (99.95 rounds up), v = 9990.05 − 10000 < 0
        {"radicand below zero", 199801, 20, fixed(100.0), 0},
        {"no scores", 0, 0, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fixedpoint::roundedStandardDeviation(c.squares * FixedPointUnit, c.n, c.average),
                  c.expected)
            << c.what;
}

TEST(FixedPoint, DeviationValueRoundsHalfUpAndTruncatesTowardZero)
{
    struct Case
    {
        const char *what;
        std::int64_t score;
        FixedPoint average, deviation;
        std::int64_t expected;
    };
    const Case cases[] = {
        // (80 − 65) × 10 ÷ 11.18 = 13.416…, + 50.5 = 63.9… → 63
        {"above the average", 80, fixed(65.0), fixed(11.18), 63},
        // (50 − 65) × 10 ÷ 11.18 = −13.416…, + 50.5 = 37.08… → 37
        {"below the average", 50, fixed(65.0), fixed(11.18), 37},
        {"at the average", 65, fixed(65.0), fixed(11.18), 50},
        // (50 − 49.7) × 10 ÷ 2 = 1.5 exactly, + 50.5 = 52. In doubles 50 − 49.7 is
        // 0.2999… and the result would be 51.
        {"half up, a not binary", 50, fixed(49.7), fixed(2.00), 52},
        // (0 − 90) × 10 ÷ 1 + 50.5 = −849.5: Trunc cuts toward zero, to −849
        {"negative", 0, fixed(90.0), fixed(1.00), -849},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fixedpoint::deviationValue(c.score, c.average, c.deviation), c.expected)
            << c.what;
}

TEST(FixedPoint, IntegerSquareRootIsExactAroundSquares)
{
    const std::int64_t big = 3037000499; // the largest root of an int64
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0},
        {1, 1},
        {3, 1},
        {4, 2},
        {99, 9},
        {100, 10},
        {big * big, big},
        {big * big - 1, big - 1},
        {std::numeric_limits<std::int64_t>::max(), big},
    };
    for (auto [n, root] : cases)
        EXPECT_EQ(fixedpoint::integerSquareRoot(n), root) << n;
}

TEST(CheckedMath, OverflowThrowsInsteadOfWrapping)
{
    std::int16_t count = 32766;
    checked::add(count, 1);
    EXPECT_EQ(count, 32767);
    EXPECT_THROW(checked::add(count, 1), checked::Overflow);
    EXPECT_EQ(count, 32767); // left as it was
    EXPECT_THROW(checked::narrow<std::int16_t>(40000), checked::Overflow);
    EXPECT_THROW(checked::product<std::int64_t>(std::int64_t{1} << 62, 2), checked::Overflow);
    EXPECT_THROW(checked::difference<std::int32_t>(std::numeric_limits<std::int32_t>::min(), 1),
                 checked::Overflow);
}

TEST(FixedPoint, DeviationTableAgreesWithTheFormulaForEveryScore)
{
    // Averages and deviations that put the table's steps on every kind of remainder,
    // with negative numerators (scores far below a high average) included.
    const std::pair<FixedPoint, FixedPoint> cases[] = {
        {fixed(65.0), fixed(11.18)}, {fixed(49.7), fixed(2.00)},   {fixed(199.9), fixed(0.01)},
        {fixed(0.0), fixed(0.13)},   {fixed(100.0), fixed(33.33)}, {fixed(3.3), fixed(7.77)},
    };
    for (auto [average, deviation] : cases) {
        const auto table = fixedpoint::deviationTable(average, deviation);
        for (int score = 0; score <= stats::MaxScoreValue; ++score)
            ASSERT_EQ(table[static_cast<size_t>(score)],
                      fixedpoint::deviationValue(score, average, deviation))
                << "a = " << average << ", sd = " << deviation << ", score " << score;
    }
}
