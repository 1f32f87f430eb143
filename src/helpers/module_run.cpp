/*
 * Keeps one run counter: end() raises it and then signals, and bound() wraps callbacks so they
 * compare it when they are called.
 */
#include "helpers/module_run.h"

namespace ekyc {

ModuleRun& ModuleRun::instance() {
    static ModuleRun run;
    return run;
}

std::function<void()> ModuleRun::bound(std::function<void()> callback) const {
    return [run = m_run, callback = std::move(callback)] {
        if (instance().isCurrent(run))
            callback();
    };
}

void ModuleRun::end() {
    ++m_run;
    emit ended();
}

} // namespace ekyc
