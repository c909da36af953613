// The settings file: defaults of a first run, the exact layout the program writes,
// files written by Windows installations, and the folder rules.
#include "support/AppFixture.h"

#include "data/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString iniName = QStringLiteral("karuten.ini");

// On a first run there is no settings file, so ReadSettings fills every value from defaults and
// prompts nothing. WriteSettings then stores a data folder equal to the program folder as an empty
// key. It also leaves session.DataDir holding that stored form.
TEST(Settings, FirstRunGivesDefaultsAndWritesTheProgramFolderAsEmpty)
{
    TempDir dir;
    Session session = sessionIn(dir);
    // Non-default values are set before the read so the checks below prove that ReadSettings
    // overwrites fields rather than leaving them as they were.
    session.EditYear = 2010; // must be replaced by the file's default
    session.PassWordCode[2] = 77;
    ScriptedPrompter prompter;

    ReadSettings(session, prompter);

    EXPECT_EQ(session.EditYear, -1);
    EXPECT_EQ(session.EditGrade, 1);
    EXPECT_EQ(session.PassWordCode[2], -1);
    EXPECT_EQ(session.UseGrade[5], -1);
    // With nothing stored, all three folder fields resolve to the program folder with a trailing
    // slash.
    EXPECT_EQ(session.DataDir, dir.slashed());
    EXPECT_EQ(session.DataPath, dir.slashed());
    EXPECT_EQ(session.BackPath, dir.slashed());
    EXPECT_EQ(session.RosterHeight, -1);
    EXPECT_TRUE(session.EntryDirection);
    // PaperBin is the one default shown here that is not -1.
    EXPECT_EQ(session.PaperBin, 7);
    EXPECT_EQ(session.PaperSize, -1);
    // A missing file is not an error: the prompter records nothing.
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.transcript().toStdString();

    ASSERT_TRUE(WriteSettings(session, prompter));
    // After a successful write, DataDir holds the stored form, which is empty because it equals
    // the program folder.
    EXPECT_EQ(session.DataDir, QString());
    const QByteArray written = dir.read(iniName);
    // windowsText gives CRLF line ends, and BackDir is also written empty.
    EXPECT_TRUE(written.contains("[Directory]\r\nDataDir=\r\nBackDir=\r\n"));
}

// The written file is compared byte for byte: section order, key order within each section, the
// Japanese section and key names, and CRLF line ends. Reading it into a fresh session must then
// give back every value.
TEST(Settings, WritesEveryKeyInTheDocumentedOrderAndReadsItBack)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.MainLeft = 459;
    session.MainTop = 205;
    // An absolute folder without a trailing slash is stored relative to the program folder, as
    // "data\".
    session.DataDir = dir.path(QStringLiteral("data"));
    session.BackDir = dir.path();
    session.EditYear = 2007;
    session.EditGrade = 2;
    // Index 0 is never written; only indexes 1 to 5 become PassWord1..PassWord5, and UseGrade
    // works the same way.
    session.PassWordCode = {-1, 95556, -1, 31234, -1, -1};
    session.UseGrade = {-1, 3, -1, 1, -1, -1};
    session.EntryLeft = 10;
    session.EntryDirection = false;
    session.TeacherHeight = 300;
    session.PrinterName = QStringLiteral("職員室 Printer");
    session.PaperSize = 13;
    session.PrintOrientation = QStringLiteral("横");
    ScriptedPrompter prompter;

    ASSERT_TRUE(WriteSettings(session, prompter));

    // EntryDirection false is written as 0 under 縦横 in [入力]. The 縦横 key of [印刷] holds the
    // orientation text instead. Fields left unset are written as -1.
    const QByteArray expected = windowsText("[Window]\nLeft=459\nTop=205\n"
                                            "[Directory]\nDataDir=data\\\nBackDir=\n"
                                            "[Data]\nEditYear=2007\nEditGrade=2\n"
                                            "PassWord1=95556\nPassWord2=-1\nPassWord3=31234\n"
                                            "PassWord4=-1\nPassWord5=-1\n"
                                            "UseGrade1=3\nUseGrade2=-1\nUseGrade3=1\n"
                                            "UseGrade4=-1\nUseGrade5=-1\n"
                                            "[名簿]\nLeft=-1\nTop=-1\nHeight=-1\n"
                                            "[入力]\nLeft=10\nTop=-1\nHeight=-1\n縦横=0\n"
                                            "[教師]\nLeft=-1\nTop=-1\nHeight=300\n"
                                            "[印刷]\nプリンタ名=職員室 Printer\n用紙=13\n"
                                            "カセット=7\n縦横=横\n");
    EXPECT_EQ(dir.read(iniName), expected);

    Session back = sessionIn(dir);
    ReadSettings(back, prompter);
    EXPECT_EQ(back.MainLeft, 459);
    EXPECT_EQ(back.MainTop, 205);
    // The read-back DataPath is absolute and ends in '/', although the file holds "data\".
    EXPECT_EQ(back.DataPath, dir.path(QStringLiteral("data")) + QLatin1Char('/'));
    EXPECT_EQ(back.BackPath, dir.slashed());
    EXPECT_EQ(back.EditYear, 2007);
    EXPECT_EQ(back.EditGrade, 2);
    EXPECT_EQ(back.PassWordCode, session.PassWordCode);
    EXPECT_EQ(back.UseGrade, session.UseGrade);
    EXPECT_EQ(back.EntryLeft, 10);
    EXPECT_FALSE(back.EntryDirection);
    EXPECT_EQ(back.TeacherHeight, 300);
    EXPECT_EQ(back.PrinterName, session.PrinterName);
    EXPECT_EQ(back.PaperSize, 13);
    EXPECT_EQ(back.PaperBin, 7);
    EXPECT_EQ(back.PrintOrientation, QStringLiteral("横"));
}

