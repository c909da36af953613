// The progress table of a student over the year: each test's figures from its own
// statistics run, absences and blanks kept apart from 0, tests without scores left out.
#include "reports/ProgressTable.h"
#include "calc/GradeBuilder.h"
#include "data/SheetConfig.h"

#include <gtest/gtest.h>

namespace {

using grade::Absent;
using grade::Blank;
using grade::Boy;
using grade::Girl;

void setScores(Session &session, int slot, int test, const grade::Scores &scores)
{
    for (int s = 1; s <= 9; ++s)
        session.Students[static_cast<size_t>(slot)].Score[static_cast<size_t>(test)][s] =
            static_cast<std::int16_t>(scores[static_cast<size_t>(s - 1)]);
}

// Five students in one class (two girls). Test 1: everyone scored. Test 2: nothing. Test 3: student
// 1 absent in 数学, 美術 not tested by anyone. Test 5: only 音楽, and student 1 has nothing.
class ProgressTableTest : public ::testing::Test
{
protected:
    ProgressTableTest() : g(1, 10)
    {
        g.student(1, Boy, {60, 70, 80, 50, 90, 30, 40, 35, 45})
            .student(2, Boy, {40, 50, 60, 70, 80, 20, 30, 45, 35})
            .student(3, Boy, {90, 80, 70, 60, 50, 40, 30, 20, 10})
            .student(4, Girl, {55, 65, 75, 85, 95, 25, 35, 45, 50})
            .student(5, Boy, {70, 70, 70, 70, 70, 30, 30, 30, 30});
        for (int t = 1; t <= sheet::Tests; ++t) {
            g.session.TestName[t] = QByteArray("T") + QByteArray::number(t);
            for (int s = 1; s <= 9; ++s)
                g.session.UntestedMark[t][s] = TestedMark();
        }
        setScores(g.session, 1, 3, {62, 71, Absent, 52, 88, 33, Blank, 40, 41});
        setScores(g.session, 2, 3, {45, 52, 58, 69, 79, 22, Blank, 41, 30});
        setScores(g.session, 3, 3, {88, 84, 72, 61, 55, 38, Blank, 25, 15});
        setScores(g.session, 4, 3, {58, 66, 70, 80, 90, 28, Blank, 40, 52});
        g.session.UntestedMark[3][7] = NotTestedMark();
        setScores(g.session, 2, 5, grade::only({{6, 40}}));
        setScores(g.session, 3, 5, grade::only({{6, 35}}));
        g.session.LevelCount = 3;
        g.session.LevelBound = {30, 70, 100};
    }

