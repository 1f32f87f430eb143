#include "platform/loading_overlay.h"

namespace ekyc {

LoadingOverlay& LoadingOverlay::current() {
    static LoadingOverlay overlay;
    return overlay;
}

void LoadingOverlay::release(QObject* page) {
    if (m_visible && page && m_owner == page)
        hide();
}

void LoadingOverlay::setVisible(bool visible, QObject* owner, bool leavable) {
    m_owner = owner;
    if (m_visible != visible || m_leavable != leavable) {
        m_visible = visible;
        m_leavable = leavable;
        emit visibleChanged();
    }
}

} // namespace ekyc
