// Values of the settings file, class.dat and sheet.dat that are damaged or unusual:
// they are named to the teacher, never replaced by defaults unasked, and every value
// the program writes reads back exactly.
#include "support/AppFixture.h"

#include "data/Settings.h"
#include "data/SheetConfig.h"
#include "data/YearFiles.h"
#include "platform/Cp932.h"
#include "platform/ProfileFile.h"
#include "platform/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Paths are relative to the TempDir that sessionIn points the session at. class.dat sits in the
// year folder and sheet.dat one level down in the grade folder, matching the year and grade that
// gradeSession sets.
const QString classFile = QStringLiteral("2007年/class.dat");
const QString sheetFile = QStringLiteral("2007年/2年/sheet.dat");
const QString iniName = QStringLiteral("karuten.ini");

// Each call builds a fresh session aimed at year 2007, grade 2, so the sheet.dat reader and writer
// resolve to sheetFile. A test can then read back into a session that shares nothing with the one
// that wrote.
Session gradeSession(const TempDir &dir)
{
    Session session = sessionIn(dir);
    session.EditYear = 2007;
    session.EditGrade = 2;
    return session;
}

TEST(StoredValues, FolderInBytesThatAreNotCodePage932IsNamedAndKept)
{
    TempDir dir;
    // The DataDir value begins with two raw bytes that are not Code Page 932 text. The reader must
    // fall back to the temp folder for DataPath and report once, naming both the key and
    // karuten.ini. It must not drop the stored bytes.
    const QByteArray stored = "[Directory]\r\nDataDir=\xFF\xFE data\r\nBackDir=back\r\n";
    dir.write(iniName, stored);
    Session session = sessionIn(dir);
    ScriptedPrompter prompter;

    ReadSettings(session, prompter);
    EXPECT_EQ(session.DataPath, dir.slashed());
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("DataDir")));
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("karuten.ini")));

    // Changing an unrelated value forces a real write. The check below then shows that the damaged
    // DataDir bytes survive a save, while BackDir is written with a trailing backslash added.
    session.MainLeft = 12;
    ASSERT_TRUE(WriteSettings(session, prompter));
    const QByteArray written = dir.read(iniName);
    EXPECT_TRUE(written.contains("DataDir=\xFF\xFE data\r\nBackDir=back\\\r\n")) << written.data();
    EXPECT_TRUE(written.contains("Left=12"));
}

// Every text the program keeps in an INI file reads back exactly as written, with
// blanks at either end and quotes of either kind.
TEST(StoredValues, TextsWithBlanksAndQuotesReadBack)
{
    // Each entry pairs a way to put raw bytes into one stored field with the matching writer and
    // reader. One loop then covers two settings keys, two sheet.dat attributes and one class.dat
    // teacher name. The settings fields are held as display text, so set and get convert through
    // cp932.
    struct Field
    {
        const char *name;
        std::function<void(Session &, const QByteArray &)> set;
        std::function<QByteArray(const Session &)> get;
        std::function<bool(Session &, Prompter &)> write;
        std::function<void(Session &)> read;
    };
    const auto writeSettings = [](Session &s, Prompter &p) { return WriteSettings(s, p); };
    // A fresh, silent prompter is used for the read, so any message the reader raises stays out of
    // the prompter whose transcript the write assertion prints.
    const auto readSettings = [](Session &s) {
        ScriptedPrompter quiet;
        ReadSettings(s, quiet);
    };
    const auto writeSheet = [](Session &s, Prompter &p) { return WriteSheetData(s, p); };
    const auto readSheet = [](Session &s) { EXPECT_TRUE(ReadSheetData(s)); };
    const Field fields[] = {
        {"karuten.ini printer",
         [](Session &s, const QByteArray &t) { s.PrinterName = cp932::toDisplay(t); },
         [](const Session &s) { return cp932::fromDisplay(s.PrinterName); }, writeSettings,
         readSettings},
        {"karuten.ini orientation",
         [](Session &s, const QByteArray &t) { s.PrintOrientation = cp932::toDisplay(t); },
         [](const Session &s) { return cp932::fromDisplay(s.PrintOrientation); }, writeSettings,
         readSettings},
        {"sheet.dat test name", [](Session &s, const QByteArray &t) { s.TestName[1] = t; },
         [](const Session &s) { return s.TestName[1]; }, writeSheet, readSheet},
        {"sheet.dat test lock", [](Session &s, const QByteArray &t) { s.TestLock[2] = t; },
         [](const Session &s) { return s.TestLock[2]; }, writeSheet, readSheet},
        {"class.dat teacher", [](Session &s, const QByteArray &t) { s.TeacherName[1][2] = t; },
         [](const Session &s) { return s.TeacherName[1][2]; },
         [](Session &s, Prompter &p) { return WriteClassData(s, p, 2007); },
         [](Session &s) { EXPECT_TRUE(ReadClassData(s, 2007)); }},
    };
    // These are the shapes an INI reader may trim or unquote: blanks at one or both ends, double
    // and single quotes, a lone quote and a single blank. Each must come back as the exact same
    // bytes.
    const QByteArray texts[] = {
        cp932::bytesOf(" 職員室 "),
        "\"A3\"",
        "'x'",
        cp932::bytesOf("縦 "),
        cp932::bytesOf(" 中間 "),
        "lock ",
        "'",
        cp932::bytesOf("\"期末\""),
        cp932::bytesOf(" 佐藤"),
        cp932::bytesOf("\"鈴木\""),
        " ",
    };
    for (const Field &field : fields) {
        for (const QByteArray &text : texts) {
            SCOPED_TRACE(std::string(field.name) + " [" + cp932::toDisplay(text).toStdString() +
                         "]");
            TempDir dir;
            // Three classes per grade give WriteClassData a shape that includes teacher [1][2].
            // ReadSheetData with no file yet fills the sheet defaults, so WriteSheetData has a
            // complete configuration to write.
            Session session = gradeSession(dir);
            session.ClassMax = 30;
            session.ClassCount = {0, 3, 3, 3};
            ReadSheetData(session);
            ScriptedPrompter prompter;
            field.set(session, text);
            ASSERT_TRUE(field.write(session, prompter)) << prompter.transcript().toStdString();
            // A new session does the reading, so the value compared can only have come from the
            // file.
            Session back = gradeSession(dir);
            field.read(back);
            EXPECT_EQ(field.get(back), text);
        }
    }
}

