#include "platform/ui/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QLocalSocket>
#include <QWidget>

namespace {

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    // Socket and file names take no separators or blanks.
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return name;
}

constexpr int WakeTimeoutMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent), m_name(key + QLatin1Char('-') + userName()),
      m_lockPath(QDir::temp().filePath(m_name + QStringLiteral(".lock"))), m_lock(m_lockPath)
{
    // A lock left by a crashed copy is recognised by its dead process id, never by
    // its age: a copy that runs all day keeps its lock.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

bool SingleInstance::claim()
{
    if (m_lock.tryLock(0)) {
        listen();
        return true;
    }
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(WakeTimeoutMs)) {
        socket.write("show\n");
        socket.waitForBytesWritten(WakeTimeoutMs);
        socket.disconnectFromServer();
        return false;
    }
    // Nobody answers: the lock was left by a copy that is gone, though its process
    // number now belongs to a running program (Windows gives numbers out again, even
    // to this very program). The lock is removed only where no running copy holds it.
    if (m_lock.removeStaleLockFile() && m_lock.tryLock(0)) {
        listen();
        return true;
    }
    return false;
}

void SingleInstance::listen()
{
    // A socket file left by a crashed copy would make listen() fail.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(m_name);
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        emit activationRequested();
    }
}

void BringToFront(QWidget *mainWindow)
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = mainWindow;
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}
