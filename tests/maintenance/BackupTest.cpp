// The backup ring of the current year: folder tree, copy rules, exit rotation, restore.
#include "maintenance/Backup.h"

#include "data/GradeLock.h"
#include "data/ScoreFileFixtures.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "support/FailingDisk.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed past time lets a copied file's date be told apart from the time of the test run.
const QDateTime OldTime(QDate(2007, 4, 10), QTime(8, 30, 0));

// Append mode opens the file without truncating it, giving the handle that setFileTime needs.
void setTime(const QString &path, const QDateTime &time)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// QFile cannot open a folder to set its time.
bool setFolderTime(const QString &path, const QDateTime &time)
{
#ifdef _WIN32
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder, and FILE_WRITE_ATTRIBUTES is the
    // access SetFileTime uses.
    HANDLE folder = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()),
                                FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    // FILETIME counts 100 ns steps from 1601.
    const qint64 ticks = (time.toSecsSinceEpoch() + 11644473600LL) * 10000000LL;
    // The 64-bit count is split into the low and high 32-bit halves that FILETIME holds.
    FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // The same time is set as the last access and the last write; the creation time is passed as
    // null and left alone.
    const bool set = SetFileTime(folder, nullptr, &written, &written) != 0;
    CloseHandle(folder);
    return set;
#else
    const time_t then = time.toSecsSinceEpoch();
    const timespec times[2] = {{then, 0}, {then, 0}};
    // Access and modification times both get the value, and utimensat takes a folder path
    // directly.
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
#endif
}

QDateTime timeOf(const QString &path)
{
    return QFileInfo(path).lastModified();
}

// Gives the path of the 2007 folder inside backup generation n, relative to the temp dir; the
// number is padded to two digits. Removing the last 7 characters, "/2007年/", yields the generation
// folder itself, as the tree test does.
QString gen(int n, const QString &rest = QString())
{
    return QStringLiteral("back/カルテンBackUp/") + QString::asprintf("%02d", n) +
           QStringLiteral("/2007年/") + rest;
}

class BackupTest : public ::testing::Test
{
protected:
    // The data and backup folders live side by side under one TempDir, each given with a trailing
    // slash.
    void SetUp() override
    {
        session.EditYear = 2007;
        session.DataPath = tmp.path(QStringLiteral("data/"));
        session.BackPath = tmp.path(QStringLiteral("back/"));
        session.LoginSlot = 1; // a registered password: restore is open to it
    }

    // class.dat and two score files in different grade folders make up a year whose copies can be
    // checked by content.
    void writeYear(const QByteArray &marker)
    {
        tmp.write(QStringLiteral("data/2007年/class.dat"), "[Class]\r\n");
        tmp.write(QStringLiteral("data/2007年/1年/2007)1_素点.dat"), marker);
        tmp.write(QStringLiteral("data/2007年/3年/2005)3_素点.dat"), marker);
    }

    TempDir tmp;
    Session session;
    ScriptedPrompter prompter;
};

TEST_F(BackupTest, TreeIsCreatedAndGenerationOneSeededWithTheYear)
{
    writeYear("scores");
    setTime(tmp.path(QStringLiteral("data/2007年/1年/2007)1_素点.dat")), OldTime);

    EXPECT_TRUE(EnsureBackupTree(session, prompter));

    // Thirty generation folders are made. Only 01 is seeded with the year, and the copy keeps the
    // source's modification time. 02 gets no year folder.
    for (int i = 1; i <= 30; ++i)
        EXPECT_TRUE(QFileInfo(tmp.path(gen(i)).chopped(7)).isDir()) << i;
    EXPECT_EQ(tmp.read(gen(1, QStringLiteral("1年/2007)1_素点.dat"))), QByteArray("scores"));
    EXPECT_EQ(timeOf(tmp.path(gen(1, QStringLiteral("1年/2007)1_素点.dat")))), OldTime);
    EXPECT_FALSE(tmp.exists(gen(2)));
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.transcript().toStdString();
}

TEST_F(BackupTest, SeedLeavesAnExistingGenerationOneAlone)
{
    writeYear("new");
    // A generation 01 that already holds the year is not seeded again, so its older copy stays.
    tmp.write(gen(1, QStringLiteral("1年/2007)1_素点.dat")), "old");
    EXPECT_TRUE(EnsureBackupTree(session, prompter));
    EXPECT_EQ(tmp.read(gen(1, QStringLiteral("1年/2007)1_素点.dat"))), QByteArray("old"));
}

