#include "page_shots.h"

EKYC_PAGE_SHOTS(step_two) {
    shots.add("FeeDetailModal/table", "step_two/fee_modal/FeeDetailModal", {}, {}, {},
              ekyc::NavigatorEntry::SeeThrough);
}
