#pragma once

#include "platform/timers.h"

#include <functional>

namespace ekyc {

// Trailing debounce: each call restarts the wait, and only the last action runs, unless the
// module's run has ended meanwhile.
class Debouncer {
public:
    explicit Debouncer(int milliseconds = 700)
        : m_milliseconds(milliseconds) {}
    ~Debouncer() { m_timer.cancel(); }
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    void run(std::function<void()> action);
    void cancel() { m_timer.cancel(); }

    int milliseconds() const { return m_milliseconds; }

private:
    int m_milliseconds;
    TimerHandle m_timer;
};

} // namespace ekyc
