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
// its own message to the teacher.
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

// Lets `writer` fill the device; the file is replaced only when the writer returns
// true and the device reports no error.
bool write(const QString &path, const std::function<bool(QIODevice &)> &writer,
           QString *error = nullptr);

// Reads at most `limit` bytes; a larger or unreadable file is an error.
bool read(const QString &path, qint64 limit, QByteArray &data, QString *error = nullptr);

} // namespace atomicfile
