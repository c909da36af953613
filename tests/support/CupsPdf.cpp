#include "support/CupsPdf.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace cupspdf {

QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The queue whose device is cups-pdf, from `lpstat -v`.
QString queue()
{
    const QString devices = run(QStringLiteral("lpstat"), {QStringLiteral("-v")});
    const auto match =
        QRegularExpression(QStringLiteral("device for (\\S+): cups-pdf:/")).match(devices);
    return match.hasMatch() ? match.captured(1) : QString();
}

// cups-pdf's "Out" folder for jobs of this user (Debian: ${HOME}/PDF).
QString outputFolder()
{
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : conf.readAll().split('\n')) {
            if (line.startsWith("Out "))
                out = QString::fromUtf8(line.mid(4).trimmed());
        }
    }
    out.replace(QStringLiteral("${HOME}"), QDir::homePath());
    out.replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER", QStringLiteral("root")));
    return out;
}

QStringList pdfFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// Waits for a PDF that was not there before and whose size has settled.
QString waitForNewPdf(const QString &folder, const QStringList &before)
{
    QDeadlineTimer deadline(120000);
    // Sizes per file: with two jobs arriving together, one shared size would flip
    // between them and never settle.
    QHash<QString, qint64> lastSizes;
    while (!deadline.hasExpired()) {
        for (const QString &name : pdfFiles(folder)) {
            if (before.contains(name))
                continue;
            const qint64 size = QFileInfo(QDir(folder).filePath(name)).size();
            if (size > 0 && size == lastSizes.value(name, -1))
                return QDir(folder).filePath(name);
            lastSizes[name] = size;
        }
        QThread::msleep(500);
    }
    return {};
}

QString whyNotAvailable()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty())
        return QStringLiteral("no CUPS here: lpstat is not installed (packages cups cups-client "
                              "printer-driver-cups-pdf, started by scripts/test.sh)");
    if (queue().isEmpty())
        return QStringLiteral("no cups-pdf queue: cupsd is not running or has no cups-pdf "
                              "printer (scripts/test.sh adds one with lpadmin)");
    return {};
}

} // namespace cupspdf
