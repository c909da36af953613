// Standard deviations, deviation values and relative levels.
#include "app/Session.h"
#include "calc/CheckedMath.h"
#include "calc/FixedPoint.h"
#include "calc/SheetAccess.h"
#include "calc/Statistics.h"
#include "calc/StatisticsSteps.h"

#include <algorithm>

using namespace sheetaccess;

namespace {

std::int16_t deviationOf(const GradeStatistics &stats, int group, int subject, int score)
{
    const auto &deviation = stats.standardDeviation[subject];
    // A standard deviation of 0 (everyone equal, or a radicand below zero) gives no
    // deviation value. The grade's own is checked as well as the sex group's: the
    // value divides by the grade's, and it can be 0 while a sex group's is not.
    if (group < 0 || score == sheet::NothingEntered || deviation[group] == 0 ||
        deviation[stats::BothSexes] == 0)
        return sheet::NothingEntered;
    if (score == sheet::Absent)
        return sheet::Absent;
    return checked::narrow<std::int16_t>(fixedpoint::deviationValue(
        score, stats.average[subject][0][stats::BothSexes], deviation[stats::BothSexes]));
}

} // namespace

bool ComputeDeviationValues(Session &session, GradeStatistics &stats, Prompter &prompter)
{
    const int lastSlot = slotCount(session);
    return statsteps::guarded(prompter, [&] {
        for (int s = 1; s <= sheet::Subjects; ++s) {
            for (int g = 0; g < stats::SexGroups; ++g) {
                stats.standardDeviation[s][g] = fixedpoint::roundedStandardDeviation(
                    stats.sumOfSquares[s][g], stats.count[s][0][g], stats.average[s][0][g]);
            }
        }
        for (int slot = 1; slot <= lastSlot; ++slot) {
            StudentRecord &student = session.Students[slot];
            const int group = SexGroup(student.Sex);
            for (int s = 1; s <= sheet::Subjects; ++s)
                student.deviation[s] =
                    deviationOf(stats, group, s, scoreCode(rawScore(session, student, s)));
        }
    });
}
