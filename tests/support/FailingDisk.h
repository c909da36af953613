// Disks that fail the way a school's do, for the tests of every write: a file-size limit
// that makes writes fail as a full disk would (for root too), and a real tiny tmpfs that
// fills up or turns read-only (where the test may mount one: as root on Linux).
#pragma once

#include <QString>
#include <QTemporaryDir>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#ifndef _WIN32
// Lets no file grow past `bytes` while it lives: writes fail with EFBIG instead of the
// process being stopped.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
#else
// Windows has no file-size limit for a process: the tests that fill a disk this way are
// left out of the Windows test run by name (scripts/windows/wine-tests.sh), and would
// fail, not pass, if run.
using rlim_t = unsigned long long;
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t) {}
};
#endif

// A tmpfs of `kilobytes` mounted on a fresh folder, unmounted at the end. `mounted()`
// is false (and `whyNot()` says why) where this process may not mount: skip then.
class TinyDisk
{
public:
    explicit TinyDisk(int kilobytes = 64);
    ~TinyDisk();
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString path(const QString &relative = QString()) const;
    // Takes every free byte with a filler file, as a disk filled by something else.
    void fill() const;
    // Frees the filler again.
    void unfill() const;
    // Remounts read-only (true) or writable again (false).
    bool setReadOnly(bool readOnly);

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};
