/*
 * Keeps a crash journal for a score file: one text file per computer and process, whose header
 * line records the score file's size, modification time, owner and SHA-1 digest, followed by one
 * "test slot subject value" line per typed score. append writes the header on the first entry and
 * flushes each line. read and adopt look through leftBehind, so they can find a journal left by an
 * earlier process. setAside and remove act only on this process's own name, so a journal found
 * under another name must be adopted before either can reach it.
 */
#include "data/ScoreJournal.h"

#include "data/StudentRecord.h"
#include "platform/AtomicFile.h"
#include "platform/LocalProcess.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace journal {

namespace {

// The magic holds a space, so read splits it into two header fields and joins them again to
// compare; a valid header therefore has six fields.
const QByteArray magic = QByteArrayLiteral("karuten-journal 1");
// A journal far larger than a whole grade typed many times over is not one.
constexpr qint64 MaxJournalSize = 16 * 1024 * 1024;

// Size and time alone miss a file saved again within the same clock tick; the digest
// of its bytes does not.
QByteArray digestOf(const QString &scoreFile)
{
    QByteArray data;
    // A score file that cannot be read, or is over 64 MiB, gets the digest "-"; such a header
    // matches later only if that file again cannot be read.
    if (!atomicfile::read(scoreFile, 64 * 1024 * 1024, data))
        return QByteArrayLiteral("-");
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex();
}

QByteArray headerFor(const QString &scoreFile, std::int32_t owner)
{
    const QFileInfo base(scoreFile);
    return magic + ' ' + QByteArray::number(base.size()) + ' ' +
           QByteArray::number(base.lastModified().toMSecsSinceEpoch()) + ' ' +
           QByteArray::number(owner) + ' ' + digestOf(scoreFile) + '\n';
}

std::optional<qint64> numberOf(const QByteArray &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<Entry> entryOf(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 4)
        return std::nullopt;
    const auto test = numberOf(fields[0]);
    const auto slot = numberOf(fields[1]);
    const auto subject = numberOf(fields[2]);
    const auto value = numberOf(fields[3]);
    // Lines out of range are dropped rather than failing the read; the value must fit the int16
    // that the score file stores.
    if (!test || !slot || !subject || !value || *test < 1 || *test > sheet::Tests || *slot < 1 ||
        *slot > sheet::MaxSlots || *subject < 1 || *subject > sheet::Subjects ||
        *value < INT16_MIN || *value > INT16_MAX)
        return std::nullopt;
    return Entry{int(*test), int(*slot), int(*subject), std::int16_t(*value)};
}

} // namespace

QString pathFor(const QString &scoreFile)
{
    // For example, "g1.dat" on host "pc01" in process 4312 gives "g1.dat.pc01-4312.journal".
    return scoreFile + QStringLiteral(".%1-%2.journal")
                           .arg(localprocess::hostTag())
                           .arg(localprocess::currentId());
}

QString leftBehind(const QString &scoreFile)
{
    if (QFileInfo::exists(pathFor(scoreFile)))
        return pathFor(scoreFile);
    // The one name the journal had before several computers could type one grade.
    const QString single = scoreFile + QStringLiteral(".journal");
    if (QFileInfo(single).isFile())
        return single;
    // A program of this computer that is gone; another computer's journal belongs to
    // the teacher there, whose program may still be at work.
    const QFileInfo score(scoreFile);
    // The pattern captures the host tag and the process id from names such as
    // "g1.dat.pc01-77.journal".
    const QRegularExpression name(QStringLiteral("^") +
                                  QRegularExpression::escape(score.fileName()) +
                                  QStringLiteral(R"(\.([A-Za-z0-9-]+)-([0-9]+)\.journal$)"));
    const auto names = score.dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString &candidate : names) {
        const auto match = name.match(candidate);
        // Only journals of this computer whose process is no longer running qualify; the first
        // match in the directory listing wins.
        if (match.hasMatch() && match.captured(1) == localprocess::hostTag() &&
            !localprocess::running(match.captured(2).toLongLong()))
            return score.dir().filePath(candidate);
    }
    return QString();
}

