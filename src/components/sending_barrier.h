#pragma once

#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlListProperty>
#include <QQuickItem>

namespace ekyc {

class HeldPresses;

// Lies over a page while its call that moves the flow on runs, and takes every press that does
// not land on one of its openings: the mouse's, a stylus's, and every finger's, the first or a
// later one that taps while another rests on the screen. Controls that handle touch themselves (tap
// handlers, Controls buttons) never see such a finger. A press on an opening goes on past the
// barrier, as though it were not there.
//
// A barrier inside a scroll view leaves its presses free to be taken over by the view, so that
// a finger that drags still scrolls: it keeps no grab against its ancestors.
//
// A press that began before the barrier showed, and is still held on a control it lies over,
// is taken from that control as the barrier shows: the control sees a cancel, not a release,
// so nothing acts when that finger or the mouse lifts. Presses held on the openings, and a
// finger that drags the scroll view holding the barrier, go on.
class SendingBarrier : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The visible items under which presses go through: the page's back control, the controls
    // that only show something, or a scroll view that has its own barrier. Empty entries are
    // passed over.
    Q_PROPERTY(QQmlListProperty<QQuickItem> openings READ openings NOTIFY openingsChanged)
    // The item whose controls the barrier lies over: its parent unless told (an overlay lies
    // over the pages beside it).
    Q_PROPERTY(QQuickItem* covered READ covered WRITE setCovered NOTIFY coveredChanged)

public:
    explicit SendingBarrier(QQuickItem* parent = nullptr);

    QQmlListProperty<QQuickItem> openings();
    QQuickItem* covered() const;
    void setCovered(QQuickItem* covered);
    // Outside the openings: the delivery of presses asks this of every item it passes.
    bool contains(const QPointF& point) const override;

signals:
    void openingsChanged();
    void coveredChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    friend class HeldPresses;
    // Takes a press that began before the barrier showed from the control it lies over that
    // holds it: `probe` carries that one point, as its device keeps it.
    void takeHeldPress(QPointerEvent& probe);
    // An item or pointer handler that holds a press on a control under this barrier.
    bool covers(QObject* grabber) const;
    // The scroll view holding this barrier, holding a press it does not drag.
    bool holdsStill(QObject* holder) const;

    static void appendOpening(QQmlListProperty<QQuickItem>* list, QQuickItem* item);
    static qsizetype openingCount(QQmlListProperty<QQuickItem>* list);
    static QQuickItem* openingAt(QQmlListProperty<QQuickItem>* list, qsizetype index);
    static void clearOpenings(QQmlListProperty<QQuickItem>* list);

    // Guarded: a view control may go before the page does.
    QList<QPointer<QQuickItem>> m_openings;
    QPointer<QQuickItem> m_covered;
};

} // namespace ekyc