TEST_F(BackupTest, TreeThatCannotBeCreatedIsReported)
{
    // A file named back blocks the backup root. The single message names the folder inside 『』, in
    // native separators.
    tmp.write(QStringLiteral("back"), "a file where the folder should be");
    EXPECT_FALSE(EnsureBackupTree(session, prompter));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0],
              u"『"_s + QDir::toNativeSeparators(tmp.path(QStringLiteral("back/カルテンBackUp"))) +
                  u"』が作成できませんでした。"_s);
}

TEST_F(BackupTest, NoYearChosenSeedsNothing)
{
    // With no year chosen, the tree is still made, but generation 01 stays empty.
    session.EditYear = -1;
    EXPECT_TRUE(EnsureBackupTree(session, prompter));
    EXPECT_TRUE(QDir(tmp.path(QStringLiteral("back/カルテンBackUp/01")))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
}

// A destination file is replaced only when it is missing or dated differently from its source.
// Copies take the source's time, and files found only in the destination stay.
TEST_F(BackupTest, CopyTreeCopiesMissingAndRedatedFilesOnly)
{
    tmp.write(QStringLiteral("src/same.dat"), "source");
    tmp.write(QStringLiteral("src/changed.dat"), "source");
    tmp.write(QStringLiteral("src/sub/new.dat"), "source");
    setTime(tmp.path(QStringLiteral("src/same.dat")), OldTime);
    setTime(tmp.path(QStringLiteral("src/changed.dat")), OldTime);
    setTime(tmp.path(QStringLiteral("src/sub/new.dat")), OldTime);
    // Same date: taken as the same file even though the bytes differ.
    tmp.write(QStringLiteral("dst/same.dat"), "destination");
    setTime(tmp.path(QStringLiteral("dst/same.dat")), OldTime);
    tmp.write(QStringLiteral("dst/changed.dat"), "destination");
    tmp.write(QStringLiteral("dst/extra.dat"), "kept");

    EXPECT_TRUE(
        CopyTree(tmp.path(QStringLiteral("src")), tmp.path(QStringLiteral("dst")), prompter));

    EXPECT_EQ(tmp.read(QStringLiteral("dst/same.dat")), QByteArray("destination"));
    EXPECT_EQ(tmp.read(QStringLiteral("dst/changed.dat")), QByteArray("source"));
    EXPECT_EQ(tmp.read(QStringLiteral("dst/sub/new.dat")), QByteArray("source"));
    EXPECT_EQ(tmp.read(QStringLiteral("dst/extra.dat")), QByteArray("kept"));
    EXPECT_EQ(timeOf(tmp.path(QStringLiteral("dst/changed.dat"))), OldTime);
    EXPECT_EQ(timeOf(tmp.path(QStringLiteral("dst/sub/new.dat"))), OldTime);
}

TEST_F(BackupTest, CopyTreeReportsAFolderItCannotCreate)
{
    tmp.write(QStringLiteral("src/a.dat"), "a");
    // A plain file at "blocked" means the destination cannot be made. The message quotes the path
    // with a trailing separator.
    tmp.write(QStringLiteral("blocked"), "file");
    const QString destination = tmp.path(QStringLiteral("blocked/inner"));
    EXPECT_FALSE(CopyTree(tmp.path(QStringLiteral("src")), destination, prompter));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0], u"\""_s + QDir::toNativeSeparators(destination + u"/"_s) +
                                        u"\" のディレクトリを作成できませんでした"_s);
}

TEST_F(BackupTest, CopyTreeRefusesToCopyAFolderIntoItself)
{
    tmp.write(QStringLiteral("src/a.dat"), "a");
    // A destination inside the source is refused, and nothing is created there.
    EXPECT_FALSE(
        CopyTree(tmp.path(QStringLiteral("src")), tmp.path(QStringLiteral("src/inner")), prompter));
    EXPECT_FALSE(tmp.exists(QStringLiteral("src/inner")));
}

