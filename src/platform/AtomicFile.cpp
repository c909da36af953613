#include "platform/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

namespace atomicfile {

bool write(const QString &path, const std::function<bool(QIODevice &)> &writer, QString *error)
{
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
