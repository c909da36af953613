// Pictures of the main forms for a person to look at, written only when
// KARUTEN_SCREENSHOT_DIR names a folder: scripts/screenshots.sh runs them, not the test command.
#include "app/ui/LoginDialog.h"
#include "app/ui/MainWindow.h"
#include "data/Helpers.h"
#include "data/Passwords.h"
#include "data/SchoolYear.h"
#include "data/Session.h"
#include "maintenance/Backup.h"
#include "maintenance/ui/ClassSettingDialog.h"
#include "maintenance/ui/EnvironmentDialog.h"
#include "maintenance/ui/RestoreDialog.h"
#include "platform/ScriptedPrompter.h"
#include "platform/ui/HelpWindow.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterSetupDialog.h"
#include "scores/ScoreCells.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Shows the widget, waits until it is exposed and 200 ms more, saves a grab as name.png in the
// folder, and hides it again. If the window never appears, the ASSERT returns early and no file is
// written.
void snap(QWidget &widget, const QString &name)
{
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(200);
    const QString folder = qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR");
    // The folder is created on demand, so a folder that does not exist yet still works.
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    widget.hide();
}

// The score entry form on a small grade: the status line under the grid and a first
// digit waiting for its second.
void snapScoreEntry(const QString &dataDir)
{
    // LoginCode and LoginAltCode are computed from the same "abc" that the grade files were
    // written with.
    Session session = SampleGradeSession(SampleGradeShape{});
    session.DataPath = WithSlash(dataDir);
    ASSERT_TRUE(WriteGradeFiles(session, QStringLiteral("abc")));
    session.LoginCode = *PasswordCode(QStringLiteral("abc"));
    session.LoginAltCode = *AltPasswordCode(QStringLiteral("abc"));
    ScriptedPrompter prompter;
    ScoreEntryWindow form(session, prompter);
    form.show();
    // The cursor goes to subject 4's column in row 2 before the single 7 is typed, so the picture
    // shows a half-entered score.
    form.entry().grid().setCurrent(scorecells::columnOfSubject(4), 2);
    form.entry().keyPress(QLatin1Char('7'));
    snap(form, QStringLiteral("score-entry"));
}

TEST(Screenshots, MainFormsOfTheShell)
{
    // The screenshots are skipped unless the variable names a folder.
    if (qEnvironmentVariableIsEmpty("KARUTEN_SCREENSHOT_DIR"))
        GTEST_SKIP() << "KARUTEN_SCREENSHOT_DIR is not set";
    TempDir dir;
    Session session;
    // Program, data and backup paths all point at one temporary folder.
    session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
    session.DataDir = QStringLiteral("data\\");
    session.BackDir = QStringLiteral("..\\backup\\");
    session.EditYear = 2007;
    session.LoginCode = 6734;
    session.PassWordCode[1] = 6734;
    ScriptedPrompter prompter;
    // The year 2007 has to exist before the menu, environment and restore forms are shown.
    ASSERT_TRUE(CreateYear(session, prompter, 2007, ClassSetting{}));

    MainWindow menu(session, prompter);
    snap(menu, QStringLiteral("main-menu"));
    EnvironmentDialog environment(session, prompter, false);
    snap(environment, QStringLiteral("environment"));
    ClassSettingDialog classes(2008, ClassSetting{});
    snap(classes, QStringLiteral("class-setting"));
    // A backup tree and one rotation are made before the restore list is opened.
    EnsureBackupTree(session, prompter);
    RotateBackups(session, prompter);
    RestoreDialog list(session, prompter);
    snap(list, QStringLiteral("restore-list"));
    printing::PrinterSetupDialog printerSetup(printing::CurrentPrinter());
    snap(printerSetup, QStringLiteral("printer-setup"));
    snapScoreEntry(dir.path(QStringLiteral("entry")));
    // Last: showing the login dialog reads the (missing) settings file into the session,
    // so it shows the hint of a first start.
    LoginDialog login(session, prompter);
    snap(login, QStringLiteral("login"));
}

TEST(Screenshots, HelpWindow)
{
    if (qEnvironmentVariableIsEmpty("KARUTEN_SCREENSHOT_DIR"))
        GTEST_SKIP() << "KARUTEN_SCREENSHOT_DIR is not set";
    // The guide folder is set here and cleared at the end, so tests that run later do not inherit
    // it.
    HelpWindow::setGuideFolders(
        {QStringLiteral(KARUTEN_GUIDE_DIR)});
    HelpWindow *help = HelpWindow::showContents();
    ASSERT_NE(help, nullptr);
    snap(*help, QStringLiteral("help-contents"));
    help->browser()->setSource(QUrl(QStringLiteral("scores.md")));
    snap(*help, QStringLiteral("help-scores"));
    // Closing the window first keeps the next showContents from reusing this window.
    HelpWindow::closeOpen();
    HelpWindow::setGuideFolders({});
}

} // namespace
