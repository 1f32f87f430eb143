#pragma once

#include "ekyc_sdk/ai_service/model_runner.h"
#include "ekyc_sdk/ai_service/models/anchor.h"
#include "ekyc_sdk/ai_service/models/detection.h"
#include "ekyc_sdk/ai_service/models/options_face.h"

namespace ekyc::sdk {

// The face detector with its post-processing.
class Detector : public ModelRunner {
public:
    static constexpr const char* modelPath = "models/face_detection_back.tflite";
    static const OptionsFace options;
    static const AnchorOption anchors;

    explicit Detector(const SdkEnvironment& environment);
    explicit Detector(std::uintptr_t interpreter);

    // Faces relative to `image`, highest score first; none while the model is not loaded.
    std::optional<std::vector<Detection>> predict(const RgbaImage& image);
    // The same for a frame's upright picture, without converting the whole of it.
    std::optional<std::vector<Detection>> predict(const UprightFrame& frame);

private:
    template <class Picture> std::optional<std::vector<Detection>> detect(const Picture& picture);

    std::optional<std::vector<Anchor>> anchors_;
    // The raw outputs of the last prediction, kept for their storage.
    std::vector<double> boxes_;
    std::vector<double> scores_;
};

} // namespace ekyc::sdk
