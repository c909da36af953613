// Three teachers' programs type their own subjects into one grade at once, saving as
// they go, while some of them are killed at random moments and started again (taking
// back their journals): at the end every typed score is in the file, and nothing else
// changed.
#include "data/Passwords.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/SheetConfig.h"
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#ifndef _WIN32
#include <csignal>
#endif

namespace {

constexpr int Subjects[] = {1, 3, 5};
constexpr int Untouched = 9; // 技家: typed by nobody, 42 everywhere from the start

Session gradeIn(const TempDir &dir)
{
    Session session;
    session.DataPath = dir.slashed();
    session.EditYear = 2007;
    session.EditGrade = 1;
    session.ClassMax = 10;
    session.ClassCount = {0, 2, 2, 2};
    session.LoginCode = *PasswordCode(QStringLiteral("shared"));
    resetSheetConfig(session);
    BuildScorePath(session);
    return session;
}

std::unique_ptr<QProcess> start(const TempDir &dir, int subject)
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(KARUTEN_TYPE_LOOP_PATH),
                   {dir.path(), QString::number(subject), QStringLiteral("30")});
    return process;
}

#ifndef _WIN32
TEST(SharedEntryProcesses, EveryTypedScoreIsInTheFileAfterKillsAndRestarts)
{
    const quint32 seed = qEnvironmentVariableIsSet("KARUTEN_KILL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("KARUTEN_KILL_SEED"))
                             : QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (set KARUTEN_KILL_SEED to repeat)");
    QRandomGenerator random(seed);

    TempDir dir;
    Session session = gradeIn(dir);
    ScriptedPrompter prompter;
    QDir().mkpath(session.GradePath);
    session.Students.assign(sheet::MaxSlots + 1, StudentRecord::empty());
    for (int slot = 1; slot <= session.slotCount(); ++slot) {
        StudentRecord &student = session.Students[size_t(slot)];
        student.Sex = std::int8_t(slot % 2);
        student.ClassNo[1] = std::int16_t(((slot - 1) / 10 + 1) * 100 + (slot - 1) % 10 + 1);
        student.Score[1][Untouched] = 42;
    }
    session.SheetFile = ScoreFilePath(session);
    session.FileCode = session.LoginCode;
    session.ScoreAccess = true;
    session.ScoreChanged = true;
    ASSERT_TRUE(WriteScoreFile(session, prompter) && WriteSheetData(session, prompter));

    std::unique_ptr<QProcess> programs[3];
    for (int i = 0; i < 3; ++i)
        programs[i] = start(dir, Subjects[i]);
    int kills = 0;
    QElapsedTimer chaos;
    chaos.start();
    while (chaos.elapsed() < 3000) {
        QThread::msleep(20 + random.bounded(200));
        const int i = int(random.bounded(3));
        // One that typed to its end opens the grade again, as a teacher would.
        if (programs[i]->state() == QProcess::Running) {
            ::kill(static_cast<pid_t>(programs[i]->processId()), SIGKILL);
            ++kills;
        }
        programs[i]->waitForFinished(10000);
        programs[i] = start(dir, Subjects[i]);
        programs[i]->waitForStarted(10000);
    }
    // Then every program types to its end; one that finished early is started once more
    // to be sure its last cells were not lost to a kill.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(programs[i]->waitForFinished(60000));
        if (programs[i]->exitStatus() != QProcess::NormalExit || programs[i]->exitCode() != 0) {
            programs[i] = start(dir, Subjects[i]);
            ASSERT_TRUE(programs[i]->waitForFinished(60000));
        }
        EXPECT_EQ(programs[i]->exitCode(), 0) << programs[i]->readAllStandardError().toStdString();
    }
    EXPECT_GT(kills, 0);

    scorefile::Contents contents;
    ASSERT_EQ(scorefile::read(ScoreFilePath(session), contents), scorefile::ReadStatus::Ok);
    for (int slot = 1; slot <= session.slotCount(); ++slot) {
        const StudentRecord &student = contents.records[size_t(slot)];
        for (int subject = 1; subject <= sheet::Subjects; ++subject) {
            const bool typed =
                std::find(std::begin(Subjects), std::end(Subjects), subject) != std::end(Subjects);
            const int expected = typed                  ? (slot * 7 + subject * 11) % 101
                                 : subject == Untouched ? 42
                                                        : sheet::NothingEntered;
            EXPECT_EQ(student.Score[1][size_t(subject)], expected)
                << "slot " << slot << " subject " << subject;
        }
        EXPECT_EQ(student.ClassNo[1], session.Students[size_t(slot)].ClassNo[1]);
    }
    EXPECT_EQ(contents.fileCode, session.LoginCode);
}
#endif

} // namespace
