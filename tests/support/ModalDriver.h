// Drives forms that a test opens with exec(): the action runs once a modal dialog of
// the wanted type is up, from inside its own event loop.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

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

// The same, with a test failure when no such dialog comes up within about three
// seconds.
template <typename D> void onModal(std::function<void(D *)> act, int tries = 300)
{
    QTimer::singleShot(10, [act, tries] {
        if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget())) {
            act(dialog);
            return;
        }
        if (tries > 0)
            onModal<D>(act, tries - 1);
        else
            ADD_FAILURE() << "no dialog appeared";
    });
}
