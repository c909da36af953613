// The way a school starts a year: a new year, the roster numbered and named, then
// score entry showing those students and keeping their scores over a test switch and
// a restart of the program.
#include "roster/NumberFill.h"
#include "roster/RosterEditor.h"
#include "roster/RosterFields.h"

#include "data/SchoolYear.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace roster;

TEST(RosterRoute, NewYearRosterThenScoresThatSurviveATestSwitchAndARestart)
{
    TempDir dir;
    Session session;
    session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
    session.LoginCode = 4321;
    ScriptedPrompter prompter;
    ClassSetting setting;
    setting.counts = {0, 2, 1, 1};
    setting.classMax = 10;
    ASSERT_TRUE(CreateYear(session, prompter, 2007, setting))
        << prompter.transcript().toStdString();
    session.EditGrade = 1;

    RosterEditor editor(session, prompter);
    ASSERT_TRUE(editor.load());
    ASSERT_TRUE(editor.commands().numberFill);
    applyNumberFill(editor.table(), defaultNumberFill(10, 2), 10);
    editor.table().setCell(NameColumn, 1, u"山田　太郎"_qs);
    editor.table().setCell(NameColumn, 6, u"髙橋　花子"_qs);
    editor.table().setCell(KanaColumn, 6, u"たかはし　はなこ"_qs);
    ASSERT_TRUE(editor.saveWithRosterText()) << prompter.transcript().toStdString();
    ASSERT_TRUE(editor.load());
    EXPECT_FALSE(editor.commands().numberFill);
    EXPECT_TRUE(editor.commands().classChange);
    editor.release(); // the roster window closes

    prompter.defaultAnswer = Prompter::Answer::Yes; // take the unowned file
    ScoreEntry entry(session, prompter);
    entry.openGrade(ScoreEntry::OpenMoment::Creation);
    GridModel &grid = entry.grid();
    EXPECT_EQ(grid.cell(scorecells::NameColumn, 1).trimmed(), u"山田　太郎"_qs);
    EXPECT_EQ(grid.cell(scorecells::NameColumn, 6).trimmed(), u"髙橋　花子"_qs);
    grid.setCurrent(scorecells::columnOfSubject(1), 6);
    entry.keyPress(u'7');
    entry.keyPress(u'5');
    entry.changeTest(2);
    entry.changeTest(1);
    EXPECT_EQ(grid.cell(scorecells::columnOfSubject(1), 6), u"75"_qs);
    entry.closeForm();

    // A restart: a fresh session reads the file.
    Session again;
    again.DataPath = session.DataPath;
    again.EditYear = 2007;
    again.EditGrade = 1;
    again.ClassCount = session.ClassCount;
    again.ClassMax = 10;
    again.LoginCode = 4321;
    BuildScorePath(again);
    ASSERT_TRUE(OpenScoreFile(again, prompter, u"score"));
    EXPECT_EQ(again.Students[6].Score[1][1], 75);
    EXPECT_EQ(again.Students[6].ClassNo[1], 111);
    EXPECT_EQ(again.Students[6].Sex, Girl);
}
