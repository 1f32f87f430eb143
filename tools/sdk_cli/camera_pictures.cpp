#include "camera_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ekyc::sdk::pictures {

namespace {

std::uint8_t clampByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

CameraImage yuv420FromImage(const RgbaImage& image, int rowPadding, int uvPixelStride) {
    const int w = image.width();
    const int h = image.height();
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    CameraImage frame;
    frame.format = ImageFormatGroup::yuv420;
    frame.width = w;
    frame.height = h;
    Plane y{std::vector<std::uint8_t>(static_cast<std::size_t>(w + rowPadding) * h, 0xEE),
            w + rowPadding, 1, w, h};
    const int uvStride = cw * uvPixelStride + rowPadding;
    Plane u{std::vector<std::uint8_t>(static_cast<std::size_t>(uvStride) * ch, 0xEE), uvStride,
            uvPixelStride, cw, ch};
    Plane v = u;
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = image.pixel(x, row);
            const double r = redOf(p), g = greenOf(p), b = blueOf(p);
            y.bytes[static_cast<std::size_t>(row) * y.bytesPerRow + x] =
                clampByte(16 + 0.257 * r + 0.504 * g + 0.098 * b);
            if (row % 2 == 0 && x % 2 == 0) {
                const std::size_t c = static_cast<std::size_t>(row / 2) * uvStride +
                                      static_cast<std::size_t>(x / 2) * uvPixelStride;
                u.bytes[c] = clampByte(128 - 0.148 * r - 0.291 * g + 0.439 * b);
                v.bytes[c] = clampByte(128 + 0.439 * r - 0.368 * g - 0.071 * b);
            }
        }
    }
    frame.planes = {std::move(y), std::move(u), std::move(v)};
    return frame;
}

CameraImage bgraFromImage(const RgbaImage& image, int rowPadding) {
    const int w = image.width();
    const int h = image.height();
    const int stride = 4 * w + rowPadding;
    Plane plane{std::vector<std::uint8_t>(static_cast<std::size_t>(stride) * h, 0x77), stride, 4, w,
                h};
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = image.pixel(x, row);
            std::uint8_t* out = plane.bytes.data() + static_cast<std::size_t>(row) * stride + 4 * x;
            out[0] = blueOf(p);
            out[1] = greenOf(p);
            out[2] = redOf(p);
            out[3] = alphaOf(p);
        }
    }
    CameraImage frame;
    frame.format = ImageFormatGroup::bgra8888;
    frame.width = w;
    frame.height = h;
    frame.planes = {std::move(plane)};
    return frame;
}

RgbaImage fromQImage(const QImage& source) {
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
    RgbaImage image(rgba.width(), rgba.height());
    for (int row = 0; row < rgba.height(); ++row) {
        std::memcpy(image.data() + static_cast<std::size_t>(row) * rgba.width(),
                    rgba.constScanLine(row), 4 * static_cast<std::size_t>(rgba.width()));
    }
    return image;
}

QImage toQImage(const RgbaImage& image) {
    return QImage(image.bytes(), image.width(), image.height(), 4 * image.width(),
                  QImage::Format_RGBA8888)
        .copy();
}

RgbaImage loadPicture(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return fromQImage(image);
}

} // namespace ekyc::sdk::pictures
