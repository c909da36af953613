// Relative levels: the letter of a rank from the grade's level table.
#include "GradeBuilder.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace grade;

namespace {

// The default ten-level table, A to J in 10 % steps; built fresh for each call because letterFor
// takes its bounds by value and moves them.
std::vector<std::int32_t> tensToHundred()
{
    return {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
}

// The 国語 letter of one student with `rank` among `population` scores.
char letterFor(int rank, int population, std::vector<std::int32_t> bounds, int levelCount = -1)
{
    // One class of one slot: only slot 1 gets a rank, and the population is written straight into
    // the both-sexes 国語 count, so nothing is accumulated; a levelCount of −1 takes the table's own
    // length.
    Grade g(1, 1);
    g.session.LevelCount = levelCount >= 0 ? levelCount : static_cast<int>(bounds.size());
    g.session.LevelBound = std::move(bounds);
    g.session.Students[1].Sex = Boy;
    g.session.Students[1].subjectRank[1] = rank;
    g.stats->count[1][0][stats::BothSexes] = static_cast<std::int16_t>(population);
    ComputeRelativeLevels(g.session, *g.stats);
    return g.at(1).subjectLevel[1];
}

} // namespace

TEST(RelativeLevels, TwoHundredStudentsOnTheDefaultTable)
{
    Grade g(4, 50);
    // Scores 200 down to 1 are all distinct, so slot i has i − 1 students above it and rank i;
    // sexes alternate.
    for (int slot = 1; slot <= 200; ++slot)
        g.student(slot, slot % 2, only({{1, 201 - slot}})); // slot i has rank i
    ASSERT_TRUE(g.run());
    EXPECT_EQ(g.at(20).subjectLevel[1], 'A');  // 20 × 100 ÷ 200 = 10
    EXPECT_EQ(g.at(21).subjectLevel[1], 'B');  // 10.5
    EXPECT_EQ(g.at(100).subjectLevel[1], 'E'); // 50
    EXPECT_EQ(g.at(101).subjectLevel[1], 'F');
    EXPECT_EQ(g.at(200).subjectLevel[1], 'J'); // 100
    // With the other subjects blank, the three-subject total is just the 国語 score, so slot 200 is
    // last there too.
    EXPECT_EQ(g.at(200).totalLevel[1], 'J');
}

TEST(RelativeLevels, LettersAtTheBoundaries)
{
    std::vector<std::int32_t> threes(25);
    std::iota(threes.begin(), threes.end(), 1);
    for (auto &bound : threes)
        bound *= 3;
    threes.push_back(100); // 26 levels: 3, 6, …, 75, 100
    struct Case
    {
        const char *what;
        int rank, population;
        std::vector<std::int32_t> bounds;
        int levelCount;
        char expected;
    };
    // Each letter is that of the first bound at or above rank × 100 ÷ population: a third is past
    // 30 and within 40, so D; a rank past the count gives 120, limited to 100; with bounds out of
    // order, 60 passes 50 and 20 and stops at 100, the third letter.
    const Case cases[] = {
        {"exactly on a bound", 100, 1000, tensToHundred(), -1, 'A'},    // 10
        {"just above a bound", 101, 1000, tensToHundred(), -1, 'B'},    // 10.1
        {"closest fraction above", 100, 999, tensToHundred(), -1, 'B'}, // 10.01
        {"a third", 1, 3, tensToHundred(), -1, 'D'},                    // 33.3
        {"negative rank", -1, 50, tensToHundred(), -1, 'A'},
        {"rank beyond the count is 100 %", 60, 50, tensToHundred(), -1, 'J'},
        {"one level up to 100", 50, 50, {100}, -1, 'A'},
        {"one level of 10 %: inside", 5, 50, {10}, -1, 'A'},
        {"one level of 10 %: outside", 6, 50, {10}, -1, 'B'},
        {"26 levels: first", 3, 100, threes, -1, 'A'},    // 3
        {"26 levels: second", 31, 1000, threes, -1, 'B'}, // 3.1
        {"26 levels: past the 25th", 76, 100, threes, -1, 'Z'},
        {"26 levels: last", 50, 50, threes, -1, 'Z'},
        {"bounds out of order: first that holds", 15, 50, {50, 20, 100}, -1, 'A'}, // 30
        {"bounds out of order: past both", 30, 50, {50, 20, 100}, -1, 'C'},        // 60
        {"fewer bounds than levels", 50, 50, {10, 20, 30}, 10, 'D'},
        {"more levels than letters", 50, 50, threes, 40, 'Z'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(letterFor(c.rank, c.population, c.bounds, c.levelCount), c.expected) << c.what;
}

TEST(RelativeLevels, NoLetterWithoutRankOrPopulation)
{
    // Rank 0 means no rank, and population 0 leaves nothing to divide by: the letter stays 0.
    EXPECT_EQ(letterFor(0, 50, tensToHundred()), 0);
    EXPECT_EQ(letterFor(3, 0, tensToHundred()), 0);
}
