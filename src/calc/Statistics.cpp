// The run as a whole, the reset and the first pass over the sheet.
#include "calc/Statistics.h"

#include "app/Session.h"
#include "calc/CheckedMath.h"
#include "calc/SheetAccess.h"
#include "calc/StatisticsSteps.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

using namespace sheetaccess;

QString NoScoresMessage()
{
    return QStringLiteral("成績素点が入力されていません。\n\n    処理を中断します。");
}

QString OverflowMessage()
{
    return QStringLiteral("集計の途中で数値が大きくなりすぎました。\n\n    処理を中断します。");
}

QString GradeTooLargeMessage()
{
    return QStringLiteral("この学年の生徒数が1000人を超えているため、集計できません。\n\n"
                          "    処理を中断します。");
}

bool HasNoScoresInCurrentTest(const Session &session, int slot)
{
    if (slot < 1 || slot >= static_cast<int>(session.Students.size()))
        return true;
    const auto *scores = currentScores(session.TestNo, session.Students[slot]);
    if (scores == nullptr)
        return true;
    return std::all_of(scores->begin() + 1, scores->end(),
                       [](std::int16_t score) { return score == sheet::NothingEntered; });
}

bool IsStudentExcluded(const Session &session, int slot)
{
    if (slot < 1 || slot >= static_cast<int>(session.Students.size()))
        return true;
    const auto &ranks = session.Students[slot].totalRank;
    return std::all_of(ranks.begin() + 1, ranks.end(),
                       [](std::int16_t rank) { return rank == stats::ExcludedRank; });
}

void ResetStatistics(Session &session, GradeStatistics &stats)
{
    stats = GradeStatistics{};
    for (auto &row : stats.maxScore)
        row.fill(stats::NoMaximum);
    for (auto &row : stats.minScore)
        row.fill(stats::NoMinimum);
    for (StudentRecord &student : session.Students) {
        student.deviation.fill(0);
        student.total.fill(0);
        student.totalRank.fill(0);
        student.subjectRank.fill(0);
        student.subjectLevel.fill(0);
        student.totalLevel.fill(0);
    }
}

