// The statistics of a grade: totals, ranks, bands, averages, deviations, highest and
// lowest totals, and the cases where the run stops. Figures are worked by hand.
#include "GradeBuilder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace grade;

namespace {
// The subject numbers index `Scores` and every per-subject table from 1. The rows of `maxScore`,
// `minScore` and `band` that follow the nine subjects hold the totals, at 9 + the total kind.
constexpr int Japanese = 1, Social = 2, Math = 3, Science = 4, English = 5;
// These index `total`, `totalRank`, `bandWidth` and `validTotalCount`, and give the totals' rows
// of the subject tables at 9 + kind. For example, 9 + ThreeSubjects is row 10.
constexpr int ThreeSubjects = 1, FiveSubjects = 2, NineSubjects = 3;
// This is the last index of every table. `SexGroup` sends each student to row 0 or 1, and every
// counted student also goes to row 2.
constexpr int BoysRow = 0, GirlsRow = 1, BothRow = 2;

// Filling with `Blank` makes a student with nothing entered in any subject, which the run leaves
// out.
Scores allNine(int score)
{
    Scores scores;
    scores.fill(score);
    return scores;
}
} // namespace

// Four students, 国語 only, in two classes; slots 3 and 4 are transferred students.
TEST(Statistics, HandWorkedGrade)
{
    // There are two classes of two slots each, so slots 1 and 2 are class 1 and slots 3 and 4 are
    // class 2.
    Grade g(2, 2);
    g.student(1, Boy, only({{Japanese, 80}}))
        .student(2, Girl, only({{Japanese, 60}}))
        .student(3, TransferredBoy, only({{Japanese, 70}}))
        .student(4, TransferredGirl, only({{Japanese, 50}}));
    // On a failed run, the prompter's transcript shows the message that stopped it.
    ASSERT_TRUE(g.run()) << g.prompter.transcript().toStdString();
    const GradeStatistics &s = *g.stats;

    // Transferred students count as boys and girls: boys 80, 70; girls 60, 50.
    EXPECT_EQ(s.count[Japanese][0][BoysRow], 2);
    EXPECT_EQ(s.count[Japanese][0][GirlsRow], 2);
    EXPECT_EQ(s.count[Japanese][0][BothRow], 4);
    EXPECT_EQ(s.sum[Japanese][0][BoysRow], 150);
    // The girls' highest is 60 and not 80, because the transferred boy's 70 and slot 1's 80 both
    // sit in the boys' row.
    EXPECT_EQ(s.maxScore[Japanese][GirlsRow], 60);
    // The boys' lowest is the transferred boy's 70, so transferred codes feed the same rows as the
    // plain ones.
    EXPECT_EQ(s.minScore[Japanese][BoysRow], 70);
    // Class 1: 80 and 60; class 2: 70 and 50.
    EXPECT_EQ(s.average[Japanese][1][BoysRow], fixed(80.0));
    EXPECT_EQ(s.average[Japanese][1][BothRow], fixed(70.0));
    EXPECT_EQ(s.average[Japanese][2][BothRow], fixed(60.0));
    // Grade: 260 ÷ 4 = 65.0; boys 75.0; girls 55.0.
    EXPECT_EQ(s.average[Japanese][0][BothRow], fixed(65.0));
    EXPECT_EQ(s.average[Japanese][0][BoysRow], fixed(75.0));
    // The three-subject total average is the sum of the three subject averages. Here only 国語 has a
    // mean, 65.0.
    EXPECT_EQ(s.averageTotal3[BothRow], fixed(65.0)); // 数学 and 英語 have no score
    // Σx² = 6400 + 3600 + 4900 + 2500 = 17400 (the unit is 1/10 000)
    EXPECT_EQ(s.sumOfSquares[Japanese][BothRow], 17400 * FixedPointUnit);
    // v = 17400 ÷ 4 − 65² = 125, √125 = 11.18; boys (6400 + 4900) ÷ 2 − 75² = 25 → 5.00
    EXPECT_EQ(s.standardDeviation[Japanese][BothRow], fixed(11.18));
    // Girls 60 and 50: (3600 + 2500) ÷ 2 − 55² = 3050 − 3025 = 25, which gives 5.00, the same as
    // the boys.
    EXPECT_EQ(s.standardDeviation[Japanese][BoysRow], fixed(5.00));
    EXPECT_EQ(s.standardDeviation[Japanese][GirlsRow], fixed(5.00));
    // 80: 150 ÷ 11.18 + 50.5 = 63.9 → 63; 70: 54.97 → 54; 60: 46.03 → 46; 50: 37.08 → 37
    EXPECT_EQ(g.at(1).deviation[Japanese], 63);
    EXPECT_EQ(g.at(3).deviation[Japanese], 54);
    EXPECT_EQ(g.at(2).deviation[Japanese], 46);
    EXPECT_EQ(g.at(4).deviation[Japanese], 37);
    // 社会 has no score anywhere in the grade, so nobody gets a deviation value there.
    EXPECT_EQ(g.at(1).deviation[Social], Blank);

    // 国語 is the only subject, so it is every total; bands of 10 (full marks 100).
    EXPECT_EQ(s.fullMarks[Japanese], 100);
    // The full marks of a subject that nobody took are 0, so it adds nothing to the band widths.
    EXPECT_EQ(s.fullMarks[Social], 0);
    // The band width is the sum of the full marks of the subjects in the total ÷ 10. Only 国語 has
    // any, so the width is 100 ÷ 10 = 10 for every total.
    EXPECT_EQ(s.bandWidth[ThreeSubjects], 10);
    EXPECT_EQ(s.bandWidth[NineSubjects], 10);
    // Index 0 is unused. The scores 80, 60, 70 and 50 in slots 1 to 4 rank 1, 3, 2 and 4.
    const int expectedRank[] = {0, 1, 3, 2, 4};
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(g.at(slot).subjectRank[Japanese], expectedRank[slot]);
        // With one subject, every total equals the 国語 score, so the total ranks repeat the subject
        // ranks.
        EXPECT_EQ(g.at(slot).totalRank[FiveSubjects], expectedRank[slot]);
        // A subject with no score keeps `Blank` as its rank.
        EXPECT_EQ(g.at(slot).subjectRank[Math], Blank);
    }
    // The band is the total ÷ width: slot 1's 80 ÷ 10 = band 8, in the boys' row.
    EXPECT_EQ(s.band[9 + ThreeSubjects][8][BoysRow], 1);
    // Slot 4's 50 ÷ 10 = 5. She is a transferred girl, and she also lands in the both-sexes row.
    EXPECT_EQ(s.band[9 + ThreeSubjects][5][BothRow], 1);
    EXPECT_EQ(s.validTotalCount[ThreeSubjects][BothRow], 4);
    // Both girls have valid five-subject totals, the transferred one included.
    EXPECT_EQ(s.validTotalCount[FiveSubjects][GirlsRow], 2);
    EXPECT_EQ(s.nineSubjectCount, 4);
    // The highest and lowest totals sit in the rows after the nine subjects.
    EXPECT_EQ(s.maxScore[9 + ThreeSubjects][BothRow], 80);
    EXPECT_EQ(s.maxScore[9 + ThreeSubjects][GirlsRow], 60);
    EXPECT_EQ(s.minScore[9 + FiveSubjects][BoysRow], 70);
    EXPECT_EQ(s.minScore[9 + FiveSubjects][BothRow], 50);
    // Levels 10, 20, …, 100 over 4 scores: ranks 1..4 are 25 % (C), 50 % (E), 75 % (H), 100 % (J).
    EXPECT_EQ(g.at(1).subjectLevel[Japanese], 'C');
    EXPECT_EQ(g.at(3).subjectLevel[Japanese], 'E');
    // The total level uses the total rank: slot 2 is rank 3 of 4, which is 75 %, and 80 is the
    // eighth bound.
    EXPECT_EQ(g.at(2).totalLevel[NineSubjects], 'H');
    EXPECT_EQ(g.at(4).totalLevel[ThreeSubjects], 'J');
    // A subject without any score in the grade gets 0, not a letter.
    EXPECT_EQ(g.at(1).subjectLevel[Social], 0) << "no letter without a score in the grade";
}