TEST(StoredValues, BlankUntestedMarksReadBack)
{
    TempDir dir;
    Session session = gradeSession(dir);
    ScriptedPrompter prompter;
    ReadSheetData(session);
    // A mark of two blanks is neither the tested nor the not-tested mark. It must still survive a
    // write and a read unchanged.
    session.UntestedMark[4][1] = "  "; // a blank mark from a damaged file
    session.UntestedMark[4][9] = "  ";
    ASSERT_TRUE(WriteSheetData(session, prompter));

    Session back = gradeSession(dir);
    ASSERT_TRUE(ReadSheetData(back));
    EXPECT_EQ(back.UntestedMark[4], session.UntestedMark[4]);
}

// A value the program cannot use is named with its file, read as the default, and
// left in the file as long as nobody changed it.
TEST(StoredValues, UnusableClassDataValuesAreNamedAndNotWrittenBack)
{
    // Each line holds one value the reader refuses: a class size too large, a negative class size,
    // a value given as raw bytes, and a class count of zero. named is the part the message must
    // quote; for the raw bytes only the key is required.
    const struct
    {
        QByteArray line;
        const char *named;
    } cases[] = {
        {"ClassMax=999999", "ClassMax=999999"},
        {"ClassMax=-5", "ClassMax=-5"},
        {QByteArray("ClassMax=\x81\x20"), "ClassMax="},
        {cp932::bytesOf("2年=0"), "2年=0"},
    };
    for (const auto &c : cases) {
        TempDir dir;
        const QByteArray file = "[Data]\r\n" + c.line + "\r\n[x]\r\nkeep=1\r\n";
        dir.write(classFile, file);
        Session session = gradeSession(dir);
        ScriptedPrompter prompter;
        ASSERT_TRUE(ReadClassData(session, prompter, 2007));
        ASSERT_EQ(prompter.messages.size(), 1) << c.named;
        EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("class.dat")));
        EXPECT_TRUE(prompter.messages[0].contains(QString::fromUtf8(c.named)))
            << prompter.messages[0].toStdString();

        // Nothing was changed since the read, so the write must keep the refused line as it stood
        // in the file, not the default the session now holds.
        ASSERT_TRUE(WriteClassData(session, prompter, 2007));
        EXPECT_TRUE(dir.read(classFile).contains(c.line)) << c.named;
    }
}

TEST(StoredValues, ChangedValueReplacesTheUnusableOne)
{
    TempDir dir;
    dir.write(classFile, "[Data]\r\nClassMax=999999\r\n");
    Session session = gradeSession(dir);
    ScriptedPrompter prompter;
    ASSERT_TRUE(ReadClassData(session, prompter, 2007));
    // Once the value is set, the write replaces the refused text. In the test above, an unchanged
    // session keeps it instead.
    session.ClassMax = 35;
    ASSERT_TRUE(WriteClassData(session, prompter, 2007));
    EXPECT_TRUE(dir.read(classFile).contains("ClassMax=35\r\n"));
}

TEST(StoredValues, UnusableSheetDataValuesAreNamedAndNotWrittenBack)
{
    TempDir dir;
    const QByteArray marks = cp932::bytesOf("×○");
    // TestNo is out of range, Sheet1 has only two marks, and the level count is negative. Only the
    // two numbers are reported, in a single message. The short mark string is used as far as it
    // goes, and the subjects it lacks read as tested.
    const QByteArray file = "[Test]\r\nTestNo=99\r\n[" + cp932::bytesOf("未入力教科") +
                            "]\r\nSheet1=" + marks + "\r\n[" + cp932::bytesOf("階級") + "]\r\n" +
                            cp932::bytesOf("段階数") + "=-1\r\n";
    dir.write(sheetFile, file);
    Session session = gradeSession(dir);
    ScriptedPrompter prompter;
    ASSERT_TRUE(ReadSheetData(session, prompter));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("sheet.dat")));
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("TestNo=99")));
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("段階数=-1")));
    EXPECT_EQ(session.UntestedMark[1][1], NotTestedMark());
    EXPECT_EQ(session.UntestedMark[1][3], TestedMark());

    ASSERT_TRUE(WriteSheetData(session, prompter));
    const QByteArray written = dir.read(sheetFile);
    EXPECT_TRUE(written.contains("TestNo=99\r\n"));
    EXPECT_TRUE(written.contains(cp932::bytesOf("段階数") + "=-1\r\n"));
}

TEST(StoredValues, UnreadableSheetDataIsNamed)
{
    TempDir dir;
    Session session = gradeSession(dir);
    // A file one byte over ProfileFile::MaxFileSize cannot be read. The reader returns false and
    // names sheet.dat in exactly one message.
    dir.write(sheetFile, QByteArray(ProfileFile::MaxFileSize + 1, 'x'));
    ScriptedPrompter prompter;
    EXPECT_FALSE(ReadSheetData(session, prompter));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("sheet.dat")));
}

} // namespace
