/*
 * Collects the current password and a new one typed twice, all masked, and hands the three to
 * ChangePassword. Its result closes the dialog, empties just the boxes that need retyping, or
 * leaves everything as typed.
 */
#include "app/ui/TfPassChange.h"

#include "app/Passwords.h"
#include "app/ui/FormStyle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfPassChange::TfPassChange(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("fPassChange"));
    setWindowTitle(QStringLiteral("PassWord変更"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    for (QLineEdit *edit : {Edit1, Edit2, Edit3})
        formstyle::maskPassword(edit);
    // BitBtn1 and BitBtn2 are filled in by bitBtnPair through its reference arguments before they
    // are connected below.
    auto *buttons = formstyle::bitBtnPair(this, QStringLiteral("中止"), BitBtn1, BitBtn2);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("現在のPassWord"), Edit1);
    layout->addRow(QStringLiteral("新しいPassWord"), Edit2);
    layout->addRow(QStringLiteral("再度、新しいPassWord"), Edit3);
    layout->addRow(buttons);
    setMinimumWidth(340);

    connect(BitBtn1, &QPushButton::clicked, this, &TfPassChange::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfPassChange::BitBtn1Click()
{
    // ClearCurrent empties only the current-password box so the new entries stay. ClearNew empties
    // both new boxes and focuses the first. Refused keeps the dialog open unchanged.
    switch (ChangePassword(m_session, m_prompter, Edit1->text(), Edit2->text(), Edit3->text())) {
    case PasswordEditResult::Done:
        accept();
        break;
    case PasswordEditResult::ClearCurrent:
        Edit1->clear();
        Edit1->setFocus();
        break;
    case PasswordEditResult::ClearNew:
        Edit2->clear();
        Edit3->clear();
        Edit2->setFocus();
        break;
    case PasswordEditResult::Refused:
        break;
    }
}
