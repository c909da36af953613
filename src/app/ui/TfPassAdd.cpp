/*
 * Collects a new password typed twice in masked boxes and hands the pair to AddPassword. Its
 * result closes the dialog, empties both boxes for another try, or leaves them as typed.
 */
#include "app/ui/TfPassAdd.h"

#include "app/Passwords.h"
#include "app/ui/FormStyle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfPassAdd::TfPassAdd(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("fPassAdd"));
    setWindowTitle(QStringLiteral("PassWord追加登録"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    formstyle::maskPassword(Edit2);
    formstyle::maskPassword(Edit3);
    // BitBtn1 and BitBtn2 are filled in by bitBtnPair through its reference arguments before they
    // are connected below.
    auto *buttons = formstyle::bitBtnPair(this, QStringLiteral("中止"), BitBtn1, BitBtn2);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("新しいPassWord"), Edit2);
    layout->addRow(QStringLiteral("再度、新しいPassWord"), Edit3);
    layout->addRow(buttons);
    setMinimumWidth(340);

    connect(BitBtn1, &QPushButton::clicked, this, &TfPassAdd::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfPassAdd::BitBtn1Click()
{
    // ClearCurrent is handled like ClearNew, since this dialog has no current-password box; both
    // empty the pair and focus the first box. Refused keeps the dialog open with the text
    // unchanged.
    switch (AddPassword(m_session, m_prompter, Edit2->text(), Edit3->text())) {
    case PasswordEditResult::Done:
        accept();
        break;
    case PasswordEditResult::ClearNew:
    case PasswordEditResult::ClearCurrent:
        Edit2->clear();
        Edit3->clear();
        Edit2->setFocus();
        break;
    case PasswordEditResult::Refused:
        break;
    }
}
