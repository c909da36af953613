/*
 * Implements the save path. write() removes stale temporaries in the target's folder, creates a
 * freshly named temporary beside the target, lets a writer fill it, then flushes, syncs and closes
 * it. It then renames it over the target and, off Windows, syncs the folder. Any failure removes
 * the temporary and leaves the target as it was. Temporary names carry the computer tag and
 * process id, so isLeftover can tell a live save from a dead one or an old one. Failure texts come
 * from matching Qt's error string against known system codes, plus a free-space check when a write
 * stopped short.
 */
#include "platform/AtomicFile.h"

#include "platform/LocalProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace atomicfile {

namespace {

const QString FullDisk = QStringLiteral("ディスクがいっぱいです。");

// One hour, in seconds.
constexpr qint64 LeftoverAgeSeconds = 60 * 60;

// ".<name>.karuten-<computer>-<process>-<six letters or digits>.tmp"
const QRegularExpression &temporaryName()
{
    // Capture 1 is the target name, 2 the computer tag and 3 the process id. For example,
    // ".marks.dat.karuten-PC1-4120-a9Bc0Z.tmp" gives 2 = "PC1" and 3 = "4120".
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\.(.+)\.karuten-([A-Za-z0-9-]+)-([0-9]+)-[A-Za-z0-9]{6}\.tmp$)"));
    return pattern;
}

QString randomLetters()
{
    // There are 62 characters; bounded(62) picks an index from 0 to 61, so the terminating NUL is
    // never chosen.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return text;
}

// Creates the temporary file beside `path`: a new name each time, never an existing file.
bool createTemporary(const QString &path, QFile &file, QString *error)
{
    const QString pattern = temporaryPattern(path);
    // Up to 100 names are tried. NewOnly makes open fail when the name exists, so an existing file
    // is never overwritten.
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(QString(pattern).replace(QStringLiteral("XXXXXX"), randomLetters()));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        // If the failed name does not exist, the failure was not a clash, so another name would
        // fail the same way.
        if (!QFileInfo::exists(file.fileName()))
            break; // not a clash of names: the folder itself refuses
    }
    // The error reported is that of the last attempt.
    if (error)
        *error = describeFailure(file.errorString());
    return false;
}

// Puts the written bytes on the disk itself: a power cut after the rename must not
// find the new name pointing at an empty file.
bool syncToDisk(QFile &file, QString *error)
{
    if (!file.flush()) {
        if (error)
            *error = describeWriteFailure(file);
        return false;
    }
#ifdef Q_OS_WIN
    const bool synced =
        FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
#else
    const bool synced = ::fsync(file.handle()) == 0 || errno == EINVAL; // EINVAL: cannot sync
#endif
    // qt_error_string() with no code describes the last system error of the failed sync.
    if (!synced && error)
        *error = describeFailure(qt_error_string());
    return synced;
}

bool replace(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move is on the disk.
    const bool moved =
        MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // POSIX rename replaces the target in one step within a file system, and the temporary always
    // sits in the target's own folder.
    const bool moved =
        ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
    if (!moved && error)
        *error = describeFailure(qt_error_string());
    return moved;
}

#ifndef Q_OS_WIN
// The rename itself is on the disk only once the folder is: best effort, since some
// file systems (network shares) cannot sync a folder.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

// Matching is by text, since only the error string of the failure reaches here; a code matches
// when qt_error_string gives exactly the same words.
bool sameSystemError(const QString &text, int code)
{
    return text == qt_error_string(code);
}

} // namespace

namespace {

// A full disk, a read-only disk and a refused permission, named; nothing for another error.
QString namedFailure(const QString &systemError)
{
#ifdef Q_OS_WIN
    const int full[] = {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL};
    const int readOnly[] = {ERROR_WRITE_PROTECT};
    const int refused[] = {ERROR_ACCESS_DENIED};
#else
    const int full[] = {ENOSPC, EDQUOT};
    const int readOnly[] = {EROFS};
    const int refused[] = {EACCES, EPERM};
#endif
    // Full disk is checked first, then read-only, then refused permission; the first match wins.
    for (int code : full)
        if (sameSystemError(systemError, code))
            return FullDisk;
    for (int code : readOnly)
        if (sameSystemError(systemError, code))
            return QStringLiteral("ディスクが読み取り専用です。");
    for (int code : refused)
        if (sameSystemError(systemError, code))
            return QStringLiteral("書き込みが許可されていません。");
    return {};
}

// Less than this free after a write stopped short: the disk is full (what is left is
// the file system's own).
constexpr qint64 NoRoomLeft = 64 * 1024;

bool noRoomLeftBeside(const QString &path)
{
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    // Storage that is invalid or reports a negative free size is never judged full.
    return disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < NoRoomLeft;
}

QString unnamedFailure(const QString &systemError)
{
    return QStringLiteral("書き込みに失敗しました（%1）。").arg(systemError);
}

} // namespace

QString describeFailure(const QString &systemError)
{
    const QString named = namedFailure(systemError);
    // An error with no name is shown with the system's own text in brackets.
    return named.isEmpty() ? unnamedFailure(systemError) : named;
}

QString describeWriteFailure(const QFileDevice &file)
{
    const QString systemError = file.errorString();
    if (const QString named = namedFailure(systemError); !named.isEmpty())
        return named;
    // The free-space check runs only when no named error matched, as after a short write that left
    // Qt without a system error.
    return noRoomLeftBeside(file.fileName()) ? FullDisk : unnamedFailure(systemError);
}

