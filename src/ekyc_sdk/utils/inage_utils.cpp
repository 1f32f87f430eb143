#include "ekyc_sdk/utils/inage_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace ekyc::sdk {

namespace {

// yuv2rgb's coefficients are dyadic fractions (denominators 2^10 and 2^17), so the double
// arithmetic it is defined by is exact and rounding y + c (y an integer) equals y + round(c).
// Halves round up here rather than away from zero; the two differ only below zero, which clamps
// to 0 either way. So each channel is y plus an integer offset that depends on the chroma alone.
constexpr int redOffset(int v) {
    return (v * 1436 - 179 * 1024 + 512) >> 10;
}
constexpr int blueOffset(int u) {
    return (u * 1814 - 227 * 1024 + 512) >> 10;
}
constexpr int greenOffset(int u, int v) {
    return (-u * 46549 - v * 93604 + (44 + 91) * 131072 + 65536) >> 17;
}

constexpr std::array<std::int16_t, 256> makeTable(int (*offset)(int)) {
    std::array<std::int16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<std::int16_t>(offset(i));
    }
    return table;
}

constexpr auto kRedOffsets = makeTable(redOffset);
constexpr auto kBlueOffsets = makeTable(blueOffset);

inline std::uint32_t clampChannel(int value) {
    return static_cast<std::uint32_t>(std::min(std::max(value, 0), 255));
}

const Plane& planeAt(const CameraImage& frame, std::size_t index) {
    if (frame.planes.size() <= index) {
        throw FrameError("the frame lacks plane " + std::to_string(index));
    }
    return frame.planes[index];
}

// The last byte a plane must hold for `rows` rows of `rowBytes` bytes `stride` apart.
void requireBytes(const Plane& plane, std::size_t index, std::size_t rows, std::size_t rowBytes,
                  std::size_t stride) {
    if (rows == 0 || rowBytes == 0) {
        return;
    }
    const std::size_t needed = (rows - 1) * stride + rowBytes;
    if (plane.bytes.size() < needed) {
        throw FrameError("plane " + std::to_string(index) + " holds " +
                         std::to_string(plane.bytes.size()) + " bytes, the frame needs " +
                         std::to_string(needed));
    }
}

double roundHalfAway(double value) {
    return std::round(value);
}

} // namespace

std::uint32_t ImageUtils::yuv2rgb(int y, int u, int v) {
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::clamp(roundHalfAway(value), 0.0, 255.0));
    };
    const std::uint32_t r = channel(y + v * 1436 / 1024.0 - 179);
    const std::uint32_t g = channel(y - u * 46549 / 131072.0 + 44 - v * 93604 / 131072.0 + 91);
    const std::uint32_t b = channel(y + u * 1814 / 1024.0 - 227);
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

RgbaImage ImageUtils::convertYUV420ToImage(const CameraImage& frame) {
    const int width = frame.width;
    const int height = frame.height;
    if (width < 0 || height < 0) {
        throw FrameError("the frame has a negative size");
    }
    const Plane& yPlane = planeAt(frame, 0);
    const Plane& uPlane = planeAt(frame, 1);
    const Plane& vPlane = planeAt(frame, 2);
    if (!uPlane.bytesPerPixel) {
        throw FrameError("plane 1 of a yuv420 frame lacks its bytes per pixel");
    }
    const std::size_t yStride = static_cast<std::size_t>(yPlane.bytesPerRow);
    const std::size_t uvRowStride = static_cast<std::size_t>(uPlane.bytesPerRow);
    const std::size_t uvPixelStride = static_cast<std::size_t>(*uPlane.bytesPerPixel);
    if (yPlane.bytesPerRow < width || uPlane.bytesPerRow < 0 || *uPlane.bytesPerPixel < 0) {
        throw FrameError("the frame's strides do not fit its width");
    }
    RgbaImage image(width, height);
    if (image.isEmpty()) {
        return image;
    }
    const std::size_t chromaWidth = (static_cast<std::size_t>(width) + 1) / 2;
    const std::size_t chromaHeight = (static_cast<std::size_t>(height) + 1) / 2;
    requireBytes(yPlane, 0, height, width, yStride);
    const std::size_t chromaRowBytes = (chromaWidth - 1) * uvPixelStride + 1;
    requireBytes(uPlane, 1, chromaHeight, chromaRowBytes, uvRowStride);
    requireBytes(vPlane, 2, chromaHeight, chromaRowBytes, uvRowStride);

    // Offsets of one chroma row spread to every pixel, so the inner loop is a straight
    // add-and-clamp over the luma row that the compiler turns into vector code.
    std::vector<std::int16_t> red(width), green(width), blue(width);
    for (int row = 0; row < height; ++row) {
        if (row % 2 == 0) {
            const std::uint8_t* u = uPlane.bytes.data() + uvRowStride * (row / 2);
            const std::uint8_t* v = vPlane.bytes.data() + uvRowStride * (row / 2);
            for (int x = 0; x < width; ++x) {
                const std::size_t c = uvPixelStride * (x / 2);
                red[x] = kRedOffsets[v[c]];
                green[x] = static_cast<std::int16_t>(greenOffset(u[c], v[c]));
                blue[x] = kBlueOffsets[u[c]];
            }
        }
        const std::uint8_t* luma = yPlane.bytes.data() + yStride * row;
        std::uint32_t* out = image.data() + static_cast<std::size_t>(width) * row;
        const std::int16_t* r = red.data();
        const std::int16_t* g = green.data();
        const std::int16_t* b = blue.data();
        for (int x = 0; x < width; ++x) {
            const int l = luma[x];
            out[x] = 0xFF000000u | (clampChannel(l + b[x]) << 16) | (clampChannel(l + g[x]) << 8) |
                     clampChannel(l + r[x]);
        }
    }
    return image;
}

