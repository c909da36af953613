// The roster print on a recording target: one class block per page, the columns'
// alignment, the shrink to the page; and karuten-cli roster and print --report roster.
#include "roster/RosterTable.h"
#include "roster/RosterText.h"
#include "roster/TablePrint.h"

#include "data/GradeLock.h"
#include "data/ScoreFile.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "printing/RecordingTarget.h"
#include "support/Processes.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using printing::RecordedCall;
using printing::RecordingTarget;

namespace {

// Three classes of four slots with three students each, so slots 4, 8 and 12 are empty.
Session threeClasses()
{
    SampleGradeShape shape;
    shape.classes = 3;
    shape.classMax = 4;
    shape.studentsPerClass = 3;
    Session session = SampleGradeSession(shape);
    return session;
}

// Sets up the roster columns, then fills one row per slot from the session.
GridModel tableOf(const Session &session)
{
    GridModel table;
    roster::setUpRosterTable(table);
    roster::fillRosterTable(table, session);
    return table;
}

// Left edge of a cell in device pixels, from the scale of the page.
int cellLeft(const TablePageScale &scale, const GridModel &table, int column)
{
    // Starts at 1 for the outer grid line and adds each earlier column's width plus its one-unit
    // line; for column 1, with column 0 at 35 units, left is 1 + 35 + 1 = 37 before scaling.
    int left = 1;
    for (int c = 0; c < column; ++c)
        left += table.columnWidth(c) + 1;
    return scale.left + int(std::lround(left * scale.x));
}

} // namespace

// With the class range 2 to 2, only class 2's block is printed, so one page holds 201 and 203 but
// nothing from classes 1 or 3.
TEST(RosterPrint, PrintsTheChosenClassBlockOnItsOwnPage)
{
    const Session session = threeClasses();
    const GridModel table = tableOf(session);
    ScriptedPrompter prompter;
    RecordingTarget target;
    ASSERT_TRUE(PrintRoster(table, session, prompter, target, 2, 2));
    EXPECT_EQ(target.pageCount(), 1);
    // The first recorded call carries the document title.
    EXPECT_EQ(target.calls().first().text, u"名簿印刷"_qs);
    EXPECT_TRUE(target.findText(1, u"ふりがな"_qs));
    EXPECT_TRUE(target.findText(1, u"201"_qs));
    EXPECT_TRUE(target.findText(1, u"203"_qs));
    EXPECT_FALSE(target.findText(1, u"104"_qs));
    EXPECT_FALSE(target.findText(1, u"301"_qs));
    // The heading in the top margin, above every line of the table.
    std::optional<RecordedCall> heading;
    for (const RecordedCall &text : target.texts(1))
        if (text.text.startsWith(u"2025年度　第１学年　２組"_qs))
            heading = text;
    ASSERT_TRUE(heading);
    // Starts at the page height and takes the smallest y of every line end on page 1, giving the
    // top edge of the table.
    int tableTop = target.pageSize().height();
    for (const RecordedCall &line : target.lines(1))
        tableTop = std::min(tableTop, std::min(line.from.y(), line.to.y()));
    // textExtent measures with the target's current font, so the heading's own font is set first.
    target.setFont(heading->font);
    // The heading's bottom, its y plus its text height, must not reach below the table's top line.
    EXPECT_LE(heading->from.y() + target.textExtent(heading->text).height(), tableTop);

    RecordingTarget all;
    // A range of classes 1 to 3 prints one page per class block.
    ASSERT_TRUE(PrintRoster(table, session, prompter, all, 1, 3));
    EXPECT_EQ(all.pageCount(), 3);
}

