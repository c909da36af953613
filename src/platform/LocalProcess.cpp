/*
 * Answers questions about this process and this computer with the platform's own calls: whether a
 * process id still runs, this process's id, a host tag safe inside file names, and whether a host
 * name names this computer.
 */
#include "platform/LocalProcess.h"

#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace localprocess {

bool running(qint64 pid)
{
    // Ids of zero or less never count as running; on POSIX, kill with them would address groups of
    // processes rather than one.
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return alive;
#else
    // Signal 0 only checks for the process; EPERM means it exists but may not be signalled.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

qint64 currentId()
{
#ifdef Q_OS_WIN
    return static_cast<qint64>(GetCurrentProcessId());
#else
    return static_cast<qint64>(::getpid());
#endif
}

QString hostTag()
{
    QString tag;
    for (const QChar c : QSysInfo::machineHostName()) {
        // For example, "my_pc.local" gives "mypclocal"; the tag stops at 32 kept characters.
        if (tag.size() == 32)
            break;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'-')
            tag += c;
    }
    return tag.isEmpty() ? QStringLiteral("pc") : tag;
}

bool isThisComputer(const QString &host)
{
    if (host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0)
        return true;
#ifdef Q_OS_WIN
    // Qt's lock files name a Windows computer by its computer name ("PC-12"), which
    // is written in capitals and may be shorter than its host name ("pc-12").
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    // On success, size holds the name's length without its terminating null.
    if (GetComputerNameW(name, &size))
        return host.compare(QString::fromWCharArray(name, static_cast<int>(size)),
                            Qt::CaseInsensitive) == 0;
#endif
    return false;
}

} // namespace localprocess