namespace {

// A slot left out of every statistic: no student, or no usable score in this test.
// Values the tables cannot hold read as blank cells, so a student with nothing but
// such values is left out too instead of being ranked last with a total of 0.
bool leftOut(const StudentRecord &student, const Codes &codes)
{
    return SexGroup(student.Sex) < 0 || std::all_of(codes.begin() + 1, codes.end(), [](int code) {
               return code == sheet::NothingEntered;
           });
}

// The first pass adds one for each score and each total of a student, and at most 200
// for each score. A grade holds at most 1000 students (a larger one is refused before
// the first pass), so these counts and sums cannot leave their types; the compiler
// checks that here once instead of the program checking every addition.
static_assert(sheet::MaxSlots * stats::MaxScoreValue <= std::numeric_limits<std::int32_t>::max());
static_assert(sheet::MaxSlots <= std::numeric_limits<std::int16_t>::max());

// Students per subject, sex group and score value, and per total, sex group and total
// value (valid totals only). The first pass only counts here; the highest and lowest
// scores and totals, sums of squares, bands and the counts for the ranks all follow
// from these counts afterwards, in short walks over the values.
struct ScoreCounts
{
    std::array<std::array<std::array<std::int32_t, stats::MaxScoreValue + 1>, 2>,
               sheet::Subjects + 1>
        students{};
    std::array<std::array<std::array<std::int16_t, stats::MaxTotalValue + 1>, 2>, sheet::Totals + 1>
        totals{};
    // Sums and numbers of scores per class, sex group and subject, copied into the record
    // at the end; a student's nine subjects lie side by side.
    using ByClass = std::array<std::array<std::array<std::int32_t, sheet::Subjects + 1>, 2>,
                               GradeStatistics::MaxClassIndex + 1>;
    ByClass classSums{};
    ByClass classScores{};
};

void copyClassFigures(const ScoreCounts &counts, GradeStatistics &stats)
{
    for (int s = 1; s <= sheet::Subjects; ++s) {
        for (int c = 0; c <= GradeStatistics::MaxClassIndex; ++c) {
            for (int g = 0; g < 2; ++g) {
                stats.sum[s][c][g] = counts.classSums[c][g][s];
                stats.count[s][c][g] = static_cast<std::int16_t>(counts.classScores[c][g][s]);
            }
        }
    }
}

void summariseScores(const ScoreCounts &counts, GradeStatistics &stats)
{
    for (int s = 1; s <= sheet::Subjects; ++s) {
        for (int g = 0; g < 2; ++g) {
            const auto &byValue = counts.students[s][g];
            // The walk goes up the values: the first value held is the lowest score and
            // the last one the highest. The figures are kept in locals and stored once.
            int lowest = stats::NoMinimum;
            int highest = stats::NoMaximum;
            std::int64_t squares = 0;
            std::array<std::int32_t, stats::Bands> bands{};
            for (int x = 0; x <= stats::MaxScoreValue; ++x) {
                const std::int32_t n = byValue[x];
                if (n == 0)
                    continue;
                lowest = std::min(lowest, x);
                highest = x;
                squares += std::int64_t{x} * x * n;
                bands[std::min(x / 10, stats::Bands - 1)] += n;
                stats.scoreCountByValue[x][s] += n;
            }
            stats.minScore[s][g] = static_cast<std::int16_t>(lowest);
            stats.maxScore[s][g] = static_cast<std::int16_t>(highest);
            stats.sumOfSquares[s][g] = checked::product<FixedPoint>(squares, FixedPointUnit);
            for (int b = 0; b < stats::Bands; ++b)
                stats.band[s][b][g] = checked::narrow<std::int16_t>(bands[b]);
        }
    }
}

void accumulateStudent(StudentRecord &student, const Codes &codes, int classNo, ScoreCounts &counts)
{
    const int group = SexGroup(student.Sex);
    // The score of each subject as it adds to the totals (absent and blank add nothing),
    // and the subjects the student was absent in, as bits by subject number.
    std::array<std::int32_t, sheet::Subjects + 1> added{};
    std::array<std::int32_t, sheet::Subjects + 1> scored{};
    unsigned absent = 0;
    for (int s = 1; s <= sheet::Subjects; ++s) {
        const int x = codes[s];
        if (x >= 0) {
            added[s] = x;
            scored[s] = 1;
            ++counts.students[s][group][x];
        } else {
            student.subjectRank[s] = x;
            absent |= x == sheet::Absent ? 1u << s : 0u;
        }
    }
    // The class sums and counts row by row, which the compiler does in a few vector steps.
    auto &sums = counts.classSums[classNo][group];
    auto &scores = counts.classScores[classNo][group];
    for (int s = 1; s <= sheet::Subjects; ++s) {
        sums[s] += added[s];
        scores[s] += scored[s];
    }
    // A total sums the scores that exist; an absence marks it absent but keeps the sum.
    // The three totals nest: 国語 数学 英語, then 社会 理科, then the other four.
    const int three = added[1] + added[3] + added[5];
    const int five = three + added[2] + added[4];
    const int nine = five + added[6] + added[7] + added[8] + added[9];
    constexpr unsigned threeSubjects = 1u << 1 | 1u << 3 | 1u << 5;
    constexpr unsigned fiveSubjects = threeSubjects | 1u << 2 | 1u << 4;
    student.total[1] = checked::narrow<std::int16_t>(three);
    student.total[2] = checked::narrow<std::int16_t>(five);
    student.total[3] = checked::narrow<std::int16_t>(nine);
    student.totalRank[1] = absent & threeSubjects ? sheet::Absent : 0;
    student.totalRank[2] = absent & fiveSubjects ? sheet::Absent : 0;
    student.totalRank[3] = absent != 0 ? sheet::Absent : 0;
    for (int k = 1; k <= sheet::Totals; ++k) {
        if (student.totalRank[k] == 0)
            ++counts.totals[k][group][student.total[k]];
    }
}

// A subject whose best score is at most 50 was a 50-point test.
void setFullMarksAndBandWidths(GradeStatistics &stats)
{
    for (int s = 1; s <= sheet::Subjects; ++s) {
        auto &highest = stats.maxScore[s];
        auto &lowest = stats.minScore[s];
        highest[stats::BothSexes] = std::max(highest[0], highest[1]);
        lowest[stats::BothSexes] = std::min(lowest[0], lowest[1]);
        const int best = highest[stats::BothSexes];
        stats.fullMarks[s] = best > 50 ? 100 : best >= 0 ? 50 : 0;
    }
    for (int k = 1; k <= sheet::Totals; ++k) {
        int marks = 0;
        for (int s = 1; s <= sheet::Subjects; ++s) {
            if (inTotal(k, s))
                marks += stats.fullMarks[s];
        }
        stats.bandWidth[k] = marks / 10;
    }
}

// Counts per total value for the ranks, the bands of the totals, the valid nine-subject
// totals, and the highest and lowest three- and five-subject totals. The highest is the
// total of the first student in rank order and the lowest that of the last ranked one,
// so they are taken from the counts, per sex group, without ordering anyone. No total
// is above the sum of its subjects' highest scores, which ends each walk early.
void summariseTotals(const ScoreCounts &counts, GradeStatistics &stats)
{
    for (int k = 1; k <= sheet::Totals; ++k) {
        int reachable = 0;
        for (int s = 1; s <= sheet::Subjects; ++s) {
            if (inTotal(k, s))
                reachable += std::max<int>(stats.maxScore[s][stats::BothSexes], 0);
        }
        for (int g = 0; g < 2; ++g) {
            const auto &byValue = counts.totals[k][g];
            int lowest = stats::NoMinimum;
            int highest = stats::NoMaximum;
            std::array<int, stats::Bands> bands{};
            for (int total = 0; total <= reachable; ++total) {
                const int n = byValue[total];
                if (n == 0)
                    continue;
                lowest = std::min(lowest, total);
                highest = total;
                stats.totalCountByValue[total][k] += n;
                bands[std::min(total / stats.bandWidth[k], stats::Bands - 1)] += n;
            }
            for (int b = 0; b < stats::Bands; ++b) {
                stats.band[sheet::Subjects + k][b][g] = static_cast<std::int16_t>(bands[b]);
                if (k == sheet::Totals)
                    stats.nineSubjectCount += bands[b];
            }
            // Only the three- and five-subject totals print their highest and lowest.
            if (k < sheet::Totals) {
                stats.maxScore[sheet::Subjects + k][g] = static_cast<std::int16_t>(highest);
                stats.minScore[sheet::Subjects + k][g] = static_cast<std::int16_t>(lowest);
            }
        }
    }
    for (int k = 1; k < sheet::Totals; ++k) {
        auto &maxRow = stats.maxScore[sheet::Subjects + k];
        auto &minRow = stats.minScore[sheet::Subjects + k];
        maxRow[stats::BothSexes] = std::max(maxRow[0], maxRow[1]);
        minRow[stats::BothSexes] = std::min(minRow[0], minRow[1]);
    }
    for (int row = 1; row <= stats::BandRows; ++row) {
        for (auto &band : stats.band[row])
            band[stats::BothSexes] = checked::sum<std::int16_t>(band[0], band[1]);
    }
}

} // namespace

