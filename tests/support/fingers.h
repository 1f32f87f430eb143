#pragma once

// Fingers on the touch screen of a test window, as a person's land, rest, slide and lift.

#include <QMap>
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

// Fingers laid on the points one after another and lifted together, in one touch event: two
// taps that land in the same moment.
inline void fingersLiftedTogether(QWindow* window, const QList<QPointF>& points) {
    QTest::QTouchEventSequence touches = QTest::touchEvent(window, touchScreen(), false);
    for (int id = 0; id < points.size(); ++id) {
        for (int down = 0; down < id; ++down)
            touches.stationary(down);
        touches.press(id, points[id].toPoint()).commit();
    }
    for (int id = 0; id < points.size(); ++id)
        touches.release(id, points[id].toPoint());
    touches.commit();
}

// Fingers laid on the touch screen and lifted one by one when the test says, so that a finger
// can rest while the page changes under it. Every other finger lying on the screen stays where
// it was laid.
class HeldFingers {
public:
    explicit HeldFingers(QWindow* window)
        : m_touches(QTest::touchEvent(window, touchScreen(), false)) {}

    void press(int id, QPointF at) {
        others(id).press(id, at.toPoint()).commit();
        m_down[id] = at;
    }
    void move(int id, QPointF to) {
        others(id).move(id, to.toPoint()).commit();
        m_down[id] = to;
    }
    void release(int id) {
        others(id).release(id, m_down.value(id).toPoint()).commit();
        m_down.remove(id);
    }
    // Laid on `from`, moved to `to` in small steps and lifted there, as a person scrolls a
    // page. It rests before it lifts, so the page does not fling on.
    void drag(int id, QPointF from, QPointF to) {
        press(id, from);
        constexpr int kMoves = 12;
        for (int i = 1; i <= kMoves; ++i) {
            QTest::qWait(8);
            move(id, from + (to - from) * qreal(i) / kMoves);
        }
        QTest::qWait(120);
        move(id, to);
        release(id);
    }

private:
    // The sequence with every other finger resting.
    QTest::QTouchEventSequence& others(int id) {
        for (auto it = m_down.cbegin(); it != m_down.cend(); ++it) {
            if (it.key() != id)
                m_touches.stationary(it.key());
        }
        return m_touches;
    }

    QTest::QTouchEventSequence m_touches;
    QMap<int, QPointF> m_down;
};

// A finger that drags from `from` to `to`, alone on the screen.
inline void fingerDrag(QWindow* window, QPointF from, QPointF to) {
    HeldFingers(window).drag(0, from, to);
}

} // namespace ekyc::test