TEST_F(BackupTest, DeleteTreeRemovesEverything)
{
    tmp.write(QStringLiteral("gone/a/b/c.dat"), "x");
    // A dot-file and nested folders must go as well.
    tmp.write(QStringLiteral("gone/.hidden"), "x");
    EXPECT_TRUE(DeleteTree(tmp.path(QStringLiteral("gone"))));
    EXPECT_FALSE(tmp.exists(QStringLiteral("gone")));
}

TEST_F(BackupTest, RotationShiftsEveryGenerationAndDropsTheOldest)
{
    ASSERT_TRUE(EnsureBackupTree(session, prompter));
    // Each generation gets a marker holding its own number. After rotation, generation i holds
    // what i-1 held and 01 is a fresh copy of the data year. Another year's folder inside a
    // generation stays where it is, and the data year is not moved.
    for (int i = 1; i <= 30; ++i)
        tmp.write(gen(i, QStringLiteral("mark")), QByteArray::number(i));
    tmp.write(QStringLiteral("back/カルテンBackUp/05/2006年/mark"), "other year");
    writeYear("now");
    tmp.write(QStringLiteral("data/2007年/mark"), "data");

    RotateBackups(session, prompter);

    EXPECT_EQ(tmp.read(gen(1, QStringLiteral("mark"))), QByteArray("data"));
    EXPECT_EQ(tmp.read(gen(1, QStringLiteral("1年/2007)1_素点.dat"))), QByteArray("now"));
    for (int i = 2; i <= 30; ++i)
        EXPECT_EQ(tmp.read(gen(i, QStringLiteral("mark"))), QByteArray::number(i - 1)) << i;
    EXPECT_EQ(tmp.read(QStringLiteral("back/カルテンBackUp/05/2006年/mark")),
              QByteArray("other year"));
    EXPECT_TRUE(tmp.exists(QStringLiteral("data/2007年/mark")));
}

TEST_F(BackupTest, RotationReplacesAGenerationWholeAndKeepsGaps)
{
    ASSERT_TRUE(EnsureBackupTree(session, prompter));
    tmp.write(gen(1, QStringLiteral("only-in-01")), "x");
    tmp.write(gen(2, QStringLiteral("only-in-02")), "x");
    tmp.write(gen(4, QStringLiteral("mark")), "4");
    writeYear("now");

    RotateBackups(session, prompter);

    // When 01's year replaced 02's, only-in-02 disappeared, so each move replaces the destination
    // year whole instead of merging into it.
    EXPECT_TRUE(tmp.exists(gen(2, QStringLiteral("only-in-01"))));
    EXPECT_FALSE(tmp.exists(gen(2, QStringLiteral("only-in-02"))));
    EXPECT_FALSE(tmp.exists(gen(1, QStringLiteral("only-in-01"))));
    EXPECT_TRUE(tmp.exists(gen(3, QStringLiteral("only-in-02"))));
    // Generation 03 was empty, so 04 had nothing to receive and keeps its copy.
    EXPECT_EQ(tmp.read(gen(4, QStringLiteral("mark"))), QByteArray("4"));
    EXPECT_EQ(tmp.read(gen(5, QStringLiteral("mark"))), QByteArray("4"));
}

