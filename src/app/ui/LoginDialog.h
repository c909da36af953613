// The login dialog shown before the main menu: three failed tries end the program.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct Session;
class Prompter;

class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    LoginDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *passwordEdit;
    QPushButton *loginButton; // 認証
    QPushButton *quitButton;  // 中止

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tryLogin();

    Session &m_session;
    Prompter &m_prompter;
    bool m_settingsRead = false;
    // Shown while no password is registered: how a first start gets in.
    QLabel *m_noPasswordHint = nullptr;
};
