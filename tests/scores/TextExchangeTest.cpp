// Scores as comma-separated code page 932 text: the export's field rules, the import's
// line and field rules, and a round trip through a file.
#include "scores/TextExchange.h"
#include "ScoreEntryFixture.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"

#include <gtest/gtest.h>

using entryfixture::Grade;
using namespace textexchange;

namespace {

ExportChoice everything(const Session &session)
{
    ExportChoice choice;
    choice.items.fill(true);
    choice.classes.assign(static_cast<size_t>(session.ClassCount[session.EditGrade]) + 1, true);
    return choice;
}

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    for (QByteArray &line : lines) {
        EXPECT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    return lines;
}

GridModel scoreGrid(int rows)
{
    GridModel grid;
    grid.setSize(scorecells::ColumnCount, rows + 1);
    grid.setFixed(3, 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 3; c < 12; ++c)
            grid.setCell(c, r, u"old"_qs);
    return grid;
}

QStringList subjectsOf(const GridModel &grid, int row)
{
    QStringList cells;
    for (int c = 3; c < 12; ++c)
        cells << grid.cell(c, row);
    return cells;
}

} // namespace

TEST(TextExport, FieldsOfALine)
{
    Grade g(1, 40);
    g.numberAllSlots();
    g.addStudent(1, 0, "  山田　太郎 ", {80, -1, -9, 100, 0, 150});
    g.student(1).Kana = ShortString<40>::padded(cp932::bytesOf("やまだ"));
    g.addStudent(2, 11, "鈴木", {70});
    g.addStudent(4, 10, "髙橋"); // transferred, no score typed yet
    ExportChoice choice = everything(g.session);
    choice.boyText = u"B"_qs;
    choice.girlText = u"*"_qs;

    QByteArray bytes;
    ASSERT_TRUE(exportText(g.session, choice, bytes));
    const QList<QByteArray> lines = linesOf(bytes);
    ASSERT_EQ(lines.size(), 40);
    EXPECT_EQ(lines[0], cp932::bytesOf("101,B,山田　太郎,やまだ,80,,,100,0,150,,,"));
    EXPECT_EQ(lines[1], cp932::bytesOf("102,*,鈴木,,70,,,,,,,,"));
    EXPECT_EQ(lines[2], "103");
    EXPECT_EQ(lines[3], "104");
    EXPECT_EQ(lines[39], "140");

    // Without the number, a slot without scores gives an empty line.
    choice.items[Number] = false;
    ASSERT_TRUE(exportText(g.session, choice, bytes));
    EXPECT_EQ(linesOf(bytes)[2], "");

    // Only the chosen classes, in ascending order.
    Grade three(3, 2);
    three.numberAllSlots();
    ExportChoice some = everything(three.session);
    some.classes[2] = false;
    ASSERT_TRUE(exportText(three.session, some, bytes));
    EXPECT_EQ(linesOf(bytes), (QList<QByteArray>{"101", "102", "301", "302"}));
}

TEST(TextExport, AskesForTheFileInTheGradeFolder)
{
    Grade g(1, 2);
    g.addStudent(1, 0, "山田", {80});
    g.session.TestNo = 1;
    g.prompter.paths.enqueue(g.dir.path(u"out"_qs));
    ASSERT_TRUE(exportToFile(g.session, g.prompter, everything(g.session)));
    EXPECT_EQ(g.dir.read(u"out.txt"_qs), cp932::bytesOf("101,男,山田,,80,,,,,,,,\r\n-9\r\n"));

    // Nothing chosen: no question, no file.
    ExportChoice none = everything(g.session);
    none.classes.assign(2, false);
    EXPECT_FALSE(exportToFile(g.session, g.prompter, none));
    EXPECT_TRUE(g.prompter.paths.isEmpty());

    // A sex text code page 932 cannot hold is refused, not written as "?".
    ExportChoice odd = everything(g.session);
    odd.boyText = u"😀"_qs;
    EXPECT_FALSE(exportToFile(g.session, g.prompter, odd));
    EXPECT_EQ(g.prompter.messages.size(), 1);
}

