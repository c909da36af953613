// A Prompter that shows nothing: it records every text and answers questions and
// file choices from queues filled beforehand. Used by tests, benchmarks and the
// command-line tool.
#pragma once

#include "platform/Prompter.h"

#include <QQueue>
#include <QStringList>

class ScriptedPrompter : public Prompter
{
public:
    void message(const QString &text) override;
    Answer ask(const QString &text, Buttons buttons) override;
    Answer askSafely(const QString &text, Buttons buttons) override;
    void beep() override { ++beeps; }
    void status(const QString &text) override { statuses.append(text); }
    QString chooseOpenFile(const QString &caption, const QString &folder,
                           const QString &filter) override;
    QString chooseSaveFile(const QString &caption, const QString &folder,
                           const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &folder) override;

    // Everything shown, in order: messages and question texts alike.
    QStringList shown;
    QStringList messages;
    QStringList questions;
    // The questions asked with the safe answer as the default button.
    QStringList safeQuestions;
    QStringList statuses;
    int beeps = 0;

    // Answers for the next questions; when empty, a question gets `defaultAnswer`.
    QQueue<Answer> answers;
    Answer defaultAnswer = Answer::Cancel;
    // Paths for the next file or folder choices; when empty, the choice is cancelled.
    QQueue<QString> paths;
    // What each save-file choice proposed (its folder or file), in order.
    QStringList saveFolders;

    // Shown texts joined with newlines, for readable test failures.
    QString transcript() const { return shown.join(QLatin1Char('\n')); }
};
