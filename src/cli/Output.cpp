#include "cli/Output.h"

#include "cli/Options.h"
#include "platform/ScriptedPrompter.h"

#include <cstdio>

QString LastMessage(const ScriptedPrompter &prompter, const QString &fallback)
{
    if (prompter.messages.isEmpty())
        return fallback;
    // The boxes' line breaks and indents become single blanks.
    return prompter.messages.last().simplified();
}

int WriteResult(const QByteArray &bytes)
{
    const auto size = static_cast<size_t>(bytes.size());
    // A short write (a full disk behind a redirect) must not end with status 0.
    const bool written = std::fwrite(bytes.constData(), 1, size, stdout) == size;
    if (std::fflush(stdout) != 0 || !written)
        return Options::fail(QStringLiteral("cannot write the result to standard output"));
    return 0;
}
