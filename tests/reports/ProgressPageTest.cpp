// The progress page drawn on a recording target at 600 dpi: the chart's points where
// the figures are, none for a test the student missed, and the table's marks.
#include "reports/ProgressPage.h"
#include "calc/GradeBuilder.h"
#include "platform/Cp932.h"
#include "printing/PdfTarget.h"
#include "printing/RecordingTarget.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using grade::Absent;
using grade::Boy;
using printing::RecordedCall;
using printing::RecordingTarget;

QPoint device(QPointF mm)
{
    return {static_cast<int>(std::lround(mm.x() * 600 / 25.4)),
            static_cast<int>(std::lround(mm.y() * 600 / 25.4))};
}

void setScores(Session &session, int slot, int test, const grade::Scores &scores)
{
    for (int s = 1; s <= 9; ++s)
        session.Students[static_cast<size_t>(slot)].Score[static_cast<size_t>(test)][s] =
            static_cast<std::int16_t>(scores[static_cast<size_t>(s - 1)]);
}

// Three students; tests 1, 3 and 4 have scores, test 2 none. In test 3 student 1 is
// absent in 数学, so the five-subject total has no deviation value or rank there.
class ProgressPageTest : public ::testing::Test
{
protected:
    ProgressPageTest() : g(1, 5)
    {
        g.student(1, Boy, {60, 70, 80, 50, 90, 30, 40, 35, 45})
            .student(2, Boy, {40, 50, 60, 70, 80, 20, 30, 45, 35})
            .student(3, Boy, {90, 80, 70, 60, 50, 40, 30, 20, 10});
        setScores(g.session, 1, 3, {62, 71, Absent, 52, 88, 33, 40, 40, 41});
        setScores(g.session, 2, 3, {45, 52, 58, 69, 79, 22, 41, 41, 30});
        setScores(g.session, 3, 3, {88, 84, 72, 61, 55, 38, 42, 25, 15});
        setScores(g.session, 1, 4, {80, 80, 80, 80, 80, 30, 30, 30, 30});
        setScores(g.session, 2, 4, {50, 50, 50, 50, 50, 30, 30, 30, 30});
        setScores(g.session, 3, 4, {60, 60, 60, 60, 60, 30, 30, 30, 30});
        g.session.TestName[1] = QByteArray("A");
        g.session.TestName[3] = QByteArray("B");
        g.session.TestName[4] = QByteArray("C");
        progress = ComputeGradeProgress(g.session, g.prompter);
    }

    RecordingTarget drawn(const std::vector<int> &studentSlots)
    {
        RecordingTarget target;
        EXPECT_TRUE(PrintProgressPages(target, g.prompter, g.session, progress, studentSlots));
        return target;
    }

    grade::Grade g;
    GradeProgress progress;
};

TEST_F(ProgressPageTest, ChartLeavesOutTheTestWithoutAFiveSubjectFigure)
{
    ASSERT_EQ(progress.tests.size(), 3u);
    const auto points = FiveSubjectDeviationPoints(progress, 1);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].x(), progresschart::testX(0, 3));
    EXPECT_DOUBLE_EQ(points[1].x(), progresschart::testX(2, 3));
    const int deviation = progress.entries[1][2].totalDeviation[2];
    EXPECT_GT(deviation, 50);
    EXPECT_DOUBLE_EQ(points[1].y(), progresschart::deviationY(deviation));
    // Rank 1 of three lies on the chart's top edge, the last rank on its bottom.
    const auto ranks = FiveSubjectRankPoints(progress, 1);
    ASSERT_EQ(ranks.size(), 2u);
    EXPECT_DOUBLE_EQ(ranks[1].y(), progresschart::Top);
    EXPECT_DOUBLE_EQ(FiveSubjectRankPoints(progress, 2)[2].y(), progresschart::Bottom);
    // 数学 of student 1: absent in the second of three tests.
    EXPECT_EQ(SubjectDeviationPoints(progress, 1, 3).size(), 2u);
    EXPECT_EQ(SubjectDeviationPoints(progress, 2, 3).size(), 3u);
}

