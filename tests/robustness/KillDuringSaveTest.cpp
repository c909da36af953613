// A program killed at any moment of a save leaves the score file and class.dat whole:
// the old content or the new one, never a torn or missing file. The saves of a helper
// program are killed with SIGKILL at random moments; what a kill between the link and
// the rename of a save leaves beside a file is removed by the next save.
#include "platform/AtomicFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

#include <random>
#include <string>

#ifndef _WIN32
#include <csignal>
#endif

namespace {

const QString scoreFile = QStringLiteral("2007年/1年/2007)1_素点.dat");
const QString classFile = QStringLiteral("2007年/class.dat");
constexpr int Kills = 100;

bool runOnce(const TempDir &dir, int version)
{
    QProcess helper;
    helper.start(QStringLiteral(KARUTEN_SAVE_LOOP_PATH),
                 {QStringLiteral("once"), dir.path(), QString::number(version)});
    return helper.waitForFinished(30000) && helper.exitStatus() == QProcess::NormalExit &&
           helper.exitCode() == 0;
}

QStringList leftoversIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (atomicfile::isLeftover(QDir(folder).filePath(name)))
            found << name;
    return found;
}

#ifndef _WIN32
TEST(KillDuringSave, FilesAreAlwaysTheOldOrTheNewContent)
{
    TempDir reference[2];
    for (int version : {0, 1})
        ASSERT_TRUE(runOnce(reference[version], version));
    const QByteArray scores[2] = {reference[0].read(scoreFile), reference[1].read(scoreFile)};
    const QByteArray classes[2] = {reference[0].read(classFile), reference[1].read(classFile)};
    ASSERT_NE(scores[0], scores[1]);
    ASSERT_NE(classes[0], classes[1]);

    TempDir dir;
    ASSERT_TRUE(runOnce(dir, 0));
    // The moments of the kills come from a seed printed with any failure, so that a run
    // can be repeated with KARUTEN_KILL_SEED.
    const std::uint32_t seed = qEnvironmentVariableIsSet("KARUTEN_KILL_SEED")
                                   ? qEnvironmentVariable("KARUTEN_KILL_SEED").toUInt()
                                   : QRandomGenerator::global()->generate();
    SCOPED_TRACE("KARUTEN_KILL_SEED=" + std::to_string(seed));
    std::mt19937 moments(seed);
    int seen[2] = {0, 0};
    for (int kill = 0; kill < Kills; ++kill) {
        QProcess helper;
        helper.start(QStringLiteral(KARUTEN_SAVE_LOOP_PATH),
                     {QStringLiteral("loop"), dir.path(), QString::number(kill % 2)});
        ASSERT_TRUE(helper.waitForReadyRead(30000)) << "the helper did not start";
        QThread::usleep(moments() % 30000);
        ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
        ASSERT_TRUE(helper.waitForFinished(30000));
        ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << "the save loop stopped by itself";

        const QByteArray score = dir.read(scoreFile);
        const QByteArray classData = dir.read(classFile);
        ASSERT_TRUE(score == scores[0] || score == scores[1]) << "torn score file at kill " << kill;
        ASSERT_TRUE(classData == classes[0] || classData == classes[1])
            << "torn class.dat at kill " << kill;
        ++seen[score == scores[1] ? 1 : 0];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);

    // The next save cleans whatever the kills left.
    ASSERT_TRUE(runOnce(dir, 1));
    EXPECT_EQ(leftoversIn(dir.path(QStringLiteral("2007年"))), QStringList());
    EXPECT_EQ(leftoversIn(dir.path(QStringLiteral("2007年/1年"))), QStringList());
}
#endif

} // namespace
