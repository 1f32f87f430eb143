/*
 * Keeps a camera frame with its turn count and upright size, and converts pixels only when asked.
 * The whole picture is converted once, on first read, and cached. A part or a downsample is
 * converted on each call, straight from the planes, without touching that cache.
 */
#include "ekyc_sdk/utils/upright_frame.h"

#include <utility>

namespace ekyc::sdk {

std::optional<UprightFrame> UprightFrame::of(CameraImage frame, int turns) {
    const auto size = ImageUtils::turnedSize(frame, turns);
    if (!size) {
        return std::nullopt;
    }
    UprightFrame upright;
    // Held through a shared const pointer, so copies of this UprightFrame share the same camera
    // planes.
    upright.frame_ = std::make_shared<const CameraImage>(std::move(frame));
    upright.turns_ = turns;
    upright.width_ = size->first;
    upright.height_ = size->second;
    return upright;
}

const RgbaImage& UprightFrame::picture() const {
    // A default-constructed frame has no planes and caches an empty picture.
    if (!picture_) {
        RgbaImage image;
        FrameScratch scratch;
        if (frame_) {
            ImageUtils::convertTurned(*frame_, turns_, std::nullopt, image, scratch);
        }
        picture_ = std::move(image);
    }
    return *picture_;
}

void UprightFrame::convertPart(const PixelRect& part, RgbaImage& into,
                               FrameScratch& scratch) const {
    if (!frame_ || !ImageUtils::convertTurned(*frame_, turns_, part, into, scratch)) {
        into.reshape(0, 0); // a frame made by the default constructor holds no picture
    }
}

void UprightFrame::sample(int width, int height, RgbaImage& into) const {
    // On failure the output is emptied to 0 x 0, so the caller is not left with pixels from an
    // earlier call.
    if (!frame_ || !ImageUtils::sampleTurned(*frame_, turns_, width, height, into)) {
        into.reshape(0, 0);
    }
}

} // namespace ekyc::sdk