TEST_F(BackupTest, OnlyAYearThatDiffersFromTheNewestGenerationMakesANewOne)
{
    writeYear("now");
    ASSERT_TRUE(EnsureBackupTree(session, prompter)); // 01 is a copy of the year
    tmp.write(gen(2, QStringLiteral("mark")), "older");
    const QString score = QStringLiteral("data/2007年/1年/2007)1_素点.dat");
    // The lambda applies a change, rotates, and reports whether a new generation appeared: the
    // marker placed in 02 only reaches 03 if the generations shifted.
    const auto rotateAfter = [&](const std::function<void()> &change) {
        change();
        RotateBackups(session, prompter);
        return tmp.exists(gen(3, QStringLiteral("mark")));
    };
    // Nothing changed; the same bytes written again; a grade's lock and a save cut short.
    EXPECT_FALSE(rotateAfter([] {}));
    // The same bytes with a different date do not count as a change.
    EXPECT_FALSE(rotateAfter([&] {
        tmp.write(score, "now");
        setTime(tmp.path(score), OldTime);
    }));
    EXPECT_FALSE(rotateAfter(
        [&] { tmp.write(QStringLiteral("data/2007年/1年/2007)1_素点.dat.lock"), "held"); }));
    EXPECT_EQ(tmp.read(gen(2, QStringLiteral("mark"))), QByteArray("older"));

    // A real change of content rotates: 01 takes the new bytes and the previous copy moves to 02.
    EXPECT_TRUE(rotateAfter([&] { tmp.write(score, "new"); }));
    EXPECT_EQ(tmp.read(gen(1, QStringLiteral("1年/2007)1_素点.dat"))), QByteArray("new"));
    EXPECT_EQ(tmp.read(gen(2, QStringLiteral("1年/2007)1_素点.dat"))), QByteArray("now"));
    // A file gone from the year is a change too.
    tmp.write(gen(3, QStringLiteral("mark")), "older");
    // Removing a score file counts as a change. After rotation 01 no longer has it, and the marker
    // placed in 03 has moved on to 04.
    QFile::remove(tmp.path(QStringLiteral("data/2007年/3年/2005)3_素点.dat")));
    RotateBackups(session, prompter);
    EXPECT_FALSE(tmp.exists(gen(1, QStringLiteral("3年/2005)3_素点.dat"))));
    EXPECT_EQ(tmp.read(gen(4, QStringLiteral("mark"))), QByteArray("older"));
}

TEST_F(BackupTest, TheYearAClassChangeMadeIsBackedUpWithTheCurrentOne)
{
    writeYear("now");
    ASSERT_TRUE(EnsureBackupTree(session, prompter));
    // %1 takes a two-digit generation number.
    const QString next = QStringLiteral("back/カルテンBackUp/%1/2008年/2年/2007)2_素点.dat");
    // A score file under 2008 is backed up in the same generation as 2007.
    tmp.write(QStringLiteral("data/2008年/2年/2007)2_素点.dat"), "moved up");

    RotateBackups(session, prompter);
    EXPECT_EQ(tmp.read(next.arg(u"01"_s)), QByteArray("moved up"));
    EXPECT_EQ(tmp.read(gen(2, QStringLiteral("1年/2007)1_素点.dat"))), QByteArray("now"));

    // A change to the next year alone keeps the two years in step.
    tmp.write(QStringLiteral("data/2008年/2年/2007)2_素点.dat"), "assigned");
    // Only 2008 changed, yet both years shift together: the earlier 2008 copy goes to 02 and
    // 2007's copy moves on to 03.
    RotateBackups(session, prompter);
    EXPECT_EQ(tmp.read(next.arg(u"01"_s)), QByteArray("assigned"));
    EXPECT_EQ(tmp.read(next.arg(u"02"_s)), QByteArray("moved up"));
    EXPECT_EQ(tmp.read(gen(3, QStringLiteral("1年/2007)1_素点.dat"))), QByteArray("now"));
}

TEST_F(BackupTest, GenerationsListTheScoreFileDatesOfEachGrade)
{
    tmp.write(gen(1, QStringLiteral("1年/2007)1_素点.dat")), "1");
    tmp.write(gen(1, QStringLiteral("3年/2005)3_素点.dat")), "3");
    tmp.write(gen(3, QStringLiteral("2年/2006)2_素点.dat")), "2");
    setTime(tmp.path(gen(1, QStringLiteral("1年/2007)1_素点.dat"))), OldTime);

    // Only generations holding at least one score file are listed, in generation order.
    // scoreFileTime is indexed by grade and is invalid where a grade has no file.
    const auto rows = ListBackupGenerations(session);

    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].scoreFileTime[1], OldTime);
    EXPECT_FALSE(rows[0].scoreFileTime[2].isValid());
    EXPECT_TRUE(rows[0].scoreFileTime[3].isValid());
    EXPECT_EQ(rows[1].number, 3);
    EXPECT_TRUE(rows[1].scoreFileTime[2].isValid());
    // An invalid time gives empty text.
    EXPECT_TRUE(BackupDateText(QDateTime()).isEmpty());
    // A Japanese desktop's short date and long time.
    EXPECT_EQ(BackupDateText(QDateTime(QDate(2007, 7, 20), QTime(16, 5, 9))),
              QStringLiteral("2007/07/20 16:05:09"));
}

