#include "ekyc_sdk/utils/rgba_image.h"

#include <algorithm>
#include <stdexcept>

namespace ekyc::sdk {

RgbaImage::RgbaImage(int width, int height)
    : RgbaImage(uninitialised(width, height)) {
    std::fill(pixels_.begin(), pixels_.end(), 0u);
}

RgbaImage RgbaImage::uninitialised(int width, int height) {
    RgbaImage image;
    image.reshape(width, height);
    return image;
}

void RgbaImage::reshape(int width, int height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("an image cannot have a negative size");
    }
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    width_ = width;
    height_ = height;
}

} // namespace ekyc::sdk