    grade::Grade g;
};

TEST_F(ProgressTableTest, TestsWithoutScoresAreLeftOutAndTheCallersSheetIsUntouched)
{
    g.session.TestNo = 2;
    const std::vector<StudentRecord> before = g.session.Students;
    const GradeProgress progress = ComputeGradeProgress(g.session, g.prompter);

    std::vector<int> tests;
    for (const ProgressTest &t : progress.tests)
        tests.push_back(t.test);
    EXPECT_EQ(tests, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(progress.tests[1].name, QStringLiteral("T3"));
    EXPECT_EQ(g.session.TestNo, 2);
    for (size_t slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(g.session.Students[slot].totalRank, before[slot].totalRank);
        EXPECT_EQ(g.session.Students[slot].deviation, before[slot].deviation);
    }
    // Test 5 has no three-subject score: kept with its scores, without figures and
    // without the "no scores" message a report run would give.
    EXPECT_FALSE(progress.tests[2].computed);
    EXPECT_TRUE(g.prompter.messages.isEmpty());
    const ProgressEntry &second = progress.entries[2][2];
    EXPECT_EQ(second.score[6], 40);
    EXPECT_EQ(second.deviation[6], progress::None);
    EXPECT_EQ(second.totalRank[2], progress::None);
    // Student 1 has nothing in test 5: no scores, every cell blank, none drawn as 0.
    const ProgressEntry &first = progress.entries[1][2];
    EXPECT_FALSE(first.hasScores);
    for (int s = 1; s <= 9; ++s)
        EXPECT_EQ(ProgressCell(first.score[s]), QString());
    EXPECT_EQ(ProgressCell(first.total[2]), QString());
}

// Every figure of every test equals what a report run of that test leaves in the sheet.
TEST_F(ProgressTableTest, FiguresAreThoseOfEachTestsOwnStatisticsRun)
{
    const GradeProgress progress = ComputeGradeProgress(g.session, g.prompter);
    for (size_t i = 0; i < 2; ++i) {
        const int test = progress.tests[i].test;
        grade::Grade reference(1, 10);
        reference.session = g.session;
        reference.session.TestNo = test;
        ASSERT_TRUE(reference.run(true));
        for (int slot = 1; slot <= 5; ++slot) {
            SCOPED_TRACE(testing::Message() << "test " << test << " slot " << slot);
            const StudentRecord &r = reference.at(slot);
            const ProgressEntry &e = progress.entries[static_cast<size_t>(slot)][i];
            for (int s = 1; s <= 9; ++s) {
                if (r.subjectRank[s] > 0) {
                    EXPECT_EQ(e.subjectRank[s], r.subjectRank[s]);
                    EXPECT_EQ(e.deviation[s], r.deviation[s]);
                    EXPECT_EQ(e.subjectLevel[s], r.subjectLevel[s]);
                }
            }
            for (int k = 1; k <= 3; ++k) {
                if (r.totalRank[k] > 0) {
                    EXPECT_EQ(e.total[k], r.total[k]);
                    EXPECT_EQ(e.totalRank[k], r.totalRank[k]);
                    EXPECT_EQ(e.totalLevel[k], r.totalLevel[k]);
                }
            }
        }
    }
}

TEST_F(ProgressTableTest, AbsenceAndUntestedSubjectAreKeptApartFromZero)
{
    const GradeProgress progress = ComputeGradeProgress(g.session, g.prompter);
    ASSERT_EQ(progress.tests[1].test, 3);
    EXPECT_TRUE(progress.tests[1].untested[7]);
    const ProgressEntry &e = progress.entries[1][1];
    EXPECT_EQ(ProgressCell(e.score[3]), QStringLiteral("***"));
    EXPECT_EQ(ProgressCell(e.deviation[3]), QStringLiteral("***"));
    EXPECT_EQ(ProgressCell(e.subjectRank[3]), QStringLiteral("***"));
    EXPECT_EQ(LevelCell(e.subjectLevel[3]), QString());
    EXPECT_EQ(ProgressCell(e.score[7]), QString());
    EXPECT_EQ(ProgressCell(e.deviation[7]), QString());
    // The absent 数学 makes the three- and five-subject totals absent: the sum of the
    // scores that exist is shown as the grade list shows it, without rank or level.
    EXPECT_EQ(e.total[1], 62 + 88);
    EXPECT_EQ(ProgressCell(e.totalRank[1]), QStringLiteral("***"));
    EXPECT_EQ(ProgressCell(e.totalDeviation[2]), QStringLiteral("***"));
    EXPECT_EQ(LevelCell(e.totalLevel[2]), QString());
    // With 美術 untested everyone else's nine-subject total still ranks.
    EXPECT_EQ(progress.entries[2][1].totalRank[3], 3);
    EXPECT_EQ(progress.tests[1].rankedStudents[3], 3);
}

// Five-subject totals 350, 300, 350, 375, 350 in test 1: average 345.0, population
// standard deviation √(598 125 ÷ 5 − 345²) = √600 = 24.49; the deviation values follow
// Trunc((x − a) × 10 ÷ sd + 50.5).
TEST_F(ProgressTableTest, TotalDeviationValuesUseTheGradesSpreadOfThatTotal)
{
    const GradeProgress progress = ComputeGradeProgress(g.session, g.prompter);
    const std::array<int, 6> expected = {0, 52, 32, 52, 62, 52};
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(progress.entries[static_cast<size_t>(slot)][0].totalDeviation[2],
                  expected[static_cast<size_t>(slot)])
            << slot;
    EXPECT_NEAR(progress.tests[0].totalAverage[2], 345.0, 0.05);
    EXPECT_EQ(progress.tests[0].rankedStudents[2], 5);
    EXPECT_EQ(TotalDeviationValue(100, 100 * FixedPointUnit, 0), progress::None);
}

TEST_F(ProgressTableTest, ClassStudentSlotsSkipsEmptySlots)
{
    EXPECT_EQ(ClassStudentSlots(g.session, 1), (std::vector<int>{1, 2, 3, 4, 5}));
    g.session.Students[3].Sex = sheet::EmptySlot;
    EXPECT_EQ(ClassStudentSlots(g.session, 1), (std::vector<int>{1, 2, 4, 5}));
}

} // namespace
