// The sample year in the score entry form as a newcomer reaches it: the guest logs in,
// takes a password for the run, and sees the sample's students and scores. With
// KARUTEN_SCREENSHOT_DIR set (under xvfb-run) it also leaves a picture of the form.
#include "data/Passwords.h"
#include "data/SampleYear.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "scores/ScoreCells.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "support/TempDir.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString cellText(std::int16_t score)
{
    return score == sheet::Absent ? QStringLiteral("欠") : QString::number(score);
}

TEST(SampleScoreEntry, TheGuestWithAPasswordForTheRunSeesTheSampleScores)
{
    TempDir dir;
    Session session;
    session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
    ScriptedPrompter prompter;
    ASSERT_TRUE(WriteSampleYear(session, prompter, {2025, 105, 1}))
        << prompter.transcript().toStdString();
    ASSERT_TRUE(session.isGuest());
    ASSERT_EQ(ChangePassword(session, prompter, QStringLiteral("kyaku"), QStringLiteral("sensei"),
                             QStringLiteral("sensei")),
              PasswordEditResult::Done);
    prompter.shown.clear();

    ScoreEntryWindow form(session, prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.transcript().toStdString();
    EXPECT_TRUE(session.ScoreAccess);
    GridModel &grid = form.entry().grid();
    for (int subject : {1, 5, 9})
        EXPECT_EQ(grid.cell(scorecells::columnOfSubject(subject), 1),
                  cellText(session.Students[1].Score[1][static_cast<size_t>(subject)]));
    EXPECT_FALSE(grid.cell(scorecells::columnOfSubject(1), 1).isEmpty());

    const QString folder = qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QTest::qWait(200);
        QDir().mkpath(folder);
        EXPECT_TRUE(
            form.grab().save(QDir(folder).filePath(QStringLiteral("score-entry-sample.png"))));
    }
}

} // namespace
