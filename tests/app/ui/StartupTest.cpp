// The program as a teacher meets it: login, the first run's environment dialog, the
// guest's refused score entry, the single-instance guard, and closing with backups.
#include "app/ui/LoginDialog.h"
#include "app/ui/MainWindow.h"
#include "data/SchoolYear.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "maintenance/Backup.h"
#include "maintenance/ui/ClassSettingDialog.h"
#include "maintenance/ui/EnvironmentDialog.h"
#include "platform/ScriptedPrompter.h"
#include "platform/ui/SingleInstance.h"
#include "support/ModalDriver.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSysInfo>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder that serves as program, data and backup folder at once.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
    }

    // Logs in through the real dialog; returns whether it ended with OK.
    bool login(const QStringList &tries)
    {
        // The script runs once the dialog turns modal: for each try it clears the field, types the
        // text and clicks the login button. The tries are captured by copy because they are used
        // later, inside exec().
        LoginDialog dialog(session, prompter);
        whenModal<LoginDialog>([tries](LoginDialog *d) {
            for (const QString &text : tries) {
                d->passwordEdit->clear();
                QTest::keyClicks(d->passwordEdit, text);
                QTest::mouseClick(d->loginButton, Qt::LeftButton);
            }
        });
        return dialog.exec() == QDialog::Accepted;
    }

    // A year with class.dat and three score files, as the environment dialog leaves it.
    void makeYear(int year)
    {
        // The year is made through a copy that has a registered code and a quiet prompter, so the
        // fixture's login and message log stay untouched. Only EditYear is carried back.
        Session maker = session;
        maker.LoginCode = 6734;
        ScriptedPrompter quiet;
        ASSERT_TRUE(CreateYear(maker, quiet, year, ClassSetting{}));
        session.EditYear = year;
    }

    TempDir dir;
    Session session;
    ScriptedPrompter prompter;
};

TEST_F(StartupTest, LoginHintNamesTheGuestPasswordOnlyWhileNoneIsRegistered)
{
    const auto hintShown = [this] {
        // Each call builds a new dialog, which reads the settings file again.
        LoginDialog dialog(session, prompter);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto *hint = dialog.findChild<QLabel *>(QStringLiteral("noPasswordHint"));
        EXPECT_EQ(hint->text(), QStringLiteral("パスワードが未登録です。ゲスト用パスワード kyaku "
                                               "で入り、環境設定で登録してください。"));
        return hint->isVisible();
    };
    EXPECT_TRUE(hintShown());
    // Once a password is registered in the settings file, the guest hint is hidden.
    dir.write(QStringLiteral("karuten.ini"), "[Data]\r\nPassWord3=6734\r\n");
    EXPECT_FALSE(hintShown());
}

TEST_F(StartupTest, FirstRunAsGuestLeadsThroughTheEnvironmentDialogToANewYear)
{
    // An empty DataPath shows that the login dialog sets it, here to the program folder.
    session.DataPath.clear(); // derived by the login dialog from the settings
    ASSERT_TRUE(login({QStringLiteral("kyaku")}));
    EXPECT_EQ(session.LoginCode, GuestCode);
    // No year is chosen yet, which is why the first message is that no score data was found.
    EXPECT_EQ(session.EditYear, -1);
    EXPECT_EQ(session.DataPath, dir.slashed());

    MainWindow menu(session, prompter);
    bool stayedOnCancel = false;
    bool classDialogTitled = false;
    whenModal<EnvironmentDialog>([&](EnvironmentDialog *d) {
        // Cancel, close and reject are all tried; the dialog stays visible through each of them.
        QTest::mouseClick(d->cancelButton, Qt::LeftButton);
        d->close();
        d->reject();
        stayedOnCancel = d->isVisible();
        d->yearBox->setValue(2007);
        d->dataFolderEdit->setFocus();
        QTest::keyClicks(d->dataFolderEdit, QStringLiteral("data\\"));
        // The queued Yes answers the question the OK click below raises.
        prompter.answers.enqueue(Prompter::Answer::Yes);
        whenModal<ClassSettingDialog>([&](ClassSettingDialog *classes) {
            classDialogTitled =
                classes->windowTitle() == QStringLiteral("クラス設定　【2007年度】");
            classes->grade1ClassesBox->setValue(3);
            classes->grade2ClassesBox->setValue(2);
            classes->classMaxBox->setValue(40);
            QTest::mouseClick(classes->okButton, Qt::LeftButton);
        });
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    menu.show();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return menu.windowTitle() == QStringLiteral("『カルテン』 Ver 1.3 2007年度１年");
    })) << qPrintable(menu.windowTitle());

    EXPECT_TRUE(stayedOnCancel);
    EXPECT_TRUE(classDialogTitled);
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.first(), QStringLiteral("成績データが見つかりません。"));
    EXPECT_EQ(session.DataDir, QStringLiteral("data\\"));
    EXPECT_TRUE(dir.exists(QStringLiteral("data/2007年/class.dat")));
    const auto size = [this](const char16_t *file) {
        return QFileInfo(dir.path(QString::fromUtf16(file))).size();
    };
    // Each score file holds classes × 40 pupils × 350 bytes plus 12. For grade 1 that is 3 × 40 ×
    // 350 + 12 = 42012 bytes.
    EXPECT_EQ(size(u"data/2007年/1年/2007)1_素点.dat"), 3 * 40 * 350 + 12);
    EXPECT_EQ(size(u"data/2007年/2年/2006)2_素点.dat"), 2 * 40 * 350 + 12);
    EXPECT_EQ(size(u"data/2007年/3年/2005)3_素点.dat"), 1 * 40 * 350 + 12);
    // A backup tree up to generation 30 is created beside the data.
    EXPECT_TRUE(dir.exists(QStringLiteral("カルテンBackUp/30")));
    menu.hide();
}

