#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace ekyc::sdk {

// A monotonic time source; tests hand in a virtual one.
using Clock = std::function<std::chrono::milliseconds()>;

Clock steadyClock();

// Leading-edge throttle: runs an action at once unless a window opened by an earlier accepted
// call is still open; calls inside the window are dropped, never deferred.
class Throttler {
public:
    explicit Throttler(int milliseconds, Clock clock = steadyClock());

    void run(const std::function<void()>& action);

    int milliseconds() const { return milliseconds_; }

private:
    int milliseconds_;
    Clock clock_;
    std::optional<std::chrono::milliseconds> windowEnd_;
};

} // namespace ekyc::sdk
