/*
 * Builds a GradeProgress by rerunning the statistics on a copy of the session for each test that
 * has entries. It then turns each student record into a ProgressEntry and each test into a
 * ProgressTest. totalSpread and entryOf read the figures the run left in the copy's student
 * records, so they must follow RunStatistics for the same test. CurrentTestEntries does the same
 * conversion for the session's current test without rerunning the statistics.
 */
#include "reports/ProgressTable.h"

#include "calc/FixedPoint.h"
#include "calc/SheetAccess.h"
#include "data/Session.h"
#include "data/SheetConfig.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"

#include <memory>

namespace {

// Passes every message on except the one a test without three-subject scores gives:
// such a test is part of the year, not a fault the teacher must hear of fifteen times.
class QuietNoScoresPrompter : public ForwardingPrompter
{
public:
    using ForwardingPrompter::ForwardingPrompter;

    void message(const QString &text) override
    {
        // Matches the whole message text; every other message goes on to the wrapped prompter.
        if (text != NoScoresMessage())
            ForwardingPrompter::message(text);
    }
};

// True at the first in-use student with any subject code other than NothingEntered.
bool gradeHasEntries(const Session &session, int test)
{
    const int studentSlots = sheetaccess::slotCount(session);
    for (int slot = 1; slot <= studentSlots; ++slot) {
        const StudentRecord &student = session.Students[static_cast<size_t>(slot)];
        if (!student.inUse())
            continue;
        const auto codes = sheetaccess::scoreCodes(test, student);
        for (int s = 1; s <= sheet::Subjects; ++s)
            if (codes[s] != sheet::NothingEntered)
                return true;
    }
    return false;
}

// A rank or deviation value of the statistics as the table holds it: the excluded and
// nothing-entered codes are None.
int figure(int value)
{
    // Absent keeps its own code, any other negative code becomes None, and a real figure such as
    // 57 passes through.
    if (value == sheet::Absent)
        return progress::Absent;
    return value < 0 ? progress::None : value;
}

double points(FixedPoint value)
{
    // Converts a fixed-point value to points by dividing by FixedPointUnit.
    return static_cast<double>(value) / FixedPointUnit;
}

// The average and standard deviation of each total over the students ranked in it.
struct TotalSpread
{
    std::array<FixedPoint, sheet::Totals + 1> average{};
    std::array<FixedPoint, sheet::Totals + 1> deviation{};
    std::array<int, sheet::Totals + 1> ranked{};
};

// Only students with a positive rank in a total count toward it. Sums are kept in 64 bits and the
// results in fixed point.
TotalSpread totalSpread(const Session &session)
{
    TotalSpread spread;
    std::array<std::int64_t, sheet::Totals + 1> sum{}, squares{};
    const int studentSlots = sheetaccess::slotCount(session);
    for (int slot = 1; slot <= studentSlots; ++slot) {
        const StudentRecord &student = session.Students[static_cast<size_t>(slot)];
        for (int k = 1; k <= sheet::Totals; ++k) {
            if (student.totalRank[k] <= 0)
                continue;
            const std::int64_t total = student.total[k];
            sum[k] += total;
            squares[k] += total * total;
            ++spread.ranked[k];
        }
    }
    for (int k = 1; k <= sheet::Totals; ++k) {
        spread.average[k] = fixedpoint::roundedAverage(sum[k], spread.ranked[k]);
        // At most 1000 totals of at most 1800: the sum of squares stays far inside 64 bits.
        spread.deviation[k] = fixedpoint::roundedStandardDeviation(
            squares[k] * FixedPointUnit, spread.ranked[k], spread.average[k]);
    }
    return spread;
}

ProgressEntry entryOf(const StudentRecord &student, int test, bool computed,
                      const TotalSpread &spread)
{
    ProgressEntry entry;
    const auto codes = sheetaccess::scoreCodes(test, student);
    // Every figure starts blank, so an entry left early below shows only its scores.
    entry.subjectLevel.fill(0);
    entry.totalLevel.fill(0);
    entry.deviation.fill(progress::None);
    entry.subjectRank.fill(progress::None);
    entry.total.fill(progress::None);
    entry.totalRank.fill(progress::None);
    entry.totalDeviation.fill(progress::None);
    for (int s = 1; s <= sheet::Subjects; ++s) {
        entry.score[s] = codes[s];
        entry.hasScores = entry.hasScores || codes[s] != sheet::NothingEntered;
    }
    // Index 0 is unused.
    entry.score[0] = progress::None;
    // Without a statistics run, or for a student with no entry in this test, only the scores are
    // kept.
    if (!computed || !entry.hasScores)
        return entry;
    for (int s = 1; s <= sheet::Subjects; ++s) {
        entry.deviation[s] = figure(student.deviation[s]);
        entry.subjectRank[s] = figure(student.subjectRank[s]);
        // A level is shown only beside a real rank.
        entry.subjectLevel[s] = student.subjectRank[s] > 0 ? student.subjectLevel[s] : 0;
    }
    for (int k = 1; k <= sheet::Totals; ++k) {
        const int rank = student.totalRank[k];
        // An excluded total keeps None in every field.
        if (rank == stats::ExcludedRank)
            continue;
        // As the grade list prints it: an absent total of 0 is "***", any other total
        // shows its sum, and an absent one has no rank.
        entry.total[k] =
            rank == sheet::Absent && student.total[k] == 0 ? progress::Absent : student.total[k];
        entry.totalRank[k] = figure(rank);
        // Only a ranked total gets a level and a deviation value; otherwise the deviation cell
        // shows Absent.
        if (rank > 0) {
            entry.totalLevel[k] = student.totalLevel[k];
            entry.totalDeviation[k] =
                TotalDeviationValue(student.total[k], spread.average[k], spread.deviation[k]);
        } else {
            entry.totalDeviation[k] = progress::Absent;
        }
    }
    return entry;
}

ProgressTest testOf(const Session &session, const GradeStatistics &stats, int test, bool computed,
                    const TotalSpread &spread)
{
    ProgressTest t;
    t.test = test;
    t.name = cp932::toDisplay(session.TestName[static_cast<size_t>(test)]);
    t.computed = computed;
    // -1 marks an average that is not there.
    t.subjectAverage.fill(-1);
    t.totalAverage.fill(-1);
    for (int s = 1; s <= sheet::Subjects; ++s)
        t.untested[s] = session.UntestedMark[test][s] == NotTestedMark();
    if (!computed)
        return t;
    // Adds all nine subject averages, whether or not a subject has scored students.
    FixedPoint nine = 0;
    for (int s = 1; s <= sheet::Subjects; ++s) {
        const bool scored = stats.count[s][0][stats::BothSexes] > 0;
        t.subjectAverage[s] = scored ? points(stats.average[s][0][stats::BothSexes]) : -1;
        nine += stats.average[s][0][stats::BothSexes];
    }
    // The reports' average totals are the sums of their subjects' averages.
    t.totalAverage[1] = points(stats.averageTotal3[stats::BothSexes]);
    t.totalAverage[2] = points(stats.averageTotal5[stats::BothSexes]);
    t.totalAverage[3] = points(nine);
    // These counts later scale the rank axis of the chart.
    t.rankedStudents = spread.ranked;
    return t;
}

} // namespace

