#pragma once

#include "ekyc_sdk/utils/camera_image.h"
#include "ekyc_sdk/utils/inage_utils.h"
#include "ekyc_sdk/utils/rgba_image.h"

#include <memory>
#include <optional>

namespace ekyc::sdk {

// A camera frame turned upright, kept as the camera's planes: its picture is converted the
// first time it is read, and the parts a check needs are converted without it. Like any message
// between threads, it belongs to one thread at a time.
class UprightFrame {
public:
    UprightFrame() = default;
    // None for a format group that cannot be converted; FrameError for a broken frame.
    static std::optional<UprightFrame> of(CameraImage frame, int turns);

    int width() const { return width_; }
    int height() const { return height_; }
    // The camera's frame, shared with whoever else keeps it.
    const std::shared_ptr<const CameraImage>& frame() const { return frame_; }

    // The whole upright picture: what ImageUtils::uprightImage gives.
    const RgbaImage& picture() const;
    // A part of the upright picture (inside it), converted alone, into `into`.
    void convertPart(const PixelRect& part, RgbaImage& into, FrameScratch& scratch) const;
    // The upright picture resized to width x height by nearest neighbour, from the pixels the
    // resize takes alone.
    void sample(int width, int height, RgbaImage& into) const;

private:
    std::shared_ptr<const CameraImage> frame_;
    int turns_ = 0;
    int width_ = 0;
    int height_ = 0;
    mutable std::optional<RgbaImage> picture_;
};

} // namespace ekyc::sdk