TEST(Statistics, TiesShareARankAndTheNextRankSkipsThem)
{
    // 数学 and 英語 80 each, so the three-subject totals follow 国語.
    const int japanese[] = {90, 90, 80, 70, 70, 70, 50};
    // Tied students share the best rank, and the next rank counts everyone above it: after two at
    // 1 comes 3, and after three at 4 comes 7.
    const int expected[] = {1, 1, 3, 4, 4, 4, 7};
    Grade g(1, 10);
    // `i % 2` alternates sex codes 0 and 1, which `SexGroup` sends to the boys' and girls' rows.
    for (int i = 0; i < 7; ++i)
        g.student(i + 1, i % 2, only({{Japanese, japanese[i]}, {Math, 80}, {English, 80}}));
    ASSERT_TRUE(g.run());
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(g.at(i + 1).subjectRank[Japanese], expected[i]) << "slot " << i + 1;
        EXPECT_EQ(g.at(i + 1).totalRank[ThreeSubjects], expected[i]) << "slot " << i + 1;
        // Every 数学 score is 80, so all seven share rank 1.
        EXPECT_EQ(g.at(i + 1).subjectRank[Math], 1) << "everyone tied";
    }
    // 90 + 80 + 80 = 250.
    EXPECT_EQ(g.at(1).total[ThreeSubjects], 250);
}

