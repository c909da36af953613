// The main menu: score entry, roster, environment settings and exit. It checks for the
// current year's data each time it shows, and writes settings and backups on closing.
#pragma once

#include "app/MainMenu.h"

#include <QWidget>

class QLabel;
class QPushButton;
struct Session;
class Prompter;

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    MainWindow(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    // A data folder given on the command line for this run only.

    QLabel *titleImage;
    QPushButton *scoreEntryButton;  // 素点記入
    QPushButton *rosterButton;      // 名簿管理
    QPushButton *environmentButton; // 環境設定
    QPushButton *quitButton;        // 終了

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *menuButton(const QString &caption, int tag, const QString &name);
    void openMenuItem();
    void showAbout();
    void checkDataOnShow();
    void finishRun();
    void closeHelpWindows();
    // Runs a work form while the main menu is hidden.
    void runHidden(const std::function<void()> &work);
    void openScoreEntry();
    void openRoster();

    Session &m_session;
    Prompter &m_prompter;
    bool m_dataCheckPending = false;
};
