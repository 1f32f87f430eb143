#pragma once

#include "platform/navigator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <functional>

namespace ekyc::test {

// Lets events run until the condition holds; the guard only turns a hang into a failure.
inline bool settle(const std::function<bool()>& done, int guardMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < guardMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// Runs a task to its end.
inline void finish(QCoro::Task<> task) {
    bool done = false;
    auto runner = [](QCoro::Task<> t, bool* flag) -> QCoro::Task<> {
        co_await std::move(t);
        *flag = true;
    }(std::move(task), &done);
    settle([&] { return done; });
}

// The state of the page on top of the stack, as the given type.
template <class T> T* topState(Navigator& navigator) {
    NavigatorEntry* top = navigator.top();
    return top ? qobject_cast<T*>(top->state()) : nullptr;
}

} // namespace ekyc::test
