#include "app/ui/SchoolYearDialog.h"

#include "data/SchoolYear.h"
#include "data/Session.h"
#include "maintenance/ui/ClassSettingDialog.h"
#include "maintenance/ui/SchoolYearBox.h"
#include "platform/ui/FormStyle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

SchoolYearDialog::SchoolYearDialog(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("SchoolYearDialog"));
    setWindowTitle(QStringLiteral("年度入力"));
    yearBox = NewSchoolYearBox(session.EditYear, this);
    auto *buttons =
        formstyle::okCancelPair(this, QStringLiteral("キャンセル"), okButton, cancelButton);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("処理年度"), yearBox);
    layout->addRow(buttons);
    setMinimumWidth(260);

    connect(okButton, &QPushButton::clicked, this, &SchoolYearDialog::acceptYear);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SchoolYearDialog::acceptYear()
{
    if (AcceptSchoolYear(m_session, m_prompter, yearBox->value(), ClassSettingDialogChooser(this)))
        accept();
}