RgbaImage ImageUtils::convertBGRA8888ToImage(const CameraImage& frame) {
    const Plane& plane = planeAt(frame, 0);
    if (!plane.width || !plane.height) {
        throw FrameError("plane 0 of a bgra8888 frame lacks its width or height");
    }
    const int width = *plane.width;
    const int height = *plane.height;
    if (width < 0 || height < 0 || plane.bytesPerRow < 4 * width) {
        throw FrameError("the frame's row stride does not fit its width");
    }
    RgbaImage image(width, height);
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(width);
    const std::size_t stride = static_cast<std::size_t>(plane.bytesPerRow);
    requireBytes(plane, 0, height, rowBytes, stride);
    for (int row = 0; row < height; ++row) {
        std::uint32_t* out = image.data() + static_cast<std::size_t>(width) * row;
        std::memcpy(out, plane.bytes.data() + stride * row, rowBytes);
        // B, G, R, A in memory reads 0xAARRGGBB: exchange the red and blue bytes.
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = out[x];
            out[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
    return image;
}

std::optional<RgbaImage> ImageUtils::convertCameraImage(const CameraImage& frame) {
    switch (frame.format) {
    case ImageFormatGroup::yuv420:
        return convertYUV420ToImage(frame);
    case ImageFormatGroup::bgra8888:
        return convertBGRA8888ToImage(frame);
    default:
        return std::nullopt;
    }
}

RgbaImage ImageUtils::rotateClockwise(const RgbaImage& image, int degrees) {
    if (degrees % 90 != 0) {
        throw std::invalid_argument("rotation by " + std::to_string(degrees) +
                                    " degrees is not a quarter turn");
    }
    const int turns = ((degrees / 90) % 4 + 4) % 4;
    const int w = image.width();
    const int h = image.height();
    if (turns == 0) {
        return image;
    }
    if (turns == 2) {
        RgbaImage out(w, h);
        const std::size_t n = static_cast<std::size_t>(w) * h;
        std::reverse_copy(image.data(), image.data() + n, out.data());
        return out;
    }
    // Quarter turns walk the source in tiles so both sides stay in cache.
    RgbaImage out(h, w);
    constexpr int kTile = 32;
    for (int ty = 0; ty < w; ty += kTile) {
        for (int tx = 0; tx < h; tx += kTile) {
            const int yEnd = std::min(ty + kTile, w);
            const int xEnd = std::min(tx + kTile, h);
            for (int y = ty; y < yEnd; ++y) {
                for (int x = tx; x < xEnd; ++x) {
                    out.setPixel(
                        x, y, turns == 1 ? image.pixel(y, h - 1 - x) : image.pixel(w - 1 - y, x));
                }
            }
        }
    }
    return out;
}

RgbaImage ImageUtils::upright(RgbaImage image, const CameraDescription& camera, Platform platform) {
    if (platform == Platform::android) {
        return rotateClockwise(image, camera.sensorOrientation);
    }
    return image;
}

std::optional<RgbaImage> ImageUtils::uprightImage(const CameraImage& frame,
                                                  const CameraDescription& camera,
                                                  Platform platform) {
    auto image = convertCameraImage(frame);
    if (!image) {
        return std::nullopt;
    }
    return upright(std::move(*image), camera, platform);
}

RgbaImage ImageUtils::cropImage(const RgbaImage& image, const SdkConfig& sdkConfig) {
    const double sw = sdkConfig.screenSize.width;
    const double sh = sdkConfig.screenSize.height;
    double a;
    if (sh == 0) {
        a = sw > 0 ? std::numeric_limits<double>::infinity()
                   : (sw < 0 ? -std::numeric_limits<double>::infinity() : 0.0);
    } else {
        a = sw / sh;
    }
    const double W = image.width();
    const double H = image.height();
    const double k = a * H / W;
    const MaskView& m = sdkConfig.maskView;
    double xr, yr, wr, hr;
    if (k < 1) {
        const double dispW = sh * W / H;
        xr = (m.left + (dispW - sw) / 2) / dispW;
        yr = m.top / sh;
        wr = m.width / dispW;
        hr = m.height / sh;
    } else {
        const double dispH = sw * H / W;
        xr = m.left / sw;
        yr = (m.top + (dispH - sh) / 2) / dispH;
        wr = m.width / sw;
        hr = m.height / dispH;
    }
    const double fx = roundHalfAway(xr * W);
    const double fy = roundHalfAway(yr * H);
    const double fw = roundHalfAway(wr * W);
    const double fh = roundHalfAway(hr * H);
    if (image.isEmpty()) {
        return {};
    }
    for (double value : {fx, fy, fw, fh}) {
        if (!std::isfinite(value)) {
            throw std::invalid_argument("the capture frame cannot be mapped onto the picture");
        }
    }
    const int x = static_cast<int>(std::clamp(fx, 0.0, W - 1));
    const int y = static_cast<int>(std::clamp(fy, 0.0, H - 1));
    const int w = static_cast<int>(std::clamp(fw, 0.0, W - x));
    const int h = static_cast<int>(std::clamp(fh, 0.0, H - y));
    RgbaImage out(w, h);
    for (int j = 0; j < h; ++j) {
        std::memcpy(out.data() + static_cast<std::size_t>(w) * j,
                    image.data() + static_cast<std::size_t>(image.width()) * (y + j) + x,
                    sizeof(std::uint32_t) * w);
    }
    return out;
}

} // namespace ekyc::sdk
