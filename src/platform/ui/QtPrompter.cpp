/*
 * Puts Prompter's messages and questions on screen as modal QMessageBox and QFileDialog windows
 * over DialogParent(), so each opens over whichever form is active. A question's button set is
 * mapped to Qt standard buttons on the way in, and the pressed button is mapped back to an Answer
 * on the way out. ask() and askSafely() share askWith(), which differs only in making the harmless
 * answer of the set the default button. Status text goes to a status bar only when one was given.
 */
#include "platform/ui/QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// Set here rather than as the application display name, which Qt would append to
// every window caption.
QString boxTitle()
{
    return QStringLiteral("成績処理『カルテン』");
}

// The final return is reached only for a value outside the enumeration, which gets a plain OK box.
QMessageBox::StandardButtons standardButtons(Prompter::Buttons buttons)
{
    switch (buttons) {
    case Prompter::Buttons::Ok:
        return QMessageBox::Ok;
    case Prompter::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::YesAbort:
        return QMessageBox::Yes | QMessageBox::Abort;
    case Prompter::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompter::Buttons::RetryDiscardBack:
        // The back choice uses the Cancel button, whose text askWith() replaces.
        return QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// exec() returns the pressed StandardButton; any other value, Cancel included, maps to Cancel.
Prompter::Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Prompter::Answer::Ok;
    case QMessageBox::Yes:
        return Prompter::Answer::Yes;
    case QMessageBox::No:
        return Prompter::Answer::No;
    case QMessageBox::Abort:
        return Prompter::Answer::Abort;
    case QMessageBox::Retry:
        return Prompter::Answer::Retry;
    case QMessageBox::Discard:
        return Prompter::Answer::Discard;
    default:
        return Prompter::Answer::Cancel;
    }
}

// Closing a question box with Esc or its close button counts as its "no" answer.
Prompter::Answer escapeAnswer(Prompter::Buttons buttons)
{
    switch (buttons) {
    case Prompter::Buttons::Ok:
        return Prompter::Answer::Ok;
    case Prompter::Buttons::YesNo:
        return Prompter::Answer::No;
    case Prompter::Buttons::YesAbort:
        return Prompter::Answer::Abort;
    case Prompter::Buttons::OkCancel:
    case Prompter::Buttons::RetryDiscardBack:
        return Prompter::Answer::Cancel;
    }
    return Prompter::Answer::Cancel;
}

// The harmless choice of each set is the same answer escapeAnswer() gives: No, Abort or Cancel, or
// Ok for a lone OK.
QMessageBox::StandardButton safeButton(Prompter::Buttons buttons)
{
    switch (buttons) {
    case Prompter::Buttons::Ok:
        return QMessageBox::Ok;
    case Prompter::Buttons::YesNo:
        return QMessageBox::No;
    case Prompter::Buttons::YesAbort:
        return QMessageBox::Abort;
    case Prompter::Buttons::OkCancel:
    case Prompter::Buttons::RetryDiscardBack:
        return QMessageBox::Cancel;
    }
    return QMessageBox::Cancel;
}

} // namespace

QWidget *DialogParent()
{
    // A modal form comes first so a box opened from it stacks above it; with no active window the
    // result is null and the box has no parent.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void QtPrompter::message(const QString &text)
{
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::Ok, DialogParent());
    box.exec();
}

Prompter::Answer QtPrompter::ask(const QString &text, Buttons buttons)
{
    return askWith(text, buttons, false);
}

Prompter::Answer QtPrompter::askSafely(const QString &text, Buttons buttons)
{
    return askWith(text, buttons, true);
}

Prompter::Answer QtPrompter::askWith(const QString &text, Buttons buttons, bool safeDefault)
{
    QMessageBox box(QMessageBox::Warning, boxTitle(), text, standardButtons(buttons),
                    DialogParent());
    // These three buttons exist because standardButtons() gave this set Retry, Discard and Cancel.
    if (buttons == Buttons::RetryDiscardBack) {
        box.button(QMessageBox::Retry)->setText(QStringLiteral("もう一度"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("破棄して続ける"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("戻る"));
    }
    if (safeDefault)
        box.setDefaultButton(safeButton(buttons));
    const int pressed = box.exec();
    // When the box records no clicked button, the answer comes from escapeAnswer() rather than
    // from exec()'s value.
    if (box.clickedButton() == nullptr)
        return escapeAnswer(buttons);
    return answerOf(pressed);
}

void QtPrompter::beep()
{
    QApplication::beep();
}

void QtPrompter::status(const QString &text)
{
    if (m_statusBar)
        m_statusBar->showMessage(text);
}

QString QtPrompter::chooseOpenFile(const QString &caption, const QString &folder,
                                   const QString &filter)
{
    // An empty string means the user cancelled the dialog.
    return QFileDialog::getOpenFileName(DialogParent(), caption, folder, filter);
}

QString QtPrompter::chooseSaveFile(const QString &caption, const QString &folder,
                                   const QString &filter)
{
    return QFileDialog::getSaveFileName(DialogParent(), caption, folder, filter);
}

QString QtPrompter::chooseFolder(const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(DialogParent(), caption, folder,
                                             QFileDialog::ShowDirsOnly);
}
