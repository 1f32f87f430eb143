#include "ekyc_sdk/utils/rgba_image.h"

#include <stdexcept>

namespace ekyc::sdk {

RgbaImage::RgbaImage(int width, int height)
    : width_(width)
    , height_(height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("an image cannot have a negative size");
    }
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

} // namespace ekyc::sdk
