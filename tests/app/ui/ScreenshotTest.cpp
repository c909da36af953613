// Pictures of the main forms for a person to look at, written only when
// KARUTEN_SCREENSHOT_DIR names a folder (run under xvfb-run with the xcb platform).
#include "app/ui/LoginDialog.h"
#include "app/ui/MainWindow.h"
#include "data/SchoolYear.h"
#include "data/Session.h"
#include "maintenance/Backup.h"
#include "maintenance/ui/ClassSettingDialog.h"
#include "maintenance/ui/EnvironmentDialog.h"
#include "maintenance/ui/RestoreDialog.h"
#include "platform/ScriptedPrompter.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterSetupDialog.h"
#include "support/TempDir.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void snap(QWidget &widget, const QString &name)
{
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(200);
    const QString folder = qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    widget.hide();
}

TEST(Screenshots, MainFormsOfTheShell)
{
    if (qEnvironmentVariableIsEmpty("KARUTEN_SCREENSHOT_DIR"))
        GTEST_SKIP() << "KARUTEN_SCREENSHOT_DIR is not set";
    TempDir dir;
    Session session;
    session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
    session.DataDir = QStringLiteral("data\\");
    session.BackDir = QStringLiteral("..\\backup\\");
    session.EditYear = 2007;
    session.LoginCode = 6734;
    session.PassWordCode[1] = 6734;
    ScriptedPrompter prompter;
    ASSERT_TRUE(CreateYear(session, prompter, 2007, ClassSetting{}));

    MainWindow menu(session, prompter);
    snap(menu, QStringLiteral("main-menu"));
    EnvironmentDialog environment(session, prompter, false);
    snap(environment, QStringLiteral("environment"));
    ClassSettingDialog classes(2008, ClassSetting{});
    snap(classes, QStringLiteral("class-setting"));
    EnsureBackupTree(session, prompter);
    RotateBackups(session, prompter);
    RestoreDialog list(session, prompter);
    snap(list, QStringLiteral("restore-list"));
    printing::PrinterSetupDialog printerSetup(printing::CurrentPrinter());
    snap(printerSetup, QStringLiteral("printer-setup"));
    // Last: showing the login dialog reads the (missing) settings file into the session.
    LoginDialog login(session, prompter);
    snap(login, QStringLiteral("login"));
}

} // namespace
