#include "data/GradeLock.h"

#include "data/Presence.h"
#include "platform/AtomicFile.h"
#include "platform/LocalProcess.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

// QLockFile writes its own lines (process, program, computer) and reads only those;
// ours follow them with a prefix of their own.
const QByteArray userKey = "karuten-user:";
const QByteArray sinceKey = "karuten-since:";
const QByteArray pidKey = "karuten-pid:";

// Windows keeps a held lock file shut to every other writer, this program's own too:
// there the user and time go into a note beside it, which names the lock's process.
QString notePathFor(const QString &scoreFile)
{
    return scoreFile + QStringLiteral(".holder.lock");
}

QByteArray holderLines()
{
    return userKey + GradeLock::currentUser().toUtf8() + '\n' + sinceKey +
           QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
}

void recordHolder(const QString &lockPath, const QString &scoreFile)
{
    QFile file(lockPath);
    if (file.open(QIODevice::Append) && file.write(holderLines()) > 0 && file.flush())
        return;
    atomicfile::write(notePathFor(scoreFile), pidKey +
                                                  QByteArray::number(localprocess::currentId()) +
                                                  '\n' + holderLines());
}

// Our lines of a lock file or its note: user, time and (in a note) the process.
void readHolderLines(const QByteArray &bytes, GradeLock::Holder &holder, qint64 *pid)
{
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith(userKey))
            holder.user = QString::fromUtf8(line.mid(userKey.size())).trimmed();
        else if (line.startsWith(sinceKey))
            holder.since = QDateTime::fromString(
                QString::fromUtf8(line.mid(sinceKey.size())).trimmed(), Qt::ISODate);
        else if (pid && line.startsWith(pidKey))
            *pid = line.mid(pidKey.size()).trimmed().toLongLong();
    }
}

QByteArray smallFile(const QString &path)
{
    QFile file(path);
    return file.size() < 4096 && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sinceText(const QDateTime &since)
{
    return since.isValid() ? since.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"))
                           : QStringLiteral("不明な時刻");
}

} // namespace

GradeLock::GradeLock() = default;

QString GradeLock::currentUser()
{
    for (const char *name : {"USER", "USERNAME", "LOGNAME"}) {
        const QString user = qEnvironmentVariable(name);
        if (!user.isEmpty())
            return user;
    }
    // The home folder is named after the account where the environment says nothing.
    const QString home = QDir::home().dirName();
    return home.isEmpty() ? QStringLiteral("不明") : home;
}

GradeLock::~GradeLock() = default;

QString GradeLock::pathFor(const QString &scoreFile)
{
    return scoreFile + QStringLiteral(".lock");
}

bool GradeLock::isLockFile(const QString &path)
{
    return path.endsWith(QStringLiteral(".lock"));
}

std::optional<GradeLock::Holder> GradeLock::holderOf(const QString &scoreFile)
{
    const QString path = pathFor(scoreFile);
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    Holder holder;
    QString app;
    const bool known = QLockFile(path).getLockInfo(&holder.pid, &holder.host, &app);
    readHolderLines(smallFile(path), holder, nullptr);
    if (holder.user.isEmpty()) {
        // A note counts only for the lock of the process that wrote it.
        Holder noted;
        qint64 notedPid = 0;
        readHolderLines(smallFile(notePathFor(scoreFile)), noted, &notedPid);
        if (known && notedPid == holder.pid) {
            holder.user = noted.user;
            holder.since = noted.since;
        }
    }
    if (holder.user.isEmpty())
        holder.user = QStringLiteral("不明");
    if (holder.host.isEmpty())
        holder.host = QStringLiteral("不明");
    if (!holder.since.isValid())
        holder.since = info.lastModified();
    // A lock file that does not say whose it is (cut short as it was made) holds
    // nobody: the teacher may break it like any other stale one.
    const bool gone =
        !known || (localprocess::isThisComputer(holder.host) && !localprocess::running(holder.pid));
    holder.stale = gone || holder.since.secsTo(QDateTime::currentDateTime()) > StaleAfterSeconds;
    return holder;
}

std::optional<GradeLock::Holder> GradeLock::heldByOther(const QString &scoreFile)
{
    auto holder = holderOf(scoreFile);
    const bool own = holder && localprocess::isThisComputer(holder->host) &&
                     holder->pid == localprocess::currentId();
    if (holder && !holder->stale && !own)
        return holder;
    return enteringScores(scoreFile);
}

std::optional<GradeLock::Holder> GradeLock::enteringScores(const QString &scoreFile)
{
    const auto others = Presence::others(scoreFile);
    if (others.isEmpty())
        return std::nullopt;
    Holder holder;
    holder.user = others.first().user;
    holder.host = others.first().host;
    holder.since = others.first().since;
    return holder;
}