namespace statsteps {

bool guarded(Prompter &prompter, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const checked::Overflow &) {
        prompter.message(OverflowMessage());
        return false;
    }
}

} // namespace statsteps

bool AccumulateScores(Session &session, GradeStatistics &stats, Prompter &prompter)
{
    if (gradeTooLarge(session)) {
        prompter.message(GradeTooLargeMessage());
        return false;
    }
    const int lastSlot = slotCount(session);
    const int classes = classCount(session);
    const int test = session.TestNo;
    const int grade = session.EditGrade;
    bool anyThreeSubjectScore = false;
    const bool finished = statsteps::guarded(prompter, [&] {
        auto counts = std::make_unique<ScoreCounts>();
        for (int slot = 1; slot <= lastSlot; ++slot) {
            StudentRecord &student = session.Students[slot];
            const Codes codes = scoreCodes(test, student);
            if (leftOut(student, codes)) {
                student.totalRank.fill(stats::ExcludedRank);
                student.subjectRank.fill(stats::ExcludedRank);
                student.totalRank[0] = 0;
                student.subjectRank[0] = 0;
                continue;
            }
            accumulateStudent(student, codes, classIndex(grade, student, classes), *counts);
        }
        copyClassFigures(*counts, stats);
        summariseScores(*counts, stats);
        setFullMarksAndBandWidths(stats);
        anyThreeSubjectScore = stats.bandWidth[1] != 0;
        if (anyThreeSubjectScore)
            summariseTotals(*counts, stats);
    });
    if (!finished)
        return false;
    if (!anyThreeSubjectScore) {
        prompter.message(NoScoresMessage());
        return false;
    }
    return true;
}

bool RunStatistics(Session &session, GradeStatistics &stats, Prompter &prompter, bool withDeviation)
{
    ResetStatistics(session, stats);
    if (!AccumulateScores(session, stats, prompter))
        return false;
    // RankAndAverage, ComputeDeviationValues and ComputeRelativeLevels in one walk over
    // the sheet: each student's ranks, then deviation values, then letters.
    const int lastSlot = slotCount(session);
    return statsteps::guarded(prompter, [&] {
        statsteps::rankTablesAndAverages(session, stats);
        const statsteps::StudentRanks ranks(session, stats);
        std::optional<statsteps::StudentDeviations> deviations;
        if (withDeviation)
            deviations.emplace(session, stats);
        const statsteps::StudentLevels levels(session, stats);
        for (int slot = 1; slot <= lastSlot; ++slot) {
            StudentRecord &student = session.Students[slot];
            ranks.apply(student);
            if (deviations)
                deviations->apply(student);
            levels.apply(student);
        }
    });
}
