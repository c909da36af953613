/*
 * Asks for a new password twice, hands both texts to AddPassword, and closes only when it reports
 * Done.
 */
#include "maintenance/ui/PasswordAddDialog.h"

#include "data/Passwords.h"
#include "platform/ui/FormStyle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

PasswordAddDialog::PasswordAddDialog(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("PasswordAddDialog"));
    setWindowTitle(QStringLiteral("PassWord追加登録"));
    newPasswordEdit = new QLineEdit(this);
    newPasswordEdit->setObjectName(QStringLiteral("newPasswordEdit"));
    repeatPasswordEdit = new QLineEdit(this);
    repeatPasswordEdit->setObjectName(QStringLiteral("repeatPasswordEdit"));
    formstyle::maskPassword(newPasswordEdit);
    formstyle::maskPassword(repeatPasswordEdit);
    auto *buttons = formstyle::okCancelPair(this, QStringLiteral("中止"), okButton, cancelButton);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("新しいPassWord"), newPasswordEdit);
    layout->addRow(QStringLiteral("再度、新しいPassWord"), repeatPasswordEdit);
    layout->addRow(buttons);
    setMinimumWidth(340);

    connect(okButton, &QPushButton::clicked, this, &PasswordAddDialog::addPassword);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordAddDialog::addPassword()
{
    // This dialog has no current-password box, so ClearNew and ClearCurrent both empty the two new
    // fields and put the cursor back in the first one; Refused keeps everything as typed and
    // leaves the dialog open.
    switch (
        AddPassword(m_session, m_prompter, newPasswordEdit->text(), repeatPasswordEdit->text())) {
    case PasswordEditResult::Done:
        accept();
        break;
    case PasswordEditResult::ClearNew:
    case PasswordEditResult::ClearCurrent:
        newPasswordEdit->clear();
        repeatPasswordEdit->clear();
        newPasswordEdit->setFocus();
        break;
    case PasswordEditResult::Refused:
        break;
    }
}
