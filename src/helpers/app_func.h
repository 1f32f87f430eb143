#pragma once

#include <functional>

namespace ekyc {

class AppFunc {
public:
    // Runs the callback once after the delay, unless the module's run has ended meanwhile; cannot
    // be cancelled.
    static void setTimeout(std::function<void()> callback, int milliseconds);
};

} // namespace ekyc