TEST(Statistics, AbsentAndBlankScoresInTotals)
{
    Grade g(1, 10);
    // Absent in 英語: totals are the sums of the other scores, ranked nowhere.
    g.student(1, Girl, {60, 70, 80, 50, Absent, 40, 40, 40, 40});
    // Absent in 国語 and nothing entered in 数学 in the same total.
    g.student(2, Girl, {Absent, 50, Blank, 50, 70, 30, 30, 30, 30});
    // Nothing entered in 社会 only: every total stays valid.
    g.student(3, Girl, {50, Blank, 50, 50, 50, 50, 50, 50, 50});
    ASSERT_TRUE(g.run());
    const GradeStatistics &s = *g.stats;

    // `Absent` and `Blank` add nothing. 60 + 80 = 140, the five-subject total is 60 + 70 + 80 + 50
    // = 260, and the nine-subject total adds 4 × 40 to reach 420.
    EXPECT_EQ(g.at(1).total[ThreeSubjects], 140);
    EXPECT_EQ(g.at(1).total[FiveSubjects], 260);
    EXPECT_EQ(g.at(1).total[NineSubjects], 420);
    // 英語 70 alone, because the absence and the blank both add 0.
    EXPECT_EQ(g.at(2).total[ThreeSubjects], 70);
    EXPECT_EQ(g.at(2).total[NineSubjects], 290);
    for (int k = ThreeSubjects; k <= NineSubjects; ++k) {
        // An absence in any subject of a total makes its rank `Absent`. Student 2 shows that the
        // absence wins over a blank in the same total.
        EXPECT_EQ(g.at(1).totalRank[k], Absent);
        EXPECT_EQ(g.at(2).totalRank[k], Absent);
        // A blank alone keeps the total valid and ranked.
        EXPECT_EQ(g.at(3).totalRank[k], 1);
    }
    // 50 + 0 + 50 + 50 + 50 = 200, with 社会 adding nothing.
    EXPECT_EQ(g.at(3).total[FiveSubjects], 200);
    // A subject rank carries the student's own absence or blank mark.
    EXPECT_EQ(g.at(1).subjectRank[English], Absent);
    EXPECT_EQ(g.at(2).subjectRank[Math], Blank);
    EXPECT_EQ(g.at(1).deviation[English], Absent);
    EXPECT_EQ(g.at(2).deviation[Math], Blank);
    // Only student 3 has valid totals: one entry in each total's bands and counts.
    EXPECT_EQ(s.validTotalCount[ThreeSubjects][BothRow], 1);
    EXPECT_EQ(s.validTotalCount[ThreeSubjects][GirlsRow], 1);
    EXPECT_EQ(s.nineSubjectCount, 1);
    // 英語 average over the two scores: (70 + 50) ÷ 2 = 60.0
    EXPECT_EQ(s.count[English][0][BothRow], 2);
    EXPECT_EQ(s.average[English][0][BothRow], fixed(60.0));
}