TEST(TextImport, FieldsAndLines)
{
    struct Case
    {
        const char *name;
        QString text;
        QStringList row1;
        QStringList row2;
        QStringList row3;
    };
    const QStringList old(9, u"old"_qs);
    const QString blank;
    const Case cases[] = {
        {"blanks around commas",
         u"80 , 75 , 60\r\n"_qs,
         {u"80"_qs, u"75"_qs, u" 60"_qs, blank, blank, blank, blank, blank, blank},
         old,
         old},
        {"stops at the first empty line",
         u"1\r\n2\r\n\r\n4\r\n"_qs,
         {u"1"_qs, blank, blank, blank, blank, blank, blank, blank, blank},
         {u"2"_qs, blank, blank, blank, blank, blank, blank, blank, blank},
         old},
        {"empty file blanks row 1", u""_qs, QStringList(9, blank), old, old},
        {"text after the ninth field is ignored",
         u"1,2,3,4,5,6,7,8,9,10,11\n"_qs,
         {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs, u"9"_qs},
         old,
         old},
        {"last line without a line end",
         u"1\r\n2"_qs,
         {u"1"_qs, blank, blank, blank, blank, blank, blank, blank, blank},
         {u"2"_qs, blank, blank, blank, blank, blank, blank, blank, blank},
         old},
    };
    for (const Case &c : cases) {
        GridModel grid = scoreGrid(3);
        importLines(grid, c.text);
        EXPECT_EQ(subjectsOf(grid, 1), c.row1) << c.name;
        EXPECT_EQ(subjectsOf(grid, 2), c.row2) << c.name;
        EXPECT_EQ(subjectsOf(grid, 3), c.row3) << c.name;
    }

    // More lines than rows: the rest is dropped.
    GridModel grid = scoreGrid(2);
    importLines(grid, u"1\r\n2\r\n3\r\n"_qs);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(3, 2), u"2"_qs);
}

TEST(TextImport, RefusesFilesThatAreNotText)
{
    Grade g;
    const QByteArray binary = QByteArray("80,70\r\n") + QByteArray(40, '\0');
    const QByteArray notCp932("80,\x81\x20\r\n");
    const QByteArray huge(5 * 1024 * 1024, '1');
    for (const QByteArray &bytes : {binary, notCp932, huge}) {
        g.dir.write(u"in.txt"_qs, bytes);
        g.prompter.paths.enqueue(g.dir.path(u"in.txt"_qs));
        GridModel grid = scoreGrid(2);
        EXPECT_FALSE(importFromFile(g.session, g.prompter, grid));
        EXPECT_EQ(subjectsOf(grid, 1), QStringList(9, u"old"_qs));
    }
    EXPECT_EQ(g.prompter.messages.size(), 3);
}

TEST(TextExchange, ExportThenImportRestoresEveryScore)
{
    // Every slot holds a student with something entered: a slot without scores would
    // export an empty line, where the import stops.
    Grade g(2, 5);
    g.numberAllSlots();
    for (int slot = 1; slot <= 9; ++slot)
        g.addStudent(slot, slot % 2, "生徒", {slot, 10 * slot, -1, 100, 0, 55, -9, 7, slot});
    g.addStudent(10, 1, "欠席", {-1, -1, -1, -1, -1, -1, -1, -1, -1});
    g.writeFile();
    ScoreEntry entry(g.session, g.prompter);
    entry.prepare();
    entry.openGrade(ScoreEntry::OpenMoment::Creation);

    ExportChoice subjectsOnly = everything(g.session);
    for (Item item : {Number, Sex, Name, Kana})
        subjectsOnly.items[item] = false;
    g.prompter.paths.enqueue(g.dir.path(u"scores.txt"_qs));
    ASSERT_TRUE(exportToFile(g.session, g.prompter, subjectsOnly));

    const auto before = g.session.Students;
    entry.selectAll();
    entry.deleteSelection();
    g.prompter.paths.enqueue(g.dir.path(u"scores.txt"_qs));
    ASSERT_TRUE(importFromFile(g.session, g.prompter, entry.grid()));
    entry.storeGrid();
    for (int slot = 1; slot <= 10; ++slot) {
        for (int s = 1; s <= 9; ++s) {
            const int was = before[static_cast<size_t>(slot)].Score[1][static_cast<size_t>(s)];
            // An absent mark comes back blank, as a score never entered.
            EXPECT_EQ(g.student(slot).Score[1][static_cast<size_t>(s)], was == -1 ? -9 : was)
                << slot << "/" << s;
        }
    }
}
