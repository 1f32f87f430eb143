#include "ekyc_sdk/utils/throttler.h"

namespace ekyc::sdk {

Clock steadyClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

Throttler::Throttler(int milliseconds, Clock clock)
    : milliseconds_(milliseconds)
    , clock_(clock ? std::move(clock) : steadyClock()) {}

void Throttler::run(const std::function<void()>& action) {
    if (windowEnd_ && clock_() < *windowEnd_) {
        return;
    }
    windowEnd_.reset();
    // A failing action opens no window: the exception leaves before the window is set.
    action();
    windowEnd_ = clock_() + std::chrono::milliseconds(milliseconds_);
}

} // namespace ekyc::sdk
