// Every data file is written through here: a temporary file beside the target,
// flushed and renamed over it, so a crash or a full disk never leaves half a file.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

namespace atomicfile {

// Writes `data` to `path` atomically. On failure the old file is untouched and
// `error` (when given) says why, for the log of a test or a tool; the caller shows
// its own message to the teacher. Leftovers of earlier saves into the same folder
// that were cut short (see isLeftover) are removed first.
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

// Lets `writer` fill the device; the file is replaced only when the writer returns
// true and the device reports no error.
bool write(const QString &path, const std::function<bool(QIODevice &)> &writer,
           QString *error = nullptr);

// Reads at most `limit` bytes; a larger or unreadable file is an error, and so is
// anything but a regular file (opening a named pipe would wait forever).
bool read(const QString &path, qint64 limit, QByteArray &data, QString *error = nullptr);

// Whether `path` names a regular file (a link to one counts); when not, `error`
// says what it is instead.
bool isRegularFile(const QString &path, QString *error = nullptr);

// A save killed between creating its temporary file and renaming it leaves
// "<name>.XXXXXX" beside "<name>" (six letters or digits). Only a regular file of
// exactly that form whose base file exists and is one of the program's data files
// (".dat", ".ini") counts.
bool isLeftover(const QString &path);
// Removes the leftovers in `folder`; returns how many were removed.
int removeLeftovers(const QString &folder);

} // namespace atomicfile