TEST(Statistics, UntestedSubjectAndFiftyPointTest)
{
    Grade g(1, 10);
    // 社会 untested for everyone; 国語 a 50-point test (best score 48).
    g.student(1, Boy, {48, Blank, 90, 70, 80, 60, 60, 60, 60});
    g.student(2, Girl, {30, Blank, 70, 60, 100, 40, 40, 40, 40});
    ASSERT_TRUE(g.run());
    const GradeStatistics &s = *g.stats;

    // The full marks follow the best score entered: 48 gives 50, 90 gives 100, and no score gives
    // 0.
    EXPECT_EQ(s.fullMarks[Japanese], 50);
    EXPECT_EQ(s.fullMarks[Social], 0);
    EXPECT_EQ(s.fullMarks[Math], 100);
    // (50 + 100 + 100) ÷ 10; (50 + 0 + 100 + 100 + 100) ÷ 10; + 4 × 100, ÷ 10
    EXPECT_EQ(s.bandWidth[ThreeSubjects], 25);
    EXPECT_EQ(s.bandWidth[FiveSubjects], 35);
    EXPECT_EQ(s.bandWidth[NineSubjects], 75);
    // Totals are sums of the tested subjects and stay valid.
    EXPECT_EQ(g.at(1).total[ThreeSubjects], 218);
    EXPECT_EQ(g.at(1).total[FiveSubjects], 288);
    EXPECT_EQ(g.at(1).totalRank[FiveSubjects], 1);
    // Student 2's five-subject total is 30 + 70 + 60 + 100 = 260.
    EXPECT_EQ(g.at(2).totalRank[FiveSubjects], 2);
    // 218 ÷ 25 = band 8; 200 ÷ 25 = band 8; 288 ÷ 35 = band 8; 260 ÷ 35 = band 7
    EXPECT_EQ(s.band[9 + ThreeSubjects][8][BothRow], 2);
    EXPECT_EQ(s.band[9 + FiveSubjects][8][BoysRow], 1);
    EXPECT_EQ(s.band[9 + FiveSubjects][7][GirlsRow], 1);
    // A subject without scores gets a standard deviation of 0.
    EXPECT_EQ(s.standardDeviation[Social][BothRow], 0);
    EXPECT_EQ(g.at(1).deviation[Social], Blank);
}

TEST(Statistics, ScoreBands)
{
    // Each band is score ÷ 10. It is 0 for 0 to 9 and 9 for 90 to 99, and 100 alone fills band 10,
    // the eleventh.
    const std::pair<int, int> scoreToBand[] = {{0, 0}, {9, 0}, {10, 1}, {99, 9}, {100, 10}};
    Grade g(1, 10);
    int slot = 0;
    for (auto [score, band] : scoreToBand)
        g.student(++slot, Boy, only({{Japanese, score}}));
    ASSERT_TRUE(g.run());
    for (auto [score, band] : scoreToBand)
        EXPECT_GE(g.stats->band[Japanese][band][BoysRow], 1) << score;
    // 0 and 9 share band 0.
    EXPECT_EQ(g.stats->band[Japanese][0][BothRow], 2);
    EXPECT_EQ(g.stats->band[Japanese][10][BothRow], 1);
}