QString failureMessage(const QString &headline, const QString &path, const QString &reason)
{
    // For example, headline H, path /d/a.dat and reason R give "H\n\n/d/a.dat\nR". An empty reason
    // drops the last line.
    QString text = headline + QStringLiteral("\n\n") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString temporaryPattern(const QString &path)
{
    const QFileInfo target(path);
    // The first arg fills the name and computer tag, the second the process id. XXXXXX is replaced
    // later by createTemporary. For example, "/d/marks.dat" gives
    // "/d/.marks.dat.karuten-<tag>-<pid>-XXXXXX.tmp".
    return target.dir().filePath(QStringLiteral(".%1.karuten-%2-%3-XXXXXX.tmp")
                                     .arg(target.fileName(), localprocess::hostTag())
                                     .arg(localprocess::currentId()));
}

bool isRegularFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (info.isFile())
        return true;
    if (error) {
        if (!info.exists())
            *error = QStringLiteral("file does not exist");
        else if (info.isDir())
            *error = QStringLiteral("is a directory");
        else
            *error = QStringLiteral("is not a regular file");
    }
    return false;
}

bool folderWritable(const QString &folder, QString *error)
{
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("フォルダーがありません。");
        return false;
    }
    // Permission bits say nothing of a read-only mount or a share's own rules: try it.
    QFile probe;
    // The probe is named as a save of "probe" would be, so if it stays behind, isTemporary
    // recognizes it and removeLeftovers can clear it.
    if (!createTemporary(QDir(folder).filePath(QStringLiteral("probe")), probe, error))
        return false;
    probe.remove();
    return true;
}

bool isTemporary(const QString &path)
{
    const QFileInfo info(path);
    // Symlinks are excluded, so removeLeftovers never deletes through a link.
    return info.isFile() && !info.isSymLink() && temporaryName().match(info.fileName()).hasMatch();
}

bool isLeftover(const QString &path)
{
    if (!isTemporary(path))
        return false;
    const QFileInfo info(path);
    const auto match = temporaryName().match(info.fileName());
    const qint64 pid = match.captured(3).toLongLong();
    const bool ownComputer = match.captured(2) == localprocess::hostTag();
    if (ownComputer && pid == localprocess::currentId())
        return false; // a save of this very program, under way
    // On this computer, a temporary whose process is gone is a leftover at any age.
    if (ownComputer && !localprocess::running(pid))
        return true;
    // Any other case is judged by age alone, including another computer or another live process
    // here. For example, a file modified two hours ago is a leftover.
    return info.lastModified().secsTo(QDateTime::currentDateTime()) > LeftoverAgeSeconds;
}

int removeLeftovers(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    // Hidden is needed because temporary names start with a dot, which makes them hidden on
    // Unix-like systems.
    const auto names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        // Files that cannot be removed are skipped and not counted.
        if (isLeftover(path) && QFile::remove(path))
            ++removed;
    }
    return removed;
}

bool write(const QString &path, const std::function<bool(QIODevice &)> &writer, QString *error)
{
    const QFileInfo target(path);
    // The count is not used; the cleanup simply runs before every save.
    removeLeftovers(target.absolutePath());
    QFile file;
    if (!createTemporary(target.absoluteFilePath(), file, error))
        return false;
    // The new file keeps the permissions the old one had.
    if (target.exists())
        file.setPermissions(QFile::permissions(path));
    // Each failure before the rename closes and deletes the temporary, so only the old target
    // remains.
    const auto fail = [&file, error](const QString &reason) {
        if (error)
            *error = reason;
        file.close();
        file.remove();
        return false;
    };
    // The error check also catches a writer that returned true after QFile had recorded a failed
    // write.
    if (!writer(file) || file.error() != QFileDevice::NoError)
        return fail(describeWriteFailure(file));
    QString reason;
    if (!syncToDisk(file, &reason))
        return fail(reason);
    file.close();
    // Closing can still write buffered data, so the error is checked again after close.
    if (file.error() != QFileDevice::NoError)
        return fail(describeWriteFailure(file));
    // The target is unchanged when the rename fails; only the temporary is removed.
    if (!replace(file.fileName(), target.absoluteFilePath(), &reason)) {
        file.remove();
        if (error)
            *error = reason;
        return false;
    }
#ifndef Q_OS_WIN
    // The rename reaches the disk only once the folder's entry does.
    syncFolder(target.absolutePath());
#endif
    return true;
}

bool write(const QString &path, const QByteArray &data, QString *error)
{
    // A short write makes the writer return false, so write() describes it through
    // describeWriteFailure.
    return write(
        path, [&data](QIODevice &device) { return device.write(data) == data.size(); }, error);
}

bool read(const QString &path, qint64 limit, QByteArray &data, QString *error)
{
    // The type is checked before opening, so a named pipe is never opened.
    if (!isRegularFile(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The reported size rejects a file that is too large before anything is read.
    if (file.size() > limit) {
        if (error)
            *error = QStringLiteral("file is larger than %1 bytes").arg(limit);
        return false;
    }
    // Reading one byte more than the limit catches a file that grew after the size check. For
    // example, with limit 100, reading 101 bytes is an error.
    data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || data.size() > limit) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace atomicfile
