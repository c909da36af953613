// Drives forms that a test opens with exec(): the action runs once a modal dialog of
// the wanted type is up, from inside its own event loop.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `action` on the next modal dialog of type T (waits at most five seconds).
template <class T> void whenModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(5000);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, action] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            action(dialog);
    });
    timer->start();
}
