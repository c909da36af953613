// The shared page model: rounding of positions, number cells, the title line.
#include "reports/PageModel.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "printing/RecordingTarget.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

// At 127 dpi a millimetre is exactly 5 pixels, so the 4.5 mm pitch puts row tops on
// half pixels: they must round to even, never always up.
TEST(PageModel, RowsAndRulesRoundHalfToEven)
{
    const PageUnits units(127, 127, 15.0, 4.5);
    struct Case
    {
        int row;
        int top;
        int rule;
    };
    const Case cases[] = {
        {0, 75, 95},   // 75; rule (22.5 + 75 − 2.5)
        {1, 98, 118},  // 97.5 → 98; rule 117.5 → 118
        {3, 142, 162}, // 142.5 → 142; rule 162.5 → 162
        {7, 232, 252}, // 232.5 → 232; rule 252.5 → 252
    };
    for (const Case &c : cases) {
        EXPECT_EQ(units.rowTop(c.row), c.top) << "row " << c.row;
        EXPECT_EQ(units.ruleY(c.row), c.rule) << "row " << c.row;
    }
    EXPECT_EQ(units.column(listcolumn::FirstSubject), 220);
}

TEST(PageModel, RuleUsesHorizontalResolutionForItsEnds)
{
    printing::RecordingTarget target(300, 600);
    target.beginDocument(QStringLiteral("t"));
    const PageUnits units = classListUnits(target);
    DrawRule(target, units, 3, listcolumn::LastSubject, 3);
    const auto lines = target.lines(1);
    ASSERT_EQ(lines.size(), 1);
    // 11 mm and 124 + 10 mm at 300 dpi; y from 600 dpi: 4 × 4.5 mm + 15 mm − 0.5 mm.
    EXPECT_EQ(lines[0].from, QPoint(130, 767));
    EXPECT_EQ(lines[0].to, QPoint(1583, 767));
    EXPECT_EQ(lines[0].pen.width, 3);
}

TEST(PageModel, RightAlign4KeepsTheLastFourCharacters)
{
    EXPECT_EQ(RightAlign4(7), QStringLiteral("   7"));
    EXPECT_EQ(RightAlign4(312), QStringLiteral(" 312"));
    EXPECT_EQ(RightAlign4(1012), QStringLiteral("1012"));
    EXPECT_EQ(RightAlign4(12345), QStringLiteral("2345"));
    EXPECT_EQ(RightAlign4(-1), QStringLiteral("  -1"));
}

TEST(PageModel, TeacherNameIsCutWithoutSplittingACharacter)
{
    // Seven double-byte characters are exactly 14 bytes; one more byte in front
    // would leave half a character at the cut.
    const QByteArray seven = cp932::bytesOf("山田太郎先生様");
    EXPECT_EQ(PadCp932(seven, 14), seven);
    EXPECT_EQ(PadCp932("A" + seven, 14), "A" + cp932::bytesOf("山田太郎先生") + " ");
    EXPECT_EQ(PadCp932(cp932::bytesOf("山田"), 14), cp932::bytesOf("山田") + "          ");
    EXPECT_EQ(PadCp932(QByteArray(), 3), "   ");
}

TEST(PageModel, TitleLineNamesGradeTestClassAndTeacher)
{
    Session session;
    session.EditGrade = 2;
    session.TestNo = 4;
    session.TestName[4] = cp932::bytesOf("２学期 期末");
    session.TeacherName[2][11] = cp932::bytesOf("山田　太郎");
    EXPECT_EQ(ReportTitleLine(session, 11, QStringLiteral("成績一覧表")),
              QStringLiteral("第２学年　２学期 期末テスト　　２年　１１組　　【　山田　太郎    】　"
                             "成績一覧表"));
}

} // namespace
