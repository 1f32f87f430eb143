#include "ekyc_sdk/utils/inage_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

// On x86-64 the row loop also gets an AVX2 version, picked at load time on machines that have
// it; elsewhere (ARM phones) the compiler's 128-bit vectors serve. The load-time resolver runs
// before ThreadSanitizer's runtime is up, so sanitized builds keep one version.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && !defined(__SANITIZE_THREAD__)
#define EKYC_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define EKYC_VECTOR_CLONES
#endif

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

// The offsets of one chroma row, each repeated for the two pixels it covers.
template <std::size_t PixelStride>
EKYC_VECTOR_CLONES void
spreadChromaRow(const std::uint8_t* __restrict u, const std::uint8_t* __restrict v,
                std::size_t pixelStride, std::size_t count, std::int16_t* __restrict red,
                std::int16_t* __restrict green, std::int16_t* __restrict blue) {
    const std::size_t stride = PixelStride ? PixelStride : pixelStride;
    for (std::size_t cx = 0; cx < count; ++cx) {
        const int uc = u[cx * stride];
        const int vc = v[cx * stride];
        const auto r = static_cast<std::int16_t>(redOffset(vc));
        const auto g = static_cast<std::int16_t>(greenOffset(uc, vc));
        const auto b = static_cast<std::int16_t>(blueOffset(uc));
        red[2 * cx] = r;
        red[2 * cx + 1] = r;
        green[2 * cx] = g;
        green[2 * cx + 1] = g;
        blue[2 * cx] = b;
        blue[2 * cx + 1] = b;
    }
}

// Planar (I420) and interleaved (NV12-like) chroma get loops of their own stride.
void spreadChroma(const std::uint8_t* u, const std::uint8_t* v, std::size_t pixelStride,
                  std::size_t count, std::int16_t* red, std::int16_t* green, std::int16_t* blue) {
    switch (pixelStride) {
    case 1:
        return spreadChromaRow<1>(u, v, 1, count, red, green, blue);
    case 2:
        return spreadChromaRow<2>(u, v, 2, count, red, green, blue);
    default:
        return spreadChromaRow<0>(u, v, pixelStride, count, red, green, blue);
    }
}

