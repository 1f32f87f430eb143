#pragma once

#include "ekyc_sdk/ai_service/card_liveness.h"
#include "ekyc_sdk/callback/card_validation_call_back.h"
#include "ekyc_sdk/utils/camera_image.h"
#include "ekyc_sdk/utils/inage_utils.h"
#include "ekyc_sdk/utils/sdk_config.h"
#include "ekyc_sdk/utils/sdk_environment.h"
#include "ekyc_sdk/utils/sdk_error.h"

#include <memory>

namespace ekyc::sdk {

// Decides, for the frame taken when the customer taps capture, which document and side lies in
// the capture frame and whether it is the side the page expects. Runs on the calling
// (user-interface) thread.
class CardValidation {
public:
    // Starts loading the card classifier without waiting (through the environment's executor
    // when it has one). The page keeps sdkConfig; changeCamera writes into it.
    CardValidation(std::shared_ptr<SdkConfig> sdkConfig, CardValidationCallBack& callback,
                   const SdkEnvironment& environment);

    // Converts, turns upright (Android), crops to the capture frame and classifies. Throws
    // FrameError for a frame it cannot convert and ModelNotLoadedError before the classifier
    // is loaded; then the callback is not called.
    void detect(const CameraImage& frame);
    // Classifies a picture that is already upright and cropped.
    void detectImage(const RgbaImage& image);

    void changeCamera(const CameraDescription& camera);

private:
    CardValidationCallBack& _validationCallBack;
    CardLiveness _cardLiveness;
    std::shared_ptr<SdkConfig> _sdkConfig;
    Platform _platform;
    // The last tap's card picture and the conversion's working memory, kept for the next tap.
    RgbaImage _cropped;
    FrameScratch _scratch;
};

} // namespace ekyc::sdk
