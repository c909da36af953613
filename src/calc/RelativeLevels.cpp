// Relative levels: the letter of each rank from the grade's level table.
#include "calc/SheetAccess.h"
#include "calc/StatisticsSteps.h"

#include <algorithm>

namespace {

constexpr int MaxLevels = 26;

// The letters of the ranks among `population` students. The letter of rank r is
// "A" + the first level whose bound (in percent) is at least p = r × 100 ÷ population,
// p limited to 100; one past the last level when none is. p is compared as the
// fraction it is (100 r against bound × population), which gives the same letter as a
// single-precision percentage would: two different fractions with a denominator of at
// most 1000 lie further apart than the rounding of a float near 100.
} // namespace

class statsteps::StudentLevels::Table
{
public:
    Table(const std::vector<std::int32_t> &bounds, int levels, int population)
        : m_population(population), m_letters(static_cast<size_t>(population - LowestRank + 1),
                                              static_cast<char>('A' + levels))
    {
        // Level i takes every rank up to floor(bound × population ÷ 100) not taken by an
        // earlier level, so each rank's letter is filled in once.
        std::int64_t filled = 0;
        for (int i = 0; i < levels && filled < population; ++i) {
            const std::int64_t reach = std::min<std::int64_t>(
                floorDiv(std::int64_t{bounds[size_t(i)]} * population, 100), population);
            if (reach > filled) {
                std::fill(slot(filled + 1), slot(reach) + 1, static_cast<char>('A' + i));
                filled = reach;
            }
        }
        // Absent (-1) and excluded (-9) students get a letter too (the reports print
        // their marker instead); p is then negative.
        for (std::int64_t rank = LowestRank; rank < 0; ++rank) {
            int level = 0;
            while (level < levels && std::int64_t{bounds[size_t(level)]} * population < 100 * rank)
                ++level;
            *slot(rank) = static_cast<char>('A' + level);
        }
        *slot(0) = 0; // rank 0: no letter
        // Nobody ranked: no letter for anyone.
        if (population == 0)
            std::fill(m_letters.begin(), m_letters.end(), 0);
    }

    // 0 (no letter) for rank 0 or when nobody is ranked. The ranks of a run are -9, -1
    // and 1 .. population; anything else is read as the nearest of those.
    char letter(std::int64_t rank) const
    {
        return *slot(std::clamp<std::int64_t>(rank, LowestRank, m_population));
    }

private:
    static constexpr std::int64_t LowestRank = stats::ExcludedRank;

    static std::int64_t floorDiv(std::int64_t a, std::int64_t b)
    {
        return a / b - (a % b != 0 && a < 0 ? 1 : 0);
    }
    std::vector<char>::iterator slot(std::int64_t rank)
    {
        return m_letters.begin() + (rank - LowestRank);
    }
    std::vector<char>::const_iterator slot(std::int64_t rank) const
    {
        return m_letters.begin() + (rank - LowestRank);
    }

    std::int64_t m_population;
    std::vector<char> m_letters; // by rank, from LowestRank to the population
};

namespace statsteps {

StudentLevels::StudentLevels(const Session &session, const GradeStatistics &stats)
{
    // The table has LevelCount entries; a file may hold fewer bounds than it claims
    // or a count beyond the 26 letters.
    const int levels = std::clamp(
        std::min(session.LevelCount, static_cast<int>(session.LevelBound.size())), 0, MaxLevels);
    for (int s = 1; s <= sheet::Subjects; ++s)
        m_subjects.emplace_back(session.LevelBound, levels, stats.count[s][0][stats::BothSexes]);
    for (int k = 1; k <= sheet::Totals; ++k)
        m_totals.emplace_back(session.LevelBound, levels,
                              k < sheet::Totals ? stats.validTotalCount[k][stats::BothSexes]
                                                : stats.nineSubjectCount);
}

StudentLevels::~StudentLevels() = default;

void StudentLevels::apply(const std::array<std::int32_t, sheet::Subjects + 1> &subjectRank,
                          const std::array<std::int16_t, sheet::Totals + 1> &totalRank,
                          std::array<char, sheet::Subjects + 1> &subjectLevel,
                          std::array<char, sheet::Totals + 1> &totalLevel) const
{
    for (int s = 1; s <= sheet::Subjects; ++s)
        subjectLevel[s] = m_subjects[size_t(s - 1)].letter(subjectRank[s]);
    for (int k = 1; k <= sheet::Totals; ++k)
        totalLevel[k] = m_totals[size_t(k - 1)].letter(totalRank[k]);
}

} // namespace statsteps

void ComputeRelativeLevels(Session &session, const GradeStatistics &stats)
{
    const statsteps::StudentLevels levels(session, stats);
    const int lastSlot = sheetaccess::slotCount(session);
    for (int slot = 1; slot <= lastSlot; ++slot) {
        StudentRecord &student = session.Students[slot];
        levels.apply(student.subjectRank, student.totalRank, student.subjectLevel,
                     student.totalLevel);
    }
}
