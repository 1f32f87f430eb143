#pragma once

#include "ekyc_sdk/card_validation/card_validation_class.h"
#include "ekyc_sdk/utils/sdk_config.h"

#include <vector>

namespace ekyc::sdk {

// Position of the first largest score; a score that is not a number never wins. 0 when empty.
int getMaxIndex(const std::vector<float>& scores);

// Whether a classifier result is an accepted class of the expected side.
bool isAcceptedCard(CardValidationClass result, ValidationStep expected);

struct CardVerdict {
    CardValidationClass result;
    bool isValid;
};

// The classifier's answer with the side rule applied: an accepted side of the other side
// becomes invalid_SIDE. Throws std::out_of_range when the best position names no result.
CardVerdict judgeCard(const std::vector<float>& scores, ValidationStep expected);

} // namespace ekyc::sdk