TEST(RosterPrint, ReadingsLeftAlignedOtherColumnsCentred)
{
    Session session = threeClasses();
    // Gives slot 1 a reading so the kana column has text to measure.
    session.Students[1].Kana = ShortString<40>::padded(cp932::bytesOf("やまだ"));
    const GridModel table = tableOf(session);
    const TablePrintJob job = rosterPrintJob(session);
    RecordingTarget target;
    target.beginDocument(job.title);
    drawTablePage(target, table, job, 1);
    const TablePageScale scale = tablePageScale(target, table, job);

    const auto kana = target.findText(1, u"やまだ"_qs);
    ASSERT_TRUE(kana);
    // The reading starts 5 scaled units inside the left edge of column 3, within 2 pixels, which
    // is what left alignment means here.
    EXPECT_NEAR(kana->from.x(), cellLeft(scale, table, 3) + 5 * scale.x, 2);

    const auto number = target.findText(1, u"101"_qs);
    ASSERT_TRUE(number);
    target.setFont(kana->font);
    // The number's width is measured in the font the reading was drawn in.
    const int width = target.textExtent(u"101"_qs).width();
    // Centre of column 0: its left edge plus half of its 35 units, scaled.
    const double centre = cellLeft(scale, table, 0) + 35 * scale.x / 2;
    EXPECT_NEAR(number->from.x() + width / 2.0, centre, 3);
    // The title row is centred too, above the class's rows.
    const auto title = target.findText(1, u"ふりがな"_qs);
    ASSERT_TRUE(title);
    // Smaller y means higher on the page, so the title row is drawn above the rows of the class.
    EXPECT_LT(title->from.y(), kana->from.y());
}

TEST(RosterPrint, AWideTableShrinksToThePageKeepingItsProportions)
{
    Session session = threeClasses();
    session.ClassMax = 4;
    GridModel table = tableOf(session);
    const TablePrintJob job = rosterPrintJob(session);
    RecordingTarget target;
    target.beginDocument(job.title);
    const TablePageScale natural = tablePageScale(target, table, job);
    // Widening column 3 to 3000 units forces the table past the page width, so the scale must
    // shrink.
    table.setColumnWidth(3, 3000);
    const TablePageScale shrunk = tablePageScale(target, table, job);
    EXPECT_LT(shrunk.x, natural.x);
    // The same ratio of x to y scale before and after means the shrink keeps the table's
    // proportions.
    EXPECT_DOUBLE_EQ(shrunk.x / shrunk.y, natural.x / natural.y);
    // Total table width in units, counted the same way as cellLeft: one leading line plus each
    // column and its line.
    int width = 1;
    for (int c = 0; c < table.columnCount(); ++c)
        width += table.columnWidth(c) + 1;
    // The scaled width fits between the two side margins, with one pixel allowed for rounding.
    EXPECT_LE(width * shrunk.x, target.pageSize().width() - 2 * shrunk.left + 1);
}

