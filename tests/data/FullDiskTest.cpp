// A school's data folder on a full disk: every file the program keeps stays as it was
// (never emptied), and the teacher is told what failed, where and why.
#include "data/Passwords.h"
#include "data/ScoreFile.h"
#include "data/ScoreJournal.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"
#include "support/FailingDisk.h"
#include "support/Processes.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Suffix that every writer's message must end with when the disk has no room. The roster test also
// looks for it in the command line's error output.
const QString diskFull = QStringLiteral("ディスクがいっぱいです。");

// Reads a whole file for before-and-after comparison. A file that cannot be opened yields the
// marker text "(missing)", so a file removed by a failed write still differs from its earlier
// bytes.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// One class of 40 (a score file under 16 KiB), its sheet.dat, class.dat and the
// settings file, all on a 128 KiB disk, owned by the password "abc".
struct GradeOnTinyDisk
{
    // The disk may fail to mount; each test then skips with the reason the disk gives.
    TinyDisk disk{128};
    Session session;
    ScriptedPrompter prompter;

    // Builds the grade in the order the writers need. The score path comes before its folder, and
    // the class data and an empty score file come before the student records. FileCode and
    // ScoreAccess are set to the login so WriteScoreFile may write. Returns false if the disk is
    // not mounted or any first write fails, and the messages stay in the prompter.
    bool build()
    {
        if (!disk.mounted())
            return false;
        session.ProgramDir = disk.path() + QLatin1Char('/');
        session.DataPath = session.ProgramDir;
        session.EditYear = 2026;
        session.EditGrade = 1;
        // Index 0 is unused; each of the three grades has one class.
        session.ClassCount = {0, 1, 1, 1};
        session.ClassMax = 40;
        session.LoginCode = *PasswordCode(QStringLiteral("abc"));
        session.LoginAltCode = *AltPasswordCode(QStringLiteral("abc"));
        session.LoginSlot = 1;
        BuildScorePath(session);
        QDir().mkpath(session.GradePath);
        if (!WriteClassData(session, prompter, 2026) || !CreateScoreFile(session, prompter, 1))
            return false;
        session.FileCode = session.LoginCode;
        session.ScoreAccess = true;
        // Slots 1 to 40 get alternating sex values, grade-1 class numbers 101 to 140, and a score
        // of 50 in test 1, subject 1.
        for (int slot = 1; slot <= 40; ++slot) {
            session.Students[static_cast<size_t>(slot)].Sex = slot % 2;
            session.Students[static_cast<size_t>(slot)].ClassNo[1] =
                static_cast<std::int16_t>(100 + slot);
            session.Students[static_cast<size_t>(slot)].Score[1][1] = 50;
        }
        // Marks the scores unsaved so WriteScoreFile has something to write.
        session.ScoreChanged = true;
        return WriteScoreFile(session, prompter) && WriteSheetData(session, prompter) &&
               WriteSettings(session, prompter);
    }

    // The four files whose bytes must survive a failed write, in the order the test snapshots
    // them.
    QStringList files() const
    {
        return {ScoreFilePath(session), SheetDataPath(session), ClassDataPath(session, 2026),
                SettingsFilePath(session)};
    }
};

