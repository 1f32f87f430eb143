#pragma once

#include "ekyc_sdk/ai_service/model_runner.h"

namespace ekyc::sdk {

// The card classifier: one score per card result class. It runs on the CPU on every platform.
class CardLiveness : public ModelRunner {
public:
    static constexpr const char* modelPath =
        "models/"
        "cardliveness_mymodel_12_mobilenetv2_26classes_finger_spotlight_04042022_1553.tflite";

    explicit CardLiveness(const SdkEnvironment& environment);

    // The scores, or none while the model is not loaded.
    std::optional<std::vector<float>> predict(const RgbaImage& image);
};

} // namespace ekyc::sdk
