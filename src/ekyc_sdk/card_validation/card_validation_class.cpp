/*
 * Holds the name and Vietnamese message of each card result, in a table indexed by the enum's
 * value. It also turns a classifier position into a result. The invalid results share one of two
 * messages: a placement message for background and cut-edge results, and a glare message for
 * hand-cover and spotlight results.
 */
#include "ekyc_sdk/card_validation/card_validation_class.h"

#include <array>
#include <stdexcept>

namespace ekyc::sdk {

namespace {

// Used by invalid_background and by every cut-edge result.
constexpr std::string_view kPlaceCard = "Hãy đặt thẻ bên trong khung chụp";
// Used by every hand-cover and spotlight result.
constexpr std::string_view kGlare = "Tránh để thẻ bị chói sáng hoặc che khuất thông tin";

struct CardClassText {
    std::string_view name;
    std::string_view message;
};

// Rows follow the enum's order because textsOf indexes by the member's value. A new member needs
// its row inserted at the same position.
constexpr std::array<CardClassText, cardValidationClassCount> kTexts{{
    {"invalid_background", kPlaceCard},
    {"valid_front_CCCD", "Mặt trước CCCD hợp lệ"},
    {"valid_back_CCCD", "Mặt sau CCCD hợp lệ"},
    {"valid_front_CMND", "Mặt trước CMND hợp lệ"},
    {"valid_back_CMND", "Mặt sau CMND hợp lệ"},
    {"invalid_hand_cover_CCCD_front", kGlare},
    {"invalid_hand_cover_CCCD_back", kGlare},
    {"invalid_cut_edge_CCCD_front", kPlaceCard},
    {"invalid_cut_edge_CCCD_back", kPlaceCard},
    {"invalid_spotlight_CCCD_front", kGlare},
    {"invalid_spotlight_CCCD_back", kGlare},
    {"invalid_hand_cover_CMND_front", kGlare},
    {"invalid_hand_cover_CMND_back", kGlare},
    {"invalid_cut_edge_CMND_front", kPlaceCard},
    {"invalid_cut_edge_CMND_back", kPlaceCard},
    {"invalid_spotlight_CMND_front", kGlare},
    {"invalid_spotlight_CMND_back", kGlare},
    {"valid_front_chip", "Mặt trước CCCD găn chíp hợp lệ"},
    {"valid_back_chip", "Mặt sau CCCD găn chíp hợp lệ"},
    {"invalid_spotlight_CHIP_front", kGlare},
    {"invalid_spotlight_CHIP_back", kGlare},
    {"invalid_hand_cover_CHIP_front", kGlare},
    {"invalid_hand_cover_CHIP_back", kGlare},
    {"invalid_cut_edge_CHIP_front", kPlaceCard},
    {"invalid_cut_edge_CHIP_back", kPlaceCard},
    {"valid_PASSPORT", "Hộ chiếu hợp lệ"},
    {"invalid_SIDE", "Hãy sử dụng đúng mặt thẻ"},
}};

const CardClassText& textsOf(CardValidationClass value) {
    // at() throws std::out_of_range for a value cast from outside the table.
    return kTexts.at(static_cast<std::size_t>(value));
}

} // namespace

CardValidationClass cardValidationClassAt(int index) {
    // Guards the cast below. Example: if the largest of 28 scores sits at position 27, this throws
    // "no card result at position 27".
    if (index < 0 || index >= cardValidationClassCount) {
        throw std::out_of_range("no card result at position " + std::to_string(index));
    }
    return static_cast<CardValidationClass>(index);
}

std::string_view name(CardValidationClass value) {
    return textsOf(value).name;
}

std::string toString(CardValidationClass value) {
    // For example, valid_PASSPORT gives "CardValidationClass.valid_PASSPORT".
    return "CardValidationClass." + std::string(name(value));
}

std::string_view CardValidationClassExt::message(CardValidationClass value) {
    return textsOf(value).message;
}

} // namespace ekyc::sdk
