#pragma once

#include <QObject>
#include <QPointer>

namespace ekyc {

// The global loading overlay: while shown, no input and no system back action reach the pages,
// except that a page waiting for its own data (showLeavable) can still be left: its back
// control (EKycPage.backControl) and the system back action go through.
class LoadingOverlay : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool leavable READ isLeavable NOTIFY visibleChanged)

public:
    bool isVisible() const { return m_visible; }
    bool isLeavable() const { return m_visible && m_leavable; }
    Q_INVOKABLE void show() { setVisible(true, nullptr, false); }
    Q_INVOKABLE void hide() { setVisible(false, nullptr, false); }
    // Shown while `page` waits for its data; the customer may still leave the page.
    void showLeavable(QObject* page) { setVisible(true, page, true); }
    // Hides the overlay if `page` raised it last: a page that leaves takes its overlay along,
    // never one that the page after it raised.
    void release(QObject* page);
    // Keeps the overlay in step with `page` (a page's state) waiting for its data: raised while
    // it waits, if it is the page the customer sees (on top of its stack, or about to be
    // pushed), and released once it no longer waits. A page that has left the stack, or lies
    // under another, never raises it.
    void follow(QObject* page, bool waiting);

    static LoadingOverlay& current();

signals:
    void visibleChanged();

private:
    void setVisible(bool visible, QObject* owner, bool leavable);
    bool m_visible = false;
    bool m_leavable = false;
    QPointer<QObject> m_owner;
};

} // namespace ekyc