TEST(RosterCli, ExportImportAndPrint)
{
    TempDir dir;
    SampleGradeShape shape;
    shape.year = 2007;
    shape.classes = 2;
    shape.classMax = 3;
    shape.studentsPerClass = 2;
    ASSERT_TRUE(WriteSampleGrade(dir.path(), shape, u"pass"_qs));
    // Arguments shared by every run: data folder, year, grade and password.
    const QStringList grade = {u"--data"_qs,  dir.path(), u"--year"_qs,     u"2007"_qs,
                               u"--grade"_qs, u"1"_qs,    u"--password"_qs, u"pass"_qs};

    CliRun run = RunCli(QStringList{u"roster"_qs} + grade +
                        QStringList{u"--export"_qs, dir.path(u"out.txt"_qs)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray exported = dir.read(u"out.txt"_qs);
    // Two classes of three slots give six lines, each ending in CR LF; the last slot has no code
    // and no student.
    EXPECT_EQ(exported.count("\r\n"), 6);
    EXPECT_TRUE(exported.endsWith("-9,,,\r\n"));

    const QString scoreFile = dir.path(u"2007年/1年/2007)1_素点.dat"_qs);
    const QByteArray before = dir.read(u"2007年/1年/2007)1_素点.dat"_qs);
    // A line holding only a number cannot be split into fields, so the import is refused and the
    // score file keeps its bytes.
    dir.write(u"bad.txt"_qs, "101\r\n");
    run = RunCli(QStringList{u"roster"_qs} + grade +
                 QStringList{u"--import"_qs, dir.path(u"bad.txt"_qs)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"内容が正しくありません。"_qs)) << run.err.toStdString();
    EXPECT_EQ(dir.read(u"2007年/1年/2007)1_素点.dat"_qs), before);

    QStringList other = grade;
    // The last argument is the password, so this run uses a password other than the file's.
    other.last() = u"other"_qs;
    // Seven lines: the six slots of classes 1 and 2, then 301, a class the grade does not have.
    dir.write(u"in.txt"_qs,
              cp932::bytesOf("101,*,髙橋　花子,たかはし　はなこ\r\n102,,b,c\r\n103,,d,e\r\n"
                             "201,,f,g\r\n202,,h,i\r\n203,,j,k\r\n301,,l,m\r\n"));
    run = RunCli(QStringList{u"roster"_qs} + other +
                 QStringList{u"--import"_qs, dir.path(u"in.txt"_qs)});
    EXPECT_EQ(run.exitCode, 1); // another password's file stays as it is
    EXPECT_EQ(dir.read(u"2007年/1年/2007)1_素点.dat"_qs), before);

    {
        // A window that has the grade open would undo the import with its own save.
        ScriptedPrompter prompter;
        // Holding the grade's lock here makes the command line see the grade as open and refuse to
        // write.
        GradeLock open;
        ASSERT_TRUE(open.acquire(scoreFile, prompter));
        run = RunCli(QStringList{u"roster"_qs} + grade +
                     QStringList{u"--import"_qs, dir.path(u"in.txt"_qs)});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"使用中です"_qs)) << run.err.toStdString();
        EXPECT_EQ(dir.read(u"2007年/1年/2007)1_素点.dat"_qs), before);
    }

    // Class 3 is not in this grade: nothing is stored.
    run = RunCli(QStringList{u"roster"_qs} + grade +
                 QStringList{u"--import"_qs, dir.path(u"in.txt"_qs)});
    // One bad line refuses the whole file: the six valid lines are not stored either.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"7 行目: 番号 301 はこの学年にありません"_qs))
        << run.err.toStdString();
    EXPECT_EQ(dir.read(u"2007年/1年/2007)1_素点.dat"_qs), before);

    // Cuts the 301 line off the end, leaving six lines that all fit the grade.
    dir.write(u"in.txt"_qs, dir.read(u"in.txt"_qs).chopped(QByteArrayView("301,,l,m\r\n").size()));
    run = RunCli(QStringList{u"roster"_qs} + grade +
                 QStringList{u"--import"_qs, dir.path(u"in.txt"_qs)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "6 lines stored\n");
    scorefile::Contents contents;
    ASSERT_EQ(scorefile::read(scoreFile, contents), scorefile::ReadStatus::Ok);
    // The first line's mark gives slot 1 a sex code of 1.
    EXPECT_EQ(contents.records[1].Sex, 1);
    EXPECT_EQ(contents.records[1].Name, ShortString<20>::padded(cp932::bytesOf("髙橋　花子")));
    // Slot 6 is the third slot of class 2, so it takes 203.
    EXPECT_EQ(contents.records[6].ClassNo[1], 203);
    // The import keeps the file's code: it equals the code decoded from the last 12 bytes of the
    // file before the import.
    EXPECT_EQ(contents.fileCode, scorefile::decodeTrailer(before.right(12)).value());

    run = RunCli(QStringList{u"print"_qs} + grade +
                 QStringList{u"--report"_qs, u"roster"_qs, u"--pdf"_qs, dir.path(u"r.pdf"_qs)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Only the PDF header is checked, not what the pages contain.
    EXPECT_TRUE(dir.read(u"r.pdf"_qs).startsWith("%PDF"));
}
