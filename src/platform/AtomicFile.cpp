#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace atomicfile {

namespace {

// The temporary name QSaveFile gives: the target's name, a dot and six characters.
const QRegularExpression &leftoverName()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(.+)\.[A-Za-z0-9]{6}$)"));
    return pattern;
}

} // namespace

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

bool isLeftover(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return false;
    const auto match = leftoverName().match(info.fileName());
    if (!match.hasMatch())
        return false;
    // Only beside the program's own data files: in a folder a teacher chose for an
    // export, "notes.txt.backup" is the teacher's file, not a save cut short.
    const QFileInfo base(info.dir().filePath(match.captured(1)));
    const QString suffix = base.suffix().toLower();
    return base.isFile() && (suffix == QLatin1String("dat") || suffix == QLatin1String("ini"));
}

int removeLeftovers(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    const auto names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (isLeftover(path) && QFile::remove(path))
            ++removed;
    }
    return removed;
}

bool write(const QString &path, const std::function<bool(QIODevice &)> &writer, QString *error)
{
    removeLeftovers(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!writer(file) || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool write(const QString &path, const QByteArray &data, QString *error)
{
    return write(
        path, [&data](QIODevice &device) { return device.write(data) == data.size(); }, error);
}

bool read(const QString &path, qint64 limit, QByteArray &data, QString *error)
{
    if (!isRegularFile(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > limit) {
        if (error)
            *error = QStringLiteral("file is larger than %1 bytes").arg(limit);
        return false;
    }
    data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || data.size() > limit) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace atomicfile
