// The run as a whole, the reset and the first pass over the sheet.
#include "calc/Statistics.h"

#include "calc/CheckedMath.h"
#include "calc/SheetAccess.h"
#include "calc/StatisticsSteps.h"
#include "data/Session.h"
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

namespace statsteps {

void resetGradeStatistics(GradeStatistics &stats)
{
    stats = GradeStatistics{};
    for (auto &row : stats.maxScore)
        row.fill(stats::NoMaximum);
    for (auto &row : stats.minScore)
        row.fill(stats::NoMinimum);
}

void clearFigures(StudentRecord &student)
{
    student.deviation.fill(0);
    student.total.fill(0);
    student.totalRank.fill(0);
    student.subjectRank.fill(0);
    student.subjectLevel.fill(0);
    student.totalLevel.fill(0);
}

} // namespace statsteps

void ResetStatistics(Session &session, GradeStatistics &stats)
{
    statsteps::resetGradeStatistics(stats);
    for (StudentRecord &student : session.Students)
        statsteps::clearFigures(student);
}

namespace {

// A slot left out of every statistic: no student, or no usable score in this test.
// Values the tables cannot hold read as blank cells, so a student with nothing but
// such values is left out too instead of being ranked last with a total of 0.
bool leftOut(const statsteps::StudentRow &row)
{
    return row.group < 0 || std::all_of(row.codes.begin() + 1, row.codes.end(),
                                        [](int code) { return code == sheet::NothingEntered; });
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
    // One more place past the highest score, where the pass counts the subjects without
    // a score, so it counts every subject the same way and needs no branch to tell them.
    static constexpr int NoScore = stats::MaxScoreValue + 1;
    std::array<std::array<std::array<std::int32_t, NoScore + 1>, 2>, sheet::Subjects + 1>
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

// The lowest and highest value (index) with a student in a column of counts per value,
// or NoMinimum and NoMaximum when it has none.
template <typename It> std::pair<int, int> heldRange(It first, It last)
{
    const auto held = [](auto n) { return n != 0; };
    const auto lowest = std::find_if(first, last, held);
    if (lowest == last)
        return {stats::NoMinimum, stats::NoMaximum};
    const auto highest =
        std::find_if(std::make_reverse_iterator(last), std::make_reverse_iterator(lowest), held);
    return {static_cast<int>(lowest - first), static_cast<int>(highest.base() - 1 - first)};
}

void summariseScores(const ScoreCounts &counts, GradeStatistics &stats)
{
    for (int s = 1; s <= sheet::Subjects; ++s) {
        for (int g = 0; g < 2; ++g) {
            const auto &byValue = counts.students[s][g];
            const auto [lowest, highest] =
                heldRange(byValue.begin(), byValue.begin() + stats::MaxScoreValue + 1);
            // The walk covers the scores from the lowest to the highest and adds every
            // value, held or not: a test on each would cost more than adding nobody. The
            // figures are kept in locals and stored once.
            std::int64_t squares = 0;
            std::array<std::int32_t, stats::Bands> bands{};
            for (int x = std::max(lowest, 0); x <= highest; ++x) {
                const std::int32_t n = byValue[x];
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

void accumulateStudent(statsteps::StudentRow &row, int classNo, ScoreCounts &counts)
{
    const int group = row.group;
    auto &sums = counts.classSums[classNo][group];
    auto &scores = counts.classScores[classNo][group];
    // Absent and blank subjects add nothing to sums and totals and stay unranked with their
    // code. Every subject takes the same steps, without a branch per score.
    std::array<int, sheet::Subjects + 1> added{};
    unsigned absent = 0; // subjects the student was absent in, as bits by subject number
    for (int s = 1; s <= sheet::Subjects; ++s) {
        const int x = row.codes[s];
        const bool scored = x >= 0;
        added[s] = scored ? x : 0;
        sums[s] += added[s];
        scores[s] += scored ? 1 : 0;
        row.subjectRank[s] = scored ? 0 : x;
        absent |= static_cast<unsigned>(x == sheet::Absent) << s;
        ++counts.students[s][group][scored ? x : ScoreCounts::NoScore];
    }
    // A total sums the scores that exist; an absence marks it absent but keeps the sum.
    // The three totals nest: 国語 数学 英語, then 社会 理科, then the other four.
    const int three = added[1] + added[3] + added[5];
    const int five = three + added[2] + added[4];
    const int nine = five + added[6] + added[7] + added[8] + added[9];
    constexpr unsigned threeSubjects = 1u << 1 | 1u << 3 | 1u << 5;
    constexpr unsigned fiveSubjects = threeSubjects | 1u << 2 | 1u << 4;
    row.total[1] = checked::narrow<std::int16_t>(three);
    row.total[2] = checked::narrow<std::int16_t>(five);
    row.total[3] = checked::narrow<std::int16_t>(nine);
    row.totalRank[1] = absent & threeSubjects ? sheet::Absent : 0;
    row.totalRank[2] = absent & fiveSubjects ? sheet::Absent : 0;
    row.totalRank[3] = absent != 0 ? sheet::Absent : 0;
    for (int k = 1; k <= sheet::Totals; ++k) {
        if (row.totalRank[k] == 0)
            ++counts.totals[k][group][row.total[k]];
    }
}

// A left-out slot is excluded from every rank.
void exclude(statsteps::StudentRow &row)
{
    row.totalRank.fill(stats::ExcludedRank);
    row.subjectRank.fill(stats::ExcludedRank);
    row.totalRank[0] = 0;
    row.subjectRank[0] = 0;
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

// Adds the students per value 0..reachable of one sex group's total `k` to the rank
// table and gives them by band. Up to 1800 values are walked without a test or a
// division per value: many values hold nobody, and a branch on that would be guessed
// wrong about as often as right.
std::array<int, stats::Bands>
addTotalCounts(const std::array<std::int16_t, stats::MaxTotalValue + 1> &byValue, int reachable,
               int bandWidth, int k, GradeStatistics &stats)
{
    std::array<int, stats::Bands> bands{};
    int band = 0;
    int nextBand = bandWidth;
    for (int total = 0; total <= reachable; ++total) {
        if (total == nextBand && band < stats::Bands - 1) {
            ++band;
            nextBand += bandWidth;
        }
        const int n = byValue[total];
        stats.totalCountByValue[total][k] += n;
        bands[band] += n;
    }
    return bands;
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
            const auto [lowest, highest] =
                heldRange(byValue.begin(), byValue.begin() + reachable + 1);
            const std::array<int, stats::Bands> bands =
                addTotalCounts(byValue, reachable, stats.bandWidth[k], k, stats);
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

namespace statsteps {

bool accumulateRows(const Session &session, GradeStatistics &stats, StudentRows &rows)
{
    const int lastSlot = slotCount(session);
    const int classes = classCount(session);
    const int test = session.TestNo;
    const int grade = session.EditGrade;
    rows.clear();
    rows.reserve(static_cast<size_t>(lastSlot) + 1);
    rows.emplace_back();
    auto counts = std::make_unique<ScoreCounts>();
    for (int slot = 1; slot <= lastSlot; ++slot) {
        const StudentRecord &student = session.Students[slot];
        // Built in place: a row built aside and copied in would be read back in wide
        // pieces just after its narrow fields were written, which stalls the processor.
        StudentRow &row = rows.emplace_back();
        readScoreCodes(test, student, row.codes);
        row.group = static_cast<std::int8_t>(SexGroup(student.Sex));
        if (leftOut(row))
            exclude(row);
        else
            accumulateStudent(row, classIndex(grade, student, classes), *counts);
    }
    copyClassFigures(*counts, stats);
    summariseScores(*counts, stats);
    setFullMarksAndBandWidths(stats);
    const bool anyThreeSubjectScore = stats.bandWidth[1] != 0;
    if (anyThreeSubjectScore)
        summariseTotals(*counts, stats);
    return anyThreeSubjectScore;
}

} // namespace statsteps

namespace {

// The first pass into `rows`, with the messages of a grade that does not fit the sheet,
// an overflow, and a grade without a three-subject score. `rows` holds every slot's row
// unless the grade does not fit.
bool firstPass(Session &session, GradeStatistics &stats, Prompter &prompter,
               statsteps::StudentRows &rows)
{
    if (gradeTooLarge(session)) {
        prompter.message(GradeTooLargeMessage());
        return false;
    }
    bool anyThreeSubjectScore = false;
    if (!statsteps::guarded(prompter, [&] {
            anyThreeSubjectScore = statsteps::accumulateRows(session, stats, rows);
        }))
        return false;
    if (!anyThreeSubjectScore) {
        prompter.message(NoScoresMessage());
        return false;
    }
    return true;
}

void storeRows(Session &session, const statsteps::StudentRows &rows)
{
    for (size_t slot = 1; slot < rows.size(); ++slot)
        statsteps::storeTotalsAndRanks(rows[slot], session.Students[slot]);
}

// Every statistics field of a record from the first pass's row; the deviation values
// cleared when the run has none.
void storeFigures(const statsteps::StudentRow &row, const statsteps::StudentRanks &ranks,
                  const statsteps::StudentDeviations *deviations,
                  const statsteps::StudentLevels &levels, StudentRecord &student)
{
    student.total = row.total;
    ranks.apply(row, student.totalRank, student.subjectRank);
    if (deviations)
        deviations->apply(row.group, row.codes, student.deviation);
    else
        student.deviation.fill(0);
    student.subjectLevel[0] = 0;
    student.totalLevel[0] = 0;
    levels.apply(student.subjectRank, student.totalRank, student.subjectLevel, student.totalLevel);
}

} // namespace

bool AccumulateScores(Session &session, GradeStatistics &stats, Prompter &prompter)
{
    statsteps::StudentRows rows;
    const bool accumulated = firstPass(session, stats, prompter, rows);
    storeRows(session, rows);
    return accumulated;
}

bool RunStatistics(Session &session, GradeStatistics &stats, Prompter &prompter, bool withDeviation)
{
    // The same figures as ResetStatistics, AccumulateScores, RankAndAverage,
    // ComputeDeviationValues and ComputeRelativeLevels one after the other, but each
    // slot's record is read once into its row and written once at the end: the slots
    // the grade does not use are cleared here, the others get every field written.
    statsteps::resetGradeStatistics(stats);
    const int lastSlot = slotCount(session);
    for (size_t slot = 0; slot < session.Students.size(); ++slot) {
        if (slot == 0 || slot > static_cast<size_t>(lastSlot))
            statsteps::clearFigures(session.Students[slot]);
    }
    statsteps::StudentRows rows;
    if (!firstPass(session, stats, prompter, rows)) {
        for (int slot = 1; slot <= lastSlot; ++slot)
            statsteps::clearFigures(session.Students[slot]);
        storeRows(session, rows);
        return false;
    }
    int stored = 0; // slots whose records have all their figures
    const bool finished = statsteps::guarded(prompter, [&] {
        statsteps::rankTablesAndAverages(session, stats);
        const statsteps::StudentRanks ranks(stats);
        std::optional<statsteps::StudentDeviations> deviations;
        if (withDeviation)
            deviations.emplace(stats);
        const statsteps::StudentLevels levels(session, stats);
        for (int slot = 1; slot <= lastSlot; ++slot) {
            storeFigures(rows[static_cast<size_t>(slot)], ranks,
                         deviations ? &*deviations : nullptr, levels, session.Students[slot]);
            stored = slot;
        }
    });
    // A stopped run leaves the other records as the first pass would have: a report
    // never shows a figure of an earlier run beside the figures of this one.
    for (int slot = stored + 1; slot <= lastSlot; ++slot) {
        statsteps::clearFigures(session.Students[slot]);
        statsteps::storeTotalsAndRanks(rows[static_cast<size_t>(slot)], session.Students[slot]);
    }
    return finished;
}
