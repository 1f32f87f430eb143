/*
 * Names a validation step as text; every step but CARDFRONT is named CARDBACK.
 */
#include "ekyc_sdk/utils/sdk_config.h"

namespace ekyc::sdk {

std::string toString(ValidationStep step) {
    return step == ValidationStep::CARDFRONT ? "ValidationStep.CARDFRONT"
                                             : "ValidationStep.CARDBACK";
}

} // namespace ekyc::sdk