TEST(Statistics, StoredValuesOutsideTheTablesStayInside)
{
    Grade g(1, 10);
    // A score above 100 still counts, capped into the top band.
    g.student(1, Boy, only({{Japanese, 150}, {Math, 60}})); // above 100: a score, band 10
    g.student(2, Boy, only({{Japanese, 250}, {Math, 50}})); // above 200: nothing entered
    g.student(3, Girl, only({{Japanese, -5}, {Math, 40}})); // other negatives: nothing entered
    g.student(4, Girl, only({{Japanese, 32767}}));          // nothing usable: left out
    g.student(5, 5, only({{Japanese, 70}}));                // a sex code the roster never gives
    ASSERT_TRUE(g.run());
    const GradeStatistics &s = *g.stats;
    EXPECT_EQ(s.band[Japanese][10][BoysRow], 1);
    // Of the five 国語 values, only slot 1's 150 is counted: slots 2 and 3 read as nothing entered,
    // and slots 4 and 5 are left out.
    EXPECT_EQ(s.count[Japanese][0][BothRow], 1);
    EXPECT_EQ(g.at(1).subjectRank[Japanese], 1);
    EXPECT_EQ(g.at(2).subjectRank[Japanese], Blank);
    // Only 数学 50 adds up. Slot 1's 150 + 60 = 210 is rank 1, this total is rank 2, and slot 3's 40
    // is rank 3.
    EXPECT_EQ(g.at(2).total[ThreeSubjects], 50);
    EXPECT_EQ(g.at(2).totalRank[ThreeSubjects], 2);
    EXPECT_EQ(g.at(3).subjectRank[Japanese], Blank);
    EXPECT_EQ(g.at(3).totalRank[ThreeSubjects], 3);
    EXPECT_TRUE(IsStudentExcluded(g.session, 4));
    // `SexGroup(5)` is −1, so the student has no row and is left out.
    EXPECT_TRUE(IsStudentExcluded(g.session, 5));
    EXPECT_EQ(g.at(5).deviation[Japanese], Blank);
    // The three students left in have valid totals, because their unusable 国語 only reads as blank.
    EXPECT_EQ(s.validTotalCount[ThreeSubjects][BothRow], 3);
}

TEST(Statistics, StudentWithoutScoresIsLeftOut)
{
    Grade g(1, 10);
    g.student(1, Boy, only({{Japanese, 60}}));
    g.student(2, Girl, allNine(Blank));
    ASSERT_TRUE(g.run());
    // Every subject is `Blank`, which is what marks the student as having no scores.
    EXPECT_TRUE(HasNoScoresInCurrentTest(g.session, 2));
    EXPECT_FALSE(HasNoScoresInCurrentTest(g.session, 1));
    EXPECT_TRUE(IsStudentExcluded(g.session, 2));
    EXPECT_FALSE(IsStudentExcluded(g.session, 1));
    // Slot 3 was never filled, and it is left out like a student without scores.
    EXPECT_TRUE(IsStudentExcluded(g.session, 3)) << "an empty slot";
    for (int s = 1; s <= 9; ++s)
        EXPECT_EQ(g.at(2).subjectRank[s], stats::ExcludedRank);
    EXPECT_EQ(g.stats->count[Japanese][0][GirlsRow], 0);
    EXPECT_EQ(g.stats->validTotalCount[ThreeSubjects][BothRow], 1);
    // With no girl's total counted, the lowest keeps its sentinel.
    EXPECT_EQ(g.stats->minScore[9 + ThreeSubjects][GirlsRow], stats::NoMinimum);
}

TEST(Statistics, StudentsOutsideTheGradesClassesCountForTheGradeOnly)
{
    Grade g(2, 5);
    g.student(1, Boy, only({{Japanese, 40}}));       // class 1
    // The class part is `ClassNo` ÷ 100 in integer division: −9 gives 0, 512 gives 5, 2150 gives
    // 21 and −150 gives −1.
    g.student(2, Boy, only({{Japanese, 60}}), -9);   // unset ClassNo: class part 0
    g.student(3, Boy, only({{Japanese, 80}}), 512);  // class 5, but the grade has 2
    g.student(4, Boy, only({{Japanese, 90}}), 2150); // class part 21, beyond any table
    g.student(6, Boy, only({{Japanese, 10}}), -150); // negative class part
    ASSERT_TRUE(g.run());
    const GradeStatistics &s = *g.stats;
    EXPECT_EQ(s.count[Japanese][1][BoysRow], 1);
    EXPECT_EQ(s.sum[Japanese][1][BoysRow], 40);
    // Slot 6 would sit in class 2, but its `ClassNo` moves it out, so class 2 is empty.
    EXPECT_EQ(s.count[Japanese][2][BoysRow], 0);
    // Class 5 is past the grade's two classes, so nothing is added there.
    EXPECT_EQ(s.count[Japanese][5][BoysRow], 0);
    EXPECT_EQ(s.sum[Japanese][5][BoysRow], 0);
    // The grade counts everyone: 40 + 60 + 80 + 90 + 10 = 280 over 5 → 56.0.
    EXPECT_EQ(s.count[Japanese][0][BothRow], 5);
    EXPECT_EQ(s.sum[Japanese][0][BoysRow], 280);
    EXPECT_EQ(s.average[Japanese][0][BothRow], fixed(56.0));
    // Σx² = 1600 + 3600 + 6400 + 8100 + 100 = 19800; v = 3960 − 3136 = 824; √824 = 28.705…
    EXPECT_EQ(s.standardDeviation[Japanese][BothRow], fixed(28.71));
    // The grade ranks everyone whatever their class part: 90 is first and 10 is fifth.
    EXPECT_EQ(g.at(4).subjectRank[Japanese], 1);
    EXPECT_EQ(g.at(6).subjectRank[Japanese], 5);
}

