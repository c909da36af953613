/*
 * Recomputes one grade's statistics for the current test from the session alone, as an independent
 * check on the engine. Run decodes each slot's sex group and score codes once in reset, then
 * writes every figure into its Result through G and S. compute calls the steps in a fixed order,
 * each using what earlier ones left. Rounded figures are decided on exact fractions, and both the
 * first pass and the deviation values can stop the run with a message.
 */
#include "StatisticsReference.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace reference {

namespace {

// ---------------------------------------------------------------------------------
// Exact fractions, so that "Trunc(y + 0.5)" is decided on the exact value of y.

std::int64_t mul(std::int64_t a, std::int64_t b)
{
    // Multiplies through the GCC/Clang overflow builtin and throws instead of wrapping, so a
    // fraction too large to hold fails the test rather than giving a wrong figure.
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("reference fraction too large");
    return r;
}

std::int64_t add(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw std::overflow_error("reference fraction too large");
    return r;
}

// Kept with a positive denominator and in lowest terms, so the sign lives in the numerator:
// Fraction(3, −6) becomes −1/2, and since gcd(0, d) is d, any zero becomes 0/1.
struct Fraction
{
    std::int64_t num = 0;
    std::int64_t den = 1;

    Fraction(std::int64_t n = 0, std::int64_t d = 1) : num(n), den(d)
    {
        if (den < 0) {
            num = -num;
            den = -den;
        }
        const std::int64_t g = std::gcd(num, den);
        if (g > 1) {
            num /= g;
            den /= g;
        }
    }
};

// The checked cross products throw even when the reduced result would fit.
Fraction operator+(Fraction a, Fraction b)
{
    return {add(mul(a.num, b.den), mul(b.num, a.den)), mul(a.den, b.den)};
}
Fraction operator-(Fraction a, Fraction b)
{
    return a + Fraction(-b.num, b.den);
}
Fraction operator*(Fraction a, Fraction b)
{
    return {mul(a.num, b.num), mul(a.den, b.den)};
}
Fraction operator/(Fraction a, Fraction b)
{
    return {mul(a.num, b.den), mul(a.den, b.num)};
}
bool operator<=(Fraction a, Fraction b)
{
    return mul(a.num, b.den) <= mul(b.num, a.den);
}

// Cuts toward zero.
std::int64_t Trunc(Fraction f)
{
    // Integer division in C++ truncates, so −1699/2 gives −849, the −849.5 case of the
    // deviation-value test.
    return f.num / f.den;
}

const Fraction Half(1, 2);

// Trunc(√w + 0.5) for w >= 0: the m with m − 0.5 <= √w < m + 0.5, i.e.
// (m − 0.5)² <= w < (m + 0.5)². A floating-point guess, corrected exactly.
std::int64_t roundedSquareRoot(Fraction w)
{
    // Guesses from a long double root, then corrects exactly: down while (m − ½)² exceeds w, up
    // while (m + ½)² still fits. For w = 156.25, √w = 12.5 and the guess 13 passes both checks.
    auto m = static_cast<std::int64_t>(
        std::sqrt(static_cast<long double>(w.num) / static_cast<long double>(w.den)) + 0.5L);
    auto lower = [](std::int64_t k) { return (Fraction(k) - Half) * (Fraction(k) - Half); };
    // The m > 0 guard keeps the answer at 0 for w below ¼.
    while (m > 0 && !(lower(m) <= w))
        --m;
    while (lower(m + 1) <= w)
        ++m;
    return m;
}

// ---------------------------------------------------------------------------------
// Reading the sheet.

constexpr bool subjectInTotal[4][10] = {
    {},
    {false, true, false, true, false, true, false, false, false, false}, // 国語 数学 英語
    {false, true, true, true, true, true, false, false, false, false},   // subjects 1-5
    {false, true, true, true, true, true, true, true, true, true},       // all nine
};

// 0 男子, 1 女子 (transferred students too), -1 no student. Codes the roster never
// gives count as no student.
int sexGroup(int sex)
{
    if (sex == 0 || sex == 10)
        return 0;
    if (sex == 1 || sex == 11)
        return 1;
    return -1;
}

// 0..200 a score, -1 absent, anything else nothing entered.
int scoreCode(int raw)
{
    // Only 0..200 are scores; −2, 201 and other stored oddities read as −9, like a blank.
    if (raw >= 0 && raw <= 200)
        return raw;
    return raw == -1 ? -1 : -9;
}

// Sum 500 over 7: 5000/7 = 714.28…, plus ½ truncates to 714, times 1000 gives 714 000, that is
// 71.4. Sums are never negative, so truncation rounds half up.
FixedPoint roundedAverage(std::int64_t sum, std::int64_t n)
{
    if (n == 0)
        return 0;
    // Trunc(S × 10 ÷ n + 0.5) ÷ 10, held as value × 10 000.
    return Trunc(Fraction(sum * 10, n) + Half) * 1000;
}

// Gives the letter of the first bound at or above p, or the letter after the last bound when none
// holds: rank 21 of 200 gives p = 10.5, which passes 10 and stops at 20, so B.
char levelLetter(std::int64_t rank, std::int64_t population, const std::vector<int> &bounds)
{
    // p in floating point, kept as a single-precision value, then limited to 100.
    float p = static_cast<float>(static_cast<long double>(rank) * 100 / population);
    // A rank beyond the population would exceed 100; capped, it is held by a last bound of 100.
    p = std::min(p, 100.0f);
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (static_cast<long double>(bounds[i]) >= p)
            return static_cast<char>('A' + i);
    }
    return static_cast<char>('A' + bounds.size());
}

