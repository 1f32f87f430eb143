#pragma once

#include <optional>
#include <string>

namespace ekyc::sdk {

// The phone platform the module runs on; it decides whether camera frames are turned upright
// and the sign of the head-turn measure.
enum class Platform { android, ios };

enum class CameraLensDirection { front, back, external };

// What the checks need to know of the active camera.
struct CameraDescription {
    std::string name;
    CameraLensDirection lensDirection = CameraLensDirection::back;
    int sensorOrientation = 0; // degrees clockwise, a multiple of 90
};

// Logical pixels.
struct Size {
    double width = 0;
    double height = 0;
};

// The capture frame in screen coordinates (origin top-left, y downwards).
struct MaskView {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

enum class ValidationStep { CARDFRONT, CARDBACK };

std::string toString(ValidationStep step);

// Shared between the app's camera page and the check it builds: the check keeps a reference,
// and changeCamera writes into the page's own object.
struct SdkConfig {
    Size screenSize;
    MaskView maskView;
    ValidationStep validationStep = ValidationStep::CARDFRONT;
    // The camera whose frames the check gets: they are turned upright by its sensor.
    CameraDescription camera;
    // The camera whose lens gives the head-turn measure its sign, when that is not `camera`;
    // changeCamera makes the new camera both.
    std::optional<CameraDescription> headTurnCamera;
};

// The lens that decides the sign of the head-turn measure.
inline CameraLensDirection headTurnLens(const SdkConfig& config) {
    return config.headTurnCamera ? config.headTurnCamera->lensDirection
                                 : config.camera.lensDirection;
}

} // namespace ekyc::sdk
