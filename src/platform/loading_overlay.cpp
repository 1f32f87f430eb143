/*
 * Keeps one overlay for the whole process and remembers which page state raised it, so that only
 * that page can hide it again. follow raises it only for a page that is on top of its navigator or
 * not yet on any stack.
 */
#include "platform/loading_overlay.h"

#include "platform/navigator.h"

namespace ekyc {

LoadingOverlay& LoadingOverlay::current() {
    static LoadingOverlay overlay;
    return overlay;
}

void LoadingOverlay::release(QObject* page) {
    if (m_visible && page && m_owner == page)
        hide();
}

void LoadingOverlay::follow(QObject* page, bool waiting) {
    if (!waiting) {
        release(page);
        return;
    }
    if (m_visible || !page)
        return;
    // A page state is owned by its stack entry, and the entry by its navigator.
    if (auto* entry = qobject_cast<NavigatorEntry*>(page->parent())) {
        const auto* stack = qobject_cast<const Navigator*>(entry->parent());
        if (!stack || stack->topPage() != entry)
            return;
    }
    showLeavable(page);
}

void LoadingOverlay::setVisible(bool visible, QObject* owner, bool leavable) {
    m_owner = owner;
    // The owner is always recorded, but visibleChanged fires only when visibility or leavability
    // actually changes.
    if (m_visible != visible || m_leavable != leavable) {
        m_visible = visible;
        m_leavable = leavable;
        emit visibleChanged();
    }
}

} // namespace ekyc
