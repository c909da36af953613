// Standard deviations and deviation values.
#include "calc/CheckedMath.h"
#include "calc/FixedPoint.h"
#include "calc/SheetAccess.h"
#include "calc/StatisticsSteps.h"

#include <optional>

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

std::int16_t deviationOf(const GradeStatistics &stats,
                         const std::optional<fixedpoint::DeviationTable> &table, int group,
                         int subject, int score)
{
    const auto &deviation = stats.standardDeviation[subject];
    // A standard deviation of 0 (everyone equal, or a radicand below zero) gives no
    // deviation value. The grade's own is checked as well as the sex group's: the
    // value divides by the grade's, and it can be 0 while a sex group's is not.
    if (group < 0 || score == sheet::NothingEntered || deviation[group] == 0 || !table)
        return sheet::NothingEntered;
    if (score == sheet::Absent)
        return sheet::Absent;
    return checked::narrow<std::int16_t>((*table)[static_cast<size_t>(score)]);
}

} // namespace

bool ComputeDeviationValues(Session &session, GradeStatistics &stats, Prompter &prompter)
{
    const int lastSlot = slotCount(session);
    return statsteps::guarded(prompter, [&] {
        computeStandardDeviations(stats);
        std::array<std::optional<fixedpoint::DeviationTable>, sheet::Subjects + 1> tables;
        for (int s = 1; s <= sheet::Subjects; ++s) {
            const FixedPoint deviation = stats.standardDeviation[s][stats::BothSexes];
            if (deviation > 0)
                tables[s] =
                    fixedpoint::deviationTable(stats.average[s][0][stats::BothSexes], deviation);
        }
        for (int slot = 1; slot <= lastSlot; ++slot) {
            StudentRecord &student = session.Students[slot];
            const int group = SexGroup(student.Sex);
            const Codes codes = scoreCodes(session, student);
            for (int s = 1; s <= sheet::Subjects; ++s)
                student.deviation[s] = deviationOf(stats, tables[s], group, s, codes[s]);
        }
    });
}
