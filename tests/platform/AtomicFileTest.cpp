// Reading refuses what is not a regular file; saves clean up what a killed save left.
#include "platform/AtomicFile.h"
#include "platform/ProfileFile.h"
#include "support/TempDir.h"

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

TEST(AtomicFile, OnlyLeftoversOfOwnSavesBesideTheirFileAreRemoved)
{
    TempDir dir;
    dir.write(QStringLiteral("class.dat"), "new");
    dir.write(QStringLiteral("2007)1_素点.dat"), "scores");
    dir.write(QStringLiteral("notes.txt"), "a teacher's notes");
    const QString leftovers[] = {QStringLiteral("class.dat.aB3xYz"),
                                 QStringLiteral("2007)1_素点.dat.Q1w2E3")};
    const QString kept[] = {
        QStringLiteral("gone.dat.aB3xYz"),   // its base file does not exist
        QStringLiteral("class.dat.aB3xY"),   // five characters
        QStringLiteral("class.dat.aB3xYz7"), // seven
        QStringLiteral("class.dat.aB-xYz"),  // not a letter or digit
        QStringLiteral("class.dat.journal"),
        QStringLiteral("notes.txt.backup"), // beside a file that is not the program's
    };
    for (const QString &name : leftovers)
        dir.write(name, "old copy");
    for (const QString &name : kept)
        dir.write(name, "someone's file");

    ASSERT_TRUE(atomicfile::write(dir.path(QStringLiteral("sheet.dat")), QByteArray("x")));

    for (const QString &name : leftovers)
        EXPECT_FALSE(dir.exists(name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(dir.exists(name)) << name.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("class.dat")), QByteArray("new"));
}

} // namespace
