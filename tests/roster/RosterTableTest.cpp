// The roster table filled from and stored into the sheet, the commands a grade offers,
// the number fill with its range rules, the palette and the teacher names.
#include "roster/RosterTable.h"
#include "roster/NumberFill.h"
#include "roster/RosterEditor.h"
#include "roster/RosterFields.h"
#include "roster/SexMarks.h"

#include "data/YearFiles.h"
#include "scores/ScoreEntryFixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using entryfixture::Grade;
using namespace roster;

namespace {

// Sets up the roster columns, then fills one row per slot from the session.
GridModel tableOf(const Session &session)
{
    GridModel table;
    setUpRosterTable(table);
    fillRosterTable(table, session);
    return table;
}

// Collects column c from firstRow to lastRow, both included.
QStringList column(const GridModel &table, int c, int firstRow, int lastRow)
{
    QStringList cells;
    for (int r = firstRow; r <= lastRow; ++r)
        cells << table.cell(c, r);
    return cells;
}

// Codes for class cls, numbers first to last; codes(2, 1, 3) gives 201, 202, 203.
QStringList codes(int cls, int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << QString::number(cls * 100 + n);
    return list;
}

} // namespace

// Two classes of three make six slot rows under one title row, seven in all; unset codes show as
// -9 and an empty sex as a full-width blank.
TEST(RosterTable, FreshGradeShowsUnsetCodesAndOffersOnlyNumberFill)
{
    Grade g(2, 3);
    const GridModel table = tableOf(g.session);
    EXPECT_EQ(table.rowCount(), 7);
    EXPECT_EQ(column(table, 0, 0, 0), QStringList{u"番号"_qs});
    EXPECT_EQ(column(table, NumberColumn, 1, 6), QStringList(6, u"-9"_qs));
    EXPECT_EQ(column(table, SexColumn, 1, 6), QStringList(6, u"　"_qs));
    EXPECT_TRUE(rosterCommands(g.session).numberFill);
    EXPECT_FALSE(rosterCommands(g.session).classChange);
}

TEST(RosterTable, NumberedGradesOfferClassChangeExceptGradeThree)
{
    Grade g(1, 2);
    // For each grade, one code in that grade's own ClassNo entry withdraws number fill; class
    // change is then offered in grades 1 and 2 but not in grade 3.
    for (int grade : {1, 2, 3}) {
        g.session.EditGrade = static_cast<std::uint8_t>(grade);
        g.student(1).ClassNo[static_cast<size_t>(grade)] = 101;
        const RosterCommands commands = rosterCommands(g.session);
        EXPECT_FALSE(commands.numberFill);
        EXPECT_EQ(commands.classChange, grade != 3) << grade;
    }
}

// Each code is shown as text and that text read back; -1 and 5 do not come back, since their texts
// read as -9.
TEST(RosterTable, StatusTextsAndCodes)
{
    const struct
    {
        std::int8_t code;
        const char16_t *text;
        std::int8_t storedBack;
    } cases[] = {{0, u"男", 0},   {1, u"女", 1},   {10, u"転男", 10}, {11, u"転女", 11},
                 {-1, u"転", -9}, {-9, u"　", -9}, {5, u"err", -9}};
    for (const auto &c : cases) {
        EXPECT_EQ(sexText(c.code), QString::fromUtf16(c.text));
        EXPECT_EQ(sexCode(QString::fromUtf16(c.text)), c.storedBack);
    }
    // An empty cell reads as Empty.
    EXPECT_EQ(sexCode(QString()), Empty);
}

TEST(RosterTable, StoreKeepsEmptyNumbersUnsetAndCutsNames)
{
    Grade g(1, 4);
    GridModel table = tableOf(g.session);
    const struct
    {
        const char16_t *number;
        std::int16_t stored;
    } cases[] = {{u"", -9}, {u"105", 105}, {u"abc", 0}, {u"99999", 0}};
    for (int i = 0; i < 4; ++i)
        table.setCell(NumberColumn, i + 1, QString::fromUtf16(cases[i].number));
    table.setCell(SexColumn, 2, u"女"_qs);
    table.setCell(NameColumn, 2, u"ａ髙橋はなこさんです"_qs); // 20 bytes
    table.setCell(KanaColumn, 2, u"x①"_qs);
    table.setCell(NameColumn, 3, u"a髙橋はなこさんです"_qs);   // 19 bytes
    table.setCell(NameColumn, 4, u"ab髙橋はなこさんです"_qs);  // 20 bytes
    table.setCell(NameColumn, 1, u"abc髙橋はなこさんです"_qs); // 21 bytes
    storeRosterTable(table, g.session);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.student(i + 1).ClassNo[1], cases[i].stored) << i;
    EXPECT_EQ(g.student(2).Sex, Girl);
    EXPECT_EQ(g.student(2).Name.stored(), cp932::bytesOf("ａ髙橋はなこさんです"));
    // A reading shorter than its field is padded with blanks to 40 bytes.
    EXPECT_EQ(g.student(2).Kana.stored(), cp932::bytesOf("x①").leftJustified(40, ' '));
    EXPECT_EQ(g.student(3).Name.stored(), cp932::bytesOf("a髙橋はなこさんです "));
    // The last character would be split: it is left out and a blank takes its place.
    EXPECT_EQ(g.student(1).Name.stored(), cp932::bytesOf("abc髙橋はなこさんで "));

    // And back: the table shows what was stored, blanks trimmed.
    const GridModel again = tableOf(g.session);
    // Reading back shows the cut name with its padding blank trimmed.
    EXPECT_EQ(again.cell(NameColumn, 1), u"abc髙橋はなこさんで"_qs);
    EXPECT_EQ(again.cell(NumberColumn, 1), u"-9"_qs);
    EXPECT_EQ(again.cell(SexColumn, 2), u"女"_qs);
}

