// class.dat and sheet.dat: round trips, defaults of a fresh grade, keys kept for
// classes and levels beyond the current counts, and damaged files.
#include "support/AppFixture.h"

#include "data/SheetConfig.h"
#include "data/YearFiles.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

// The sheet.dat path matches the year and grade set by gradeSession below. The ClassData tests
// instead pass the year 2007 to the reader and writer directly.
const QString classFile = QStringLiteral("2007年/class.dat");
const QString sheetFile = QStringLiteral("2007年/2年/sheet.dat");

// The year and grade are fixed so that SheetDataPath resolves to sheetFile inside this test's
// TempDir.
Session gradeSession(const TempDir &dir)
{
    Session session = sessionIn(dir);
    session.EditYear = 2007;
    session.EditGrade = 2;
    return session;
}

// Every sheet attribute away from its default, so a reader that skips one shows.
void spoilSheetConfig(Session &session)
{
    // Every value here differs from what expectDefaultSheetConfig checks, so any field the reader
    // leaves untouched fails that check.
    session.TestNo = 9;
    for (int t = 1; t <= sheet::Tests; ++t) {
        session.TestName[t] = "x";
        session.TestLock[t] = "lock";
        for (int s = 1; s <= sheet::Subjects; ++s)
            session.UntestedMark[t][s] = NotTestedMark();
    }
    session.LevelCount = 2;
    session.LevelBound = {1, 2};
    // The fill clears every display item. The default check below reads indices 1 through
    // DisplayItems.
    session.DisplayItem.fill(false);
}