TEST(Statistics, HighestAndLowestTotalsWhenOneSexHasNoValidTotal)
{
    Grade g(1, 10);
    // Both boys are absent in 英語: no valid three- or five-subject total among boys.
    g.student(1, Boy, {90, 90, 90, 90, Absent, 0, 0, 0, 0});
    g.student(2, TransferredBoy, {10, 10, 10, 10, Absent, 0, 0, 0, 0});
    g.student(3, Girl, {70, 60, 60, 60, 70, 0, 0, 0, 0});            // 200 and 320
    g.student(4, Girl, {50, 50, 50, 50, 50, 0, 0, 0, 0});            // 150 and 250
    g.student(5, TransferredGirl, {80, 80, 80, 80, 80, 0, 0, 0, 0}); // 240 and 400
    ASSERT_TRUE(g.run());
    const GradeStatistics &s = *g.stats;
    const int three = 9 + ThreeSubjects, five = 9 + FiveSubjects;
    // With no valid boys' total, the extremes keep their sentinels and are not set to 0.
    EXPECT_EQ(s.maxScore[three][BoysRow], stats::NoMaximum);
    EXPECT_EQ(s.minScore[three][BoysRow], stats::NoMinimum);
    EXPECT_EQ(s.maxScore[five][BoysRow], stats::NoMaximum);
    EXPECT_EQ(s.minScore[five][BoysRow], stats::NoMinimum);
    // The girls' three-subject totals are 200, 150 and 240.
    EXPECT_EQ(s.maxScore[three][GirlsRow], 240);
    EXPECT_EQ(s.minScore[three][GirlsRow], 150);
    EXPECT_EQ(s.maxScore[five][BothRow], 400);
    EXPECT_EQ(s.minScore[five][BothRow], 250);
    EXPECT_EQ(s.validTotalCount[ThreeSubjects][BoysRow], 0);
    EXPECT_EQ(s.validTotalCount[ThreeSubjects][GirlsRow], 3);
    // Subject highs and lows keep the boys' scores.
    EXPECT_EQ(s.maxScore[Japanese][BoysRow], 90);
    EXPECT_EQ(s.minScore[Japanese][BoysRow], 10);
    EXPECT_EQ(s.maxScore[Japanese][BothRow], 90);
}

TEST(Statistics, RankOrderHasRoomForEveryUnrankedStudent)
{
    // 60 students absent in 国語 (no rank) ahead of 60 ranked ones, and an empty slot.
    Grade g(3, 50);
    // Each student is absent in 国語, so every three-subject total is unranked despite 数学 50.
    for (int slot = 1; slot <= 60; ++slot)
        g.student(slot, slot % 2, only({{Japanese, Absent}, {Math, 50}}));
    for (int slot = 61; slot <= 120; ++slot)
        g.student(slot, slot % 2, only({{Japanese, slot - 60}})); // slot 120 is first
    g.student(122, Girl, only({{Japanese, 60}}));                 // ties with slot 120
    ASSERT_TRUE(g.run());
    const std::vector<int> order = RankOrderedSlots(g.session, ThreeSubjects);
    // 60 ranked + 1 tie + 60 unranked = 121. The empty slots 121 and 123 to 150 are not listed.
    ASSERT_EQ(order.size(), 121u);
    EXPECT_EQ(order[0], 120);
    EXPECT_EQ(order[1], 122) << "a tie keeps slot order";
    EXPECT_EQ(order[2], 119);
    // Slot 61, with a total of 1, is the last ranked.
    EXPECT_EQ(order[60], 61);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(order[static_cast<size_t>(61 + i)], i + 1) << "unranked in slot order";
    // Unranked totals stay out of the extremes. Their 50s would otherwise not change the lowest of
    // 1, but the girls' highest of 60 comes through slot 122.
    EXPECT_EQ(g.stats->minScore[9 + ThreeSubjects][BothRow], 1);
    EXPECT_EQ(g.stats->maxScore[9 + ThreeSubjects][GirlsRow], 60);
}