EKYC_VECTOR_CLONES
void convertRow(const std::uint8_t* __restrict luma, std::uint32_t* __restrict out, int width,
                const std::int16_t* __restrict r, const std::int16_t* __restrict g,
                const std::int16_t* __restrict b) {
    // Sixteen-bit lanes hold every sum (-227 .. 255 + 227), so twice as many pixels fit a
    // vector as with int.
    const auto channel = [](std::int16_t luma, std::int16_t offset) {
        const auto sum = static_cast<std::int16_t>(luma + offset);
        return static_cast<std::uint8_t>(
            std::min<std::int16_t>(std::max<std::int16_t>(sum, 0), 255));
    };
    for (int x = 0; x < width; ++x) {
        const auto l = static_cast<std::int16_t>(luma[x]);
        out[x] = 0xFF000000u | (std::uint32_t{channel(l, b[x])} << 16) |
                 (std::uint32_t{channel(l, g[x])} << 8) | channel(l, r[x]);
    }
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

namespace {

void convertYUV420(const CameraImage& frame, RgbaImage& image);
void convertBGRA8888(const CameraImage& frame, RgbaImage& image);

} // namespace

RgbaImage ImageUtils::convertYUV420ToImage(const CameraImage& frame) {
    RgbaImage image;
    convertYUV420(frame, image);
    return image;
}

RgbaImage ImageUtils::convertBGRA8888ToImage(const CameraImage& frame) {
    RgbaImage image;
    convertBGRA8888(frame, image);
    return image;
}

namespace {

void convertYUV420(const CameraImage& frame, RgbaImage& image) {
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
    image.reshape(width, height);
    if (image.isEmpty()) {
        return;
    }
    const std::size_t chromaWidth = (static_cast<std::size_t>(width) + 1) / 2;
    const std::size_t chromaHeight = (static_cast<std::size_t>(height) + 1) / 2;
    requireBytes(yPlane, 0, height, width, yStride);
    const std::size_t chromaRowBytes = (chromaWidth - 1) * uvPixelStride + 1;
    requireBytes(uPlane, 1, chromaHeight, chromaRowBytes, uvRowStride);
    requireBytes(vPlane, 2, chromaHeight, chromaRowBytes, uvRowStride);

    // Offsets of one chroma row spread to every pixel, so the inner loop is a straight
    // add-and-clamp over the luma row that the compiler turns into vector code.
    const std::size_t spread = 2 * chromaWidth;
    std::vector<std::int16_t> red(spread), green(spread), blue(spread);
    for (int row = 0; row < height; ++row) {
        if (row % 2 == 0) {
            spreadChroma(uPlane.bytes.data() + uvRowStride * (row / 2),
                         vPlane.bytes.data() + uvRowStride * (row / 2), uvPixelStride, chromaWidth,
                         red.data(), green.data(), blue.data());
        }
        convertRow(yPlane.bytes.data() + yStride * row,
                   image.data() + static_cast<std::size_t>(width) * row, width, red.data(),
                   green.data(), blue.data());
    }
}

void convertBGRA8888(const CameraImage& frame, RgbaImage& image) {
    const Plane& plane = planeAt(frame, 0);
    if (!plane.width || !plane.height) {
        throw FrameError("plane 0 of a bgra8888 frame lacks its width or height");
    }
    const int width = *plane.width;
    const int height = *plane.height;
    if (width < 0 || height < 0 || plane.bytesPerRow < 4 * width) {
        throw FrameError("the frame's row stride does not fit its width");
    }
    image.reshape(width, height);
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
}

} // namespace

bool ImageUtils::convertCameraImage(const CameraImage& frame, RgbaImage& into) {
    switch (frame.format) {
    case ImageFormatGroup::yuv420:
        convertYUV420(frame, into);
        return true;
    case ImageFormatGroup::bgra8888:
        convertBGRA8888(frame, into);
        return true;
    default:
        return false;
    }
}

std::optional<RgbaImage> ImageUtils::convertCameraImage(const CameraImage& frame) {
    RgbaImage image;
    if (!convertCameraImage(frame, image)) {
        return std::nullopt;
    }
    return image;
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
    const std::uint32_t* src = image.data();
    if (turns == 2) {
        RgbaImage out = RgbaImage::uninitialised(w, h);
        std::reverse_copy(src, src + static_cast<std::size_t>(w) * h, out.data());
        return out;
    }
    // Quarter turns walk the picture in tiles so that both sides stay in cache. A clockwise turn
    // reads destination row y from source column y, bottom to top; three turns read source
    // column w - 1 - y, top to bottom.
    RgbaImage out = RgbaImage::uninitialised(h, w);
    std::uint32_t* dst = out.data();
    constexpr int kTile = 64;
    for (int ty = 0; ty < w; ty += kTile) {
        const int yEnd = std::min(ty + kTile, w);
        for (int tx = 0; tx < h; tx += kTile) {
            const int xEnd = std::min(tx + kTile, h);
            for (int y = ty; y < yEnd; ++y) {
                std::uint32_t* row = dst + static_cast<std::size_t>(y) * h;
                if (turns == 1) {
                    const std::uint32_t* column = src + y;
                    for (int x = tx; x < xEnd; ++x) {
                        row[x] = column[static_cast<std::size_t>(h - 1 - x) * w];
                    }
                } else {
                    const std::uint32_t* column = src + (w - 1 - y);
                    for (int x = tx; x < xEnd; ++x) {
                        row[x] = column[static_cast<std::size_t>(x) * w];
                    }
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
                                                  Platform platform, RgbaImage* scratch) {
    if (scratch && platform == Platform::android && camera.sensorOrientation % 360 != 0) {
        if (!convertCameraImage(frame, *scratch)) {
            return std::nullopt;
        }
        return rotateClockwise(*scratch, camera.sensorOrientation);
    }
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
    RgbaImage out = RgbaImage::uninitialised(w, h);
    if (out.isEmpty()) {
        return out;
    }
    for (int j = 0; j < h; ++j) {
        std::memcpy(out.data() + static_cast<std::size_t>(w) * j,
                    image.data() + static_cast<std::size_t>(image.width()) * (y + j) + x,
                    sizeof(std::uint32_t) * w);
    }
    return out;
}

} // namespace ekyc::sdk
