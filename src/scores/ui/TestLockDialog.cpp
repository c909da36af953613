/*
 * Shows one check box per test, captioned with the session's test name and ticked when its lock is
 * "lock", laid out in columns of five. A right press on a box is taken by the event filter and
 * opens TestNameDialog, and an accepted name changes only that box's caption. done writes "lock"
 * or "unlock" for every test back into the session when the dialog is accepted. captions() reads
 * the box texts back in test order.
 */
#include "scores/ui/TestLockDialog.h"

#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ui/FormStyle.h"
#include "scores/ui/TestNameDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

TestLockDialog::TestLockDialog(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("シート属性"));
    auto *grid = new QGridLayout;
    for (int t = 1; t <= sheet::Tests; ++t) {
        auto *box = new QCheckBox(cp932::toDisplay(session.TestName[static_cast<size_t>(t)]), this);
        box->setObjectName(QStringLiteral("choice_%1").arg(t));
        box->setChecked(session.TestLock[static_cast<size_t>(t)] == "lock");
        // The filter sees right presses before the check box does.
        box->installEventFilter(this);
        // Five rows per column: test 7 goes to row 1 of column 1.
        grid->addWidget(box, (t - 1) % 5, (t - 1) / 5);
        m_boxes[static_cast<size_t>(t)] = box;
    }
    auto *buttons = formstyle::okCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(
        new QLabel(QStringLiteral("※ 各シートのロックと、テスト名の変更ができます。"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("テスト名を右クリックすると、テスト名の変更ができます。"), this));
    layout->addWidget(buttons);
}

QStringList TestLockDialog::captions() const
{
    QStringList names;
    for (int t = 1; t <= sheet::Tests; ++t)
        names << m_boxes[static_cast<size_t>(t)]->text();
    return names;
}

bool TestLockDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // Slot 0 of m_boxes is null, and the null check skips it.
        for (QCheckBox *box : m_boxes) {
            if (box && box == watched) {
                rename(box);
                // The press is consumed, so a right click never toggles the box.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TestLockDialog::rename(QCheckBox *box)
{
    TestNameDialog dialog(m_prompter, box->text(), this);
    // The rename dialog is placed from the parent's position, or from this dialog's own when it
    // has no parent.
    const QPoint origin = parentWidget() ? parentWidget()->pos() : pos();
    dialog.move(origin + QPoint(20, 20));
    if (dialog.exec() == QDialog::Accepted)
        box->setText(dialog.name());
}

void TestLockDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // Locks are written only on OK; Cancel leaves every TestLock untouched.
        for (int t = 1; t <= sheet::Tests; ++t)
            m_session.TestLock[static_cast<size_t>(t)] =
                m_boxes[static_cast<size_t>(t)]->isChecked() ? QByteArrayLiteral("lock")
                                                             : QByteArrayLiteral("unlock");
    }
    QDialog::done(result);
}
