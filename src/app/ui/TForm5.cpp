#include "app/ui/TForm5.h"

#include "app/SchoolYear.h"
#include "app/Session.h"
#include "app/ui/SchoolYearBox.h"
#include "maintenance/ui/TForm6.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

TForm5::TForm5(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("年度入力"));
    SpinEdit1 = NewSchoolYearBox(session.EditYear, this);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("キャンセル"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(BitBtn1, QDialogButtonBox::AcceptRole);
    buttons->addButton(BitBtn2, QDialogButtonBox::RejectRole);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("処理年度"), SpinEdit1);
    layout->addRow(buttons);
    setMinimumWidth(260);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm5::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm5::BitBtn1Click()
{
    if (AcceptSchoolYear(m_session, m_prompter, SpinEdit1->value(), ClassSettingDialog(this)))
        accept();
}
