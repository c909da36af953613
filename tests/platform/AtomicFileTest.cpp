// Reading refuses what is not a regular file; saves clean up what a killed save left.
#include "platform/AtomicFile.h"
#include "platform/LocalProcess.h"
#include "platform/ProfileFile.h"
#include "support/FailingDisk.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

#ifndef _WIN32
// Opening a named pipe for reading waits for a writer: the readers must not open it.
TEST(AtomicFile, NamedPipeIsRefusedWithoutWaiting)
{
    TempDir dir;
    const QString pipe = dir.path(QStringLiteral("class.dat"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QByteArray data;
    QString error;
    EXPECT_FALSE(atomicfile::read(pipe, 1024, data, &error));
    EXPECT_EQ(error, QStringLiteral("is not a regular file"));
    ProfileFile ini;
    EXPECT_FALSE(ini.load(pipe));
}
#endif

TEST(AtomicFile, DirectoryIsRefused)
{
    TempDir dir;
    QByteArray data;
    QString error;
    EXPECT_FALSE(atomicfile::read(dir.path(), 1024, data, &error));
    EXPECT_EQ(error, QStringLiteral("is a directory"));
}

// A save's temporary name with the given computer and process in it.
QString temporaryName(const QString &target, const QString &host, qint64 pid)
{
    return QStringLiteral(".%1.karuten-%2-%3-Ab12Cd.tmp").arg(target, host).arg(pid);
}

TEST(AtomicFile, OnlyTemporaryFilesOfSavesCutShortAreRemoved)
{
    TempDir dir;
    dir.write(QStringLiteral("class.dat"), "new");
    dir.write(QStringLiteral("2007)1_素点.dat"), "scores");
    const QString here = localprocess::hostTag();
    const qint64 gone = 999999999; // no process of this computer has it
    const QString removed[] = {
        temporaryName(QStringLiteral("class.dat"), here, gone),
        temporaryName(QStringLiteral("2007)1_素点.dat"), here, gone),
    };
    const QString kept[] = {
        // A teacher's own copies, however they are named.
        QStringLiteral("2007)1_素点.dat.backup"),
        QStringLiteral("2007)1_素点.dat.070401"),
        QStringLiteral("sheet.dat.orig01"),
        QStringLiteral("class.dat.aB3xYz"),
        QStringLiteral("class.dat.journal"),
        // A save of this program under way, and one on another computer of the share.
        temporaryName(QStringLiteral("class.dat"), here, localprocess::currentId()),
        temporaryName(QStringLiteral("class.dat"), QStringLiteral("PC-12"), gone),
    };
    const QString oldElsewhere =
        temporaryName(QStringLiteral("class.dat"), QStringLiteral("PC-13"), gone);
    for (const QString &name : removed)
        dir.write(name, "cut short");
    for (const QString &name : kept)
        dir.write(name, "someone's file");
    dir.write(oldElsewhere, "cut short long ago");
    QFile old(dir.path(oldElsewhere));
    ASSERT_TRUE(old.open(QIODevice::Append));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600),
                                QFileDevice::FileModificationTime));
    old.close();

    ASSERT_TRUE(atomicfile::write(dir.path(QStringLiteral("sheet.dat")), QByteArray("x")));

    for (const QString &name : removed)
        EXPECT_FALSE(dir.exists(name)) << name.toStdString();
    EXPECT_FALSE(dir.exists(oldElsewhere));
    for (const QString &name : kept)
        EXPECT_TRUE(dir.exists(name)) << name.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("class.dat")), QByteArray("new"));
    EXPECT_EQ(dir.read(QStringLiteral("sheet.dat")), QByteArray("x"));
}

// What every failed write must do: report, keep the old file byte for byte, and leave
// no temporary file behind.
void expectOldFileKept(const QString &folder, const QString &name, const QByteArray &old)
{
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    const auto names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &other : names)
        EXPECT_FALSE(atomicfile::isTemporary(QDir(folder).filePath(other))) << other.toStdString();
}

TEST(AtomicFile, AWriterOrDeviceThatFailsKeepsTheOldFile)
{
    TempDir dir;
    dir.write(QStringLiteral("sheet.dat"), "old");
    const QString path = dir.path(QStringLiteral("sheet.dat"));
    QString error;
    EXPECT_FALSE(atomicfile::write(
        path, [](QIODevice &) { return false; }, &error));
    expectOldFileKept(dir.path(), QStringLiteral("sheet.dat"), "old");
    {
        // Under 16 KiB everything is still buffered when the writer returns: only the
        // final flush meets the full disk, and it must be seen.
        FileSizeLimit limit(100);
        EXPECT_FALSE(atomicfile::write(path, QByteArray(2000, 'n'), &error));
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("書き込みに失敗しました（")))
        << error.toStdString();
    expectOldFileKept(dir.path(), QStringLiteral("sheet.dat"), "old");
}

// A score file larger than the room left: the disk takes part of it and the system
// says nothing more to Qt. It is still a full disk, and named so.
TEST(AtomicFile, AFileLargerThanTheRoomLeftIsNamedAFullDisk)
{
    TinyDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const QString path = disk.path(QStringLiteral("score.dat"));
    ASSERT_TRUE(atomicfile::write(path, QByteArray(1000, 'o')));
    QString error;
    EXPECT_FALSE(atomicfile::write(path, QByteArray(400 * 1024, 'n'), &error));
    EXPECT_EQ(error, QStringLiteral("ディスクがいっぱいです。"));
    expectOldFileKept(disk.path(), QStringLiteral("score.dat"), QByteArray(1000, 'o'));
}

TEST(AtomicFile, FullAndReadOnlyDisksKeepTheOldFileAndSaySo)
{
    TinyDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    const QString path = disk.path(QStringLiteral("sheet.dat"));
    ASSERT_TRUE(atomicfile::write(path, QByteArray(1000, 'o')));
    disk.fill();
    QString error;
    EXPECT_FALSE(atomicfile::write(path, QByteArray(3000, 'n'), &error));
    EXPECT_EQ(error, QStringLiteral("ディスクがいっぱいです。"));
    expectOldFileKept(disk.path(), QStringLiteral("sheet.dat"), QByteArray(1000, 'o'));
    disk.unfill();

    ASSERT_TRUE(disk.setReadOnly(true));
    EXPECT_FALSE(atomicfile::write(path, QByteArray(3000, 'n'), &error));
    EXPECT_EQ(error, QStringLiteral("ディスクが読み取り専用です。"));
    EXPECT_FALSE(atomicfile::folderWritable(disk.path(), &error));
    EXPECT_EQ(error, QStringLiteral("ディスクが読み取り専用です。"));
    expectOldFileKept(disk.path(), QStringLiteral("sheet.dat"), QByteArray(1000, 'o'));
    ASSERT_TRUE(disk.setReadOnly(false));
    EXPECT_TRUE(atomicfile::folderWritable(disk.path()));
}

TEST(AtomicFile, ANewFileKeepsTheFolderDefaultAndAReplacedOneItsPermissions)
{
    TempDir dir;
    const QString path = dir.path(QStringLiteral("class.dat"));
    ASSERT_TRUE(atomicfile::write(path, QByteArray("one")));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::WriteGroup);
    const auto before = QFile::permissions(path);
    ASSERT_TRUE(atomicfile::write(path, QByteArray("two")));
    EXPECT_EQ(QFile::permissions(path), before);
    EXPECT_EQ(dir.read(QStringLiteral("class.dat")), QByteArray("two"));
}

} // namespace
