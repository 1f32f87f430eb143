#include "utils/debouncer.h"

#include "helpers/module_run.h"

namespace ekyc {

void Debouncer::run(std::function<void()> action) {
    m_timer.cancel();
    // The action of the customer before does not run for the next one.
    m_timer = Timers::current().singleShot(m_milliseconds, ModuleRun::instance().bound(std::move(action)));
}

} // namespace ekyc
