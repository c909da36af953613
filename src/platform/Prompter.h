// The one seam through which the program speaks to the teacher: messages, questions,
// beeps, status texts and file choices. The desktop program answers with real dialogs,
// tests with a scripted fake that records every text a teacher would have seen.
#pragma once

#include <QString>

class Prompter
{
public:
    // RetryDiscardBack: "もう一度" (Retry), "破棄して続ける" (Discard), "戻る" (Cancel),
    // for a save that failed before its window moves on.
    enum class Buttons { Ok, YesNo, YesAbort, OkCancel, RetryDiscardBack };
    enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Discard };

    virtual ~Prompter() = default;

    // An information box with an OK button.
    virtual void message(const QString &text) = 0;
    // A warning box with the given buttons; returns the button pressed.
    virtual Answer ask(const QString &text, Buttons buttons) = 0;
    // The same, with the safe answer (No, Cancel, Abort) as the default button: for
    // questions whose other answer discards or replaces scores, where an Enter pressed
    // out of habit must change nothing.
    virtual Answer askSafely(const QString &text, Buttons buttons) { return ask(text, buttons); }
    // The system beep of a refused edit.
    virtual void beep() = 0;
    // A passing progress text (a status bar or a printing notice); may be ignored.
    virtual void status(const QString &text) { (void)text; }

    // File and folder choices; an empty result means the teacher cancelled.
    virtual QString chooseOpenFile(const QString &caption, const QString &folder,
                                   const QString &filter) = 0;
    virtual QString chooseSaveFile(const QString &caption, const QString &folder,
                                   const QString &filter) = 0;
    virtual QString chooseFolder(const QString &caption, const QString &folder) = 0;
};

// A prompter that hands everything on to another one: the base of those that change
// one thing (a message left out, status texts shown in a form of their own).
class ForwardingPrompter : public Prompter
{
public:
    explicit ForwardingPrompter(Prompter &inner) : m_inner(inner) {}

    void message(const QString &text) override { m_inner.message(text); }
    Answer ask(const QString &text, Buttons buttons) override { return m_inner.ask(text, buttons); }
    Answer askSafely(const QString &text, Buttons buttons) override
    {
        return m_inner.askSafely(text, buttons);
    }
    void beep() override { m_inner.beep(); }
    void status(const QString &text) override { m_inner.status(text); }
    QString chooseOpenFile(const QString &caption, const QString &folder,
                           const QString &filter) override
    {
        return m_inner.chooseOpenFile(caption, folder, filter);
    }
    QString chooseSaveFile(const QString &caption, const QString &folder,
                           const QString &filter) override
    {
        return m_inner.chooseSaveFile(caption, folder, filter);
    }
    QString chooseFolder(const QString &caption, const QString &folder) override
    {
        return m_inner.chooseFolder(caption, folder);
    }

private:
    Prompter &m_inner;
};
