/*
 * Login dialog that resets the session's login counters, reads the settings on its first show and
 * shows a hint when no password is registered. Each typed password goes to TryLogin. Its result
 * decides whether the dialog accepts, clears the box for another try, keeps the text, or rejects.
 */
#include "app/ui/LoginDialog.h"

#include "data/Passwords.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "maintenance/Backup.h"
#include "platform/ui/FormStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LoginDialog::LoginDialog(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("LoginDialog"));
    setWindowTitle(QStringLiteral("Password入力"));
    // Reset before the first try reaches TryLogin, so every dialog starts with no attempts and no
    // chosen slot.
    session.LoginAttempts = 0;
    session.LoginSlot = -1;

    auto *label = new QLabel(QStringLiteral("Password"), this);
    passwordEdit = new QLineEdit(this);
    passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    formstyle::maskPassword(passwordEdit);
    label->setBuddy(passwordEdit);
    loginButton = new QPushButton(QStringLiteral("認　証"), this);
    loginButton->setObjectName(QStringLiteral("loginButton"));
    // Default button, so Enter in the password box runs the login.
    loginButton->setDefault(true);
    quitButton = new QPushButton(QStringLiteral("中止"), this);
    quitButton->setObjectName(QStringLiteral("quitButton"));

    m_noPasswordHint = new QLabel(
        QStringLiteral(
            "パスワードが未登録です。ゲスト用パスワード kyaku で入り、環境設定で登録してく"
            "ださい。"),
        this);
    m_noPasswordHint->setObjectName(QStringLiteral("noPasswordHint"));
    m_noPasswordHint->setWordWrap(true);
    // Hidden until showEvent has read the settings and knows whether any password is registered.
    m_noPasswordHint->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(loginButton);
    buttons->addWidget(quitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(passwordEdit);
    layout->addWidget(m_noPasswordHint);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    connect(loginButton, &QPushButton::clicked, this, &LoginDialog::tryLogin);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void LoginDialog::showEvent(QShowEvent *event)
{
    // The settings file is read when the login dialog first shows, so a program that
    // ends here has read its settings but never writes them.
    if (!m_settingsRead) {
        // Set before reading so a later show of the same dialog does not read the settings or
        // check the backup tree again.
        m_settingsRead = true;
        ReadSettings(m_session, m_prompter);
        // A trial run keeps its backups in its own folder, made once the login is done.
        if (!m_session.TrialRun)
            EnsureBackupTree(m_session, m_prompter);
        m_noPasswordHint->setVisible(NoPasswordRegistered(m_session));
        // The hint wraps over two lines: the dialog grows to hold them.
        adjustSize();
    }
    QDialog::showEvent(event);
}

void LoginDialog::tryLogin()
{
    // Retry empties the box for a fresh entry. Stay keeps the typed text and only returns focus.
    // Failed rejects the dialog.
    switch (TryLogin(m_session, m_prompter, passwordEdit->text())) {
    case LoginResult::Accepted:
        accept();
        break;
    case LoginResult::Retry:
        passwordEdit->clear();
        passwordEdit->setFocus();
        break;
    case LoginResult::Stay:
        passwordEdit->setFocus();
        break;
    case LoginResult::Failed:
        reject();
        break;
    }
}
