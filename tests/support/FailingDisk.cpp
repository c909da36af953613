/*
 * Makes writes fail on purpose for tests. FileSizeLimit lowers the soft RLIMIT_FSIZE and ignores
 * SIGXFSZ for its lifetime, so oversized writes return an error instead of ending the process; the
 * destructor restores both. TinyDisk mounts a tmpfs of the given size on its temporary folder,
 * only as root on Linux, and otherwise records why in m_whyNot. fill, unfill and setReadOnly work
 * on that mount, which the destructor detaches.
 */
#include "support/FailingDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>

#ifndef _WIN32
#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>
#endif

#ifndef _WIN32
FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    // SIGXFSZ's default action terminates the process, so it is ignored while the limit holds.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    // Only the soft limit changes. The hard limit is kept so the old soft limit can be restored
    // later.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
#endif

TinyDisk::TinyDisk(int kilobytes)
{
#ifdef __linux__
    if (geteuid() != 0) {
        m_whyNot = QStringLiteral("mounting a tiny tmpfs needs root");
        return;
    }
    // A value of 64 gives "size=64k".
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                options.constData()) != 0) {
        m_whyNot = QStringLiteral("mount failed: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    m_mounted = true;
#else
    Q_UNUSED(kilobytes);
    m_whyNot = QStringLiteral("tmpfs is a Linux file system");
#endif
}

TinyDisk::~TinyDisk()
{
#ifdef __linux__
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
}

QString TinyDisk::path(const QString &relative) const
{
    return relative.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(relative);
}

void TinyDisk::fill() const
{
    QFile filler(path(QStringLiteral("filler")));
    // Unbuffered writes reach the file system at once, so a full disk shows in the write's return
    // value.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size()) {
    }
    // The last partial block may still fit byte by byte.
    while (filler.write("x", 1) == 1) {
    }
}

void TinyDisk::unfill() const
{
    QFile::remove(path(QStringLiteral("filler")));
}

bool TinyDisk::setReadOnly(bool readOnly)
{
#ifdef __linux__
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    // MS_REMOUNT changes the flags of the existing mount. The call is skipped and false is
    // returned when nothing was mounted.
    return m_mounted && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                                flags, nullptr) == 0;
#else
    Q_UNUSED(readOnly);
    return false;
#endif
}