// Scratch vectors are indexed by slot 1..lastSlot, with index 0 unused.
struct Run
{
    const Session &in;
    bool withDeviation;
    int lastSlot = 0;
    int classes = 0;
    std::vector<std::array<int, 10>> code; // [slot][subject]
    std::vector<int> group;                // [slot]
    // out must be declared before G and S: members are initialised in declaration order, and G
    // binds to *out.grade and S to out.students.
    Result out;
    GradeStatistics &G;
    std::vector<StudentFigures> &S;

    Run(const Session &session, bool deviation)
        : in(session), withDeviation(deviation), G(*out.grade), S(out.students)
    {}

    // The −1 and 9999 sentinels let the first real score replace them; a group without scores
    // keeps them. Only the current TestNo is decoded.
    void reset()
    {
        for (auto &row : G.maxScore)
            row.fill(-1);
        for (auto &row : G.minScore)
            row.fill(9999);
        lastSlot = in.ClassCount[in.EditGrade] * in.ClassMax;
        classes = in.ClassCount[in.EditGrade];
        S.assign(static_cast<size_t>(lastSlot) + 1, StudentFigures{});
        code.assign(static_cast<size_t>(lastSlot) + 1, {});
        group.assign(static_cast<size_t>(lastSlot) + 1, -1);
        for (int slot = 1; slot <= lastSlot; ++slot) {
            const StudentRecord &student = in.Students[static_cast<size_t>(slot)];
            group[slot] = sexGroup(student.Sex);
            for (int s = 1; s <= 9; ++s)
                code[slot][s] = scoreCode(student.Score[in.TestNo][s]);
        }
    }

