/*
 * Builds the small widgets and window moves that the program's forms share, so every form gets the
 * same look without setting it up itself. The functions keep no state and do not call one another;
 * each new widget is handed `parent` or the new dialog, so Qt's parent-child ownership deletes it
 * with that widget, and widgets handed back through reference arguments are owned the same way.
 */
#include "platform/ui/FormStyle.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>
#include <algorithm>

namespace formstyle {

void maskPassword(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

QDialogButtonBox *okCancelButtons(QWidget *parent)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, parent);
    // button() finds both buttons because the box was just made with Ok and Cancel; the texts are
    // set here rather than left to Qt's translations.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // The other forms' buttons carry no pictures; these match them.
    for (QAbstractButton *button : buttons->buttons())
        button->setIcon(QIcon());
    return buttons;
}

QDialogButtonBox *okCancelPair(QWidget *parent, const QString &cancelCaption, QPushButton *&ok,
                               QPushButton *&cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), parent);
    ok->setObjectName(QStringLiteral("okButton"));
    // As the default button, OK is the one Enter presses in a dialog holding the box.
    ok->setDefault(true);
    cancel = new QPushButton(cancelCaption, parent);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *buttons = new QDialogButtonBox(parent);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    return buttons;
}

void keepOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    // Clamps the frame's corner into the available area. Example: an area 0..1919 wide and a
    // 400-wide frame at left 1800 give a highest left of 1919-400+1 = 1520, so the window shifts
    // 280 left. A frame wider than the area gets max() = area left, so its left edge stays on
    // screen.
    const int left = std::clamp(frame.left(), room.left(),
                                std::max(room.left(), room.right() - frame.width() + 1));
    const int top = std::clamp(frame.top(), room.top(),
                               std::max(room.top(), room.bottom() - frame.height() + 1));
    // The shift is added to pos() rather than moving to the frame corner, so the window moves by
    // exactly the clamped distance.
    window->move(window->pos() + QPoint(left - frame.left(), top - frame.top()));
}

void placeBelow(QWidget *dialog, const QWidget *anchor)
{
    // mapToGlobal turns the anchor's bottom-left corner into screen coordinates.
    dialog->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

QSpinBox *numberBox(const QString &name, int low, int high, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QRadioButton *groupedRadio(const QString &name, const QString &text, QButtonGroup *group,
                           QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    group->addButton(button);
    return button;
}

QDialog *findDialog(QWidget *parent, QLineEdit *&text, const QString &hint,
                    const std::function<void()> &next)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("findDialog"));
    dialog->setWindowTitle(QStringLiteral("検索"));
    text = new QLineEdit(dialog);
    text->setPlaceholderText(hint);
    auto *button = new QPushButton(QStringLiteral("次を検索(&F)"), dialog);
    button->setDefault(true);
    // The dialog is the connection's context, so `next` is no longer called once the dialog is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, dialog, next);
    auto *row = new QHBoxLayout(dialog);
    row->addWidget(text);
    row->addWidget(button);
    return dialog;
}

} // namespace formstyle
