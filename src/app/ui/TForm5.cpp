/*
 * Asks for the school year in a spin box seeded from the session's EditYear. It accepts only when
 * AcceptSchoolYear agrees, handing it the class setting dialog made with this dialog as owner.
 */
#include "app/ui/TForm5.h"

#include "app/SchoolYear.h"
#include "app/Session.h"
#include "app/ui/FormStyle.h"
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
    // BitBtn1 and BitBtn2 are filled in by bitBtnPair through its reference arguments before they
    // are connected below.
    auto *buttons = formstyle::bitBtnPair(this, QStringLiteral("キャンセル"), BitBtn1, BitBtn2);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("処理年度"), SpinEdit1);
    layout->addRow(buttons);
    setMinimumWidth(260);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm5::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm5::BitBtn1Click()
{
    // A refusal leaves the dialog open so another year can be tried.
    if (AcceptSchoolYear(m_session, m_prompter, SpinEdit1->value(), ClassSettingDialog(this)))
        accept();
}
