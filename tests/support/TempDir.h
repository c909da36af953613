// A temporary folder for one test, removed afterwards, with small file helpers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDir
{
public:
    TempDir();
    // Absolute path of `relative` inside the folder (the folder itself for "").
    QString path(const QString &relative = QString()) const;
    // Folder path ending with "/", as the session keeps folders.
    QString slashed() const { return path() + QLatin1Char('/'); }
    void write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};
