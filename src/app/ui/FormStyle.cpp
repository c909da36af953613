/*
 * Turns a line edit into a masked password box and places one widget just under another in screen
 * coordinates.
 */
#include "app/ui/FormStyle.h"

#include <QLineEdit>

namespace formstyle {

void maskPassword(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void placeBelow(QWidget *dialog, const QWidget *anchor)
{
    dialog->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

} // namespace formstyle
