/*
 * Runs the card check for one tapped frame. The camera frame is cropped and turned upright into a
 * picture kept in the object, then classified. The side rule is applied for the config's
 * validation step, and the picture and verdict go to the callback. Any failure throws before the
 * callback is reached.
 */
#include "ekyc_sdk/card_validation/card_validation.h"

#include "ekyc_sdk/card_validation/card_rules.h"
#include "ekyc_sdk/utils/inage_utils.h"

namespace ekyc::sdk {

CardValidation::CardValidation(std::shared_ptr<SdkConfig> sdkConfig,
                               CardValidationCallBack& callback, const SdkEnvironment& environment)
    : _validationCallBack(callback)
    , _cardLiveness(environment)
    , _sdkConfig(std::move(sdkConfig))
    , _platform(environment.platform) {
    // Every tap dereferences the shared config, so a missing one is refused here instead of at the
    // first detect.
    if (!_sdkConfig) {
        throw std::invalid_argument("CardValidation needs an SdkConfig");
    }
}

void CardValidation::detect(const CameraImage& frame) {
    // Only the part under the capture frame is converted, turned upright as it is converted.
    if (!ImageUtils::uprightCrop(frame, *_sdkConfig, _platform, _cropped, _scratch)) {
        throw FrameError("the camera frame's format is not supported");
    }
    // The callback receives _cropped itself, the object's own buffer, which the next detect
    // overwrites.
    detectImage(_cropped);
}

void CardValidation::detectImage(const RgbaImage& image) {
    const auto scores = _cardLiveness.predict(image);
    // An empty prediction is taken to mean the classifier is not loaded yet.
    if (!scores) {
        throw ModelNotLoadedError("the card classifier is not loaded");
    }
    // The step is read from the shared config on each tap, so a step change made by the page
    // applies from the next tap.
    const CardVerdict verdict = judgeCard(*scores, _sdkConfig->validationStep);
    _validationCallBack.takePicture(image, verdict.result, verdict.isValid);
}

void CardValidation::changeCamera(const CameraDescription& camera) {
    // The config is shared with the page, so the page sees the new camera as well.
    _sdkConfig->camera = camera;
}

} // namespace ekyc::sdk
