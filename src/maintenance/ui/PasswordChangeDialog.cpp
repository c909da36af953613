/*
 * Asks for the current password and a new one twice, passes all three to ChangePassword, and
 * closes only on Done.
 */
#include "maintenance/ui/PasswordChangeDialog.h"

#include "data/Passwords.h"
#include "platform/ui/FormStyle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

PasswordChangeDialog::PasswordChangeDialog(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("PasswordChangeDialog"));
    setWindowTitle(QStringLiteral("PassWord変更"));
    currentPasswordEdit = new QLineEdit(this);
    currentPasswordEdit->setObjectName(QStringLiteral("currentPasswordEdit"));
    newPasswordEdit = new QLineEdit(this);
    newPasswordEdit->setObjectName(QStringLiteral("newPasswordEdit"));
    repeatPasswordEdit = new QLineEdit(this);
    repeatPasswordEdit->setObjectName(QStringLiteral("repeatPasswordEdit"));
    for (QLineEdit *edit : {currentPasswordEdit, newPasswordEdit, repeatPasswordEdit})
        formstyle::maskPassword(edit);
    auto *buttons = formstyle::okCancelPair(this, QStringLiteral("中止"), okButton, cancelButton);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("現在のPassWord"), currentPasswordEdit);
    layout->addRow(QStringLiteral("新しいPassWord"), newPasswordEdit);
    layout->addRow(QStringLiteral("再度、新しいPassWord"), repeatPasswordEdit);
    layout->addRow(buttons);
    setMinimumWidth(340);

    connect(okButton, &QPushButton::clicked, this, &PasswordChangeDialog::changePassword);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordChangeDialog::changePassword()
{
    // Each failure result clears only the fields it names: ClearCurrent empties the current
    // password and keeps the new pair, and ClearNew empties the new pair and keeps the current
    // one. Refused changes nothing and the dialog stays open.
    switch (ChangePassword(m_session, m_prompter, currentPasswordEdit->text(),
                           newPasswordEdit->text(), repeatPasswordEdit->text())) {
    case PasswordEditResult::Done:
        accept();
        break;
    case PasswordEditResult::ClearCurrent:
        currentPasswordEdit->clear();
        currentPasswordEdit->setFocus();
        break;
    case PasswordEditResult::ClearNew:
        newPasswordEdit->clear();
        repeatPasswordEdit->clear();
        newPasswordEdit->setFocus();
        break;
    case PasswordEditResult::Refused:
        break;
    }
}
