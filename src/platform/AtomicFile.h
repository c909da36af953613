// Every data file is written through here: a temporary file of the program's own beside
// the target, written, flushed and synced to the disk, then renamed over the target. A
// crash, a full disk or a read-only folder never leaves half a file or an empty one.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <functional>

namespace atomicfile {

// Writes `data` to `path` atomically. On failure the old file is untouched and `error`
// (when given) says why in words a teacher can act on ("ディスクがいっぱいです。", ...):
// callers put it under their own message. Temporary files of earlier saves into the
// same folder that were cut short (see isLeftover) are removed first.
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

// Lets `writer` fill the device; the file is replaced only when the writer returns
// true and every write, the final flush and the sync to the disk succeeded.
bool write(const QString &path, const std::function<bool(QIODevice &)> &writer,
           QString *error = nullptr);

// Reads at most `limit` bytes; a larger or unreadable file is an error, and so is
// anything but a regular file (opening a named pipe would wait forever).
bool read(const QString &path, qint64 limit, QByteArray &data, QString *error = nullptr);

// Whether `path` names a regular file (a link to one counts); when not, `error`
// says what it is instead.
bool isRegularFile(const QString &path, QString *error = nullptr);

// Whether a new file can be made in `folder` (it exists and this login may write
// there); when not, `error` says why.
bool folderWritable(const QString &folder, QString *error = nullptr);

// The temporary name a save of `path` uses: ".<name>.karuten-<computer>-<process>-XXXXXX.tmp"
// beside it, a name no person would choose for a copy of their own.
QString temporaryPattern(const QString &path);

// Whether `path` is a temporary file of one of this program's saves (on any computer).
bool isTemporary(const QString &path);
// Whether `path` is such a temporary file left by a save that was cut short: its
// program is gone on this computer, or it is older than an hour (a save on another
// computer of a shared folder takes a moment, never an hour). A teacher's own copies
// ("sheet.dat.orig01", "….dat.backup") are never leftovers.
bool isLeftover(const QString &path);
// Removes the leftovers in `folder`; returns how many were removed.
int removeLeftovers(const QString &folder);

// The words for a failed write whose system error text is `systemError`: a full disk, a
// read-only disk and a refused permission are named as such.
QString describeFailure(const QString &systemError);
// The words for a failed write to `file`, asked while what it wrote is still on the
// disk. A write that the disk took only part of leaves Qt without a system error: a
// disk left with no room is then named as full.
QString describeWriteFailure(const QFileDevice &file);

// What a teacher is shown of a failed write: the program's own headline, the file, and
// why ("ディスクがいっぱいです。"), each on a line of its own.
QString failureMessage(const QString &headline, const QString &path, const QString &reason);

} // namespace atomicfile
