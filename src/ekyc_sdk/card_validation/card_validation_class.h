#pragma once

#include <string>
#include <string_view>

namespace ekyc::sdk {

// The card classifier's output position i is the member with value i.
enum class CardValidationClass {
    invalid_background,
    valid_front_CCCD,
    valid_back_CCCD,
    valid_front_CMND,
    valid_back_CMND,
    invalid_hand_cover_CCCD_front,
    invalid_hand_cover_CCCD_back,
    invalid_cut_edge_CCCD_front,
    invalid_cut_edge_CCCD_back,
    invalid_spotlight_CCCD_front,
    invalid_spotlight_CCCD_back,
    invalid_hand_cover_CMND_front,
    invalid_hand_cover_CMND_back,
    invalid_cut_edge_CMND_front,
    invalid_cut_edge_CMND_back,
    invalid_spotlight_CMND_front,
    invalid_spotlight_CMND_back,
    valid_front_chip,
    valid_back_chip,
    invalid_spotlight_CHIP_front,
    invalid_spotlight_CHIP_back,
    invalid_hand_cover_CHIP_front,
    invalid_hand_cover_CHIP_back,
    invalid_cut_edge_CHIP_front,
    invalid_cut_edge_CHIP_back,
    valid_PASSPORT,
    invalid_SIDE,
};

inline constexpr int cardValidationClassCount = 27;

// The member at classifier position `index`; index must lie in 0 .. cardValidationClassCount-1.
CardValidationClass cardValidationClassAt(int index);

std::string_view name(CardValidationClass value);
// "CardValidationClass." followed by the member name.
std::string toString(CardValidationClass value);

struct CardValidationClassExt {
    static std::string_view message(CardValidationClass value);
};

} // namespace ekyc::sdk
