/*
 * Turns the card classifier's scores into a result and a validity flag for the step the page
 * expects. The best score picks the result. A passport is accepted on any step. Each card kind's
 * front or back is accepted only on its own step. A valid side shown on the wrong step is reported
 * as invalid_SIDE.
 */
#include "ekyc_sdk/card_validation/card_rules.h"

#include "ekyc_sdk/utils/max_index.h"

namespace ekyc::sdk {

int getMaxIndex(const std::vector<float>& scores) {
    return firstMaxIndex(scores);
}

namespace {

bool isFrontSide(CardValidationClass result) {
    return result == CardValidationClass::valid_front_CCCD ||
           result == CardValidationClass::valid_front_CMND ||
           result == CardValidationClass::valid_front_chip;
}

bool isBackSide(CardValidationClass result) {
    return result == CardValidationClass::valid_back_CCCD ||
           result == CardValidationClass::valid_back_CMND ||
           result == CardValidationClass::valid_back_chip;
}

} // namespace

bool isAcceptedCard(CardValidationClass result, ValidationStep expected) {
    if (result == CardValidationClass::valid_PASSPORT) {
        return true;
    }
    // Every step other than CARDFRONT is checked against the back sides.
    return expected == ValidationStep::CARDFRONT ? isFrontSide(result) : isBackSide(result);
}

CardVerdict judgeCard(const std::vector<float>& scores, ValidationStep expected) {
    // Empty scores give position 0, which is invalid_background, and therefore an invalid verdict.
    CardVerdict verdict{cardValidationClassAt(getMaxIndex(scores)), false};
    verdict.isValid = isAcceptedCard(verdict.result, expected);
    // Example: on CARDFRONT a valid_back_CMND is not accepted but is a side, so it becomes
    // invalid_SIDE with isValid false. Invalid classes such as invalid_spotlight_CCCD_front pass
    // through unchanged.
    if (!verdict.isValid && (isFrontSide(verdict.result) || isBackSide(verdict.result))) {
        verdict.result = CardValidationClass::invalid_SIDE;
    }
    return verdict;
}

} // namespace ekyc::sdk