    // Excluded slots (no sex group, or every cell −9) get −9 for every rank. Otherwise a rank left
    // at 0 means still to be ranked; an absence sets −1 on the subject and on each total holding
    // it.
    bool firstPass()
    {
        for (int slot = 1; slot <= lastSlot; ++slot) {
            const StudentRecord &student = in.Students[static_cast<size_t>(slot)];
            StudentFigures &f = S[slot];
            const int g = group[slot];
            const bool noScore = std::all_of(code[slot].begin() + 1, code[slot].end(),
                                             [](int x) { return x == -9; });
            if (g < 0 || noScore) {
                for (int k = 1; k <= 3; ++k)
                    f.totalRank[k] = -9;
                for (int s = 1; s <= 9; ++s)
                    f.subjectRank[s] = -9;
                continue;
            }
            // A class part outside the grade's classes counts for the whole grade only.
            int c = student.ClassNo[in.EditGrade] / 100;
            // 2150 gives part 21 and −150 gives −1; both land in row 0, which averages() later
            // extends with every class.
            if (c < 1 || c > classes)
                c = 0;
            for (int s = 1; s <= 9; ++s) {
                const int x = code[slot][s];
                for (int k = 1; k <= 3; ++k) {
                    if (!subjectInTotal[k][s])
                        continue;
                    if (x >= 0)
                        f.total[k] = static_cast<std::int16_t>(f.total[k] + x);
                    else if (x == -1)
                        f.totalRank[k] = -1;
                }
                if (x >= 0) {
                    G.maxScore[s][g] = std::max<std::int16_t>(G.maxScore[s][g], x);
                    G.minScore[s][g] = std::min<std::int16_t>(G.minScore[s][g], x);
                    G.sum[s][c][g] += x;
                    G.count[s][c][g] += 1;
                    // Squares are kept ×10 000 like the fixed-point figures: a score of 80 adds 64
                    // 000 000.
                    G.sumOfSquares[s][g] += std::int64_t{x} * x * 10000;
                    // Scores of 100 and above, up to 200, share band 10.
                    G.band[s][std::min(x / 10, 10)][g] += 1;
                } else {
                    f.subjectRank[s] = x;
                }
            }
        }
        for (int s = 1; s <= 9; ++s) {
            G.maxScore[s][2] = std::max(G.maxScore[s][0], G.maxScore[s][1]);
            G.minScore[s][2] = std::min(G.minScore[s][0], G.minScore[s][1]);
            const int best = G.maxScore[s][2];
            // A best score over 50 marks a 100-point test, 0..50 a 50-point one, and the −1
            // sentinel an untested subject with 0 full marks.
            G.fullMarks[s] = best > 50 ? 100 : (best >= 0 ? 50 : 0);
        }
        for (int k = 1; k <= 3; ++k) {
            int marks = 0;
            for (int s = 1; s <= 9; ++s)
                marks += subjectInTotal[k][s] ? G.fullMarks[s] : 0;
            G.bandWidth[k] = marks / 10;
        }
        if (G.bandWidth[1] == 0) {
            out.message =
                QStringLiteral("成績素点が入力されていません。\n\n    処理を中断します。");
            return false;
        }
        return true;
    }

    // Only totals still at rank 0 are banded, which rules out excluded slots, so group[slot] is 0
    // or 1. Totals 2 and 3 hold total 1's subjects, so their widths are not below bandWidth[1],
    // already non-zero.
    void totalBands()
    {
        for (int slot = 1; slot <= lastSlot; ++slot) {
            for (int k = 1; k <= 3; ++k) {
                if (S[slot].totalRank[k] == 0) {
                    const int b = std::min(S[slot].total[k] / G.bandWidth[k], 10);
                    G.band[9 + k][b][group[slot]] += 1;
                }
            }
        }
        for (int row = 1; row <= 12; ++row) {
            for (int b = 0; b <= 10; ++b)
                G.band[row][b][2] =
                    static_cast<std::int16_t>(G.band[row][b][0] + G.band[row][b][1]);
        }
    }

    // Competition ranks: one more than the number of values above, found in a sorted copy.
    template <typename ValueOf, typename RankOf> void rankBy(ValueOf value, RankOf rankField)
    {
        // Only fields still 0 take part. In the values sorted high to low, lower_bound finds the
        // first not above the slot's value, so 90, 80, 80, 70 rank 1, 2, 2, 4.
        std::vector<int> valid;
        std::vector<int> values;
        for (int slot = 1; slot <= lastSlot; ++slot) {
            if (rankField(S[slot]) == 0) {
                valid.push_back(slot);
                values.push_back(value(slot));
            }
        }
        std::sort(values.begin(), values.end(), std::greater<>());
        for (int slot : valid) {
            const auto above =
                std::lower_bound(values.begin(), values.end(), value(slot), std::greater<>());
            rankField(S[slot]) = static_cast<int>(above - values.begin()) + 1;
        }
    }