// A file from a Windows installation uses other letter cases, a comment line, and a section and
// key the program does not know. Reading matches names regardless of case. Writing keeps the
// file's section headers, comments, unknown keys and line positions, rewrites existing keys in the
// program's spelling, and adds whatever is missing.
TEST(Settings, WindowsFileIsReadAndUpdatedInPlaceWithoutLoss)
{
    TempDir dir;
    // The file lies in a subfolder, so "..\backup\" points at the temporary folder itself.
    const QString ini = QStringLiteral("prog/karuten.ini");
    dir.write(ini, windowsText("; written by the school's old PC\n"
                               "[window]\nleft=12\nTOP=34\n"
                               "[Directory]\ndatadir=data\\\nBackDir=..\\backup\\\n"
                               "[Extra]\nKeep=そのまま\n"
                               "[DATA]\neditYEAR=2006\nEditGrade=3\nPassword4=555\n"
                               "Memo=①髙\n"
                               "[印刷]\nプリンタ名=事務室\n"));
    Session session = sessionIn(dir);
    session.ProgramDir = dir.path(QStringLiteral("prog/"));
    ScriptedPrompter prompter;

    ReadSettings(session, prompter);

    EXPECT_EQ(session.MainLeft, 12);
    EXPECT_EQ(session.MainTop, 34);
    // DataDir keeps the stored Windows form; only DataPath is resolved.
    EXPECT_EQ(session.DataDir, QStringLiteral("data\\"));
    EXPECT_EQ(session.DataPath, dir.path(QStringLiteral("prog/data/")));
    // "..\backup\" taken from prog/ resolves to <dir>/backup/.
    EXPECT_EQ(session.BackPath, dir.path(QStringLiteral("backup/")));
    EXPECT_EQ(session.EditYear, 2006);
    EXPECT_EQ(session.EditGrade, 3);
    // Password4, with a lower-case w, still fills index 4.
    EXPECT_EQ(session.PassWordCode[4], 555);
    EXPECT_EQ(session.PrinterName, QStringLiteral("事務室"));

    session.EditYear = 2007;
    ASSERT_TRUE(WriteSettings(session, prompter));

    // Keys missing from an existing section are appended after that section's last line, for
    // example PassWord1..3 and 5 after Memo. Sections absent from the file ([名簿], [入力], [教師]) are
    // appended at the end in layout order. The orientation is empty because the session never set
    // it.
    const QByteArray expected =
        windowsText("; written by the school's old PC\n"
                    "[window]\nLeft=12\nTop=34\n"
                    "[Directory]\nDataDir=data\\\nBackDir=..\\backup\\\n"
                    "[Extra]\nKeep=そのまま\n"
                    "[DATA]\nEditYear=2007\nEditGrade=3\nPassWord4=555\nMemo=①髙\n"
                    "PassWord1=-1\nPassWord2=-1\nPassWord3=-1\nPassWord5=-1\n"
                    "UseGrade1=-1\nUseGrade2=-1\nUseGrade3=-1\nUseGrade4=-1\nUseGrade5=-1\n"
                    "[印刷]\nプリンタ名=事務室\n用紙=-1\nカセット=7\n縦横=\n"
                    "[名簿]\nLeft=-1\nTop=-1\nHeight=-1\n"
                    "[入力]\nLeft=-1\nTop=-1\nHeight=-1\n縦横=1\n"
                    "[教師]\nLeft=-1\nTop=-1\nHeight=-1\n");
    EXPECT_EQ(dir.read(ini), expected);
}

