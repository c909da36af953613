/*
 * Edits one test name in a line edit filled with the current name. OK runs testNameProblem on the
 * text, and Cancel closes without any check.
 */
#include "scores/ui/TestNameDialog.h"

#include "platform/Prompter.h"
#include "platform/ui/FormStyle.h"
#include "scores/SheetAttributes.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

TestNameDialog::TestNameDialog(Prompter &prompter, const QString &name, QWidget *parent)
    : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("テスト名変更"));
    m_edit = new QLineEdit(name, this);
    m_edit->setObjectName(QStringLiteral("testNameEdit"));
    m_edit->setFixedWidth(205);
    auto *buttons = formstyle::okCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

QString TestNameDialog::name() const
{
    return m_edit->text();
}

void TestNameDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        const QString problem = testNameProblem(name());
        if (!problem.isEmpty()) {
            m_prompter.message(problem);
            // Returning without QDialog::done keeps the dialog open so the name can be corrected
            // after the message.
            return;
        }
    }
    QDialog::done(result);
}
