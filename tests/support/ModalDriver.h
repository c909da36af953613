// Drives forms that a test opens with exec(): the action runs once a modal dialog of
// the wanted type is up, from inside its own event loop.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace modal {

// The dialogs the running test still waits for, each with the timer that looks for it.
struct Expected
{
    QTimer *timer;
    std::string dialog;
};

inline std::vector<Expected> &pending()
{
    static std::vector<Expected> expected;
    return expected;
}

inline void forget(QTimer *timer)
{
    auto &list = pending();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [timer](const Expected &e) { return e.timer == timer; }),
               list.end());
}

// Installed by the GUI tests' main(): a dialog a test still waited for when it ended is
// that test's failure, and its timer stops there, so it can never drive a dialog of a
// later test. (GoogleTest calls the end of a test on the listeners in reverse order and
// before it stops counting failures for the test, so the failure is the test's own.)
class PendingDialogCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        for (const Expected &e : pending()) {
            ADD_FAILURE() << "no " << e.dialog << " came up during the test";
            delete e.timer;
        }
        pending().clear();
    }
};

} // namespace modal

// Runs `action` on the next modal dialog of type T; the test fails when none comes up
// within ten seconds or before the test ends.
template <class T> void whenModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(10000);
    timer->setInterval(10);
    modal::pending().push_back({timer, T::staticMetaObject.className()});
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, action] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog && !deadline.hasExpired())
            return;
        timer->stop();
        modal::forget(timer);
        timer->deleteLater();
        if (dialog)
            action(dialog);
        else
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " came up";
    });
    timer->start();
}

// The same under its other name.
template <typename D> void onModal(std::function<void(D *)> act)
{
    whenModal<D>(std::move(act));
}