TEST(Settings, DamagedValuesReadAsDefaults)
{
    struct Case
    {
        const char *grade;
        int expected;
    };
    // The grade is held in 8 bits as older versions did; a result outside 1..3 would
    // index past the class tables and reads as 1.
    const Case cases[] = {{"257", 1}, {"258", 2}, {"-253", 3}, {"4", 1},
                          {"0", 1},   {"二", 1},  {"3", 3},    {"", 1}};
    // Worked values: 258 keeps its low 8 bits, 258 − 256 = 2. Likewise −253 + 256 = 3, while 257
    // gives 1 and 4 lies outside 1..3. A non-digit or empty value reads as 1.
    for (const Case &c : cases) {
        TempDir dir;
        const std::string text =
            std::string("[Data]\nEditGrade=") + c.grade + "\nEditYear=20O7\n[Window]\nTop=7\n";
        dir.write(iniName, windowsText(text.c_str()));
        Session session = sessionIn(dir);
        ScriptedPrompter prompter;
        ReadSettings(session, prompter);
        EXPECT_EQ(session.EditGrade, c.expected) << c.grade;
        EXPECT_EQ(session.EditYear, -1) << "a letter O in the year";
        EXPECT_EQ(session.MainTop, 7);
    }
}

// A file too large to read gives defaults, and WriteSettings then refuses to replace it. It
// reports one message with the reason, and leaves both the file and the session untouched.
TEST(Settings, UnreadableFileGivesDefaultsAndIsNeverReplaced)
{
    TempDir dir;
    QByteArray huge = windowsText("[Data]\nEditYear=2007\n");
    // 5 MiB of ';' follows a valid line; the read still ignores EditYear, so the size alone makes
    // the whole file unreadable.
    huge.append(5 * 1024 * 1024, ';');
    dir.write(iniName, huge);
    Session session = sessionIn(dir);
    ScriptedPrompter prompter;

    ReadSettings(session, prompter);
    EXPECT_EQ(session.EditYear, -1);

    session.DataDir = dir.path(QStringLiteral("data"));
    EXPECT_FALSE(WriteSettings(session, prompter));
    EXPECT_EQ(
        prompter.messages,
        QStringList{atomicfile::failureMessage(
            QStringLiteral("Iniファイルの書き込みに失敗しました。"), SettingsFilePath(session),
            QStringLiteral("今のファイルを読み込めないため、書き換えませんでした。"))});
    EXPECT_EQ(dir.read(iniName), huge);
    // On failure, DataDir is not converted to its stored relative form.
    EXPECT_EQ(session.DataDir, dir.path(QStringLiteral("data"))) << "session unchanged on failure";
}

// The program folder does not exist, so the write fails with a single message. The session keeps
// its absolute DataDir.
TEST(Settings, WriteFailureIsReportedAndLeavesTheSessionAsItWas)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.ProgramDir = dir.path(QStringLiteral("gone/"));
    session.DataDir = dir.path(QStringLiteral("gone/data"));
    ScriptedPrompter prompter;

    EXPECT_FALSE(WriteSettings(session, prompter));
    ASSERT_EQ(prompter.messages.size(), 1);
    // Only the prefix is compared; the test does not fix the reason text that follows it.
    EXPECT_TRUE(prompter.messages[0].startsWith(
        atomicfile::failureMessage(QStringLiteral("Iniファイルの書き込みに失敗しました。"),
                                   SettingsFilePath(session), QString())))
        << prompter.messages[0].toStdString();
    EXPECT_EQ(session.DataDir, dir.path(QStringLiteral("gone/data")));
}

