#include "components/sending_barrier.h"

#include <QHash>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

#include <utility>

namespace ekyc {

// The presses held on one window, by every finger, the mouse and a stylus, as its events tell
// them. A barrier that shows asks for a round over them; the round runs once the change that
// showed it is over (its openings are then read as they stand), and at the latest before the
// window's next press, move or lift is delivered.
//
// A stylus's own events reach only the pointer handlers, never an item such as a barrier; the
// platform makes mouse events of those that nothing took. While a barrier of the window shows,
// the stylus's events are left to those mouse events, which the barriers take as they take the
// mouse's.
class HeldPresses : public QObject {
    Q_OBJECT

public:
    static HeldPresses* of(QQuickWindow* window) {
        auto* presses = window->findChild<HeldPresses*>(QString(), Qt::FindDirectChildrenOnly);
        return presses ? presses : new HeldPresses(window);
    }

    void add(SendingBarrier* barrier) {
        m_barriers.removeAll(nullptr);
        if (!m_barriers.contains(barrier))
            m_barriers.append(barrier);
    }

    void askRound(SendingBarrier* barrier) {
        if (!m_asking.contains(barrier))
            m_asking.append(barrier);
        if (!m_roundDue) {
            m_roundDue = true;
            QMetaObject::invokeMethod(this, &HeldPresses::round, Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            round();
            follow(static_cast<QPointerEvent*>(event));
            break;
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            round();
            follow(static_cast<QPointerEvent*>(event));
            if (barrierShows()) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::WindowDeactivate:
            // The window ends the grabs of its items and handlers, but a handler that only
            // watches a press (a tap handler) goes on watching it: that press is still held.
            m_held.removeIf([](const auto& held) { return !watchedByAHandler(held.value()); });
            break;
        case QEvent::Hide:
            // The window's grabs end with it; no press of before is held any more.
            m_held.clear();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit HeldPresses(QQuickWindow* window)
        : QObject(window) {
        window->installEventFilter(this);
    }

    struct Held {
        QPointer<const QPointingDevice> device;
        QEventPoint point;
    };
    using Key = std::pair<const QPointingDevice*, int>;

    void follow(QPointerEvent* event) {
        const QPointingDevice* device = event->pointingDevice();
        if (!device)
            return;
        if (event->type() == QEvent::TouchCancel) {
            m_held.removeIf([device](const auto& held) { return held.key().first == device; });
            return;
        }
        if (event->isSinglePointEvent()) {
            const auto* single = static_cast<QSinglePointEvent*>(event);
            const bool pressed = event->type() == QEvent::MouseButtonPress ||
                                 event->type() == QEvent::TabletPress;
            // Mice made of touches or of a stylus are their business, followed as such.
            if (const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
                mouse && (mouse->source() == Qt::MouseEventSynthesizedBySystem ||
                          mouse->source() == Qt::MouseEventSynthesizedByQt))
                return;
            const QEventPoint& point = single->points().first();
            const Key key{device, point.id()};
            if (single->buttons() == Qt::NoButton)
                m_held.remove(key);
            else if (pressed || m_held.contains(key))
                m_held.insert(key, {device, point});
            return;
        }
        for (const QEventPoint& point : event->points()) {
            const Key key{device, point.id()};
            if (point.state() == QEventPoint::Released)
                m_held.remove(key);
            else
                m_held.insert(key, {device, point});
        }
    }

    void round() {
        m_roundDue = false;
        // Asked of every press, move and lift the window gets: mostly no barrier has shown.
        if (m_asking.isEmpty())
            return;
        const QList<QPointer<SendingBarrier>> asking = std::exchange(m_asking, {});
        // The controls that let go tell their pages at once; the list stays as it was.
        const QHash<Key, Held> heldNow = m_held;
        for (const QPointer<SendingBarrier>& barrier : asking) {
            for (const Held& held : heldNow) {
                if (!barrier || !barrier->isVisible() || barrier->window() != parent())
                    break;
                if (!held.device)
                    continue;
                QPointerEvent probe(QEvent::None, held.device, Qt::NoModifier, {held.point});
                barrier->takeHeldPress(probe);
            }
        }
    }

    bool barrierShows() const {
        for (const QPointer<SendingBarrier>& barrier : m_barriers) {
            if (barrier && barrier->isVisible() && barrier->window() == parent())
                return true;
        }
        return false;
    }

    // A handler still watches the press.
    static bool watchedByAHandler(const Held& held) {
        if (!held.device)
            return false;
        QPointerEvent probe(QEvent::None, held.device, Qt::NoModifier, {held.point});
        return !probe.passiveGrabbers(probe.point(0)).isEmpty();
    }

    QHash<Key, Held> m_held;
    QList<QPointer<SendingBarrier>> m_barriers;
    QList<QPointer<SendingBarrier>> m_asking;
    bool m_roundDue = false;
};

SendingBarrier::SendingBarrier(QQuickItem* parent)
    : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    // Touch comes as touch, not as a mouse made of the first finger only: every finger that
    // presses outside the openings is this item's, and the first one is not held as the
    // window's mouse, so a later finger on the back control still works it.
    setAcceptTouchEvents(true);
}

QQmlListProperty<QQuickItem> SendingBarrier::openings() {
    return {this,
            &m_openings,
            &SendingBarrier::appendOpening,
            &SendingBarrier::openingCount,
            &SendingBarrier::openingAt,
            &SendingBarrier::clearOpenings};
}

QQuickItem* SendingBarrier::covered() const {
    return m_covered;
}

void SendingBarrier::setCovered(QQuickItem* covered) {
    if (m_covered == covered)
        return;
    m_covered = covered;
    emit coveredChanged();
}

bool SendingBarrier::contains(const QPointF& point) const {
    if (!QQuickItem::contains(point))
        return false;
    for (const QPointer<QQuickItem>& opening : m_openings) {
        if (opening && opening->isVisible() && opening->contains(mapToItem(opening, point)))
            return false;
    }
    return true;
}

// A press is taken, and with it the moves and the release that follow; nothing else sees them
// unless a scroll view above takes them over as a drag.
void SendingBarrier::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void SendingBarrier::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void SendingBarrier::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
// Only the points inside (contains() above) are delivered here, so accepting the event takes
// those and leaves a finger on an opening to the control under it.
void SendingBarrier::touchEvent(QTouchEvent* event) {
    event->accept();
}

void SendingBarrier::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // The window's presses are followed from the time a barrier is in it, shown or not.
    if (change == ItemSceneChange && value.window) {
        HeldPresses* presses = HeldPresses::of(value.window);
        presses->add(this);
        if (isVisible())
            presses->askRound(this);
    } else if (change == ItemVisibleHasChanged && value.boolValue && window()) {
        HeldPresses::of(window())->askRound(this);
    }
}

bool SendingBarrier::covers(QObject* grabber) const {
    // A pointer handler's press is its item's.
    QQuickItem* item = nullptr;
    for (QObject* object = grabber; object && !item; object = object->parent())
        item = qobject_cast<QQuickItem*>(object);
    if (!item || item == this || isAncestorOf(item) || item->isAncestorOf(this))
        return false;
    const QQuickItem* scope = m_covered ? m_covered.data() : parentItem();
    if (!scope || !scope->isAncestorOf(item))
        return false;
    for (const QPointer<QQuickItem>& opening : m_openings) {
        if (opening && (opening == item || opening->isAncestorOf(item)))
            return false;
    }
    return true;
}

bool SendingBarrier::holdsStill(QObject* holder) const {
    // The scroll view that holds this barrier takes a finger laid on its content that no
    // control took; it holds it still until the finger drags.
    auto* item = qobject_cast<QQuickItem*>(holder);
    return item && item->isAncestorOf(this) && item->inherits("QQuickFlickable") &&
           !item->property("dragging").toBool();
}

void SendingBarrier::takeHeldPress(QPointerEvent& probe) {
    const QEventPoint& point = probe.point(0);
    QObject* holder = probe.exclusiveGrabber(point);
    // A press held by an opening, or by the scroll view as it drags, goes on.
    if (holder && !covers(holder) && !holdsStill(holder))
        return;
    // Taken by this barrier, the control that held it sees a cancel; the lift then comes here.
    if (holder)
        probe.setExclusiveGrabber(point, this);
    // A handler that only watches the press (a tap handler) lets it go as a cancel only when
    // it is taken from it: it holds the press alone for that moment.
    for (const QPointer<QObject>& watcher : probe.passiveGrabbers(point)) {
        if (!watcher || !covers(watcher))
            continue;
        probe.setExclusiveGrabber(point, watcher);
        probe.setExclusiveGrabber(point, this);
        probe.removePassiveGrabber(point, watcher);
    }
}

void SendingBarrier::appendOpening(QQmlListProperty<QQuickItem>* list, QQuickItem* item) {
    auto* barrier = static_cast<SendingBarrier*>(list->object);
    barrier->m_openings.append(item);
    emit barrier->openingsChanged();
}

qsizetype SendingBarrier::openingCount(QQmlListProperty<QQuickItem>* list) {
    return static_cast<SendingBarrier*>(list->object)->m_openings.size();
}

QQuickItem* SendingBarrier::openingAt(QQmlListProperty<QQuickItem>* list, qsizetype index) {
    return static_cast<SendingBarrier*>(list->object)->m_openings.value(index);
}

void SendingBarrier::clearOpenings(QQmlListProperty<QQuickItem>* list) {
    auto* barrier = static_cast<SendingBarrier*>(list->object);
    barrier->m_openings.clear();
    emit barrier->openingsChanged();
}

} // namespace ekyc

#include "sending_barrier.moc"
