#pragma once

#include <string>
#include <string_view>

namespace ekyc::sdk {

enum class FaceValidationClass {
    VALID = 0,
    HAND = 1,
    MASK = 2,
    SUNGLASSES = 3,
    COVER = 4,
    INVALID = 5, // produced by nothing; carries the fallback texts
    NO_FACE = 6,
    SMALL_FACE = 7,
    BIG_FACE = 8,
    TWO_FACE = 9,
    NO_FACE_FRONT = 10,
    NO_FACE_RIGHT = 11,
    NO_FACE_LEFT = 12,
    MISS_TRACKING_FACE = 13,
    DEEPFAKE = 14,
    CLOSE_EYES = 15,
};

// "FaceValidationClass." followed by the member name.
std::string toString(FaceValidationClass value);

struct FaceValidationClassExt {
    // The result code the app compares.
    static std::string_view name(FaceValidationClass value);
    static std::string_view enMessage(FaceValidationClass value);
    static std::string_view vnMessage(FaceValidationClass value);
};

} // namespace ekyc::sdk
