/*
 * Announces and detects other programs with the same score file open, through marker files beside
 * it. enter writes one marker, named by this computer's tag and process id and holding user, host
 * and ISO time, and remembers it in m_path after leaving any earlier one; leave removes it, and
 * the destructor calls leave. renew touches its modification time. others scans the folder for
 * markers of the same score file, deletes stale ones and reads the rest, which othersText joins
 * for display.
 */
#include "data/Presence.h"

#include "data/GradeLock.h"
#include "platform/AtomicFile.h"
#include "platform/LocalProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

QString ownPath(const QString &scoreFile)
{
    return scoreFile + QStringLiteral(".%1-%2.presence")
                           .arg(localprocess::hostTag())
                           .arg(localprocess::currentId());
}

// "<score file name>.<computer>-<process>.presence"
QRegularExpression presenceName(const QString &scoreFileName)
{
    // Escaping makes dots in the score file name match literally; capture 1 is the computer tag,
    // capture 2 the process id.
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(scoreFileName) +
                              QStringLiteral(R"(\.([A-Za-z0-9-]+)-([0-9]+)\.presence$)"));
}

} // namespace

Presence::~Presence()
{
    leave();
}

void Presence::enter(const QString &scoreFile)
{
    const QString path = ownPath(scoreFile);
    // Entering the same file again keeps the existing marker rather than removing and rewriting
    // it.
    if (path == m_path)
        return;
    leave();
    const QByteArray text = GradeLock::currentUser().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n' +
                            QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    // Telling the others is a courtesy: a folder that refuses it refuses the saves too,
    // and those say so.
    if (atomicfile::write(path, text))
        m_path = path;
}

void Presence::leave()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
}

void Presence::renew() const
{
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    // Append opens without truncating, so only the time changes.
    if (file.open(QIODevice::Append))
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

QList<Presence::Someone> Presence::others(const QString &scoreFile)
{
    QList<Someone> found;
    const QFileInfo score(scoreFile);
    const QDir folder = score.dir();
    const QRegularExpression pattern = presenceName(score.fileName());
    // entryList yields bare names, so this program's own marker is compared by file name.
    const QString own = QFileInfo(ownPath(scoreFile)).fileName();
    const auto names = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const auto match = pattern.match(name);
        if (!match.hasMatch() || name == own)
            continue;
        const QString path = folder.filePath(name);
        const QFileInfo info(path);
        // A process check is possible only on this computer; markers from others age out. A marker
        // untouched for 13 hours is removed even if its program still runs.
        const bool ownComputer = match.captured(1) == localprocess::hostTag();
        const bool gone =
            (ownComputer && !localprocess::running(match.captured(2).toLongLong())) ||
            info.lastModified().secsTo(QDateTime::currentDateTime()) > GoneAfterSeconds;
        if (gone) {
            QFile::remove(path);
            continue;
        }
        QByteArray text;
        // A marker that cannot be read within 4096 bytes is skipped but kept.
        if (!atomicfile::read(path, 4096, text))
            continue;
        const QList<QByteArray> lines = text.split('\n');
        Someone someone;
        // value() gives an empty array for a missing line, so a short file yields empty fields
        // rather than a failure.
        someone.user = QString::fromUtf8(lines.value(0)).trimmed();
        someone.host = QString::fromUtf8(lines.value(1)).trimmed();
        someone.since =
            QDateTime::fromString(QString::fromUtf8(lines.value(2)).trimmed(), Qt::ISODate);
        if (someone.user.isEmpty())
            someone.user = QStringLiteral("不明");
        found.append(someone);
    }
    return found;
}

QString Presence::othersText(const QString &scoreFile)
{
    QStringList names;
    for (const Someone &someone : others(scoreFile))
        names << QStringLiteral("%1（%2）").arg(someone.user, someone.host);
    return names.isEmpty() ? QString()
                           : QStringLiteral("ほかに 入力中：") + names.join(QStringLiteral("、"));
}

bool Presence::isPresenceFile(const QString &name)
{
    // Only the suffix is checked, not the full presence name pattern.
    return name.endsWith(QStringLiteral(".presence"));
}
