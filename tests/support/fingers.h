#pragma once

// Fingers on the touch screen of a test window, as a person's land, rest, slide and lift.

#include <QPointingDevice>
#include <QWindow>
#include <QtTest>

#include <optional>

namespace ekyc::test {

// The touch screen every finger of the tests lies on.
inline QPointingDevice* touchScreen() {
    static QPointingDevice* const device = QTest::createTouchDevice();
    return device;
}

// A finger's tap on `point` of the window. With `resting`, another finger (a thumb on the
// screen's edge) lies on that point from before the tap until after it.
inline void fingerTap(QWindow* window, QPointF point, std::optional<QPointF> resting = {}) {
    // One sequence, so that a resting finger stays where it was laid.
    QTest::QTouchEventSequence touches = QTest::touchEvent(window, touchScreen(), false);
    const int id = resting ? 1 : 0;
    if (resting) {
        touches.press(0, resting->toPoint()).commit();
        touches.stationary(0);
    }
    touches.press(id, point.toPoint()).commit();
    if (resting)
        touches.stationary(0);
    touches.release(id, point.toPoint()).commit();
    if (resting)
        touches.release(0, resting->toPoint()).commit();
}

// A finger laid on `from`, moved to `to` in small steps and lifted there, as a person scrolls
// a page. It rests before it lifts, so the page does not fling on.
inline void fingerDrag(QWindow* window, QPointF from, QPointF to) {
    QTest::touchEvent(window, touchScreen()).press(0, from.toPoint());
    constexpr int kMoves = 12;
    for (int i = 1; i <= kMoves; ++i) {
        QTest::qWait(8);
        QTest::touchEvent(window, touchScreen())
            .move(0, (from + (to - from) * qreal(i) / kMoves).toPoint());
    }
    QTest::qWait(120);
    QTest::touchEvent(window, touchScreen()).move(0, to.toPoint());
    QTest::touchEvent(window, touchScreen()).release(0, to.toPoint());
}

} // namespace ekyc::test