TEST_F(ProgressPageTest, TheFiveSubjectLineJoinsThePointsAroundTheGap)
{
    const RecordingTarget target = drawn({1});
    const auto points = FiveSubjectDeviationPoints(progress, 1);
    bool joined = false;
    int thickBlackLines = 0;
    for (const RecordedCall &line : target.lines(1)) {
        const bool inChart = line.from.y() >= device({0, progresschart::Top}).y() &&
                             line.from.y() <= device({0, progresschart::Bottom}).y();
        if (line.pen.color != QColor(Qt::black) || line.pen.width != 14 || !inChart)
            continue;
        ++thickBlackLines;
        joined = joined || (line.from == device(points[0]) && line.to == device(points[1]));
    }
    EXPECT_TRUE(joined);
    EXPECT_EQ(thickBlackLines, 1);
    const auto marks = target.callsOfKind(RecordedCall::Kind::Ellipse);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].rect.center(), device(points[0]));
}

TEST_F(ProgressPageTest, TableShowsTheAbsenceAndTheStudent)
{
    const RecordingTarget target = drawn({1});
    int absentMarks = 0;
    bool captioned = false;
    for (const RecordedCall &text : target.texts(1)) {
        absentMarks += text.text.startsWith(QStringLiteral("***"));
        captioned = captioned || text.text.startsWith(QStringLiteral("１組　１番"));
    }
    // 数学's score and deviation value, and the deviation values of the three totals of
    // test B; their totals keep the sum of what exists, with "(***)" for the rank.
    EXPECT_EQ(absentMarks, 2 + 3);
    EXPECT_TRUE(target.findText(1, QStringLiteral("成績推移表")));
    EXPECT_TRUE(captioned);
    EXPECT_TRUE(target.findText(1, QStringLiteral("150(***)")));
    EXPECT_FALSE(target.findText(1, QStringLiteral("0")));
}

TEST_F(ProgressPageTest, OnePagePerStudentInOneDocument)
{
    const RecordingTarget target = drawn(ProgressSlots(g.session, {1}));
    EXPECT_EQ(target.pageCount(), 3);
    EXPECT_EQ(target.documentCount(), 1);
    EXPECT_EQ(target.pageSetup().paper, QPageSize::A4);
    EXPECT_EQ(ProgressSlots(g.session, {1}, 102), (std::vector<int>{2}));
    EXPECT_TRUE(ProgressSlots(g.session, {1}, 109).empty());
}

// All fifteen tests with scores: the table still ends above the chart's caption. With
// KARUTEN_SCREENSHOT_DIR set, the page is also written there as a PDF file to look at.
TEST(ProgressPageFullYear, FifteenTestsFitAboveTheChart)
{
    grade::Grade g(2, 20);
    for (int slot = 1; slot <= 40; ++slot) {
        g.student(slot, slot % 2 ? Boy : grade::Girl, {50, 50, 50, 50, 50, 50, 50, 50, 50});
        for (int t = 1; t <= sheet::Tests; ++t) {
            grade::Scores scores;
            for (int s = 0; s < 9; ++s)
                scores[static_cast<size_t>(s)] = (slot * 37 + s * 11 + t * 13) % 91 + 10;
            if ((slot + t) % 17 == 0)
                scores[2] = Absent;
            setScores(g.session, slot, t, scores);
        }
    }
    for (int t = 1; t <= sheet::Tests; ++t)
        g.session.TestName[t] = cp932::bytesOf("３学期 期末") + QByteArray::number(t);
    const GradeProgress progress = ComputeGradeProgress(g.session, g.prompter);
    ASSERT_EQ(progress.tests.size(), 15u);
    RecordingTarget target;
    ASSERT_TRUE(PrintProgressPages(target, g.prompter, g.session, progress, {3}));
    int lowestTableLine = 0;
    for (const RecordedCall &line : target.lines(1))
        if (line.from.y() == line.to.y() && line.from.y() < device({0, 150}).y())
            lowestTableLine = std::max(lowestTableLine, line.from.y());
    EXPECT_GT(lowestTableLine, device({0, 140}).y());
    // Student 3 is absent in 数学 in test 14 only.
    EXPECT_EQ(FiveSubjectDeviationPoints(progress, 3).size(), 14u);

    const QString folder = qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        printing::PdfTarget pdf(QDir(folder).filePath(QStringLiteral("progress-full-year.pdf")));
        EXPECT_TRUE(PrintProgressPages(pdf, g.prompter, g.session, progress, {3}));
    }
}

} // namespace
