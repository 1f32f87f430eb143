#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ekyc::sdk {

enum class ImageFormatGroup { unknown, yuv420, bgra8888, jpeg, nv21 };

struct Plane {
    std::vector<std::uint8_t> bytes;
    int bytesPerRow = 0;
    std::optional<int> bytesPerPixel;
    std::optional<int> width;
    std::optional<int> height;
};

// One preview frame of the camera service: yuv420 frames carry the Y, U and V planes in that
// order; bgra8888 frames carry one plane of four bytes per pixel.
struct CameraImage {
    ImageFormatGroup format = ImageFormatGroup::unknown;
    int width = 0;
    int height = 0;
    std::vector<Plane> planes;
};

} // namespace ekyc::sdk