TEST_F(BackupTest, RestoreMergesTheGenerationAfterAskingAndKeepsOtherFiles)
{
    writeYear("current");
    tmp.write(QStringLiteral("data/2007年/1年/print.dat"), "only in data");
    tmp.write(gen(2, QStringLiteral("1年/2007)1_素点.dat")), "backup");
    tmp.write(gen(2, QStringLiteral("2年/2006)2_素点.dat")), "backup 2");
    setTime(tmp.path(gen(2, QStringLiteral("1年/2007)1_素点.dat"))), OldTime);
    prompter.answers.enqueue(Prompter::Answer::Ok);

    // Restore merges the generation into the year: its files overwrite or join the year and keep
    // their backup dates, while files found only in data stay. The question counts only the
    // replaced files, here one, because 2年's file is new.
    EXPECT_EQ(RestoreGeneration(session, prompter, 2), RestoreResult::Restored);

    EXPECT_EQ(prompter.questions,
              QStringList{QStringLiteral("現在のデータの 1 個のファイルを、02 世代のバックアップで"
                                         "置き換えます。\n\n置き換えてもかまいませんか？")});
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("リストアが完了しました。")});
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/1年/2007)1_素点.dat")), QByteArray("backup"));
    EXPECT_EQ(timeOf(tmp.path(QStringLiteral("data/2007年/1年/2007)1_素点.dat"))), OldTime);
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/2年/2006)2_素点.dat")), QByteArray("backup 2"));
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/1年/print.dat")), QByteArray("only in data"));
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/3年/2005)3_素点.dat")), QByteArray("current"));
    // Nothing of the work folder is left beside the year.
    EXPECT_EQ(QDir(tmp.path(QStringLiteral("data")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("2007年")});
}

TEST_F(BackupTest, RestoreCancelledChangesNothing)
{
    writeYear("current");
    tmp.write(gen(1, QStringLiteral("1年/2007)1_素点.dat")), "backup");
    // A Cancel answer returns Cancelled; no file changes and no message is shown.
    prompter.answers.enqueue(Prompter::Answer::Cancel);
    EXPECT_EQ(RestoreGeneration(session, prompter, 1), RestoreResult::Cancelled);
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/1年/2007)1_素点.dat")), QByteArray("current"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(BackupTest, RestoreRefusesWhileAGradeOfTheYearIsOpenAndCopiesNoLock)
{
    writeYear("current");
    tmp.write(gen(1, QStringLiteral("1年/2007)1_素点.dat")), "backup");
    const QString scoreFile = tmp.path(QStringLiteral("data/2007年/3年/2005)3_素点.dat"));
    // Holding the lock on grade 3's score file makes restore refuse before it asks anything. The
    // message names that grade.
    GradeLock lock;
    ASSERT_TRUE(lock.acquire(scoreFile, prompter));
    EXPECT_EQ(RestoreGeneration(session, prompter, 1), RestoreResult::Cancelled);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith(QStringLiteral("第3学年のデータは、")));
    EXPECT_TRUE(
        prompter.messages[0].endsWith(QStringLiteral("使用が終わってからリストアしてください。")));
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/1年/2007)1_素点.dat")), QByteArray("current"));

    // The lock belongs to the program holding it: a backup never carries it along.
    ASSERT_TRUE(CopyTree(tmp.path(QStringLiteral("data/2007年")), tmp.path(QStringLiteral("copy")),
                         prompter));
    EXPECT_TRUE(QFileInfo::exists(tmp.path(QStringLiteral("copy/3年/2005)3_素点.dat"))));
    // The copy includes the score file but not the .lock beside it.
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("copy/3年/2005)3_素点.dat.lock"))));

    lock.release();
    prompter.messages.clear();
    prompter.answers.enqueue(Prompter::Answer::Ok);
    // Once the lock is released, the same restore goes ahead.
    EXPECT_EQ(RestoreGeneration(session, prompter, 1), RestoreResult::Restored);
}

TEST_F(BackupTest, RestoreIntoAnEmptyDataFolderAsksNothing)
{
    // With no year folder there is nothing to replace, so no question is asked and only the
    // completion notice is shown.
    tmp.write(gen(1, QStringLiteral("class.dat")), "backup");
    EXPECT_EQ(RestoreGeneration(session, prompter, 1), RestoreResult::Restored);
    EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("リストアが完了しました。")});
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/class.dat")), QByteArray("backup"));
}