    void ranks()
    {
        for (int k = 1; k <= 3; ++k)
            rankBy([&](int slot) { return int{S[slot].total[k]}; },
                   [k](StudentFigures &f) -> std::int16_t & { return f.totalRank[k]; });
        for (int s = 1; s <= 9; ++s)
            rankBy([&](int slot) { return code[slot][s]; },
                   [s](StudentFigures &f) -> std::int32_t & { return f.subjectRank[s]; });
    }

    // Row 0 starts with the students whose class part was out of range and gains each class, so it
    // ends as the whole grade. Both-sexes averages divide the combined sum by the combined count.
    void averages()
    {
        for (int s = 1; s <= 9; ++s) {
            auto &sum = G.sum[s];
            auto &count = G.count[s];
            for (int c = 1; c <= classes; ++c) {
                for (int g = 0; g <= 1; ++g) {
                    sum[0][g] += sum[c][g];
                    count[0][g] += count[c][g];
                }
                count[c][2] = static_cast<std::int16_t>(count[c][0] + count[c][1]);
                for (int g = 0; g <= 1; ++g)
                    G.average[s][c][g] = roundedAverage(sum[c][g], count[c][g]);
                G.average[s][c][2] = roundedAverage(sum[c][0] + sum[c][1], count[c][2]);
            }
            count[0][2] = static_cast<std::int16_t>(count[0][0] + count[0][1]);
            G.sumOfSquares[s][2] = G.sumOfSquares[s][0] + G.sumOfSquares[s][1];
            for (int g = 0; g <= 1; ++g)
                G.average[s][0][g] = roundedAverage(sum[0][g], count[0][g]);
            G.average[s][0][2] = roundedAverage(sum[0][0] + sum[0][1], count[0][2]);
        }
    }

    // The reports walk down the rank order for the highest total of each group and up it
    // for the lowest. Ranks follow the totals and students tied on a rank share their
    // total, so the walk meets the highest and the lowest valid total of each group
    // whatever the order among ties; students without a rank take no part.
    void highestAndLowestTotals()
    {
        // Only the three- and five-subject totals; a rank below 1 means absent or excluded.
        for (int k = 1; k <= 2; ++k) {
            for (int slot = 1; slot <= lastSlot; ++slot) {
                if (S[slot].totalRank[k] < 1)
                    continue;
                const std::int16_t total = S[slot].total[k];
                for (int g : {2, group[slot]}) {
                    G.maxScore[9 + k][g] = std::max(G.maxScore[9 + k][g], total);
                    G.minScore[9 + k][g] = std::min(G.minScore[9 + k][g], total);
                }
            }
        }
    }

    void averageTotalsAndValidCounts()
    {
        for (int g = 0; g <= 2; ++g) {
            G.averageTotal3[g] = G.average[1][0][g] + G.average[3][0][g] + G.average[5][0][g];
            G.averageTotal5[g] = G.averageTotal3[g] + G.average[2][0][g] + G.average[4][0][g];
            for (int k = 1; k <= 2; ++k) {
                G.validTotalCount[k][g] = 0;
                for (int b = 0; b <= 10; ++b)
                    G.validTotalCount[k][g] += G.band[9 + k][b][g];
            }
        }
        for (int slot = 1; slot <= lastSlot; ++slot)
            G.nineSubjectCount += S[slot].totalRank[3] >= 1 ? 1 : 0;
    }

    // Variance is Σx² ÷ n − a² with the rounded average. For 80 60 70 50: 17400/4 − 65² = 125, ×10
    // 000 = 1 250 000, rounded root 1118, ×100 = 111 800, that is 11.18.
    void standardDeviations()
    {
        for (int s = 1; s <= 9; ++s) {
            for (int g = 0; g <= 2; ++g) {
                const std::int64_t n = G.count[s][0][g];
                if (n == 0) {
                    G.standardDeviation[s][g] = 0;
                    continue;
                }
                const Fraction a(G.average[s][0][g], 10000);
                const Fraction v = Fraction(G.sumOfSquares[s][g] / 10000, n) - a * a;
                // Below zero only because the rounded average is used: no spread.
                G.standardDeviation[s][g] =
                    v.num <= 0 ? 0 : roundedSquareRoot(v * Fraction(10000)) * 100;
            }
        }
    }