void expectDefaultSheetConfig(const Session &session)
{
    // A default-constructed Session supplies the expected names and marks, so they are not
    // restated here. Only the lock of test 15 and the ten level bounds, 10 up to 100 in steps of
    // 10, are spelled out.
    Session fresh;
    EXPECT_EQ(session.TestNo, 1);
    EXPECT_EQ(session.TestName, fresh.TestName);
    EXPECT_EQ(session.TestLock[15], QByteArray("unlock"));
    EXPECT_EQ(session.UntestedMark, fresh.UntestedMark);
    EXPECT_EQ(session.LevelCount, 10);
    EXPECT_EQ(session.LevelBound,
              (std::vector<std::int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    for (int i = 1; i <= DisplayItems; ++i)
        EXPECT_TRUE(session.DisplayItem[i]) << i;
}

TEST(SheetData, FreshGradeWithoutFileGivesTheDefaults)
{
    TempDir dir;
    Session session = gradeSession(dir);
    spoilSheetConfig(session);

    // With no sheet.dat the reader still succeeds. It must reset every field, so a spoiled session
    // comes out equal to the defaults.
    EXPECT_TRUE(ReadSheetData(session));
    expectDefaultSheetConfig(session);
    EXPECT_EQ(cp932::toDisplay(session.TestName[1]), QStringLiteral("１学期 中間"));
    EXPECT_EQ(cp932::toDisplay(session.TestName[15]), QStringLiteral("第十回 実力"));
}

TEST(SheetData, WrittenAndReadBack)
{
    TempDir dir;
    Session session = gradeSession(dir);
    session.TestNo = 7;
    session.UntestedMark[3][9] = NotTestedMark();
    session.UntestedMark[15][1] = NotTestedMark();
    // A name with kanji and a circled digit must reach the file as the same bytes, as checked
    // through windowsText below.
    session.TestName[2] = cp932::bytesOf("髙橋先生の①回目");
    session.TestLock[2] = "lock";
    // An empty name is still written, as "Sheet4=,unlock", so the lock remains the field after the
    // comma.
    session.TestName[4] = QByteArray();
    session.LevelCount = 3;
    session.LevelBound = {5, 50, 100};
    session.DisplayItem[11] = false;
    ScriptedPrompter prompter;

    ASSERT_TRUE(WriteSheetData(session, prompter));

    const QByteArray written = dir.read(sheetFile);
    // The key is written as TestNO, as the first line of the [Test] section.
    EXPECT_TRUE(written.startsWith("[Test]\r\nTestNO=7\r\n")) << written.left(40).toStdString();
    // There is one mark per subject, in subject order. Test 3 keeps ○ for subjects 1 to 8 and
    // carries × for subject 9.
    EXPECT_TRUE(written.contains(windowsText("Sheet3=○○○○○○○○×\n")));
    EXPECT_TRUE(written.contains(windowsText("Sheet2=髙橋先生の①回目,lock\n")));
    EXPECT_TRUE(written.contains(windowsText("Sheet4=,unlock\n")));
    // Bounds are keyed by letters from A, one per level up to LevelCount. The display string holds
    // one mark per item; item 11 shows × because DisplayItem[11] was cleared.
    EXPECT_TRUE(written.contains(windowsText("[階級]\n段階数=3\nA=5\nB=50\nC=100\n"
                                             "表示項目=○○○○○○○○○○×\n")));

    Session back = gradeSession(dir);
    // The read-back session is spoiled first, so each equality below proves the reader set that
    // field.
    spoilSheetConfig(back);
    ASSERT_TRUE(ReadSheetData(back));
    EXPECT_EQ(back.TestNo, 7);
    EXPECT_EQ(back.UntestedMark, session.UntestedMark);
    EXPECT_EQ(back.TestName, session.TestName);
    EXPECT_EQ(back.TestLock, session.TestLock);
    EXPECT_EQ(back.LevelCount, 3);
    EXPECT_EQ(back.LevelBound, session.LevelBound);
    EXPECT_EQ(back.DisplayItem, session.DisplayItem);
}

TEST(SheetData, TestNoInAnyCaseIsReadAndWrittenAsTestNO)
{
    TempDir dir;
    // Section and key names match regardless of case. The writer keeps the file's [TEST] section
    // name and the other sections, and rewrites only the key, as TestNO.
    dir.write(sheetFile, windowsText("[TEST]\ntestno=4\n[Other]\nKeep=1\n"));
    Session session = gradeSession(dir);
    ScriptedPrompter prompter;

    ASSERT_TRUE(ReadSheetData(session));
    EXPECT_EQ(session.TestNo, 4);
    ASSERT_TRUE(WriteSheetData(session, prompter));
    EXPECT_TRUE(dir.read(sheetFile).startsWith("[TEST]\r\nTestNO=4\r\n[Other]\r\nKeep=1\r\n"));
}

TEST(SheetData, RaisingTheLevelCountInTheFileAddsDefaultLetters)
{
    TempDir dir;
    // The file asks for five levels but gives only three bounds. The missing D and E take the
    // default values for their positions, 40 and 50, so the vector holds LevelCount entries.
    dir.write(sheetFile, windowsText("[階級]\n段階数=5\nA=5\nB=50\nC=100\n"));
    Session session = gradeSession(dir);

    ASSERT_TRUE(ReadSheetData(session));
    EXPECT_EQ(session.LevelCount, 5);
    EXPECT_EQ(session.LevelBound, (std::vector<std::int32_t>{5, 50, 100, 40, 50}));
}

TEST(SheetData, DamagedValuesFallBackWithoutLeavingTheRange)
{
    struct Case
    {
        const char *text;
        int testNo;
        int levelCount;
    };
    // Zero, too-large, negative and non-numeric values, and a count beyond the int range, all fall
    // back to TestNo 1 and 10 levels. The last case shows that 15 and 26 are accepted, while 16
    // and 27 are not.
    const Case cases[] = {
        {"[Test]\nTestNo=0\n[階級]\n段階数=0\n", 1, 10},
        {"[Test]\nTestNo=16\n[階級]\n段階数=27\n", 1, 10},
        {"[Test]\nTestNo=-3\n[階級]\n段階数=-1\n", 1, 10},
        {"[Test]\nTestNo=abc\n[階級]\n段階数=2147483648\n", 1, 10},
        {"[Test]\nTestNo=15\n[階級]\n段階数=26\n", 15, 26},
    };
    for (const Case &c : cases) {
        TempDir dir;
        dir.write(sheetFile, windowsText(c.text));
        Session session = gradeSession(dir);
        ASSERT_TRUE(ReadSheetData(session)) << c.text;
        EXPECT_EQ(session.TestNo, c.testNo) << c.text;
        EXPECT_EQ(session.LevelCount, c.levelCount) << c.text;
        // The bound vector must match the level count in every case, including after a fallback.
        EXPECT_EQ(session.LevelBound.size(), size_t(c.levelCount)) << c.text;
    }
}

TEST(SheetData, ShortMarkStringsAndAttributesWithoutComma)
{
    TempDir dir;
    // In [シート属性], Sheet1 has no comma, so its whole value becomes the lock and the name is empty.
    // Sheet2 splits at its first comma only, leaving "試験,lock" as the lock. 表示項目 gives only two
    // marks.
    dir.write(sheetFile, windowsText("[未入力教科]\nSheet1=×○×\nSheet2=\n"
                                     "[シート属性]\nSheet1=lock\nSheet2=期末,試験,lock\n"
                                     "[階級]\n表示項目=×○\n"));
    Session session = gradeSession(dir);
    ScriptedPrompter prompter;

    ASSERT_TRUE(ReadSheetData(session));
    EXPECT_EQ(session.UntestedMark[1][1], NotTestedMark());
    EXPECT_EQ(session.UntestedMark[1][3], NotTestedMark());
    EXPECT_EQ(session.UntestedMark[1][4], TestedMark()) << "missing marks read as tested";
    EXPECT_EQ(session.UntestedMark[2][9], TestedMark());
    EXPECT_EQ(session.TestName[1], QByteArray());
    EXPECT_EQ(session.TestLock[1], QByteArray("lock"));
    EXPECT_EQ(session.TestName[2], cp932::bytesOf("期末"));
    EXPECT_EQ(session.TestLock[2], cp932::bytesOf("試験,lock"));
    EXPECT_FALSE(session.DisplayItem[1]);
    EXPECT_TRUE(session.DisplayItem[2]);
    EXPECT_FALSE(session.DisplayItem[3]) << "a missing display mark is not shown";

    ASSERT_TRUE(WriteSheetData(session, prompter));
    // On writing, the short string is filled out with the tested mark to nine characters.
    EXPECT_TRUE(dir.read(sheetFile).contains(windowsText("Sheet1=×○×○○○○○○\n")));
}

TEST(SheetData, UnreadableFileLeavesTheSessionAndFailedWriteReports)
{
    TempDir dir;
    QByteArray huge = windowsText("[Test]\nTestNO=3\n");
    // The semicolons after a valid head make the file about 5 MiB, which the reader refuses to
    // read.
    huge.append(5 * 1024 * 1024, ';');
    dir.write(sheetFile, huge);
    Session session = gradeSession(dir);
    session.TestNo = 6;
    ScriptedPrompter prompter;

    EXPECT_FALSE(ReadSheetData(session, prompter));
    // A failed read leaves the session as it was, so TestNo stays 6 rather than the file's 3 or
    // the default.
    EXPECT_EQ(session.TestNo, 6);
    EXPECT_EQ(prompter.messages, QStringList{SheetDataUnreadableMessage(SheetDataPath(session))});

    prompter.messages.clear();
    // A file that could not be read is not replaced: the write fails and the file keeps its bytes.
    // The message comes from atomicfile::failureMessage, built from the heading, the path and the
    // reason.
    EXPECT_FALSE(WriteSheetData(session, prompter));
    EXPECT_EQ(prompter.messages,
              QStringList{atomicfile::failureMessage(
                  QStringLiteral("ファイルの書き込みに失敗しました。"), SheetDataPath(session),
                  QStringLiteral("今のファイルを読み込めないため、書き換えませんでした。"))});
    EXPECT_EQ(dir.read(sheetFile), huge);

    // A grade folder that cannot be made: a plain file stands in its way.
    TempDir blocked;
    // A plain file at the grade folder's path means the folder cannot be made. The writer reports
    // this with its own reason.
    blocked.write(QStringLiteral("2007年/2年"), "not a folder");
    Session other = gradeSession(blocked);
    prompter.messages.clear();
    EXPECT_FALSE(WriteSheetData(other, prompter));
    EXPECT_EQ(prompter.messages,
              QStringList{atomicfile::failureMessage(
                  QStringLiteral("ファイルの書き込みに失敗しました。"), SheetDataPath(other),
                  QStringLiteral("フォルダーを作成できません。"))});
}

TEST(ClassData, WrittenAndReadBackInTheDocumentedLayout)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.ClassMax = 40;
    // ClassCount is indexed by grade from 1. Teacher [2][5] lies beyond grade 2's single class, so
    // it is not written and reads back empty.
    session.ClassCount = {0, 2, 1, 3};
    session.TeacherName[1][1] = cp932::bytesOf("髙田");
    session.TeacherName[1][2] = cp932::bytesOf("～山①");
    session.TeacherName[3][3] = cp932::bytesOf("鈴木");
    session.TeacherName[2][5] = cp932::bytesOf("beyond the count: not written");
    ScriptedPrompter prompter;

    ASSERT_TRUE(WriteClassData(session, prompter, 2007));
    // The whole file is compared. [Data] holds ClassMax and one count per grade. [担任名] holds one
    // key per class within the counts, empty names included, in grade order and then class order.
    EXPECT_EQ(dir.read(classFile), windowsText("[Data]\nClassMax=40\n1年=2\n2年=1\n3年=3\n"
                                               "[担任名]\n1年1組=髙田\n1年2組=～山①\n2年1組=\n"
                                               "3年1組=\n3年2組=\n3年3組=鈴木\n"));

    Session back = sessionIn(dir);
    ASSERT_TRUE(ReadClassData(back, 2007));
    EXPECT_EQ(back.ClassMax, 40);
    EXPECT_EQ(back.ClassCount, session.ClassCount);
    EXPECT_EQ(back.TeacherName[1][2], session.TeacherName[1][2]);
    EXPECT_EQ(back.TeacherName[3][3], session.TeacherName[3][3]);
    EXPECT_EQ(back.TeacherName[2][5], QByteArray());
}

TEST(ClassData, LoweringAClassCountKeepsOldTeacherNames)
{
    TempDir dir;
    // Lower-case section and key names are still read.
    dir.write(classFile, windowsText("[data]\nclassmax=35\n1年=4\n2年=1\n3年=1\n"
                                     "[担任名]\n1年1組=一\n1年2組=二\n1年3組=三\n1年4組=四\n"));
    Session session = sessionIn(dir);
    ScriptedPrompter prompter;
    ASSERT_TRUE(ReadClassData(session, 2007));
    EXPECT_EQ(session.ClassMax, 35);

    // After grade 1 drops to two classes, keys 3 and 4 stay in the file with their old names. Only
    // the keys within the count are rewritten.
    session.ClassCount[1] = 2;
    session.TeacherName[1][1] = cp932::bytesOf("新");
    ASSERT_TRUE(WriteClassData(session, prompter, 2007));
    EXPECT_TRUE(
        dir.read(classFile).contains(windowsText("1年1組=新\n1年2組=二\n1年3組=三\n1年4組=四\n")));

    // Another year's names must not linger in the session either.
    Session later = sessionIn(dir);
    // A name set before the read must be overwritten. The reader loads the names of every class in
    // the file, even beyond the counts, so raising the count again brings back the stored names.
    later.TeacherName[1][3] = cp932::bytesOf("他の年");
    ASSERT_TRUE(ReadClassData(later, 2007));
    EXPECT_EQ(later.ClassCount[1], 2);
    later.ClassCount[1] = 4;
    EXPECT_EQ(later.TeacherName[1][3], cp932::bytesOf("三")) << "comes back when raised again";
    EXPECT_EQ(later.TeacherName[1][4], cp932::bytesOf("四"));
}

TEST(ClassData, MissingFileAndDamagedValuesGiveDefaults)
{
    struct Case
    {
        const char *text;
        int classMax;
        int count1;
    };
    // A missing file, and the out-of-range and non-numeric values here, give ClassMax 50 and one
    // class, even though the session held 12 and 7 beforehand. 60 and 20 are accepted. Grade 2,
    // absent from every file, also gets one class.
    const Case cases[] = {
        {nullptr, 50, 1}, // no file at all
        {"[Data]\nClassMax=0\n1年=0\n", 50, 1},
        {"[Data]\nClassMax=-40\n1年=21\n", 50, 1},
        {"[Data]\nClassMax=1001\n1年=-2\n", 50, 1},
        {"[Data]\nClassMax=五十\n1年=x\n", 50, 1},
        {"[Data]\nClassMax=60\n1年=20\n", 60, 20},
    };
    for (const Case &c : cases) {
        TempDir dir;
        if (c.text)
            dir.write(classFile, windowsText(c.text));
        Session session = sessionIn(dir);
        session.ClassMax = 12;
        session.ClassCount = {0, 7, 7, 7};
        ASSERT_TRUE(ReadClassData(session, 2007));
        EXPECT_EQ(session.ClassMax, c.classMax) << (c.text ? c.text : "no file");
        EXPECT_EQ(session.ClassCount[1], c.count1) << (c.text ? c.text : "no file");
        EXPECT_EQ(session.ClassCount[2], 1);
    }
}

TEST(ClassData, UnreadableFileLeavesTheSession)
{
    TempDir dir;
    QByteArray huge = windowsText("[Data]\nClassMax=30\n");
    // The blanks make the file too large to read. The reader fails, leaves ClassMax at 45 and
    // shows ClassDataUnreadableMessage.
    huge.append(5 * 1024 * 1024, ' ');
    dir.write(classFile, huge);
    Session session = sessionIn(dir);
    session.ClassMax = 45;
    ScriptedPrompter prompter;

    EXPECT_FALSE(ReadClassData(session, prompter, 2007));
    EXPECT_EQ(session.ClassMax, 45);
    EXPECT_EQ(prompter.messages, QStringList{ClassDataUnreadableMessage()});

    prompter.messages.clear();
    EXPECT_FALSE(WriteClassData(session, prompter, 2007));
    EXPECT_EQ(
        prompter.messages,
        QStringList{atomicfile::failureMessage(
            QStringLiteral("クラスデータの書き込みに失敗しました。"), ClassDataPath(session, 2007),
            QStringLiteral("今のファイルを読み込めないため、書き換えませんでした。"))});
    EXPECT_EQ(dir.read(classFile), huge);
}

TEST(ClassData, GradesLargerThanTheScoreSheetAreRefused)
{
    struct Case
    {
        int classes;
        int classMax;
        bool fits;
    };
    // A grade fits when it has at least one class and classes times ClassMax is at most 1000. For
    // example, 20×50=1000 fits, 20×51=1020 does not, 1×1000 fits and 1×1001 does not. Grade
    // numbers 0 and 4 are refused.
    const Case cases[] = {{20, 50, true},  {20, 51, false},  {20, 60, false},
                          {1, 1000, true}, {1, 1001, false}, {0, 50, false}};
    for (const Case &c : cases) {
        Session session;
        session.ClassCount[3] = c.classes;
        session.ClassMax = c.classMax;
        EXPECT_EQ(GradeFits(session, 3), c.fits) << c.classes << " x " << c.classMax;
    }
    Session session;
    EXPECT_FALSE(GradeFits(session, 0));
    EXPECT_FALSE(GradeFits(session, 4));

    TempDir dir;
    dir.write(classFile, windowsText("[Data]\nClassMax=50\n"));
    session = sessionIn(dir);
    // Grade 2 with 20 classes of 60 gives 1200 students. The write is refused with one message,
    // and class.dat keeps its old bytes.
    session.ClassCount = {0, 1, 20, 1};
    session.ClassMax = 60;
    ScriptedPrompter prompter;
    EXPECT_FALSE(WriteClassData(session, prompter, 2007));
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral(
                                     "生徒数が1000人を超えるため、このクラス設定はできません。")});
    EXPECT_EQ(dir.read(classFile), windowsText("[Data]\nClassMax=50\n"));
}

} // namespace
