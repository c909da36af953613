// The run as a whole, the reset and the first pass over the sheet.
#include "calc/Statistics.h"

#include "app/Session.h"
#include "calc/CheckedMath.h"
#include "calc/SheetAccess.h"
#include "calc/StatisticsSteps.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <memory>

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
    const auto *scores = currentScores(session, session.Students[slot]);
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

// Students per subject, sex group and score value. The first pass only counts here;
// the highest and lowest scores, sums of squares, bands and the counts for the ranks
// all follow from these counts afterwards, in one short walk over the values.
struct ScoreCounts
{
    std::array<std::array<std::array<std::int32_t, stats::MaxScoreValue + 1>, 2>,
               sheet::Subjects + 1>
        students{};
};

void summariseScores(const ScoreCounts &counts, GradeStatistics &stats)
{
    for (int s = 1; s <= sheet::Subjects; ++s) {
        for (int g = 0; g < 2; ++g) {
            const auto &byValue = counts.students[s][g];
            for (int x = 0; x <= stats::MaxScoreValue; ++x) {
                const std::int32_t n = byValue[x];
                if (n == 0)
                    continue;
                const auto score = static_cast<std::int16_t>(x);
                stats.maxScore[s][g] = std::max(stats.maxScore[s][g], score);
                stats.minScore[s][g] = std::min(stats.minScore[s][g], score);
                checked::add(stats.sumOfSquares[s][g],
                             checked::product<FixedPoint>(x * x * FixedPointUnit, n));
                checked::add(stats.band[s][std::min(x / 10, stats::Bands - 1)][g], n);
                checked::add(stats.scoreCountByValue[x][s], n);
            }
        }
    }
}

void accumulateStudent(StudentRecord &student, const Codes &codes, int classNo,
                       GradeStatistics &stats, ScoreCounts &counts)
{
    const int group = SexGroup(student.Sex);
    std::array<int, sheet::Totals + 1> totals{};
    std::array<bool, sheet::Totals + 1> absent{};
    for (int s = 1; s <= sheet::Subjects; ++s) {
        const int x = codes[s];
        if (x >= 0) {
            checked::add(stats.sum[s][classNo][group], x);
            checked::add(stats.count[s][classNo][group], 1);
            checked::add(counts.students[s][group][x], 1);
            for (int k = 1; k <= sheet::Totals; ++k)
                totals[k] += inTotal(k, s) ? x : 0;
        } else {
            student.subjectRank[s] = x;
            for (int k = 1; k <= sheet::Totals; ++k)
                absent[k] = absent[k] || (x == sheet::Absent && inTotal(k, s));
        }
    }
    // A total sums the scores that exist; an absence marks it absent but keeps the sum.
    for (int k = 1; k <= sheet::Totals; ++k) {
        student.total[k] = checked::narrow<std::int16_t>(totals[k]);
        if (absent[k])
            student.totalRank[k] = sheet::Absent;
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

// Counts per total value for the ranks, the bands of the totals, the valid
// nine-subject totals, and the highest and lowest three- and five-subject totals. The
// highest is the total of the first student in rank order and the lowest that of the
// last ranked one, so they are taken here, per sex group, without ordering anyone.
void countValues(const Session &session, GradeStatistics &stats, int lastSlot)
{
    for (int slot = 1; slot <= lastSlot; ++slot) {
        const StudentRecord &student = session.Students[slot];
        const int group = SexGroup(student.Sex);
        for (int k = 1; k <= sheet::Totals; ++k) {
            if (student.totalRank[k] != 0)
                continue;
            const std::int16_t total = student.total[k];
            checked::add(stats.totalCountByValue[total][k], 1);
            const int band = std::min(total / stats.bandWidth[k], stats::Bands - 1);
            checked::add(stats.band[sheet::Subjects + k][band][group], 1);
            if (k == sheet::Totals) {
                checked::add(stats.nineSubjectCount, 1);
            } else {
                auto &highest = stats.maxScore[sheet::Subjects + k][group];
                auto &lowest = stats.minScore[sheet::Subjects + k][group];
                highest = std::max(highest, total);
                lowest = std::min(lowest, total);
            }
        }
    }
    for (int k = 1; k < sheet::Totals; ++k) {
        auto &highest = stats.maxScore[sheet::Subjects + k];
        auto &lowest = stats.minScore[sheet::Subjects + k];
        highest[stats::BothSexes] = std::max(highest[0], highest[1]);
        lowest[stats::BothSexes] = std::min(lowest[0], lowest[1]);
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
    bool anyThreeSubjectScore = false;
    const bool finished = statsteps::guarded(prompter, [&] {
        auto counts = std::make_unique<ScoreCounts>();
        for (int slot = 1; slot <= lastSlot; ++slot) {
            StudentRecord &student = session.Students[slot];
            const Codes codes = scoreCodes(session, student);
            if (leftOut(student, codes)) {
                student.totalRank.fill(stats::ExcludedRank);
                student.subjectRank.fill(stats::ExcludedRank);
                student.totalRank[0] = 0;
                student.subjectRank[0] = 0;
                continue;
            }
            accumulateStudent(student, codes, classIndex(session, student, classes), stats,
                              *counts);
        }
        summariseScores(*counts, stats);
        setFullMarksAndBandWidths(stats);
        anyThreeSubjectScore = stats.bandWidth[1] != 0;
        if (anyThreeSubjectScore)
            countValues(session, stats, lastSlot);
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
    if (!RankAndAverage(session, stats, prompter))
        return false;
    if (withDeviation && !ComputeDeviationValues(session, stats, prompter))
        return false;
    ComputeRelativeLevels(session, stats);
    return true;
}
