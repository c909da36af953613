// The desktop program: one copy per user, the login, then the main menu.
#include "app/MainMenu.h"
#include "app/ui/JapaneseQtTexts.h"
#include "app/ui/LoginDialog.h"
#include "app/ui/MainWindow.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/SingleInstance.h"
#include "printing/Fonts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("karuten"));
    // No display name: Qt would append it to every caption, and the narrow windows
    // would lose their year and grade to it.
    QApplication::setApplicationVersion(QStringLiteral("1.3"));
    // Without it the file choosers and the Yes/No of every question would be in English.
    installJapaneseQtTexts(app);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("karuten")));
    // Forms and reports name Windows fonts; map them to installed Japanese fonts.
    // Asking which fonts are installed takes a millisecond or more: it is done once the
    // login window waits for its password, before any form that names them can open.
    QTimer::singleShot(0, &app, [] { printing::installFontSubstitutions(); });

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("成績処理『カルテン』"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("Use DIR as the data folder for this run (the settings keep theirs)."),
        QStringLiteral("DIR"));
    parser.addOption(dataOption);
    parser.process(app);
    // A folder on the command line means the folder as seen from where the program
    // was started, before the program moves into its own folder.
    QString dataFolder = parser.value(dataOption);
    if (!dataFolder.isEmpty())
        dataFolder = QDir(dataFolder).absolutePath();

    SingleInstance guard(QStringLiteral("Ksss_Poolncy"));
    if (!guard.claim()) {
        // The running copy comes to the front; a person at a terminal learns why
        // nothing new opened.
        std::fputs("karuten: another copy is already running; it was brought to the front.\n",
                   stderr);
        return 0;
    }

    Session session;
    session.ProgramDir = ProgramFolder();
    session.TrialRun = !dataFolder.isEmpty();
    // Relative folders typed by a teacher mean the program folder.
    QDir::setCurrent(session.ProgramDir);
    QtPrompter prompter;

    MainWindow mainMenu(session, prompter);
    QObject::connect(&guard, &SingleInstance::activationRequested, &mainMenu,
                     [&mainMenu] { BringToFront(&mainMenu); });
    {
        LoginDialog login(session, prompter);
        if (login.exec() != QDialog::Accepted)
            return 0;
    }
    // Taken after the login: the settings file is read as the login dialog shows.
    UseDataFolderForThisRun(session, prompter, dataFolder);
    mainMenu.show();
    return QApplication::exec();
}