// StoredFolder makes a folder relative to ProgramDir with backslashes and a trailing backslash, or
// empty when it is the program folder itself. ResolveFolder turns the stored text back into an
// absolute path ending in '/'; empty resolves to the program folder.
TEST(Settings, StoredFoldersAreRelativeWithBackslashesAndResolveBack)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.ProgramDir = dir.path(QStringLiteral("prog/"));
    const QString prog = session.ProgramDir;
    // The parent of prog/, with a trailing slash, used for the ".." cases.
    const QString parent = dir.slashed();

    struct Case
    {
        QString folder;   // as the session holds it
        QString stored;   // as the settings file gets it
        QString resolved; // DataPath when read back
    };
    const Case cases[] = {
        {prog, QString(), prog},
        {dir.path(QStringLiteral("prog")), QString(), prog},
        {prog + QStringLiteral("data"), QStringLiteral("data\\"), prog + QStringLiteral("data/")},
        {prog + QStringLiteral("a/b/"), QStringLiteral("a\\b\\"), prog + QStringLiteral("a/b/")},
        {parent + QStringLiteral("backup/"), QStringLiteral("..\\backup\\"),
         parent + QStringLiteral("backup/")},
        // Already relative: kept, in the Windows form.
        {QStringLiteral("data\\"), QStringLiteral("data\\"), prog + QStringLiteral("data/")},
        {QStringLiteral("..\\backup\\"), QStringLiteral("..\\backup\\"),
         parent + QStringLiteral("backup/")},
        {QStringLiteral("sub/dir"), QStringLiteral("sub\\dir\\"),
         prog + QStringLiteral("sub/dir/")},
        {QString(), QString(), prog},
#ifndef Q_OS_WIN
        // A Windows drive cannot be reached here: kept in the file, the program
        // folder used meanwhile.
        {QStringLiteral("D:\\成績\\"), QStringLiteral("D:\\成績\\"), prog},
        {QStringLiteral("\\\\server\\share\\"), QStringLiteral("\\\\server\\share\\"), prog},
#endif
    };
    for (const Case &c : cases) {
        // Each stored value is fed straight back to ResolveFolder, so every case is a round trip.
        const QString stored = StoredFolder(session, c.folder);
        EXPECT_EQ(stored, c.stored) << c.folder.toStdString();
        EXPECT_EQ(ResolveFolder(session, stored), c.resolved) << c.folder.toStdString();
    }
}

// Points HOME (and so the user's data folder) at a temporary folder while it lives.
class TemporaryHome
{
public:
    // The constructor saves HOME, XDG_DATA_HOME and whether the latter was set. It then points
    // HOME at the temporary folder and unsets XDG_DATA_HOME, so the user's data folder is derived
    // from the new HOME.
    TemporaryHome()
        : m_home(qgetenv("HOME")), m_dataHome(qgetenv("XDG_DATA_HOME")),
          m_hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        qunsetenv("XDG_DATA_HOME");
    }
    // XDG_DATA_HOME is put back only if it existed before; otherwise it stays unset, as the
    // constructor left it.
    ~TemporaryHome()
    {
        qputenv("HOME", m_home);
        if (m_hadDataHome)
            qputenv("XDG_DATA_HOME", m_dataHome);
    }
    QString path() const { return m_dir.path(); }

private:
    // It is declared first, so it is destroyed last, after the destructor body has restored the
    // environment.
    TempDir m_dir;
    QByteArray m_home;
    QByteArray m_dataHome;
    bool m_hadDataHome;
};

// ProgramFolder returns an existing, writable folder ending in '/'; outside Windows it lies under
// HOME. SettingsFilePath is that folder plus the file name.
TEST(Settings, ProgramFolderIsAWritableFolderEndingInASlash)
{
    const TemporaryHome home;
    const QString folder = ProgramFolder();
#ifndef Q_OS_WIN
    EXPECT_TRUE(folder.startsWith(home.path())) << folder.toStdString();
#endif
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(folder).isWritable());
    Session session;
    session.ProgramDir = folder;
    EXPECT_EQ(SettingsFilePath(session), folder + iniName);
}

} // namespace

namespace {

// ProgramFolderFor picks the executable's folder on Windows. Elsewhere it picks the user folder,
// creating it, unless a settings file already lies beside the executable. Either result gets a '/'
// appended.
TEST(Settings, ProgramFolderIsTheUsersFolderUnlessASettingsFileLiesBesideTheProgram)
{
    TempDir dir;
    const QString executable = dir.path(QStringLiteral("bin"));
    const QString user = dir.path(QStringLiteral("home/.local/share/karuten"));
    // Only the executable folder is created here, so the isDir check below shows that
    // ProgramFolderFor made the user folder.
    QDir().mkpath(executable);
#ifdef Q_OS_WIN
    EXPECT_EQ(ProgramFolderFor(executable, user), executable + u'/');
#else
    EXPECT_EQ(ProgramFolderFor(executable, user), user + u'/');
    EXPECT_TRUE(QFileInfo(user).isDir());
    dir.write(QStringLiteral("bin/karuten.ini"), "[Data]\r\n");
    EXPECT_EQ(ProgramFolderFor(executable, user), executable + u'/');
#endif
}

} // namespace
