// The lock of one grade's score file for the time a window works on it: a QLockFile
// "<score file>.lock" that also names the user, the computer and the time it was taken.
// Two teachers on one shared data folder then never overwrite each other: the second
// one to open the grade gets it read-only and is told who holds it.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class Prompter;
class QLockFile;

class GradeLock
{
public:
    struct Holder
    {
        QString user;
        QString host;
        QDateTime since;
        qint64 pid = 0;
        // Its program is gone (on this computer) or it is older than StaleAfter.
        bool stale = false;
    };
    static constexpr qint64 StaleAfterSeconds = 12 * 60 * 60;

    GradeLock();
    ~GradeLock();
    GradeLock(const GradeLock &) = delete;
    GradeLock &operator=(const GradeLock &) = delete;

    // The name a lock taken here gives its holder.
    static QString currentUser();
    // "<score file>.lock".
    static QString pathFor(const QString &scoreFile);
    static bool isLockFile(const QString &path);
    // Who holds the lock of `scoreFile`; nothing when there is no lock file.
    static std::optional<Holder> holderOf(const QString &scoreFile);
    // The holder of a live lock on `scoreFile` that is not this program (a window of
    // another copy, here or on another computer), or else someone typing scores into it
    // elsewhere. Nothing when the file is free.
    static std::optional<Holder> heldByOther(const QString &scoreFile);
    // The first of the others typing scores into `scoreFile` (their presence files).
    static std::optional<Holder> enteringScores(const QString &scoreFile);

    // Takes the lock of `scoreFile` (giving up one held on another file first). A
    // stale lock is offered for breaking; a lock held by someone else makes this
    // read-only, with the message saying who. So does a folder where nothing can be
    // written (read-only media, a share without rights), with the message saying why:
    // typing that could never be saved is not offered. True unless read-only.
    bool acquire(const QString &scoreFile, Prompter &prompter);
    // Score entry's way in: no lock is taken, since several computers type one grade at
    // once; read-only while the grade is held alone elsewhere (the roster) or its folder
    // cannot be written. True unless read-only.
    bool share(const QString &scoreFile, Prompter &prompter);
    void release();

    bool readOnly() const { return m_readOnly; }
    // "読み取り専用（<user>が使用中）" for the status line; empty when not read-only.
    QString statusText() const;
    // "<user>（<host>）が <time> から使用中です".
    static QString inUseText(const Holder &holder);
    // The message of opening read-only and that of a refused save.
    static QString readOnlyMessage(const Holder &holder);
    QString saveRefusedMessage() const;

private:
    static bool askToBreak(const Holder &holder, Prompter &prompter);
    bool openReadOnly(const Holder &holder, Prompter &prompter);
    bool openReadOnlyFolder(const QString &reason, Prompter &prompter);

    std::unique_ptr<QLockFile> m_lock;
    QString m_scoreFile;
    bool m_readOnly = false;
    Holder m_holder;
    // Why the folder cannot be written, when that is what makes this read-only
    // (the status line then says "読み取り専用（書込不可）").
    QString m_folderProblem;
};
