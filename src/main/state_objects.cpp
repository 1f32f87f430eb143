#include "main/state_objects.h"

#include "main/app_scope.h"

namespace ekyc {

void declareStateObjects(AppScope& scope) {
    // Outermost first; each step's state object joins this list when its step is built.
    (void)scope;
}

} // namespace ekyc
