#include "helpers/app_func.h"

#include "platform/timers.h"

namespace ekyc {

void AppFunc::setTimeout(std::function<void()> callback, int milliseconds) {
    Timers::current().singleShot(milliseconds, std::move(callback));
}

} // namespace ekyc
