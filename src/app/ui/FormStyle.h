// Small looks shared by the program's forms.
#pragma once

#include <QColor>

class QLineEdit;
class QWidget;

namespace formstyle {

// The main menu's sky blue.
inline QColor skyBlue()
{
    return QColor(166, 202, 240);
}

// A password box: "*" for every character and no input method.
void maskPassword(QLineEdit *edit);

// Places `dialog` with its top-left corner just below `anchor`.
void placeBelow(QWidget *dialog, const QWidget *anchor);

} // namespace formstyle
