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

} // namespace ekyc
