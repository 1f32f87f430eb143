#pragma once

#include "ekyc_sdk/card_validation/card_validation_class.h"
#include "ekyc_sdk/utils/rgba_image.h"

namespace ekyc::sdk {

// The card page's result handler.
class CardValidationCallBack {
public:
    virtual ~CardValidationCallBack() = default;

    // image: the cropped card picture that was classified; isValid: result is an accepted class
    // of the expected side.
    virtual void takePicture(const RgbaImage& image, CardValidationClass result, bool isValid) = 0;
};

} // namespace ekyc::sdk
