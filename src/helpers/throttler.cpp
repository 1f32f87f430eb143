/*
 * Runs the action only when no window timer is active, then starts a timer whose empty callback
 * just marks the window.
 */
#include "helpers/throttler.h"

namespace ekyc {

void Throttler::run(const std::function<void()>& action) {
    if (m_timer.isActive())
        return;
    m_timer.cancel();
    action();
    m_timer = Timers::current().singleShot(m_milliseconds, [] {});
}

} // namespace ekyc
