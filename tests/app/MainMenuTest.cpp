// The main menu's decisions: finding the year's data, the caption, the guest refusal,
// and a trial data folder that must not leak into the settings file or the backups.
#include "support/AppFixture.h"

#include "app/MainMenu.h"
#include "data/Passwords.h"
#include "data/Settings.h"
#include "platform/ProfileFile.h"
#include "platform/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

TEST(MainMenu, CaptionShowsTheYearInAsciiAndTheGradeInFullWidth)
{
    Session session;
    session.EditYear = 2007;
    session.EditGrade = 3;
    EXPECT_EQ(MainMenuCaption(session), QStringLiteral("『カルテン』 Ver 1.3 2007年度３年"));
}

// LocateYearData may change DataPath for the run, but only when the year's class.dat is found
// somewhere.
TEST(MainMenu, YearDataFallsBackToTheProgramFolderForThisRunOnly)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.DataDir = QStringLiteral("data\\");
    session.DataPath = dir.path(QStringLiteral("data/"));
    session.EditYear = 2007;
    // With no 2007年/class.dat under either folder, the search fails and leaves DataPath as it was.
    EXPECT_FALSE(LocateYearData(session));
    EXPECT_EQ(session.DataPath, dir.path(QStringLiteral("data/")));

    // The year is written in the program folder, not under data/.
    dir.write(QStringLiteral("2007年/class.dat"), "[Class]\r\n");
    EXPECT_TRUE(LocateYearData(session));
    EXPECT_EQ(session.DataPath, dir.slashed());
    EXPECT_EQ(session.DataDir, QStringLiteral("data\\"));

    session.EditYear = -1;
    // A year of -1 finds nothing, even though the 2007 folder now exists.
    EXPECT_FALSE(LocateYearData(session));
}

TEST(MainMenu, OnlyAGuestIsRefusedScoreEntry)
{
    Session session;
    ScriptedPrompter prompter;
    session.LoginCode = 6734;
    EXPECT_TRUE(MayEnterScores(session, prompter));
    session.LoginCode = SupervisorCode;
    EXPECT_TRUE(MayEnterScores(session, prompter));
    // The ordinary code and the supervisor code pass without any message.
    EXPECT_TRUE(prompter.shown.isEmpty());
    session.LoginCode = GuestCode;
    // The one message expected below comes from this call, since the trial run is then accepted
    // silently.
    EXPECT_FALSE(MayEnterScores(session, prompter));
    // A trial folder is the guest's to try.
    session.TrialRun = true;
    EXPECT_TRUE(MayEnterScores(session, prompter));
    EXPECT_EQ(prompter.shown, QStringList{QStringLiteral(
                                  "Guestログインでは、成績ファイルの編集・閲覧はできません。"
                                  "\n\n先に、新しい、ログインパスワードを設定してください。")});
}

TEST(MainMenu, RosterNeedsTheYearDialogWithoutTheGradesScoreFile)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.EditYear = 2007;
    session.EditGrade = 2;
    EXPECT_TRUE(RosterNeedsSchoolYear(session));
    // The call sets ScoreFileName from year and grade: grade 2 of 2007 gives 2006)2, just as grade
    // 1 gives 2007)1 and grade 3 gives 2005)3 in the startup test.
    EXPECT_EQ(session.ScoreFileName, QStringLiteral("2006)2_素点.dat"));
    dir.write(QStringLiteral("2007年/2年/2006)2_素点.dat"), QByteArray(12, '\xff'));
    // Once that file exists under 2007年/2年, the year dialog is no longer needed.
    EXPECT_FALSE(RosterNeedsSchoolYear(session));
    session.EditYear = -1;
    EXPECT_TRUE(RosterNeedsSchoolYear(session));
}

