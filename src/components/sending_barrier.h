#pragma once

#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlListProperty>
#include <QQuickItem>

namespace ekyc {

// Lies over a page while its call that moves the flow on runs, and takes every press that does
// not land on one of its openings: the mouse's, and every finger's, the first or a later one
// that taps while another rests on the screen. Controls that handle touch themselves (tap
// handlers, Controls buttons) never see such a finger. A press on an opening goes on past the
// barrier, as though it were not there.
//
// A barrier inside a scroll view leaves its presses free to be taken over by the view, so that
// a finger that drags still scrolls: it keeps no grab against its ancestors.
class SendingBarrier : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The visible items under which presses go through: the page's back control, the controls
    // that only show something, or a scroll view that has its own barrier. Empty entries are
    // passed over.
    Q_PROPERTY(QQmlListProperty<QQuickItem> openings READ openings NOTIFY openingsChanged)

public:
    explicit SendingBarrier(QQuickItem* parent = nullptr);

    QQmlListProperty<QQuickItem> openings();
    // Outside the openings: the delivery of presses asks this of every item it passes.
    bool contains(const QPointF& point) const override;

signals:
    void openingsChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private:
    static void appendOpening(QQmlListProperty<QQuickItem>* list, QQuickItem* item);
    static qsizetype openingCount(QQmlListProperty<QQuickItem>* list);
    static QQuickItem* openingAt(QQmlListProperty<QQuickItem>* list, qsizetype index);
    static void clearOpenings(QQmlListProperty<QQuickItem>* list);

    // Guarded: a view control may go before the page does.
    QList<QPointer<QQuickItem>> m_openings;
};

} // namespace ekyc
