#pragma once

#include "ekyc_sdk/ai_service/models/detection.h"
#include "ekyc_sdk/utils/rgba_image.h"

#include <functional>
#include <string>
#include <vector>

namespace ekyc::sdk {

// faces found in the cropped frame, the cropped frame, isValid, result code, English message,
// head turn from -100 to 100.
using FaceDetectionCallback =
    std::function<void(const std::vector<Detection>& faces, const RgbaImage& image, bool isValid,
                       const std::string& name, const std::string& enMessage, double percent)>;

// isValid, result code, Vietnamese message.
using FaceLivenessCallback =
    std::function<void(bool isValid, const std::string& name, const std::string& vnMessage)>;

} // namespace ekyc::sdk
