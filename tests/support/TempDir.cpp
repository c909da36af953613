/*
 * Wraps a QTemporaryDir that is removed with the object, and resolves relative names inside it for
 * writing, reading and existence checks.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TempDir::TempDir()
{
    EXPECT_TRUE(m_dir.isValid());
}

QString TempDir::path(const QString &relative) const
{
    return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
}

void TempDir::write(const QString &relative, const QByteArray &bytes) const
{
    const QString file = path(relative);
    // Parent folders are made first, so a nested name such as a/b/c.dat is written in one call.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(bytes);
}

QByteArray TempDir::read(const QString &relative) const
{
    QFile f(path(relative));
    // A missing file reads as empty, just like an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool TempDir::exists(const QString &relative) const
{
    return QFileInfo::exists(path(relative));
}