TEST_F(BackupTest, RestoreThatFailsHalfWayLeavesTheYearAsItWas)
{
    writeYear("current");
    // The backup holds a file where the data folder has a folder: that file cannot
    // be copied, after the other files of the backup already were.
    tmp.write(QStringLiteral("data/2007年/2年/clash/keep.dat"), "current");
    tmp.write(gen(1, QStringLiteral("1年/2007)1_素点.dat")), "backup");
    tmp.write(gen(1, QStringLiteral("2年/clash")), "backup");
    setTime(tmp.path(gen(1, QStringLiteral("2年/clash"))), OldTime);
    prompter.answers.enqueue(Prompter::Answer::Ok);

    // A failure part way undoes everything: the score file already copied is "current" again, the
    // clashing folder keeps its file, and nothing but the year is left in data.
    EXPECT_EQ(RestoreGeneration(session, prompter, 1), RestoreResult::Failed);

    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("ファイルのリストアに失敗しました。")});
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/1年/2007)1_素点.dat")), QByteArray("current"));
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/2年/clash/keep.dat")), QByteArray("current"));
    EXPECT_EQ(QDir(tmp.path(QStringLiteral("data")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("2007年")});
}

TEST_F(BackupTest, RestoreWhoseSwapAndRollBackFailKeepsTheYearBesideTheDataAndSaysWhere)
{
    writeYear("current");
    tmp.write(gen(1, QStringLiteral("1年/2007)1_素点.dat")), "backup");
    prompter.answers.enqueue(Prompter::Answer::Ok);
    // Only the first rename succeeds. setFolderRename is cleared straight after the call, before
    // any assertion can end the test early.
    int renames = 0;
    // The year moves aside; the staged year cannot move in, nor the old one back.
    backup::setFolderRename([&renames](const QString &from, const QString &to) {
        return ++renames == 1 && QDir().rename(from, to);
    });
    const RestoreResult result = RestoreGeneration(session, prompter, 1);
    backup::setFolderRename({});

    EXPECT_EQ(result, RestoreResult::Failed);
    // When neither the swap nor the roll-back works, the year stays under its name with _リストア前
    // added. The message ends with that folder's native path.
    const QString kept = tmp.path(QStringLiteral("data/2007年_リストア前"));
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("ファイルのリストアに失敗しました。\n\n"
                                         "元のデータは、次のフォルダーに残してあります。\n") +
                          QDir::toNativeSeparators(kept)});
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年_リストア前/1年/2007)1_素点.dat")),
              QByteArray("current"));
}

TEST_F(BackupTest, RestoreOfAMissingGenerationFailsWithOneMessage)
{
    writeYear("current");
    // Generation 07 was never made. Restore fails with a single message and asks nothing.
    EXPECT_EQ(RestoreGeneration(session, prompter, 7), RestoreResult::Failed);
    EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("ファイルのリストアに失敗しました。")});
}

} // namespace

TEST_F(BackupTest, RotationThatCannotCopyTheYearKeepsEveryGeneration)
{
    ASSERT_TRUE(EnsureBackupTree(session, prompter));
    for (int i = 1; i <= 3; ++i)
        tmp.write(gen(i, QStringLiteral("mark")), QByteArray::number(i));
    writeYear("scores of today");
    {
        // The limit lasts only for the rotation call, so the reads below are unaffected.
        FileSizeLimit fullDisk(4);
        EXPECT_FALSE(RotateBackups(session, prompter));
    }
    ASSERT_EQ(prompter.messages.size(), 1);
    // The failed rotation shifts no generation: markers stay in 01 to 03, 04 gets none, and no
    // folder whose name holds ".new-" is left in the backup root.
    EXPECT_TRUE(
        prompter.messages[0].startsWith(QStringLiteral("バックアップを作成できませんでした。")));
    EXPECT_TRUE(prompter.messages[0].endsWith(
        QStringLiteral("これまでのバックアップは、そのまま残してあります。")));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(tmp.read(gen(i, QStringLiteral("mark"))), QByteArray::number(i)) << i;
    EXPECT_FALSE(tmp.exists(gen(4, QStringLiteral("mark"))));
    EXPECT_EQ(QDir(tmp.path(QStringLiteral("back/カルテンBackUp")))
                  .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                  .filter(QStringLiteral(".new-")),
              QStringList());
}

