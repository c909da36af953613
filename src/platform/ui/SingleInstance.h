// One running copy per user: the first copy holds a lock file and listens on a local
// socket; a later copy finds the lock, asks the first to come forward, and ends.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class QWidget;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `key` names the lock and the socket; the user's name is added so that two
    // teachers logged in on one machine each get their own program.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);

    // True for the first copy, which keeps the lock while this object lives. False
    // when another copy runs; it has then been asked to come forward.
    bool claim();
    // The lock file, in the temporary folder.
    QString lockPath() const { return m_lockPath; }

signals:
    // Another copy was started and asks this one to show itself.
    void activationRequested();

private:
    void listen();
    void acceptConnection();

    QString m_name;
    QString m_lockPath;
    QLockFile m_lock;
    QLocalServer m_server;
};

// Brings the program's window to the front, restoring it if minimised. While a work
// form is open over the hidden main menu, that form is brought forward instead.
void BringToFront(QWidget *mainWindow);
