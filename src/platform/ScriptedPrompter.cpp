/*
 * Records each text and answers from public queues filled beforehand: questions take the next
 * queued answer or defaultAnswer, and file or folder choices take the next queued path or an empty
 * string, meaning cancelled.
 */
#include "platform/ScriptedPrompter.h"

void ScriptedPrompter::message(const QString &text)
{
    shown.append(text);
    messages.append(text);
}

Prompter::Answer ScriptedPrompter::ask(const QString &text, Buttons buttons)
{
    (void)buttons;
    shown.append(text);
    questions.append(text);
    return answers.isEmpty() ? defaultAnswer : answers.dequeue();
}

QString ScriptedPrompter::chooseOpenFile(const QString &, const QString &, const QString &)
{
    // All three choices share one paths queue, so paths must be queued in call order.
    return paths.isEmpty() ? QString() : paths.dequeue();
}

QString ScriptedPrompter::chooseSaveFile(const QString &, const QString &folder, const QString &)
{
    saveFolders << folder;
    return paths.isEmpty() ? QString() : paths.dequeue();
}

QString ScriptedPrompter::chooseFolder(const QString &, const QString &)
{
    return paths.isEmpty() ? QString() : paths.dequeue();
}

Prompter::Answer ScriptedPrompter::askSafely(const QString &text, Buttons buttons)
{
    // The text is recorded here and then passed to ask, so it also lands in shown and questions
    // and uses the same answers queue.
    safeQuestions.append(text);
    return ask(text, buttons);
}
