#pragma once

#include "ekyc_sdk/ai_service/models/detection.h"
#include "ekyc_sdk/utils/camera_image.h"
#include "ekyc_sdk/utils/receive_port.h"
#include "ekyc_sdk/utils/rgba_image.h"
#include "ekyc_sdk/utils/sdk_config.h"
#include "ekyc_sdk/utils/upright_frame.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ekyc::sdk {

// Replies of the two face workers to the face check. Every message between threads is a copy.

struct DetectionReply {
    std::vector<Detection> full; // faces of the whole upright frame
    UprightFrame image;          // the upright frame, converted when it is read
    std::vector<Detection> crop; // faces of the part under the capture frame
    RgbaImage cropImage;
};

struct LivenessReply {
    std::optional<std::vector<double>> scores;
    RgbaImage image;
};

// A request the detection worker could not finish (unconvertible frame, inference error).
struct DetectionFailed {
    std::string error;
};

// A request the liveness worker could not finish.
struct LivenessFailed {
    std::string error;
};

using FaceReply = std::variant<DetectionReply, LivenessReply, DetectionFailed, LivenessFailed>;

// Request to the detection worker.
struct IsolateData {
    CameraImage cameraImage;
    std::uintptr_t interpreterAddress = 0;
    SendPort<FaceReply> responsePort;
    SdkConfig sdkConfig;
    // When set, the worker makes cameraImage with it, on its own thread: the user-interface
    // thread then hands over only a reference to the camera's frame.
    std::function<CameraImage()> takeFrame = {};
};

// Request to the liveness worker.
struct FaceLivenessIsolateData {
    RgbaImage image;
    std::uintptr_t interpreterAddress = 0;
    SendPort<FaceReply> responsePort;
    std::vector<Detection> detections;
};

} // namespace ekyc::sdk
