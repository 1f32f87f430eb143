#include "helpers/app_func.h"

#include "helpers/module_run.h"
#include "platform/timers.h"

namespace ekyc {

void AppFunc::setTimeout(std::function<void()> callback, int milliseconds) {
    // A delay of the customer before does not run for the next one.
    Timers::current().singleShot(milliseconds, ModuleRun::instance().bound(std::move(callback)));
}

} // namespace ekyc
