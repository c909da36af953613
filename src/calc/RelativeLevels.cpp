// Relative levels: the letter of each rank from the grade's level table.
#include "calc/SheetAccess.h"

#include <algorithm>

namespace {

constexpr int MaxLevels = 26;

// The letters of the ranks among `population` students. The letter of rank r is
// "A" + the first level whose bound (in percent) is at least p = r × 100 ÷ population,
// p limited to 100; one past the last level when none is. p is compared as the
// fraction it is (100 r against bound × population), which gives the same letter as a
// single-precision percentage would: two different fractions with a denominator of at
// most 1000 lie further apart than the rounding of a float near 100.
class LevelTable
{
public:
    LevelTable(const std::vector<std::int32_t> &bounds, int levels, int population)
        : m_bounds(bounds), m_levels(levels), m_population(population),
          m_letters(static_cast<size_t>(population) + 1, static_cast<char>('A' + levels))
    {
        // Level i takes every rank up to floor(bound × population ÷ 100) not taken by an
        // earlier level, so each rank's letter is filled in once.
        std::int64_t filled = 0;
        for (int i = 0; i < levels && filled < population; ++i) {
            const std::int64_t reach = std::min<std::int64_t>(
                floorDiv(std::int64_t{bounds[size_t(i)]} * population, 100), population);
            if (reach > filled) {
                std::fill(m_letters.begin() + filled + 1, m_letters.begin() + reach + 1,
                          static_cast<char>('A' + i));
                filled = reach;
            }
        }
    }

    // 0 (no letter) for rank 0 or when nobody is ranked.
    char letter(std::int64_t rank) const
    {
        if (rank == 0 || m_population == 0)
            return 0;
        if (rank >= 1)
            return m_letters[static_cast<size_t>(std::min<std::int64_t>(rank, m_population))];
        // Absent and excluded students get a letter too (the reports print their marker
        // instead); p is then negative.
        int level = 0;
        while (level < m_levels &&
               std::int64_t{m_bounds[size_t(level)]} * m_population < 100 * rank)
            ++level;
        return static_cast<char>('A' + level);
    }

private:
    static std::int64_t floorDiv(std::int64_t a, std::int64_t b)
    {
        return a / b - (a % b != 0 && a < 0 ? 1 : 0);
    }

    const std::vector<std::int32_t> &m_bounds;
    int m_levels;
    std::int64_t m_population;
    std::vector<char> m_letters;
};

} // namespace

void ComputeRelativeLevels(Session &session, const GradeStatistics &stats)
{
    // The table has LevelCount entries; a file may hold fewer bounds than it claims
    // or a count beyond the 26 letters.
    const int levels = std::clamp(
        std::min(session.LevelCount, static_cast<int>(session.LevelBound.size())), 0, MaxLevels);
    std::vector<LevelTable> subjectTables, totalTables;
    for (int s = 1; s <= sheet::Subjects; ++s)
        subjectTables.emplace_back(session.LevelBound, levels, stats.count[s][0][stats::BothSexes]);
    for (int k = 1; k <= sheet::Totals; ++k)
        totalTables.emplace_back(session.LevelBound, levels,
                                 k < sheet::Totals ? stats.validTotalCount[k][stats::BothSexes]
                                                   : stats.nineSubjectCount);
    const int lastSlot = sheetaccess::slotCount(session);
    for (int slot = 1; slot <= lastSlot; ++slot) {
        StudentRecord &student = session.Students[slot];
        for (int s = 1; s <= sheet::Subjects; ++s)
            student.subjectLevel[s] = subjectTables[size_t(s - 1)].letter(student.subjectRank[s]);
        for (int k = 1; k <= sheet::Totals; ++k)
            student.totalLevel[k] = totalTables[size_t(k - 1)].letter(student.totalRank[k]);
    }
}
