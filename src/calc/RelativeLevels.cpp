// Relative levels: the letter of each rank from the grade's level table.
#include "app/Session.h"
#include "calc/SheetAccess.h"
#include "calc/Statistics.h"

#include <algorithm>

namespace {

constexpr int MaxLevels = 26;

// The letter of `rank` among `population` students: "A" + the first level whose
// bound (in percent) is at least p = rank × 100 ÷ population, p limited to 100; one
// past the last level when none is. p is compared as the fraction it is
// (100 × rank against bound × population), which gives the same letter as the
// single-precision percentage would: two different fractions with a denominator of at
// most 1000 lie further apart than the rounding of a float near 100.
char levelLetter(const std::vector<std::int32_t> &bounds, int levels, std::int64_t rank,
                 std::int64_t population)
{
    const std::int64_t percentTimesPopulation = std::min(100 * rank, 100 * population);
    int level = 0;
    while (level < levels &&
           static_cast<std::int64_t>(bounds[static_cast<size_t>(level)]) * population <
               percentTimesPopulation)
        ++level;
    return static_cast<char>('A' + level);
}

} // namespace

void ComputeRelativeLevels(Session &session, const GradeStatistics &stats)
{
    // The table has LevelCount entries; a file may hold fewer bounds than it claims
    // or a count beyond the 26 letters.
    const int levels = std::clamp(
        std::min(session.LevelCount, static_cast<int>(session.LevelBound.size())), 0, MaxLevels);
    const int lastSlot = sheetaccess::slotCount(session);
    for (int slot = 1; slot <= lastSlot; ++slot) {
        StudentRecord &student = session.Students[slot];
        for (int s = 1; s <= sheet::Subjects; ++s) {
            const int population = stats.count[s][0][stats::BothSexes];
            if (student.subjectRank[s] != 0 && population != 0)
                student.subjectLevel[s] =
                    levelLetter(session.LevelBound, levels, student.subjectRank[s], population);
        }
        for (int k = 1; k <= sheet::Totals; ++k) {
            const int population = k < sheet::Totals ? stats.validTotalCount[k][stats::BothSexes]
                                                     : stats.nineSubjectCount;
            if (student.totalRank[k] != 0 && population != 0)
                student.totalLevel[k] =
                    levelLetter(session.LevelBound, levels, student.totalRank[k], population);
        }
    }
}
