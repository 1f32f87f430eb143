/*
 * Lets fire() emit fired() only on its first call.
 */
#include "helpers/one_shot.h"

namespace ekyc {

void OneShot::fire() {
    if (m_fired)
        return;
    m_fired = true;
    emit fired();
}

} // namespace ekyc