bool GradeLock::share(const QString &scoreFile, Prompter &prompter)
{
    release();
    m_scoreFile = scoreFile;
    // Score entry shares the grade with the other computers' score entry, never with
    // what moves students (the roster, a class change, a restore), which holds it alone.
    if (auto holder = holderOf(scoreFile); holder && !holder->stale)
        return openReadOnly(*holder, prompter);
    QString problem;
    if (!atomicfile::folderWritable(QFileInfo(scoreFile).absolutePath(), &problem))
        return openReadOnlyFolder(problem, prompter);
    return true;
}

bool GradeLock::acquire(const QString &scoreFile, Prompter &prompter)
{
    if (m_lock && m_scoreFile == scoreFile)
        return true;
    release();
    m_scoreFile = scoreFile;
    auto lock = std::make_unique<QLockFile>(pathFor(scoreFile));
    // Breaking a lock is the teacher's decision, never QLockFile's own.
    lock->setStaleLockTime(0);
    if (auto holder = holderOf(scoreFile)) {
        if (!holder->stale || !askToBreak(*holder, prompter) || !lock->removeStaleLockFile())
            return openReadOnly(*holder, prompter);
        QFile::remove(notePathFor(scoreFile));
    }
    // Teachers typing scores elsewhere: what moves students waits for them.
    if (auto typing = enteringScores(scoreFile))
        return openReadOnly(*typing, prompter);
    if (lock->tryLock(0)) {
        recordHolder(pathFor(scoreFile), scoreFile);
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        if (auto holder = holderOf(scoreFile)) // taken between the look and the try
            return openReadOnly(*holder, prompter);
    QString problem;
    if (!atomicfile::folderWritable(QFileInfo(scoreFile).absolutePath(), &problem))
        return openReadOnlyFolder(problem, prompter);
    return true;
}

bool GradeLock::openReadOnlyFolder(const QString &reason, Prompter &prompter)
{
    m_readOnly = true;
    m_folderProblem = reason;
    prompter.message(QStringLiteral("このデータのフォルダーには書き込めません。\n") +
                     QDir::toNativeSeparators(QFileInfo(m_scoreFile).absolutePath()) +
                     QLatin1Char('\n') + reason + QStringLiteral("\n\n読み取り専用で開きます。"));
    return false;
}

bool GradeLock::askToBreak(const Holder &holder, Prompter &prompter)
{
    const QString question =
        QStringLiteral("このデータは、%1（%2）が %3 から使用中のままになっていますが、"
                       "そのプログラムは終了しているか、12時間以上たっています。\n\n"
                       "ロックを解除して開きますか？")
            .arg(holder.user, holder.host, sinceText(holder.since));
    // On another computer the holder may only have left the window open overnight:
    // breaking the lock is then not the answer an Enter pressed out of habit should give.
    const bool elsewhere = !localprocess::isThisComputer(holder.host);
    const Prompter::Answer answer = elsewhere
                                        ? prompter.askSafely(question, Prompter::Buttons::YesNo)
                                        : prompter.ask(question, Prompter::Buttons::YesNo);
    return answer == Prompter::Answer::Yes;
}

bool GradeLock::openReadOnly(const Holder &holder, Prompter &prompter)
{
    m_readOnly = true;
    m_holder = holder;
    prompter.message(readOnlyMessage(holder));
    return false;
}

void GradeLock::release()
{
    if (m_lock)
        QFile::remove(notePathFor(m_scoreFile));
    m_lock.reset(); // QLockFile removes its file as it goes
    m_readOnly = false;
    m_holder = {};
    m_folderProblem.clear();
    m_scoreFile.clear();
}

QString GradeLock::statusText() const
{
    if (!m_readOnly)
        return QString();
    if (!m_folderProblem.isEmpty())
        return QStringLiteral("読み取り専用（書込不可）");
    return QStringLiteral("読み取り専用（%1が使用中）").arg(m_holder.user);
}

QString GradeLock::inUseText(const Holder &holder)
{
    return QStringLiteral("%1（%2）が %3 から使用中です")
        .arg(holder.user, holder.host, sinceText(holder.since));
}

QString GradeLock::readOnlyMessage(const Holder &holder)
{
    return QStringLiteral("このデータは、") + inUseText(holder) +
           QStringLiteral("。読み取り専用で開きます。");
}

QString GradeLock::saveRefusedMessage() const
{
    if (!m_folderProblem.isEmpty())
        return QStringLiteral("このデータのフォルダーには書き込めないため、保存しません。\n") +
               m_folderProblem;
    return QStringLiteral("このデータは、") + inUseText(m_holder) +
           QStringLiteral("。読み取り専用で開いているため、保存しません。");
}