// Saving a fresh grade that was never touched must keep its codes at -9, so number fill is still
// offered afterwards.
TEST(RosterEditor, SavingAnUntouchedFreshGradeKeepsNumberFillOnOffer)
{
    Grade g(1, 3);
    g.writeFile(-1);
    RosterEditor editor(g.session, g.prompter);
    ASSERT_TRUE(editor.load());
    ASSERT_TRUE(editor.save());
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(g.recordOnDisk(1).ClassNo[1], -9);
    EXPECT_TRUE(editor.commands().numberFill);
}

TEST(RosterEditor, InitialiseAsksThenEmptiesTheGradeWithItsNewClassCount)
{
    Grade g(2, 3);
    g.numberAllSlots();
    g.addStudent(1, 0, "山田", {80});
    g.writeFile();
    RosterEditor editor(g.session, g.prompter);
    ASSERT_TRUE(editor.load());
    ClassSetting offered;
    const auto chooser = [&offered](int, const ClassSetting &preset) {
        offered = preset;
        ClassSetting chosen = preset;
        chosen.counts[1] = 3;
        chosen.counts[2] = 7; // not this grade's: ignored
        return std::optional<ClassSetting>(chosen);
    };

    // Answering No leaves the file alone: slot 1's score of 80 survives.
    g.prompter.answers.enqueue(Prompter::Answer::No);
    EXPECT_FALSE(editor.initialise(chooser));
    EXPECT_EQ(g.recordOnDisk(1).Score[1][1], 80);

    g.prompter.answers.enqueue(Prompter::Answer::Yes);
    ASSERT_TRUE(editor.initialise(chooser));
    EXPECT_EQ(g.prompter.questions.last(),
              u"2007年度  第１学年のデータを消去して、初期化してもいいですか？"_qs);
    // The chooser may change only this grade's class count; other grades and the class maximum are
    // shown locked.
    EXPECT_TRUE(offered.countEditable[1]);
    EXPECT_FALSE(offered.countEditable[2]);
    EXPECT_FALSE(offered.classMaxEditable);
    EXPECT_EQ(g.session.ClassCount[1], 3);
    EXPECT_EQ(g.session.ClassCount[2], 2);
    // Three classes of three slots give nine rows plus the title row.
    EXPECT_EQ(editor.table().rowCount(), 10);
    EXPECT_EQ(g.recordOnDisk(1).Score[1][1], -9);
    // Nine slot records plus the 12-byte trailer; grade 2's classes are not in this grade's file.
    EXPECT_EQ(g.fileBytes().size(), 9 * 350 + 12);
    Session reread = g.session;
    // Reading the class data again shows the new count was written to disk, not only kept in the
    // session.
    ASSERT_TRUE(ReadClassData(reread, 2007));
    EXPECT_EQ(reread.ClassCount[1], 3);
}

TEST(NumberFill, DefaultsFollowClassMax)
{
    // Both cases fit end1 = classMax / 2 and start2 = 31, end2 = 31 + classMax / 2 - 1; for 50,
    // that gives 1-25 and 31-55.
    const NumberFillSettings s50 = defaultNumberFill(50, 4);
    EXPECT_EQ((std::array{s50.start1, s50.end1, s50.start2, s50.end2}),
              (std::array{1, 25, 31, 55}));
    EXPECT_EQ(s50.lastClass, 4);
    const NumberFillSettings s40 = defaultNumberFill(40, 3);
    EXPECT_EQ((std::array{s40.start1, s40.end1, s40.start2, s40.end2}),
              (std::array{1, 20, 31, 50}));
    EXPECT_EQ(s40.sex1, u"男"_qs);
    EXPECT_EQ(s40.sex2, u"女"_qs);
}

