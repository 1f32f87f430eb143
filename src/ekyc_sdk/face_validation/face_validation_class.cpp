/*
 * Holds the name, English message and Vietnamese message of each face result, in a table indexed
 * by the enum's value. The face validation object passes the name and one message to its
 * callbacks.
 */
#include "ekyc_sdk/face_validation/face_validation_class.h"

#include <array>

namespace ekyc::sdk {

namespace {

// Shared by the four covering results HAND, MASK, SUNGLASSES and COVER, in both languages.
constexpr std::string_view kCoveredEn = "Make sure your face is unobstructed";
constexpr std::string_view kCoveredVn = "Đảm bảo khuôn mặt không bị che khuất ";

struct FaceClassText {
    std::string_view name;
    std::string_view enMessage;
    std::string_view vnMessage;
};

// Row i belongs to the member with value i. The enum's explicit values 0 to 15 match these 16
// rows.
constexpr std::array<FaceClassText, 16> kTexts{{
    {"VALID", "Valid Face", "Khuôn mặt hợp lệ"},
    {"HAND", kCoveredEn, kCoveredVn},
    {"MASK", kCoveredEn, kCoveredVn},
    {"SUNGLASSES", kCoveredEn, kCoveredVn},
    {"COVER", kCoveredEn, kCoveredVn},
    {"INVALID", "InValid Face", "Không tồn tại"},
    {"NO_FACE", "No face detected", "Không xác định được khuôn mặt"},
    {"SMALL_FACE", "Please move your face closer to the oval", "Đưa mặt lại gần khung chụp"},
    {"BIG_FACE", "Please move your face further from the oval", "Đưa mặt ra xa khung chụp"},
    {"TWO_FACE", "Make sure there is only 1 face in the frame",
     "Đảm bảo chỉ có 1 khuôn mặt trong khung hình"},
    {"NO_FACE_FRONT", "Keep your face traight", "Giữ thẳng khuôn mặt"},
    {"NO_FACE_RIGHT", "Turn right", "Quay phải"},
    {"NO_FACE_LEFT", "Turn left", "Quay trái"},
    {"MISS_TRACKING_FACE", "Please keep your face within the oval",
     "Giữ khuôn mặt trong khung chụp"},
    {"DEEPFAKE", "Invalid Face", "Khuôn mặt không hợp lệ"},
    {"CLOSE_EYES", "Invalid Face", "Khuôn mặt không hợp lệ"},
}};

const FaceClassText& textsOf(FaceValidationClass value) {
    // at() throws std::out_of_range for a value outside 0 to 15.
    return kTexts.at(static_cast<std::size_t>(value));
}

} // namespace

std::string toString(FaceValidationClass value) {
    // For example, TWO_FACE gives "FaceValidationClass.TWO_FACE".
    return "FaceValidationClass." + std::string(textsOf(value).name);
}

// The same text the callbacks pass as the result code.
std::string_view FaceValidationClassExt::name(FaceValidationClass value) {
    return textsOf(value).name;
}

std::string_view FaceValidationClassExt::enMessage(FaceValidationClass value) {
    return textsOf(value).enMessage;
}

std::string_view FaceValidationClassExt::vnMessage(FaceValidationClass value) {
    return textsOf(value).vnMessage;
}

} // namespace ekyc::sdk