    // Everyone is measured against the both-sexes average and deviation, though a zero deviation
    // in the student's own group still gives −9: for 80 with a = 65 and sd = 11.18, 150/11.18 +
    // 50.5 = 63.9…, so 63.
    bool deviationValues()
    {
        for (int slot = 1; slot <= lastSlot; ++slot) {
            const int g = group[slot];
            for (int s = 1; s <= 9; ++s) {
                const int x = code[slot][s];
                std::int64_t value;
                if (g < 0 || x == -9 || G.standardDeviation[s][g] == 0 ||
                    G.standardDeviation[s][2] == 0)
                    value = -9;
                else if (x == -1)
                    value = -1;
                else
                    value = Trunc((Fraction(x) - Fraction(G.average[s][0][2], 10000)) *
                                      Fraction(10) / Fraction(G.standardDeviation[s][2], 10000) +
                                  Fraction(50) + Half);
                // A value outside int16 stops the run with a message instead of being narrowed.
                if (value < INT16_MIN || value > INT16_MAX) {
                    out.message = QStringLiteral(
                        "集計の途中で数値が大きくなりすぎました。\n\n    処理を中断します。");
                    return false;
                }
                S[slot].deviation[s] = static_cast<std::int16_t>(value);
            }
        }
        return true;
    }

    // Uses the first LevelCount bounds. Negative ranks (−1, −9) also get a letter through a
    // negative p; only rank 0 or an empty population leaves the letter 0.
    void relativeLevels()
    {
        const std::vector<int> bounds(in.LevelBound.begin(), in.LevelBound.begin() + in.LevelCount);
        for (int slot = 1; slot <= lastSlot; ++slot) {
            StudentFigures &f = S[slot];
            for (int s = 1; s <= 9; ++s) {
                if (f.subjectRank[s] != 0 && G.count[s][0][2] != 0)
                    f.subjectLevel[s] = levelLetter(f.subjectRank[s], G.count[s][0][2], bounds);
            }
            for (int k = 1; k <= 3; ++k) {
                const int population = k < 3 ? G.validTotalCount[k][2] : G.nineSubjectCount;
                if (f.totalRank[k] != 0 && population != 0)
                    f.totalLevel[k] = levelLetter(f.totalRank[k], population, bounds);
            }
        }
    }

    // noScores reads the raw cells, so a stored 201 counts as entered here, though scoreCode reads
    // it as −9.
    void flags()
    {
        for (int slot = 1; slot <= lastSlot; ++slot) {
            StudentFigures &f = S[slot];
            f.excluded = f.totalRank[1] == -9 && f.totalRank[2] == -9 && f.totalRank[3] == -9;
            const auto &raw = in.Students[static_cast<size_t>(slot)].Score[in.TestNo];
            f.noScores = std::all_of(raw.begin() + 1, raw.end(), [](int x) { return x == -9; });
        }
    }
};

} // namespace

// Order carries data: extreme totals need the assigned ranks, levels need the valid counts, and
// deviation values need the standard deviations; without deviation, those figures stay zero.
Result compute(const Session &session, bool withDeviation)
{
    Run run(session, withDeviation);
    run.reset();
    if (!run.firstPass())
        return std::move(run.out);
    run.totalBands();
    run.ranks();
    run.averages();
    run.highestAndLowestTotals();
    run.averageTotalsAndValidCounts();
    if (withDeviation) {
        run.standardDeviations();
        if (!run.deviationValues())
            return std::move(run.out);
    }
    run.relativeLevels();
    run.flags();
    run.out.ok = true;
    return std::move(run.out);
}

} // namespace reference