TEST(NumberFill, ClassesTwoToThreeOfClassMaxForty)
{
    // Three classes of 40 give 120 rows. Starting at class 2 leaves rows 1-40 unset; class 2 gets
    // 201-220 and 231-250, with boys in the first half and girls in the second.
    Grade g(3, 40);
    GridModel table = tableOf(g.session);
    NumberFillSettings s = defaultNumberFill(40, 3);
    s.firstClass = 2;
    applyNumberFill(table, s, 40);
    EXPECT_EQ(column(table, NumberColumn, 1, 40), QStringList(40, u"-9"_qs));
    EXPECT_EQ(column(table, NumberColumn, 41, 80), codes(2, 1, 20) + codes(2, 31, 50));
    EXPECT_EQ(column(table, NumberColumn, 81, 120), codes(3, 1, 20) + codes(3, 31, 50));
    EXPECT_EQ(column(table, SexColumn, 41, 60), QStringList(20, u"男"_qs));
    EXPECT_EQ(column(table, SexColumn, 101, 120), QStringList(20, u"女"_qs));
    EXPECT_EQ(column(table, SexColumn, 1, 40), QStringList(40, u"　"_qs));
}

// Row 1 keeps its sex and name and its code stays -9, so continuous numbering fills rows 2-10 with
// 102-105 and 201-205, all with a blank sex.
TEST(NumberFill, ContinuousModeNumbersOneToClassMaxWithoutSexAroundAStudent)
{
    Grade g(2, 5);
    GridModel table = tableOf(g.session);
    table.setCell(SexColumn, 1, u"女"_qs);
    table.setCell(NameColumn, 1, u"残る"_qs);
    NumberFillSettings s = defaultNumberFill(5, 2);
    setContinuous(s, true, 5);
    applyNumberFill(table, s, 5);
    // A row holding a student is never changed; its number is skipped.
    EXPECT_EQ(column(table, NumberColumn, 1, 10),
              QStringList{u"-9"_qs} + codes(1, 2, 5) + codes(2, 1, 5));
    EXPECT_EQ(column(table, SexColumn, 2, 10), QStringList(9, u"　"_qs));
    EXPECT_EQ(table.cell(SexColumn, 1), u"女"_qs);
    EXPECT_EQ(table.cell(NameColumn, 1), u"残る"_qs);
}

// The number ranges themselves: NumberRangeTest.cpp.
TEST(NumberFill, FirstClassNeverPassesTheLast)
{
    NumberFillSettings s = defaultNumberFill(50, 2);
    // With lastClass at 2, asking for firstClass 3 is held at 2; asking for lastClass 1 is then
    // held at 2 as well.
    changeFirstClass(s, 3);
    EXPECT_EQ(s.firstClass, 2);
    changeLastClass(s, 1);
    EXPECT_EQ(s.lastClass, 2);
}

TEST(SexPaletteRules, MarksSelectedRowsAndMovesASingleRowDown)
{
    GridModel table;
    setUpRosterTable(table);
    // Four data rows under the title row.
    table.setSize(Columns, 5);
    const QStringList before = {u"　"_qs, u"男"_qs, u"転男"_qs, u"女"_qs};
    for (int r = 1; r <= 4; ++r)
        table.setCell(SexColumn, r, before[r - 1]);

    // Over a selection, TransferOut turns 男 into 転男 and 女 into 転女, leaves blank and already
    // transferred cells as they are, keeps the selection and returns false.
    table.setSelection({SexColumn, 1, SexColumn, 4});
    EXPECT_FALSE(applyPaletteAction(table, PaletteAction::TransferOut));
    EXPECT_EQ(column(table, SexColumn, 1, 4),
              (QStringList{u"　"_qs, u"転男"_qs, u"転男"_qs, u"転女"_qs}));
    EXPECT_EQ(table.selection(), (GridRect{SexColumn, 1, SexColumn, 4}));

    // On a single current row, a mark returns true and moves the cursor down one row, here from 2
    // to 3.
    table.setCurrent(SexColumn, 2);
    EXPECT_TRUE(applyPaletteAction(table, PaletteAction::MarkBoy));
    EXPECT_EQ(table.cell(SexColumn, 2), u"男"_qs);
    EXPECT_EQ(table.currentRow(), 3);

    // On the last row the cursor does not move and the action returns false.
    table.setCurrent(SexColumn, 4); // the last row stays
    EXPECT_FALSE(applyPaletteAction(table, PaletteAction::Clear));
    EXPECT_EQ(table.cell(SexColumn, 4), u"　"_qs);
    EXPECT_EQ(table.currentRow(), 4);
}

