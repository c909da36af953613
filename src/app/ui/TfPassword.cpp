/*
 * Login dialog with a masked password box and two buttons. Construction resets the session's
 * attempt count and slot, and the settings are read on the first show. Every click of the login
 * button goes through TryLogin, whose result accepts, empties and refocuses the box, refocuses
 * only, or rejects.
 */
#include "app/ui/TfPassword.h"

#include "app/Passwords.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "app/ui/FormStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfPassword::TfPassword(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("fPassword"));
    setWindowTitle(QStringLiteral("Password入力"));
    // Reset before the first try reaches TryLogin, so every dialog starts with no attempts and no
    // chosen slot.
    session.LoginAttempts = 0;
    session.LoginSlot = -1;

    auto *label = new QLabel(QStringLiteral("Password"), this);
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    formstyle::maskPassword(Edit);
    label->setBuddy(Edit);
    BitBtn1 = new QPushButton(QStringLiteral("認　証"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Default button, so Enter in the password box runs the login.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("中止"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Edit);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    connect(BitBtn1, &QPushButton::clicked, this, &TfPassword::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfPassword::showEvent(QShowEvent *event)
{
    // The settings file is read when the login dialog first shows, so a program that
    // ends here has read its settings but never writes them.
    if (!m_settingsRead) {
        // Set before reading so a later show of the same dialog does not read the settings a
        // second time.
        m_settingsRead = true;
        ReadSettings(m_session, m_prompter);
    }
    QDialog::showEvent(event);
}

void TfPassword::BitBtn1Click()
{
    // Retry empties the box for a fresh entry. Stay keeps the typed text and only returns focus.
    // Failed rejects the dialog.
    switch (TryLogin(m_session, m_prompter, Edit->text())) {
    case LoginResult::Accepted:
        accept();
        break;
    case LoginResult::Retry:
        Edit->clear();
        Edit->setFocus();
        break;
    case LoginResult::Stay:
        Edit->setFocus();
        break;
    case LoginResult::Failed:
        reject();
        break;
    }
}