TEST(FullDisk, NoFileIsEmptiedAndEveryWriterSaysSo)
{
    GradeOnTinyDisk grade;
    if (!grade.disk.mounted())
        GTEST_SKIP() << grade.disk.whyNot().toStdString();
    ASSERT_TRUE(grade.build()) << grade.prompter.messages.join(u'\n').toStdString();
    ASSERT_LT(QFile(ScoreFilePath(grade.session)).size(), 16 * 1024);
    QList<QByteArray> before;
    for (const QString &file : grade.files())
        before << contentsOf(file);

    // After the fill, each value changed below differs from what the files hold. A writer that got
    // through even partly would therefore change bytes.
    grade.disk.fill();
    Session &s = grade.session;
    s.Students[1].Score[1][1] = 77;
    s.TestName[1] = "changed";
    s.TeacherName[1][1] = "changed";
    s.MainLeft = 123;
    const struct
    {
        const char *label;
        std::function<bool()> write;
        QString headline;
    } writers[] = {
        {"score file", [&] { return WriteScoreFile(s, grade.prompter); },
         QStringLiteral("成績を書き込むことができませんでした。")},
        {"sheet.dat", [&] { return WriteSheetData(s, grade.prompter); },
         QStringLiteral("ファイルの書き込みに失敗しました。")},
        {"class.dat", [&] { return WriteClassData(s, grade.prompter, 2026); },
         QStringLiteral("クラスデータの書き込みに失敗しました。")},
        {"settings", [&] { return WriteSettings(s, grade.prompter); },
         QStringLiteral("Iniファイルの書き込みに失敗しました。")},
    };
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.label);
        grade.prompter.messages.clear();
        // Set again before each writer so an earlier attempt cannot leave the score writer with
        // nothing to save.
        s.ScoreChanged = true;
        EXPECT_FALSE(writer.write());
        // Each failing writer shows exactly one message, with its own headline at the start and
        // the disk-full reason at the end.
        ASSERT_EQ(grade.prompter.messages.size(), 1);
        EXPECT_TRUE(grade.prompter.messages[0].startsWith(writer.headline));
        EXPECT_TRUE(grade.prompter.messages[0].endsWith(diskFull))
            << grade.prompter.messages[0].toStdString();
    }
    // None of the four files may have changed or been emptied by the failed writes.
    for (int i = 0; i < grade.files().size(); ++i)
        EXPECT_EQ(contentsOf(grade.files()[i]), before[i]) << grade.files()[i].toStdString();

    // The journal's own first line never stays half written: it would later read as
    // a damaged journal instead of no journal at all.
    EXPECT_FALSE(journal::append(ScoreFilePath(s), s.FileCode, journal::Entry{1, 1, 1, 77}));
    // The failed first append leaves no journal file at all.
    EXPECT_FALSE(QFile::exists(journal::pathFor(ScoreFilePath(s))));

    // Room again: the same save goes through.
    grade.disk.unfill();
    grade.prompter.messages.clear();
    // With room again, the same unsaved changes are written without any message.
    EXPECT_TRUE(WriteScoreFile(s, grade.prompter));
    EXPECT_TRUE(grade.prompter.messages.isEmpty());
}

TEST(FullDisk, JournalLineCutShortIsTakenBackAndTheJournalStaysReadable)
{
    GradeOnTinyDisk grade;
    if (!grade.disk.mounted())
        GTEST_SKIP() << grade.disk.whyNot().toStdString();
    ASSERT_TRUE(grade.build());
    const QString scores = ScoreFilePath(grade.session);
    // The first entry goes in while there is room; its bytes are the baseline.
    ASSERT_TRUE(journal::append(scores, grade.session.FileCode, journal::Entry{1, 1, 1, 60}));
    const QByteArray written = contentsOf(journal::pathFor(scores));
    {
        // Room for half a line: the disk takes part of it.
        FileSizeLimit fullDisk(static_cast<rlim_t>(written.size() + 3));
        // The limit lasts until the block ends. It allows only three bytes past the current
        // journal, so the second line is cut short and the append must report failure.
        EXPECT_FALSE(journal::append(scores, grade.session.FileCode, journal::Entry{1, 2, 1, 61}));
    }
    // The partial bytes are taken back, so the journal equals the first append exactly.
    EXPECT_EQ(contentsOf(journal::pathFor(scores)), written);
    ASSERT_TRUE(journal::append(scores, grade.session.FileCode, journal::Entry{1, 3, 1, 62}));
    // Reading back finds the first and third entries only; the cut second one left no trace.
    const auto read = journal::read(scores);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->entries,
              (QList<journal::Entry>{journal::Entry{1, 1, 1, 60}, journal::Entry{1, 3, 1, 62}}));
}

TEST(FullDisk, CommandLineRosterImportFailsAndKeepsTheFile)
{
    GradeOnTinyDisk grade;
    if (!grade.disk.mounted())
        GTEST_SKIP() << grade.disk.whyNot().toStdString();
    ASSERT_TRUE(grade.build());
    // The roster lies in the system temp folder, off the tiny disk, so writing it still works
    // before the disk is filled.
    const QString roster = QDir::temp().filePath(QStringLiteral("karuten-full-disk-roster.txt"));
    {
        QFile file(roster);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two comma-separated roster lines, each ending in CRLF.
        file.write("101,Yamada,yamada\r\n102,Sato,sato\r\n");
    }
    const QByteArray before = contentsOf(ScoreFilePath(grade.session));
    grade.disk.fill();
    const CliRun run =
        RunCli({QStringLiteral("roster"), QStringLiteral("--data"), grade.disk.path(),
                QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--grade"),
                QStringLiteral("1"), QStringLiteral("--password"), QStringLiteral("abc"),
                QStringLiteral("--import"), roster});
    // Removed right after the run, before any expectation can end the test.
    QFile::remove(roster);
    // The import must fail as a whole: nonzero exit, no success word on stdout, the disk-full
    // reason on stderr and the score file unchanged.
    EXPECT_NE(run.exitCode, 0) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("stored"));
    EXPECT_TRUE(run.err.contains(diskFull)) << run.err.toStdString();
    EXPECT_EQ(contentsOf(ScoreFilePath(grade.session)), before);
}

} // namespace