TEST(TeacherNames, TypedNamesGoToClassDat)
{
    Grade g(2, 3);
    g.session.ClassCount = {0, 2, 3, 1};
    // One caption per class of grade 2, from ClassCount[2] = 3.
    EXPECT_EQ(classCaptions(g.session, 2), (QStringList{u"１組"_qs, u"２組"_qs, u"３組"_qs}));
    storeTeacherNames(g.session, 2, {u"髙田"_qs, QString(), u"佐藤①"_qs});
    // The year folder must exist before the class data can be written into it.
    QDir().mkpath(g.dir.path(u"2007年"_qs));
    ASSERT_TRUE(WriteClassData(g.session, g.prompter, 2007));
    Session reread;
    reread.DataPath = g.session.DataPath;
    ASSERT_TRUE(ReadClassData(reread, 2007));
    // The empty name in the middle keeps its place when the names are read back.
    EXPECT_EQ(teacherNames(reread, 2), (QStringList{u"髙田"_qs, QString(), u"佐藤①"_qs}));
}

TEST(RosterEditor, AGradeWithoutAFileNeverShowsTheGradeBefore)
{
    Grade g(1, 2);
    g.addStudent(1, 0, "山田");
    g.writeFile(-1);
    RosterEditor editor(g.session, g.prompter);
    ASSERT_TRUE(editor.load());
    EXPECT_EQ(editor.table().cell(NameColumn, 1), u"山田"_qs);
    // Refusing to create grade 2's file makes switchGrade return false, yet the table is cleared
    // rather than still showing grade 1.
    g.prompter.defaultAnswer = Prompter::Answer::Abort; // do not create grade 2's file
    EXPECT_FALSE(editor.switchGrade(2));
    EXPECT_EQ(editor.table().cell(NameColumn, 1), QString());
    // Saving with no file for grade 2 succeeds without creating one, and grade 1's record on disk
    // is unchanged.
    EXPECT_TRUE(editor.saveWithRosterText()) << g.prompter.transcript().toStdString();
    EXPECT_FALSE(QFileInfo::exists(ScoreFilePath(g.session)));
    g.session.EditGrade = 1;
    BuildScorePath(g.session);
    EXPECT_EQ(g.recordOnDisk(1).Name, ShortString<20>::padded(cp932::bytesOf("山田")));
}

TEST(NumberFill, APlanThatDoesNotFitIsRefused)
{
    NumberFillSettings s = defaultNumberFill(50, 3);
    // A plan that fits yields an empty string.
    EXPECT_EQ(numberFillProblem(s, 50), QString());
    // S2 10 with S3 70 reaches 129.
    changeEnd1(s, 10, 50);
    s.start2 = 70;
    s.end2 = derivedEnd2(s, 50);
    EXPECT_EQ(numberFillProblem(s, 50),
              u"番号が 1～99 に収まりません。番号の範囲を設定し直してください。"_qs);
    NumberFillSettings continuous = defaultNumberFill(50, 3);
    setContinuous(continuous, true, 50);
    // In continuous mode, numbers 60-109 pass 99; 60-80 stays within 99 but holds 21 numbers for a
    // class maximum of 50.
    continuous.start1 = 60;
    continuous.end1 = 109;
    EXPECT_FALSE(numberFillProblem(continuous, 50).isEmpty());
    continuous.end1 = 80;
    EXPECT_EQ(numberFillProblem(continuous, 50),
              u"番号の範囲が定員 50 人と合いません。番号の範囲を設定し直してください。"_qs);
}

TEST(RosterSearch, FindsANumberOrTheNextNameOrReadingAndWraps)
{
    Grade g(2, 4);
    g.numberAllSlots();
    g.addStudent(2, Boy, "山田一郎");
    g.addStudent(6, Girl, "山田花子");
    g.student(7).Kana = ShortString<40>::padded(cp932::bytesOf("やまだ"));
    const GridModel table = tableOf(g.session);
    // Grade(2, 4) puts 203 in slot 7; a number search matches the code exactly.
    EXPECT_EQ(findRosterRow(table, u"203"_qs, 5), 7);
    EXPECT_EQ(findRosterRow(table, u"山田"_qs, 0), 2);
    // A name search starts after the given row, so from row 2 the next 山田 is in row 6.
    EXPECT_EQ(findRosterRow(table, u"山田"_qs, 2), 6);
    EXPECT_EQ(findRosterRow(table, u"山田"_qs, 6), 2) << "wraps to the top";
    EXPECT_EQ(findRosterRow(table, u"やまだ"_qs, 0), 7);
    // Text found nowhere, and a number no slot has, both give nullopt.
    EXPECT_EQ(findRosterRow(table, u"佐藤"_qs, 0), std::nullopt);
    EXPECT_EQ(findRosterRow(table, u"999"_qs, 0), std::nullopt);
}
