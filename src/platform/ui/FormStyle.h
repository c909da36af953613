// Small looks shared by the program's forms.
#pragma once

#include <QAction>
#include <QColor>
#include <QKeySequence>
#include <QMenu>
#include <functional>

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QString;
class QWidget;

namespace formstyle {

// The main menu's sky blue.
inline QColor skyBlue()
{
    return QColor(166, 202, 240);
}

// A password box: "*" for every character and no input method.
void maskPassword(QLineEdit *edit);

// OK and "キャンセル" as every form of the program words them, whatever language Qt's
// own texts are in (its standard Cancel button would read "Cancel" on most systems).
QDialogButtonBox *okCancelButtons(QWidget *parent);

// The two buttons of a form, "OK" (the default button) and one with
// `cancelCaption`, in a button box laid out the platform's way.
QDialogButtonBox *okCancelPair(QWidget *parent, const QString &cancelCaption, QPushButton *&ok,
                               QPushButton *&cancel);

// A right-aligned number box for low..high, named `name`.
QSpinBox *numberBox(const QString &name, int low, int high, QWidget *parent);
// A radio button named `name` in `group`.
QRadioButton *groupedRadio(const QString &name, const QString &text, QButtonGroup *group,
                           QWidget *parent);

// Moves a top-level `window` the least distance that puts it wholly on the screen
// it is on, so no form opens with a part out of the teacher's reach.
void keepOnScreen(QWidget *window);

// Places `dialog` with its top-left corner just below `anchor`.
void placeBelow(QWidget *dialog, const QWidget *anchor);

// A menu command of `form`, its shortcut also on the form itself so that it works
// wherever the focus is, calling `handler` on the form.
template <class Form, class Handler>
QAction *addFormCommand(Form *form, QMenu *menu, const QString &text, const QKeySequence &keys,
                        Handler handler)
{
    QAction *action = menu->addAction(text);
    action->setShortcut(keys);
    form->addAction(action);
    QObject::connect(action, &QAction::triggered, form, handler);
    return action;
}

// The small 検索 window of the score and roster forms: a text box (returned in
// `text`, with `hint` shown while empty) and 次を検索, the default button, which calls
// `next`.
QDialog *findDialog(QWidget *parent, QLineEdit *&text, const QString &hint,
                    const std::function<void()> &next);

} // namespace formstyle
