#pragma once

#include "platform/timers.h"

#include <functional>

namespace ekyc {

// Leading-edge throttle: the first call runs at once, calls inside the window are dropped.
class Throttler {
public:
    explicit Throttler(int milliseconds)
        : m_milliseconds(milliseconds) {}
    ~Throttler() { dispose(); }
    Throttler(const Throttler&) = delete;
    Throttler& operator=(const Throttler&) = delete;

    void run(const std::function<void()>& action);
    void dispose() { m_timer.cancel(); }

    int milliseconds() const { return m_milliseconds; }

private:
    int m_milliseconds;
    TimerHandle m_timer;
};

} // namespace ekyc
