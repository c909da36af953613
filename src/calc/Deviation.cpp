// Standard deviations and deviation values.
#include "calc/CheckedMath.h"
#include "calc/FixedPoint.h"
#include "calc/SheetAccess.h"
#include "calc/StatisticsSteps.h"

#include <memory>

using namespace sheetaccess;

namespace {

void computeStandardDeviations(GradeStatistics &stats)
{
    for (int s = 1; s <= sheet::Subjects; ++s) {
        for (int g = 0; g < stats::SexGroups; ++g) {
            stats.standardDeviation[s][g] = fixedpoint::roundedStandardDeviation(
                stats.sumOfSquares[s][g], stats.count[s][0][g], stats.average[s][0][g]);
        }
    }
}

} // namespace

// Deviation values of one subject: the value of every score, and whether a student of
// each sex group gets one at all.
struct statsteps::StudentDeviations::Subject
{
    fixedpoint::DeviationTable values{};
    std::array<bool, 2> given{};

    std::int16_t of(int group, int score) const
    {
        if (group < 0 || !given[static_cast<size_t>(group)] || score == sheet::NothingEntered)
            return sheet::NothingEntered;
        if (score == sheet::Absent)
            return sheet::Absent;
        return checked::narrow<std::int16_t>(values[static_cast<size_t>(score)]);
    }
};

namespace {

statsteps::StudentDeviations::Subject subjectDeviations(const GradeStatistics &stats, int subject)
{
    statsteps::StudentDeviations::Subject result;
    const auto &deviation = stats.standardDeviation[subject];
    // A standard deviation of 0 (everyone equal, or a radicand below zero) gives no
    // deviation value. The grade's own is checked as well as the sex group's: the
    // value divides by the grade's, and it can be 0 while a sex group's is not.
    if (deviation[stats::BothSexes] == 0)
        return result;
    result.values = fixedpoint::deviationTable(stats.average[subject][0][stats::BothSexes],
                                               deviation[stats::BothSexes]);
    for (int g = 0; g < 2; ++g)
        result.given[static_cast<size_t>(g)] = deviation[g] != 0;
    return result;
}

} // namespace

namespace statsteps {

StudentDeviations::StudentDeviations(GradeStatistics &stats)
    : m_subjects(std::make_unique<std::array<Subject, sheet::Subjects + 1>>())
{
    computeStandardDeviations(stats);
    for (int s = 1; s <= sheet::Subjects; ++s)
        (*m_subjects)[s] = subjectDeviations(stats, s);
}

StudentDeviations::~StudentDeviations() = default;

void StudentDeviations::apply(int group, const Codes &codes, Values &values) const
{
    values[0] = 0;
    for (int s = 1; s <= sheet::Subjects; ++s)
        values[s] = (*m_subjects)[s].of(group, codes[s]);
}

} // namespace statsteps

bool ComputeDeviationValues(Session &session, GradeStatistics &stats, Prompter &prompter)
{
    const int lastSlot = slotCount(session);
    const int test = session.TestNo;
    return statsteps::guarded(prompter, [&] {
        const statsteps::StudentDeviations deviations(stats);
        for (int slot = 1; slot <= lastSlot; ++slot) {
            StudentRecord &student = session.Students[slot];
            deviations.apply(SexGroup(student.Sex), scoreCodes(test, student), student.deviation);
        }
    });
}