TEST(MainMenu, TrialRunKeepsItsDataAndBackupsInItsFolderAndNeverWritesTheSettings)
{
    TempDir dir;
    Session session = sessionIn(dir);
    // The settings file and the program folder's own year are laid out first, so the test can show
    // the trial run leaves both alone.
    dir.write(QStringLiteral("karuten.ini"), "[Directory]\r\nDataDir=school\\\r\n");
    // The school's own year lies in the program folder; the trial folder has none.
    dir.write(QStringLiteral("2007年/class.dat"), "school");
    session.EditYear = 2007;
    session.ScoreChanged = true;
    session.TrialRun = true;
    ScriptedPrompter prompter;
    const QString trial = dir.path(QStringLiteral("trial"));

    UseDataFolderForThisRun(session, prompter, trial);
    EXPECT_EQ(session.DataPath, trial + u'/');
    // Unlike an ordinary run, the search does not fall back to the program folder's 2007年 and
    // leaves DataPath on the trial folder.
    EXPECT_FALSE(LocateYearData(session));
    EXPECT_EQ(session.DataPath, trial + u'/');

    dir.write(QStringLiteral("trial/2007年/class.dat"), "trial");
    ASSERT_TRUE(LocateYearData(session));
    int waits = 0;
    // FinishRun runs the callback once and leaves the settings file byte for byte as it was.
    EXPECT_TRUE(FinishRun(session, prompter, [&waits] { ++waits; }));

    EXPECT_EQ(waits, 1);
    EXPECT_EQ(dir.read(QStringLiteral("karuten.ini")),
              QByteArray("[Directory]\r\nDataDir=school\\\r\n"));
    // The backup copies the trial folder's class.dat and lands inside the trial folder.
    EXPECT_EQ(dir.read(QStringLiteral("trial/カルテンBackUp/01/2007年/class.dat")),
              QByteArray("trial"));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST(MainMenu, TrialRunTakesTheFoldersNewestYearWhenItLacksTheSettingsYear)
{
    TempDir dir;
    ScriptedPrompter prompter;
    dir.write(QStringLiteral("trial/2024年/class.dat"), "old");
    dir.write(QStringLiteral("trial/2026年/class.dat"), "sample");
    // 2030年 has no class.dat, so it does not count as a year and 2026 is the newest.
    dir.write(QStringLiteral("trial/2030年/readme.txt"), "not a year with data");
    Session session = sessionIn(dir);
    session.EditYear = 2007;
    UseDataFolderForThisRun(session, prompter, dir.path(QStringLiteral("trial")));
    EXPECT_EQ(session.EditYear, 2026);
    session.EditYear = 2024;
    UseDataFolderForThisRun(session, prompter, dir.path(QStringLiteral("trial")));
    // When the folder has the settings year, that year is kept.
    EXPECT_EQ(session.EditYear, 2024);
}

TEST(MainMenu, PasswordChangesInATrialRunHoldForTheRunAndAreAnnouncedOnce)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.TrialRun = true;
    ScriptedPrompter prompter;
    session.PassWordCode.fill(-1);
    session.PassWordCode[1] = 6734;
    EXPECT_TRUE(WriteSettings(session, prompter));
    EXPECT_EQ(AddPassword(session, prompter, QStringLiteral("abc"), QStringLiteral("abc")),
              PasswordEditResult::Done);
    EXPECT_FALSE(dir.exists(QStringLiteral("karuten.ini")));
    // Two settings changes produce the announcement only once.
    EXPECT_EQ(prompter.shown, QStringList{QStringLiteral(
                                  "試用中（--data）のため、設定ファイルには保存しません。\n\n"
                                  "この変更は、今回の実行の間だけ有効です。")});
    // "abc" opens this run: 97×322 + 98×325 + 99×328, and 97×325 + 98×328.
    Session login = session;
    EXPECT_EQ(TryLogin(login, prompter, QStringLiteral("abc")), LoginResult::Accepted);
    // Slot 1 already holds 6734, and abc is found in slot 2.
    EXPECT_EQ(login.LoginSlot, 2);
    EXPECT_EQ(login.LoginCode, 95556);
    EXPECT_EQ(login.LoginAltCode, 63669);
}

} // namespace