int TotalDeviationValue(int total, FixedPoint average, FixedPoint standardDeviation)
{
    // A zero spread would leave nothing to divide by, so the value is None.
    if (standardDeviation <= 0)
        return progress::None;
    return static_cast<int>(fixedpoint::deviationValue(total, average, standardDeviation));
}

GradeProgress ComputeGradeProgress(const Session &session, Prompter &prompter)
{
    GradeProgress result;
    const int studentSlots = sheetaccess::slotCount(session);
    // Sized one past slotCount because slot numbers start at 1.
    result.entries.resize(static_cast<size_t>(studentSlots) + 1);
    // RunStatistics sets TestNo and rewrites the students' figures in this copy, which leaves the
    // caller's session as it was.
    auto copy = std::make_unique<Session>(session);
    auto stats = std::make_unique<GradeStatistics>();
    QuietNoScoresPrompter quiet(prompter);
    // A skipped test adds no column. Every slot receives exactly one entry per included test, so
    // entries[slot][i] stays aligned with tests[i].
    for (int test = 1; test <= sheet::Tests; ++test) {
        if (!gradeHasEntries(*copy, test))
            continue;
        copy->TestNo = test;
        const bool computed = RunStatistics(*copy, *stats, quiet, true);
        // A run that failed gets an empty spread; entryOf then keeps only the scores.
        const TotalSpread spread = computed ? totalSpread(*copy) : TotalSpread{};
        result.tests.push_back(testOf(*copy, *stats, test, computed, spread));
        for (int slot = 1; slot <= studentSlots; ++slot)
            result.entries[static_cast<size_t>(slot)].push_back(
                entryOf(copy->Students[static_cast<size_t>(slot)], test, computed, spread));
    }
    return result;
}

std::vector<ProgressEntry> CurrentTestEntries(const Session &session)
{
    const int studentSlots = sheetaccess::slotCount(session);
    // Uses the figures the last statistics run left in the session, not a new run.
    const TotalSpread spread = totalSpread(session);
    std::vector<ProgressEntry> entries(static_cast<size_t>(studentSlots) + 1);
    for (int slot = 1; slot <= studentSlots; ++slot)
        entries[static_cast<size_t>(slot)] =
            entryOf(session.Students[static_cast<size_t>(slot)], session.TestNo, true, spread);
    return entries;
}

QString ProgressCell(int value)
{
    if (value == progress::Absent)
        return QStringLiteral("***");
    if (value == progress::None)
        return QString();
    return QString::number(value);
}

QString LevelCell(char level)
{
    return level > 0 ? QString(QLatin1Char(level)) : QString();
}

std::vector<int> ClassStudentSlots(const Session &session, int classNo)
{
    std::vector<int> studentSlots;
    // Class c holds slots (c − 1) × ClassMax + 1 to c × ClassMax, clipped to 1..slotCount. With
    // ClassMax 40, class 3 covers 81..120, and only in-use slots are returned.
    const int last = std::min(sheetaccess::slotCount(session), classNo * session.ClassMax);
    for (int slot = std::max(1, (classNo - 1) * session.ClassMax + 1); slot <= last; ++slot)
        if (session.Students[static_cast<size_t>(slot)].inUse())
            studentSlots.push_back(slot);
    return studentSlots;
}
