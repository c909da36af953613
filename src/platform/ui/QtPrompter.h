// The desktop program's answer to the Prompter seam: message boxes with the exact
// buttons, the system beep, and the platform's file and folder dialogs.
#pragma once

#include "platform/Prompter.h"

class QWidget;
class QStatusBar;

class QtPrompter : public Prompter
{
public:
    void message(const QString &text) override;
    Answer ask(const QString &text, Buttons buttons) override;
    Answer askSafely(const QString &text, Buttons buttons) override;
    void beep() override;
    void status(const QString &text) override;
    QString chooseOpenFile(const QString &caption, const QString &folder,
                           const QString &filter) override;
    QString chooseSaveFile(const QString &caption, const QString &folder,
                           const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &folder) override;

    // Where status texts go; none shows them nowhere.
    void setStatusBar(QStatusBar *bar) { m_statusBar = bar; }

private:
    Answer askWith(const QString &text, Buttons buttons, bool safeDefault);

    QStatusBar *m_statusBar = nullptr;
};

// The window a box opens over: the active modal form, else the active window.
QWidget *DialogParent();
