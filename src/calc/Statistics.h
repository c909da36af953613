// The statistics of one test of one grade: totals, ranks, averages, standard
// deviations, deviation values, relative levels, frequency bands, highest and lowest.
// Every figure the reports print comes from here. Per-student results go into the
// statistics fields of the session's score sheet, grade-wide results into one
// GradeStatistics record; both stay valid until the next run.
#pragma once

#include "data/StudentRecord.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct Session;
class Prompter;

// Decimal values with four exact places: the value × 10 000.
using FixedPoint = std::int64_t;
constexpr FixedPoint FixedPointUnit = 10000;

namespace stats {
constexpr int SexGroups = 3; // 0 男子, 1 女子, 2 全体
constexpr int BothSexes = 2;
constexpr int MaxScoreValue = 200; // highest score code that counts as a score
// The largest total that nine scores of at most 200 can make. The rank table holds
// every such total, so a total never shares a rank it does not have.
constexpr int MaxTotalValue = sheet::Subjects * MaxScoreValue;
constexpr int Bands = 11;     // 0..9, and 10 for full marks and above
constexpr int ScoreRows = 11; // subjects 1..9, 10 = three-subject, 11 = five-subject total
constexpr int BandRows = 12;  // subjects 1..9, 10..12 = the three totals
constexpr std::int16_t NoMaximum = -1;
constexpr std::int16_t NoMinimum = 9999;
constexpr std::int16_t ExcludedRank = -9;
} // namespace stats

// Arrays are one larger than their range where the program counts from 1, so the
// subject (1..9), total (1..3) and row (1..11, 1..12) numbers are used as they are;
// index 0 of those is unused. Classes run 0..20 (0 = the whole grade), sex groups 0..2.
struct GradeStatistics
{
    static constexpr int MaxClassIndex = 20;
    template <typename T> using BySex = std::array<T, stats::SexGroups>;

    std::array<BySex<std::int16_t>, stats::ScoreRows + 1> maxScore{};
    std::array<BySex<std::int16_t>, stats::ScoreRows + 1> minScore{};
    // Class 0 is the whole grade once RankAndAverage has run; before, it holds the
    // scores of students who belong to no class of the grade.
    std::array<std::array<std::array<std::int32_t, 2>, MaxClassIndex + 1>, sheet::Subjects + 1>
        sum{};
    std::array<std::array<BySex<std::int16_t>, MaxClassIndex + 1>, sheet::Subjects + 1> count{};
    std::array<BySex<FixedPoint>, sheet::Subjects + 1> sumOfSquares{};
    std::array<std::array<BySex<FixedPoint>, MaxClassIndex + 1>, sheet::Subjects + 1> average{};
    std::array<BySex<FixedPoint>, sheet::Subjects + 1> standardDeviation{};
    BySex<FixedPoint> averageTotal3{};
    BySex<FixedPoint> averageTotal5{};
    std::array<std::array<BySex<std::int16_t>, stats::Bands>, stats::BandRows + 1> band{};
    std::array<std::int32_t, sheet::Subjects + 1> fullMarks{};
    std::array<std::int32_t, sheet::Totals + 1> bandWidth{};
    // Students per total value and per score value; turned into ranks in place.
    std::array<std::array<std::int16_t, sheet::Totals + 1>, stats::MaxTotalValue + 1>
        totalCountByValue{};
    std::array<std::array<std::int32_t, sheet::Subjects + 1>, stats::MaxScoreValue + 1>
        scoreCountByValue{};
    // Students with a valid three-subject (1) and five-subject (2) total per sex group.
    std::array<BySex<std::int32_t>, 3> validTotalCount{};
    // Students with a valid nine-subject total, both sexes.
    std::int32_t nineSubjectCount = 0;
};

// Clears the record and the statistics fields of every slot of the sheet.
void ResetStatistics(Session &session, GradeStatistics &stats);
// The first pass: totals, sums, counts, bands, full marks and band widths. Returns
// false, after showing why, when the grade has no three-subject score at all or a
// figure overflows.
bool AccumulateScores(Session &session, GradeStatistics &stats, Prompter &prompter);
// Ranks, class and grade averages, highest and lowest totals, average totals and valid
// counts. Returns false after a message when a figure overflows.
bool RankAndAverage(Session &session, GradeStatistics &stats, Prompter &prompter);
// Standard deviations and deviation values. Returns false after a message when a
// figure overflows.
bool ComputeDeviationValues(Session &session, GradeStatistics &stats, Prompter &prompter);
// Level letters from the session's level table (LevelCount, LevelBound).
void ComputeRelativeLevels(Session &session, const GradeStatistics &stats);

// The whole run in the order the reports need: reset, first pass and, when that
// succeeds, ranks and averages, deviation values when asked for, relative levels.
// Returns false when the run stopped (its message has been shown).
bool RunStatistics(Session &session, GradeStatistics &stats, Prompter &prompter,
                   bool withDeviation);

// True when the slot's three total ranks are all "excluded" (no student or no score).
bool IsStudentExcluded(const Session &session, int slot);
// True when all nine scores of the current test are "nothing entered" (-9).
bool HasNoScoresInCurrentTest(const Session &session, int slot);
// 0 男子 or 1 女子 for the sex codes of a student (0, 1, 10, 11); -1 for an empty slot
// and for any code the roster does not give. Transferred students (10 転男, 11 転女)
// count as boys and girls; unknown codes count as no student, so no caller indexes
// outside its sex tables.
inline int SexGroup(int sex)
{
    switch (sex) {
    case 0:
    case 10:
        return 0;
    case 1:
    case 11:
        return 1;
    default:
        return -1;
    }
}

// The slots of students in the order of total `total` (1..3) after a run: ranked
// students by rank, equal ranks in slot order, then every other student in slot order.
// The first ranked student holds the highest total and the last the lowest. For the
// rank table.
std::vector<int> RankOrderedSlots(const Session &session, int total);

// The message shown when the grade has no three-subject score.
QString NoScoresMessage();
// The message shown when a count or sum overflows.
QString OverflowMessage();
