// Who else has a grade open for score entry: one small file per open program beside the
// score file, "<score file>.<computer>-<process>.presence", naming the user and the
// computer. It is removed when the window closes, and taken as gone when its program
// is gone on this computer or it was not renewed for twelve hours.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Presence
{
public:
    struct Someone
    {
        QString user;
        QString host;
        QDateTime since;
    };
    static constexpr qint64 GoneAfterSeconds = 12 * 60 * 60;

    Presence() = default;
    ~Presence();
    Presence(const Presence &) = delete;
    Presence &operator=(const Presence &) = delete;

    // Says this program has `scoreFile` open (leaving the one it had before).
    void enter(const QString &scoreFile);
    void leave();
    // Renews the file's time, so a long session is not taken for a gone one.
    void renew() const;

    // The others who have `scoreFile` open, on this computer or elsewhere; stale files
    // are removed on the way.
    static QList<Someone> others(const QString &scoreFile);
    // "ほかに 入力中：佐藤（PC-12）、鈴木（PC-3）"; empty when nobody else is there.
    static QString othersText(const QString &scoreFile);
    static bool isPresenceFile(const QString &name);

private:
    QString m_path;
};
