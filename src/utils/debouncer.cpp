#include "utils/debouncer.h"

namespace ekyc {

void Debouncer::run(std::function<void()> action) {
    m_timer.cancel();
    m_timer = Timers::current().singleShot(m_milliseconds, std::move(action));
}

} // namespace ekyc
