// What the karuten-cli commands write: results on standard output, and the messages the
// desktop program would show in a box, folded into one line for standard error.
#pragma once

#include <QByteArray>
#include <QString>

class ScriptedPrompter;

// The last message the program showed, on one line; `fallback` when it showed none.
QString LastMessage(const ScriptedPrompter &prompter, const QString &fallback);

// Writes `bytes` to standard output; the exit status: 0, or 1 when they could not be written.
int WriteResult(const QByteArray &bytes);