TEST(Statistics, NoDeviationValueWithoutSpread)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<int, int>> sexAndScore;
    };
    // 99.95 rounds to an average of 100.0, so 19 × 10000 + 9801 = 199801 ÷ 20 = 9990.05, which
    // falls below 100².
    const Case cases[] = {
        {"every score 100", {{Boy, 100}, {Girl, 100}, {Boy, 100}}},
        // 19 × 100 and one 99: a = 100.0, v = 199801 ÷ 20 − 10000 = −9.95
        {"radicand below zero",
         {{Boy, 100},  {Boy, 100},  {Boy, 100},  {Boy, 100},  {Boy, 100},  {Boy, 100},  {Boy, 100},
          {Boy, 100},  {Boy, 100},  {Boy, 100},  {Girl, 100}, {Girl, 100}, {Girl, 100}, {Girl, 100},
          {Girl, 100}, {Girl, 100}, {Girl, 100}, {Girl, 100}, {Girl, 100}, {Girl, 99}}},
    };
    for (const Case &c : cases) {
        Grade g(1, 50);
        int slot = 0;
        for (auto [sex, score] : c.sexAndScore)
            g.student(++slot, sex, only({{English, score}}));
        ASSERT_TRUE(g.run()) << c.what;
        // Both for zero spread and for a negative radicand, the standard deviation is stored as 0
        // rather than taking a root.
        EXPECT_EQ(g.stats->standardDeviation[English][BothRow], 0) << c.what;
        // A standard deviation of 0 gives no one a deviation value.
        for (int i = 1; i <= slot; ++i)
            EXPECT_EQ(g.at(i).deviation[English], Blank) << c.what << ", slot " << i;
    }
}

TEST(Statistics, GradeWithoutSpreadButASexGroupWithIt)
{
    // Boys 99 and 100: a = 99.5, v = 19801 ÷ 2 − 9900.25 = 0.25, sd 0.50. Girls 38 × 100.
    // Grade: a = 3999 ÷ 40 = 99.975 → 100.0, v = 399801 ÷ 40 − 10000 < 0, sd 0: the boys'
    // deviation values would divide by it, so there are none.
    Grade g(1, 50);
    g.student(1, Boy, only({{English, 99}})).student(2, Boy, only({{English, 100}}));
    for (int slot = 3; slot <= 40; ++slot)
        g.student(slot, Girl, only({{English, 100}}));
    ASSERT_TRUE(g.run());
    EXPECT_EQ(g.stats->standardDeviation[English][BoysRow], fixed(0.50));
    // Deviation values use the grade's spread, so the boys' 0.50 does not save them.
    EXPECT_EQ(g.stats->standardDeviation[English][BothRow], 0);
    EXPECT_EQ(g.at(1).deviation[English], Blank);
    EXPECT_EQ(g.at(2).deviation[English], Blank);
}

TEST(Statistics, DeviationValuesOnlyWhenAskedFor)
{
    Grade g(1, 10);
    g.student(1, Boy, only({{Japanese, 80}})).student(2, Girl, only({{Japanese, 40}}));
    // `run(false)` skips the spread and the deviation values, which stay 0 rather than `Blank`.
    // Ranks and levels are still worked out.
    ASSERT_TRUE(g.run(false));
    EXPECT_EQ(g.at(1).deviation[Japanese], 0);
    EXPECT_EQ(g.stats->standardDeviation[Japanese][BothRow], 0);
    EXPECT_EQ(g.at(1).subjectLevel[Japanese], 'E'); // rank 1 of 2: 50 %
}

