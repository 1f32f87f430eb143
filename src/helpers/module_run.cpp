#include "helpers/module_run.h"

namespace ekyc {

ModuleRun& ModuleRun::instance() {
    static ModuleRun run;
    return run;
}

void ModuleRun::end() {
    ++m_run;
    emit ended();
}

void OneShot::fire() {
    if (m_fired)
        return;
    m_fired = true;
    emit fired();
}

} // namespace ekyc