TEST_F(StartupTest, ThreeFailedLoginsEndTheProgramWithoutWritingSettings)
{
    // An empty entry, a wrong word and KYAKU, which differs from kyaku only in case, all fail;
    // after the third the dialog ends without OK.
    EXPECT_FALSE(login({QString(), QStringLiteral("wrong"), QStringLiteral("KYAKU")}));
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("Password認証に失敗しました"));
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath(session)));
}

TEST_F(StartupTest, GuestIsRefusedScoreEntry)
{
    makeYear(2007);
    session.LoginCode = GuestCode;
    MainWindow menu(session, prompter);
    menu.show();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return menu.windowTitle() == QStringLiteral("『カルテン』 Ver 1.3 2007年度１年");
    })) << qPrintable(menu.windowTitle());

    QTest::mouseClick(menu.scoreEntryButton, Qt::LeftButton);

    // The refusal is the only message, the menu stays open and no modal dialog is left.
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral(
                                     "Guestログインでは、成績ファイルの編集・閲覧はできません。"
                                     "\n\n先に、新しい、ログインパスワードを設定してください。")});
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    menu.hide();
}

TEST_F(StartupTest, ClosingRotatesTheBackupsOnlyAfterAScoreChange)
{
    // The same close is run twice, once with and once without a score change, each in a folder of
    // its own.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "scores changed" : "nothing changed");
        TempDir run;
        session = Session();
        session.ProgramDir = run.slashed();
        session.DataPath = run.slashed();
        session.BackPath = run.slashed();
        Session maker = session;
        maker.LoginCode = 6734;
        ScriptedPrompter quiet;
        ASSERT_TRUE(CreateYear(maker, quiet, 2007, ClassSetting{}));
        session.EditYear = 2007;
        ASSERT_TRUE(EnsureBackupTree(session, quiet));
        // Each generation 01..30 gets a mark file holding its own number; the arg call pads 1 to
        // 01.
        for (int g = 1; g <= 30; ++g)
            run.write(
                QStringLiteral("カルテンBackUp/%1/2007年/mark").arg(g, 2, 10, QLatin1Char('0')),
                QByteArray::number(g));
        run.write(QStringLiteral("2007年/mark"), "data");

        MainWindow menu(session, prompter);
        menu.show();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return menu.windowTitle().contains(QStringLiteral("2007年度"));
        })) << qPrintable(menu.windowTitle());
        session.ScoreChanged = changed;
        menu.close();

        // The settings file is written on close in both cases.
        EXPECT_TRUE(QFileInfo::exists(SettingsFilePath(session)));
        // After a change, every generation moves down one: 01 takes the current data, 02 takes the
        // old 01, and the old 30 is dropped. Without a change, nothing moves.
        EXPECT_EQ(run.read(QStringLiteral("カルテンBackUp/01/2007年/mark")),
                  changed ? QByteArray("data") : QByteArray("1"));
        EXPECT_EQ(run.read(QStringLiteral("カルテンBackUp/02/2007年/mark")),
                  changed ? QByteArray("1") : QByteArray("2"));
        EXPECT_EQ(run.read(QStringLiteral("カルテンBackUp/30/2007年/mark")),
                  changed ? QByteArray("29") : QByteArray("30"));
    }
}

TEST(SingleInstance, SecondCopyFindsTheFirstAndAsksItForward)
{
    const QString key =
        QStringLiteral("karuten-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    QSignalSpy woken(&first, &SingleInstance::activationRequested);

    SingleInstance second(key);
    // The second copy fails to claim and sends the first exactly one activation request.
    EXPECT_FALSE(second.claim());
    ASSERT_TRUE(QTest::qWaitFor([&] { return woken.count() >= 1; }));
    EXPECT_EQ(woken.count(), 1);
}

// A lock left by a copy that is gone, whose process number a running program has now
// (here this very test), must not keep the program from starting; a live copy still
// keeps the second one out.
TEST(SingleInstance, ALockNobodyAnswersForIsTakenOver)
{
    const QString key =
        QStringLiteral("karuten-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance starting(key);
    {
        QFile left(starting.lockPath());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        // The lock holds this process's id, the application name and the host name, one per line.
        left.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                   QCoreApplication::applicationName().toUtf8() + '\n' +
                   QSysInfo::machineHostName().toUtf8() + '\n');
    }
    EXPECT_TRUE(starting.claim());
    SingleInstance second(key);
    // The taken-over lock still keeps a second copy out.
    EXPECT_FALSE(second.claim());
}

TEST(SingleInstance, BringingForwardRestoresAMinimisedWindow)
{
    QWidget window;
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window.isMinimized());
    // A minimised window comes back to its normal state.
    BringToFront(&window);
    EXPECT_FALSE(window.isMinimized());
}

} // namespace
