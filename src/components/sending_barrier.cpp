#include "components/sending_barrier.h"

#include <QMouseEvent>
#include <QTouchEvent>

namespace ekyc {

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
