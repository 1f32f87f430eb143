#pragma once

// Waits for what a check judges, never for a set time: a busy machine draws and answers late,
// and a check made after a fixed pause judges a page that has not caught up.

#include "apis/api_helper.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace ekyc::test {

// The window has drawn a frame since the events before: what they changed shows, and a check
// that nothing changed judges a page that has caught up.
inline bool frameDrawn(QQuickWindow* window) {
    QSignalSpy frame(window, &QQuickWindow::frameSwapped);
    window->update();
    return frame.wait(20000);
}

// Every call the module sent has been answered, and what sent it has taken the answer: a late
// answer has done whatever it does, and a call a refused tap would have sent shows.
inline bool answersTaken() {
    return QTest::qWaitFor([] { return ApiHelper::callsInFlight() == 0; }, 20000);
}

} // namespace ekyc::test
