// The confirmation listing on a recording target at 600 dpi (23.622 pixels per mm).
#include "reports/ConfirmationPrint.h"
#include "platform/ScriptedPrompter.h"
#include "printing/RecordingTarget.h"
#include "reports/ByteWidthText.h"
#include "scores/ConfirmationRows.h"
#include "scores/GridModel.h"
#include "support/Printers.h"
#include "support/SampleGrade.h"

#include <gtest/gtest.h>

namespace {

using printing::RecordedCall;
using printing::RecordingTarget;

int mm(double value)
{
    // For example mm(10.5) = 10.5 × 600 / 25.4 = 248.03, giving 248.
    return qRound(value * 600 / 25.4);
}

// ClassMax 40, three classes; students in the first places of each class.
Session grade()
{
    return SampleGradeSession(SampleGradeShape{2025, 1, 3, 40, 8});
}

TEST(ConfirmationPrint, RightAlignsInFourSingleBytePositions)
{
    EXPECT_EQ(RightAlignBytes(QStringLiteral("100"), 4), QStringLiteral(" 100"));
    // A double-byte character counts as two positions, so "欠" gets two spaces before it.
    EXPECT_EQ(RightAlignBytes(QStringLiteral("欠"), 4), QStringLiteral("  欠"));
    EXPECT_EQ(RightAlignBytes(QString(), 4), QStringLiteral("    "));
    // Too long a text keeps its rightmost positions: "12345" loses its first digit.
    EXPECT_EQ(RightAlignBytes(QStringLiteral("12345"), 4), QStringLiteral("2345"));
    EXPECT_EQ(RightAlignBytes(QStringLiteral("1欠欠"), 4), QStringLiteral("欠欠"));
    // Dropping one byte of "欠1欠" would split the first 欠, so the whole character goes and a space
    // fills the freed position.
    EXPECT_EQ(RightAlignBytes(QStringLiteral("欠1欠"), 4), QStringLiteral(" 1欠"))
        << "never half a double-byte character";
    // "ab欠" is four bytes; a width of 3 cannot hold half of 欠, so only "ab" remains.
    EXPECT_EQ(CutToByteWidth(QStringLiteral("ab欠"), 3), QStringLiteral("ab"));
}

TEST(ConfirmationPrint, OnlyClassTwoPrintsItsFortyRowsOnOnePageWithTheHeading)
{
    Session session = grade();
    GridModel grid = ConfirmationGridFromSheet(session, false);
    // Row 41 is class 2's first row with 40 rows per class; the value exists only in the grid, so
    // finding "  77" shows the print reads the rows given, not the stored scores.
    grid.setCell(5, 41, QStringLiteral("77")); // typed, not yet stored
    RecordingTarget target;
    ScriptedPrompter prompter;
    ASSERT_TRUE(PrintConfirmation(target, prompter, session, ConfirmationRowsOf(grid), {2}));
    EXPECT_EQ(target.pageCount(), 1);
    EXPECT_EQ(target.pageSetup().paper, QPageSize::JisB5);
    EXPECT_EQ(target.callsOfKind(RecordedCall::Kind::BeginDocument).front().text,
              QStringLiteral("カルテン 素点CheckPrint"));

    const auto heading = target.findText(1, QStringLiteral("氏　名"));
    ASSERT_TRUE(heading);
    // 20 mm and 10.5 mm are 472 and 248 pixels.
    EXPECT_EQ(heading->from, QPoint(mm(20), mm(10.5)));
    EXPECT_TRUE(heading->font.bold);
    // "番号" ends before "性" begins.
    target.setFont(heading->font);
    // The width is measured with the heading's own font set on the target.
    EXPECT_LT(mm(5) + target.textExtent(QStringLiteral("番号")).width(), mm(12));
    // The title line above the headings, where nothing else is printed.
    const auto title = target.texts(1).front();
    EXPECT_EQ(title.from, QPoint(mm(5), mm(5)));
    EXPECT_TRUE(title.text.startsWith(QStringLiteral("2025年度　第１学年　２組")))
        << title.text.toStdString();
    EXPECT_TRUE(title.text.contains(QStringLiteral("素点確認")));
    const auto lines = target.lines(1);
    ASSERT_EQ(lines.size(), 1);
    // The one rule runs at 14.5 mm from 5 to 140 mm, just above the first row at 15 mm.
    EXPECT_EQ(lines[0].from, QPoint(mm(5), mm(14.5)));
    EXPECT_EQ(lines[0].to, QPoint(mm(140), mm(14.5)));
    EXPECT_EQ(lines[0].pen.width, 2);

    // Row 41 is the first line, row 80 the fortieth; class 1 and 3 print nothing.
    const auto first = target.findText(1, QStringLiteral("201"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->from, QPoint(mm(5), mm(15)));
    EXPECT_FALSE(first->font.bold);
    EXPECT_TRUE(target.findText(1, QStringLiteral("  77")));
    EXPECT_FALSE(target.findText(1, QStringLiteral("101")));
    EXPECT_FALSE(target.findText(1, QStringLiteral("301")));
    int lastLine = 0;
    for (const RecordedCall &text : target.texts(1))
        lastLine = std::max(lastLine, text.from.y());
    // The fortieth line sits at 15 + 4.5 × 39 = 190.5 mm, exactly 4500 pixels.
    EXPECT_EQ(lastLine, mm(15 + 4.5 * 39)) << "the empty slots to 80 take their lines";
}

TEST(ConfirmationPrint, AbsentMarkRightAlignedAndAHiddenSheetPrintsBlankScores)
{
    Session session = grade();
    RecordingTarget target;
    ScriptedPrompter prompter;
    ASSERT_TRUE(PrintConfirmation(target, prompter, session,
                                  ConfirmationRowsOf(ConfirmationGridFromSheet(session, false)),
                                  {1, 3}));
    EXPECT_EQ(target.pageCount(), 2) << "one page per class, none after the last";
    const auto absent = target.findText(1, QStringLiteral("  欠"));
    ASSERT_TRUE(absent) << "the second student is absent in 英語";
    // The second student's line is 4.5 mm below the first, in the column at 90 mm.
    EXPECT_EQ(absent->from, QPoint(mm(90), mm(15 + 4.5)));

    RecordingTarget hidden;
    ASSERT_TRUE(PrintConfirmation(hidden, prompter, session,
                                  ConfirmationRowsOf(ConfirmationGridFromSheet(session, true)),
                                  {1}));
    // On the hidden sheet every text from 50 mm right and 15 mm down, the score area, must be four
    // spaces.
    for (const RecordedCall &text : hidden.texts(1))
        if (text.from.x() >= mm(50) && text.from.y() >= mm(15)) {
            EXPECT_EQ(text.text, QStringLiteral("    "));
        }
    EXPECT_TRUE(hidden.findText(1, QStringLiteral("101"))) << "numbers and names still print";
}

} // namespace