TEST_F(BackupTest, RestoreIsForRegisteredPasswordsAndTheSupervisor)
{
    writeYear("current");
    tmp.write(gen(2, QStringLiteral("1年/2007)1_素点.dat")), "backup");
    session.LoginSlot = -1; // the guest
    // A guest is refused before any question, and the year stays as it was.
    EXPECT_EQ(RestoreGeneration(session, prompter, 2), RestoreResult::Cancelled);
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral(
                  "リストアは、登録されたパスワードでログインしたときだけできます。")});
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/1年/2007)1_素点.dat")), QByteArray("current"));
}

// A generation saved before a password change carries the old owner: what it brings
// back opens with the password of today, and the teacher is told.
TEST_F(BackupTest, RestoreGivesTheGradeBackToItsOwnerOfToday)
{
    // Both files share the leading bytes from fixture::emptyFile(3) and differ only in the
    // trailer.
    const QByteArray today = fixture::emptyFile(3).left(3 * 350) + fixture::trailer("95556");
    const QByteArray before = fixture::emptyFile(3).left(3 * 350) + fixture::trailer("12345");
    tmp.write(QStringLiteral("data/2007年/1年/2007)1_素点.dat"), today);
    tmp.write(gen(2, QStringLiteral("1年/2007)1_素点.dat")), before);
    tmp.write(gen(2, QStringLiteral("3年/2005)3_素点.dat")), before); // no file there today
    setTime(tmp.path(gen(2, QStringLiteral("1年/2007)1_素点.dat"))), OldTime);
    prompter.answers.enqueue(Prompter::Answer::Ok);

    EXPECT_EQ(RestoreGeneration(session, prompter, 2), RestoreResult::Restored);
    // Grade 1's restored file is given today's trailer, and since the rest matched, the whole file
    // equals today's. Grade 3 had no file today, so its backup arrives unchanged and is not named
    // in the message.
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/1年/2007)1_素点.dat")), today);
    EXPECT_EQ(tmp.read(QStringLiteral("data/2007年/3年/2005)3_素点.dat")), before);
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("リストアが完了しました。\n\n第1学年の成績ファイルは、"
                                         "バックアップの後にパスワードが変わっていたため、"
                                         "今のパスワードで開けるようにしました。")});
}

TEST_F(BackupTest, WhatRestoresCutShortLeftIsCleanedOrNamed)
{
    // There are two leftover work folders: the one dated two hours back is removed when the tree
    // is ensured, and the recent one is kept as a restore under way.
    tmp.write(QStringLiteral("data/.restore-aB12cD/2007年/class.dat"), "half");
    tmp.write(QStringLiteral("data/.restore-xY34zW/2007年/class.dat"), "under way");
    // Cut short two hours ago; the other one is a restore under way.
    ASSERT_TRUE(setFolderTime(tmp.path(QStringLiteral("data/.restore-aB12cD")),
                              QDateTime::currentDateTime().addSecs(-2 * 3600)));
    ASSERT_TRUE(EnsureBackupTree(session, prompter));
    EXPECT_FALSE(tmp.exists(QStringLiteral("data/.restore-aB12cD")));
    EXPECT_TRUE(tmp.exists(QStringLiteral("data/.restore-xY34zW")));

    writeYear("current");
    // A _リストア前 folder left earlier is not overwritten. The restore still succeeds, and the single
    // message says a previous restore stopped part way and names that folder.
    tmp.write(QStringLiteral("data/2007年_リストア前/1年/2007)1_素点.dat"), "kept by a power cut");
    tmp.write(gen(2, QStringLiteral("2年/2006)2_素点.dat")), "backup");
    prompter.messages.clear();
    EXPECT_EQ(RestoreGeneration(session, prompter, 2), RestoreResult::Restored);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("以前のリストアが途中で止まった")));
    EXPECT_TRUE(prompter.messages[0].endsWith(
        QDir::toNativeSeparators(tmp.path(QStringLiteral("data/2007年_リストア前")))));
    EXPECT_TRUE(tmp.exists(QStringLiteral("data/2007年_リストア前/1年/2007)1_素点.dat")));
}
