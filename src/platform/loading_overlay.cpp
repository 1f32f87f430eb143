#include "platform/loading_overlay.h"

namespace ekyc {

LoadingOverlay& LoadingOverlay::current() {
    static LoadingOverlay overlay;
    return overlay;
}

void LoadingOverlay::setVisible(bool visible) {
    if (m_visible != visible) {
        m_visible = visible;
        emit visibleChanged();
    }
}

} // namespace ekyc