bool adopt(const QString &scoreFile)
{
    const QString found = leftBehind(scoreFile);
    if (found.isEmpty())
        return false;
    // A journal already under this process's name needs no rename.
    return found == pathFor(scoreFile) || QFile::rename(found, pathFor(scoreFile));
}

bool append(const QString &scoreFile, std::int32_t owner, const Entry &entry)
{
    QFile file(pathFor(scoreFile));
    // This is checked before open, because opening in append mode creates the file.
    const bool fresh = !QFileInfo::exists(file.fileName());
    if (!fresh && !atomicfile::isRegularFile(file.fileName()))
        return false;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray line;
    if (fresh)
        line = headerFor(scoreFile, owner);
    line += QByteArray::number(entry.test) + ' ' + QByteArray::number(entry.slot) + ' ' +
            QByteArray::number(entry.subject) + ' ' + QByteArray::number(entry.value) + '\n';
    // The size before the write is kept, so a failed write can be cut back to the last whole line.
    const qint64 before = file.size();
    if (file.write(line) == line.size() && file.flush())
        return true;
    // A full disk takes part of a line: cut it off again, so that the next line does
    // not run into it and a torn first line is never taken for a journal.
    file.close();
    if (fresh)
        QFile::remove(file.fileName());
    else
        QFile::resize(file.fileName(), before);
    return false;
}

std::optional<Contents> read(const QString &scoreFile)
{
    QByteArray data;
    const QString path = leftBehind(scoreFile);
    if (path.isEmpty() || !atomicfile::read(path, MaxJournalSize, data))
        return std::nullopt;
    QList<QByteArray> lines = data.split('\n');
    // Splitting "h\na\n" gives ["h", "a", ""]; dropping the last element also drops an
    // unterminated line cut short by a crash.
    lines.removeLast(); // the text after the last line end: empty, or a line cut short
    if (lines.isEmpty())
        return std::nullopt;
    const QList<QByteArray> header = lines.takeFirst().split(' ');
    if (header.size() != 6 || header[0] + ' ' + header[1] != magic)
        return std::nullopt;
    const auto size = numberOf(header[2]);
    const auto modified = numberOf(header[3]);
    const auto owner = numberOf(header[4]);
    if (!size || !modified || !owner)
        return std::nullopt;
    Contents contents;
    contents.baseSize = *size;
    contents.baseModified = *modified;
    contents.owner = std::int32_t(*owner);
    contents.baseDigest = header[5];
    // A malformed line is skipped, and the lines after it are still read.
    for (const QByteArray &line : lines)
        if (const auto entry = entryOf(line))
            contents.entries.append(*entry);
    return contents;
}

bool baseMatches(const Contents &contents, const QString &scoreFile)
{
    const QFileInfo base(scoreFile);
    // All four must agree; the digest catches a save inside the same clock tick that leaves size
    // and time unchanged.
    return base.isFile() && base.size() == contents.baseSize &&
           base.lastModified().toMSecsSinceEpoch() == contents.baseModified &&
           digestOf(scoreFile) == contents.baseDigest;
}

int changedCells(const Contents &contents)
{
    QSet<qint64> cells;
    for (const Entry &e : contents.entries)
        cells.insert((qint64(e.test) * 10000 + e.slot) * 100 + e.subject);
    return int(cells.size());
}

QString setAside(const QString &scoreFile)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = pathFor(scoreFile) + QLatin1Char('.') + stamp;
    // If a journal was already set aside in the same second, suffixes -2, -3 and so on are tried
    // until a free name appears.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target =
            pathFor(scoreFile) + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::rename(pathFor(scoreFile), target) ? target : QString();
}

void remove(const QString &scoreFile)
{
    // Only this process's journal name is removed; any failure is ignored.
    QFile::remove(pathFor(scoreFile));
}

} // namespace journal