TEST(Statistics, RunStopsWithAMessage)
{
    struct Case
    {
        const char *what;
        std::function<void(Grade &)> setUp;
        QString message;
    };
    const QString noScores =
        QStringLiteral("成績素点が入力されていません。\n\n    処理を中断します。");
    const Case cases[] = {
        {"no three-subject score",
         [](Grade &g) {
             g.student(1, Boy, only({{Social, 80}, {Science, 70}}));
         },
         noScores},
        {"only absences in the three subjects",
         [](Grade &g) {
             g.student(1, Boy, only({{Japanese, Absent}, {Social, 80}}));
         },
         noScores},
        {"no student", [](Grade &) {}, noScores},
        {"test number out of range",
         [](Grade &g) {
             g.student(1, Boy, only({{Japanese, 80}}));
             // A test number out of range stops with the same message as a grade without scores.
             g.session.TestNo = 16;
         },
         noScores},
        {"more slots than the sheet holds",
         [](Grade &g) {
             g.student(1, Boy, only({{Japanese, 80}}));
             // 21 classes of 50 is 1050 slots, which is over the 1000 one grade may hold.
             g.session.ClassCount[1] = 21;
             g.session.ClassMax = 50;
         },
         QStringLiteral("この学年の生徒数が1000人を超えているため、集計できません。\n\n"
                        "    処理を中断します。")},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh grade, so the message list holds that case's message only.
        Grade g(2, 10);
        c.setUp(g);
        EXPECT_FALSE(g.run()) << c.what;
        EXPECT_EQ(g.prompter.messages, QStringList{c.message}) << c.what;
    }
}

TEST(Statistics, OverflowEndsTheRunWithAMessage)
{
    // 887 scores of 200 and one 67: a = 177467 ÷ 888 = 199.85… → 199.9, and
    // 100 Σx² − n A² = 3548448900 − 888 × 1999² = 12, so sd = 0.01. The 67 would get
    // (67 − 199.9) × 10 ÷ 0.01 + 50.5 = −132849, which no deviation field holds.
    Grade g(18, 50);
    g.student(1, Boy, only({{English, 67}}));
    for (int slot = 2; slot <= 888; ++slot)
        g.student(slot, slot % 2, only({{English, 200}}));
    EXPECT_TRUE(g.run(false)) << "without deviation values nothing overflows";
    // The same grade runs again. The first run added no message, so the list holds only the
    // overflow message.
    EXPECT_FALSE(g.run(true));
    EXPECT_EQ(g.prompter.messages,
              QStringList{QStringLiteral(
                  "集計の途中で数値が大きくなりすぎました。\n\n    処理を中断します。")});
}

TEST(Statistics, ResetClearsTheLastRun)
{
    Grade g(1, 10);
    g.student(1, Boy, only({{Japanese, 80}}));
    ASSERT_TRUE(g.run());
    // The reset clears each student's results to 0 and puts the highest and lowest back to their
    // sentinels.
    ResetStatistics(g.session, *g.stats);
    EXPECT_EQ(g.at(1).subjectRank[Japanese], 0);
    EXPECT_EQ(g.at(1).total[ThreeSubjects], 0);
    EXPECT_EQ(g.at(1).subjectLevel[Japanese], 0);
    EXPECT_EQ(g.stats->count[Japanese][0][BothRow], 0);
    EXPECT_EQ(g.stats->maxScore[Japanese][BoysRow], stats::NoMaximum);
    EXPECT_EQ(g.stats->minScore[9 + ThreeSubjects][BothRow], stats::NoMinimum);
}

TEST(Statistics, SexGroups)
{
    // Codes 0 and 10 go to the boys' row, 1 and 11 to the girls' row, and any other code to −1,
    // meaning no row.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {10, 0}, {11, 1},
                                         {-9, -1}, {-1, -1}, {2, -1}, {12, -1}};
    for (auto [sex, group] : cases)
        EXPECT_EQ(SexGroup(sex), group) << sex;
}
