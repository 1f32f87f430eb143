#pragma once

#include "ekyc_sdk/ai_service/model_runner.h"

namespace ekyc::sdk {

// The face-liveness classifier: scores for valid, hand, mask, sunglasses, cover, then no face.
class FaceLiveness : public ModelRunner {
public:
    static constexpr const char* modelPath =
        "models/Faceliveness_mobilenetv2_0.25_mymodel_3_train_01042022_export_01042022.tflite";

    // Loads the model from the assets.
    explicit FaceLiveness(const SdkEnvironment& environment);
    // Uses the interpreter behind `interpreter` (a native handle); neither loads nor frees it.
    explicit FaceLiveness(std::uintptr_t interpreter);

    std::optional<std::vector<float>> predict(const RgbaImage& image);
};

} // namespace ekyc::sdk
