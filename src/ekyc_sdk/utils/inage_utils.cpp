#include "ekyc_sdk/utils/inage_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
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

// One pixel converted on its own, as convertRow converts a row: each channel's chroma offset
// and its clamp are looked up.
struct PixelTables {
    std::array<std::int16_t, 256> red{};
    std::array<std::int16_t, 256> blue{};
    std::array<std::int32_t, 256> greenU{};
    std::array<std::int32_t, 256> greenV{};
    std::array<std::uint8_t, 256 + 512 + 256> clamped{}; // at luma + offset + 256

    constexpr PixelTables() {
        for (int c = 0; c < 256; ++c) {
            red[c] = static_cast<std::int16_t>(redOffset(c));
            blue[c] = static_cast<std::int16_t>(blueOffset(c));
            greenU[c] = -c * 46549;
            greenV[c] = -c * 93604 + (44 + 91) * 131072 + 65536;
        }
        for (int i = 0; i < static_cast<int>(clamped.size()); ++i) {
            clamped[i] = static_cast<std::uint8_t>(std::clamp(i - 256, 0, 255));
        }
    }
};
constexpr PixelTables kPixel;

std::uint32_t fromYuv(int luma, int u, int v) {
    const std::uint8_t* channel = kPixel.clamped.data() + 256 + luma;
    const std::uint32_t r = channel[kPixel.red[v]];
    const std::uint32_t g = channel[(kPixel.greenU[u] + kPixel.greenV[v]) >> 17];
    const std::uint32_t b = channel[kPixel.blue[u]];
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

// B, G, R, A in memory reads 0xAARRGGBB: exchange the red and blue bytes.
std::uint32_t fromBgra(std::uint32_t p) {
    return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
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

// A yuv420 frame's planes, checked to hold every byte the conversion reads.
struct YuvPlanes {
    int width = 0;
    int height = 0;
    const std::uint8_t* y = nullptr;
    const std::uint8_t* u = nullptr;
    const std::uint8_t* v = nullptr;
    std::size_t yStride = 0;
    std::size_t uvRowStride = 0;
    std::size_t uvPixelStride = 0;
};

YuvPlanes yuvPlanes(const CameraImage& frame) {
    YuvPlanes planes;
    planes.width = frame.width;
    planes.height = frame.height;
    if (frame.width < 0 || frame.height < 0) {
        throw FrameError("the frame has a negative size");
    }
    const Plane& yPlane = planeAt(frame, 0);
    const Plane& uPlane = planeAt(frame, 1);
    const Plane& vPlane = planeAt(frame, 2);
    if (!uPlane.bytesPerPixel) {
        throw FrameError("plane 1 of a yuv420 frame lacks its bytes per pixel");
    }
    if (yPlane.bytesPerRow < frame.width || uPlane.bytesPerRow < 0 || *uPlane.bytesPerPixel < 0) {
        throw FrameError("the frame's strides do not fit its width");
    }
    planes.yStride = static_cast<std::size_t>(yPlane.bytesPerRow);
    planes.uvRowStride = static_cast<std::size_t>(uPlane.bytesPerRow);
    planes.uvPixelStride = static_cast<std::size_t>(*uPlane.bytesPerPixel);
    if (frame.width == 0 || frame.height == 0) {
        return planes;
    }
    const std::size_t chromaWidth = (static_cast<std::size_t>(frame.width) + 1) / 2;
    const std::size_t chromaHeight = (static_cast<std::size_t>(frame.height) + 1) / 2;
    requireBytes(yPlane, 0, frame.height, frame.width, planes.yStride);
    const std::size_t chromaRowBytes = (chromaWidth - 1) * planes.uvPixelStride + 1;
    requireBytes(uPlane, 1, chromaHeight, chromaRowBytes, planes.uvRowStride);
    requireBytes(vPlane, 2, chromaHeight, chromaRowBytes, planes.uvRowStride);
    planes.y = yPlane.bytes.data();
    planes.u = uPlane.bytes.data();
    planes.v = vPlane.bytes.data();
    return planes;
}

void convertYUV420(const CameraImage& frame, RgbaImage& image) {
    const YuvPlanes planes = yuvPlanes(frame);
    const int width = planes.width;
    const int height = planes.height;
    image.reshape(width, height);
    if (image.isEmpty()) {
        return;
    }
    const std::size_t chromaWidth = (static_cast<std::size_t>(width) + 1) / 2;

    // Offsets of one chroma row spread to every pixel, so the inner loop is a straight
    // add-and-clamp over the luma row that the compiler turns into vector code.
    const std::size_t spread = 2 * chromaWidth;
    std::vector<std::int16_t> red(spread), green(spread), blue(spread);
    for (int row = 0; row < height; ++row) {
        if (row % 2 == 0) {
            spreadChroma(planes.u + planes.uvRowStride * (row / 2),
                         planes.v + planes.uvRowStride * (row / 2), planes.uvPixelStride,
                         chromaWidth, red.data(), green.data(), blue.data());
        }
        convertRow(planes.y + planes.yStride * row,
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
        for (int x = 0; x < width; ++x) {
            out[x] = fromBgra(out[x]);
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

namespace {

// How a picture turned clockwise by `turns` quarter turns lies over the frame: the turned
// pixel (x, y) is the frame pixel whose coordinate along one frame axis follows from x alone
// and along the other from y alone. Odd turns exchange the axes.
struct Turn {
    int turns;
    int frameWidth;
    int frameHeight;

    bool transposed() const { return turns % 2 == 1; }
    int width() const { return transposed() ? frameHeight : frameWidth; }
    int height() const { return transposed() ? frameWidth : frameHeight; }
    // The frame coordinate that x decides: a column, or a row when transposed.
    int alongX(int x) const {
        switch (turns) {
        case 1:
            return frameHeight - 1 - x;
        case 2:
            return frameWidth - 1 - x;
        default:
            return x;
        }
    }
    // The frame coordinate that y decides: a row, or a column when transposed.
    int alongY(int y) const {
        switch (turns) {
        case 2:
            return frameHeight - 1 - y;
        case 3:
            return frameWidth - 1 - y;
        default:
            return y;
        }
    }
};

// The chroma samples along one axis of a region: sample k covers the region's pixels
// 2k - phase and 2k + 1 - phase (a pixel before the region or past the frame is never read).
struct ChromaAxis {
    int phase = 0;
    std::vector<int> index; // chroma row or column in the frame, per sample
};

template <class Along> ChromaAxis chromaAxis(int start, int length, Along along) {
    // Floors also for the coordinate one before the frame (-1 >> 1 is -1).
    const auto chroma = [&](int pixel) { return along(pixel) >> 1; };
    ChromaAxis axis;
    axis.phase = chroma(start - 1) == chroma(start) ? 1 : 0;
    const int samples = (axis.phase + length + 1) / 2;
    axis.index.resize(static_cast<std::size_t>(samples));
    for (int k = 0; k < samples; ++k) {
        axis.index[static_cast<std::size_t>(k)] =
            chroma(k == 0 ? start : start - axis.phase + 2 * k);
    }
    return axis;
}

// A plane's samples with rows and columns exchanged: out[j * outStride + i] is the sample at
// row firstRow + rowStep * i and column firstColumn + columnStep * j of the plane (steps of 1
// or -1), for i < width and j < height.
struct Transposition {
    const std::uint8_t* plane;
    std::size_t rowStride;
    std::size_t pixelStride;
    int firstRow;
    int rowStep;
    int firstColumn;
    int columnStep;
};

const std::uint8_t* sampleAt(const Transposition& t, int i, int j) {
    const std::size_t row = static_cast<std::size_t>(t.firstRow + t.rowStep * i);
    const std::size_t column = static_cast<std::size_t>(t.firstColumn + t.columnStep * j);
    return t.plane + t.rowStride * row + t.pixelStride * column;
}

#if defined(__SSE2__)
// Sixteen rows of sixteen bytes become sixteen columns: r[c] holds byte c of every row.
void transpose16x16(__m128i r[16]) {
    __m128i t[16];
    for (int i = 0; i < 8; ++i) {
        t[i] = _mm_unpacklo_epi8(r[2 * i], r[2 * i + 1]);
        t[i + 8] = _mm_unpackhi_epi8(r[2 * i], r[2 * i + 1]);
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = _mm_unpacklo_epi16(t[2 * i], t[2 * i + 1]);
        r[i + 4] = _mm_unpackhi_epi16(t[2 * i], t[2 * i + 1]);
        r[i + 8] = _mm_unpacklo_epi16(t[8 + 2 * i], t[8 + 2 * i + 1]);
        r[i + 12] = _mm_unpackhi_epi16(t[8 + 2 * i], t[8 + 2 * i + 1]);
    }
    for (int g = 0; g < 4; ++g) {
        for (int i = 0; i < 2; ++i) {
            t[4 * g + i] = _mm_unpacklo_epi32(r[4 * g + 2 * i], r[4 * g + 2 * i + 1]);
            t[4 * g + 2 + i] = _mm_unpackhi_epi32(r[4 * g + 2 * i], r[4 * g + 2 * i + 1]);
        }
    }
    for (int g = 0; g < 4; ++g) {
        r[4 * g] = _mm_unpacklo_epi64(t[4 * g], t[4 * g + 1]);
        r[4 * g + 1] = _mm_unpackhi_epi64(t[4 * g], t[4 * g + 1]);
        r[4 * g + 2] = _mm_unpacklo_epi64(t[4 * g + 2], t[4 * g + 3]);
        r[4 * g + 3] = _mm_unpackhi_epi64(t[4 * g + 2], t[4 * g + 3]);
    }
}
#endif

void transpose(const Transposition& t, int width, int height, std::uint8_t* out,
               std::size_t outStride) {
    int blockedWidth = 0;
    int blockedHeight = 0;
#if defined(__SSE2__)
    if (t.pixelStride == 1) {
        blockedWidth = width - width % 16;
        blockedHeight = height - height % 16;
        // Bands of 64 output rows use whole cache lines of the 16 plane rows a block reads.
        for (int band = 0; band < blockedHeight; band += 64) {
            const int bandEnd = std::min(band + 64, blockedHeight);
            // The plane bytes a band needs lie in at most two cache lines of each plane row.
            const int bandFirst = t.columnStep > 0 ? band : bandEnd - 1;
            const int bandLast = t.columnStep > 0 ? bandEnd - 1 : band;
            for (int i0 = 0; i0 < blockedWidth; i0 += 16) {
                if (i0 + 32 <= width) {
                    for (int k = 16; k < 32; ++k) {
                        _mm_prefetch(reinterpret_cast<const char*>(sampleAt(t, i0 + k, bandFirst)),
                                     _MM_HINT_T0);
                        _mm_prefetch(reinterpret_cast<const char*>(sampleAt(t, i0 + k, bandLast)),
                                     _MM_HINT_T0);
                    }
                }
                for (int j0 = band; j0 < bandEnd; j0 += 16) {
                    // The block's sixteen columns, loaded left to right whatever the step.
                    const int lastJ = t.columnStep > 0 ? j0 : j0 + 15;
                    __m128i r[16];
                    for (int k = 0; k < 16; ++k) {
                        r[k] = _mm_loadu_si128(
                            reinterpret_cast<const __m128i*>(sampleAt(t, i0 + k, lastJ)));
                    }
                    transpose16x16(r);
                    for (int q = 0; q < 16; ++q) {
                        const int j = t.columnStep > 0 ? j0 + q : j0 + 15 - q;
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(
                                             out + outStride * static_cast<std::size_t>(j) + i0),
                                         r[q]);
                    }
                }
            }
        }
    }
#endif
    // What the blocks leave: the right-hand columns of every row, and the bottom rows.
    for (int j = 0; j < height; ++j) {
        std::uint8_t* row = out + outStride * static_cast<std::size_t>(j);
        for (int i = j < blockedHeight ? blockedWidth : 0; i < width; ++i) {
            row[i] = *sampleAt(t, i, j);
        }
    }
}

// The region's luma, turned, one byte per pixel and `region.width` bytes per row.
void turnLuma(const YuvPlanes& planes, const Turn& turn, const PixelRect& region,
              std::uint8_t* out) {
    const std::size_t rowBytes = static_cast<std::size_t>(region.width);
    if (!turn.transposed()) {
        for (int j = 0; j < region.height; ++j) {
            const std::uint8_t* row =
                planes.y + planes.yStride * static_cast<std::size_t>(turn.alongY(region.y + j));
            std::reverse_copy(row + turn.alongX(region.x + region.width - 1),
                              row + turn.alongX(region.x) + 1, out + rowBytes * j);
        }
        return;
    }
    // Frame columns become rows.
    const int rowStep = turn.turns == 1 ? -1 : 1;
    const int columnStep = turn.turns == 1 ? 1 : -1;
    transpose({planes.y, planes.yStride, 1, turn.alongX(region.x), rowStep, turn.alongY(region.y),
               columnStep},
              region.width, region.height, out, rowBytes);
}

// A part of a picture copied out as its rows are made, while they are still in the cache.
struct RowCopy {
    PixelRect rect; // in the picture being made
    RgbaImage* into = nullptr;

    void start() const {
        if (into) {
            into->reshape(rect.width, rect.height);
        }
    }
    void row(int y, const std::uint32_t* pixels) const {
        if (into && y >= rect.y && y < rect.y + rect.height && rect.width > 0) {
            std::memcpy(into->data() + static_cast<std::size_t>(rect.width) * (y - rect.y),
                        pixels + rect.x, sizeof(std::uint32_t) * rect.width);
        }
    }
};

void convertTurnedYUV420(const CameraImage& frame, const Turn& turn, const PixelRect& region,
                         RgbaImage& image, FrameScratch& scratch, const RowCopy& copy) {
    const YuvPlanes planes = yuvPlanes(frame);
    image.reshape(region.width, region.height);
    copy.start();
    if (image.isEmpty()) {
        return;
    }
    const ChromaAxis across =
        chromaAxis(region.x, region.width, [&](int x) { return turn.alongX(x); });
    const ChromaAxis down =
        chromaAxis(region.y, region.height, [&](int y) { return turn.alongY(y); });

    // The region's chroma, turned: one plane each for U and V, a row per chroma row. The
    // samples of an axis run one by one, up or down the frame.
    const std::size_t samples = across.index.size();
    const std::size_t rows = down.index.size();
    scratch.u.resize(samples * rows);
    scratch.v.resize(samples * rows);
    const auto step = [](const ChromaAxis& axis) {
        return axis.index.size() > 1 && axis.index[1] < axis.index[0] ? -1 : 1;
    };
    if (turn.transposed()) {
        for (const auto& [plane, out] :
             {std::pair{planes.u, scratch.u.data()}, std::pair{planes.v, scratch.v.data()}}) {
            transpose({plane, planes.uvRowStride, planes.uvPixelStride, across.index[0],
                       step(across), down.index[0], step(down)},
                      static_cast<int>(samples), static_cast<int>(rows), out, samples);
        }
    } else {
        for (std::size_t l = 0; l < rows; ++l) {
            const std::size_t row = planes.uvRowStride * static_cast<std::size_t>(down.index[l]);
            for (std::size_t k = 0; k < samples; ++k) {
                const std::size_t at =
                    row + planes.uvPixelStride * static_cast<std::size_t>(across.index[k]);
                scratch.u[l * samples + k] = planes.u[at];
                scratch.v[l * samples + k] = planes.v[at];
            }
        }
    }

    // A turned picture's luma is made a strip of rows at a time, each converted while the
    // strip is still in the cache.
    constexpr int kStrip = 64;
    const std::size_t width = static_cast<std::size_t>(region.width);
    if (turn.turns != 0) {
        scratch.luma.resize(width * std::min(kStrip, region.height));
    }
    scratch.red.resize(2 * samples);
    scratch.green.resize(2 * samples);
    scratch.blue.resize(2 * samples);
    const int first = across.phase;
    int spreadRow = -1;
    for (int strip = 0; strip < region.height; strip += kStrip) {
        const int stripEnd = std::min(strip + kStrip, region.height);
        const std::uint8_t* luma = nullptr;
        std::size_t lumaStride = 0;
        if (turn.turns == 0) {
            luma =
                planes.y + planes.yStride * static_cast<std::size_t>(region.y + strip) + region.x;
            lumaStride = planes.yStride;
        } else {
            turnLuma(planes, turn, {region.x, region.y + strip, region.width, stripEnd - strip},
                     scratch.luma.data());
            luma = scratch.luma.data();
            lumaStride = width;
        }
        for (int j = strip; j < stripEnd; ++j) {
            const int l = (down.phase + j) / 2;
            if (l != spreadRow) {
                spreadChroma(scratch.u.data() + samples * l, scratch.v.data() + samples * l, 1,
                             samples, scratch.red.data(), scratch.green.data(),
                             scratch.blue.data());
                spreadRow = l;
            }
            std::uint32_t* out = image.data() + width * static_cast<std::size_t>(j);
            convertRow(luma + lumaStride * static_cast<std::size_t>(j - strip), out, region.width,
                       scratch.red.data() + first, scratch.green.data() + first,
                       scratch.blue.data() + first);
            copy.row(j, out);
        }
    }
}

void convertTurnedBGRA8888(const CameraImage& frame, const Turn& turn, const PixelRect& region,
                           RgbaImage& image, const RowCopy& copy) {
    const Plane& plane = planeAt(frame, 0);
    const std::size_t stride = static_cast<std::size_t>(plane.bytesPerRow);
    image.reshape(region.width, region.height);
    copy.start();
    for (int j = 0; j < region.height; ++j) {
        std::uint32_t* out = image.data() + static_cast<std::size_t>(region.width) * j;
        const int fromY = turn.alongY(region.y + j);
        for (int i = 0; i < region.width; ++i) {
            const int fromX = turn.alongX(region.x + i);
            const std::size_t column = static_cast<std::size_t>(turn.transposed() ? fromY : fromX);
            const std::size_t row = static_cast<std::size_t>(turn.transposed() ? fromX : fromY);
            std::uint32_t p;
            std::memcpy(&p, plane.bytes.data() + stride * row + 4 * column, sizeof p);
            out[i] = fromBgra(p);
        }
        copy.row(j, out);
    }
}

// The frame's own size before any turn, after the checks its conversion makes.
std::optional<std::pair<int, int>> frameSize(const CameraImage& frame) {
    switch (frame.format) {
    case ImageFormatGroup::yuv420: {
        const YuvPlanes planes = yuvPlanes(frame);
        return std::pair{planes.width, planes.height};
    }
    case ImageFormatGroup::bgra8888: {
        const Plane& plane = planeAt(frame, 0);
        if (!plane.width || !plane.height) {
            throw FrameError("plane 0 of a bgra8888 frame lacks its width or height");
        }
        const int width = *plane.width;
        const int height = *plane.height;
        if (width < 0 || height < 0 || plane.bytesPerRow < 4 * width) {
            throw FrameError("the frame's row stride does not fit its width");
        }
        requireBytes(plane, 0, height, 4 * static_cast<std::size_t>(width),
                     static_cast<std::size_t>(plane.bytesPerRow));
        return std::pair{width, height};
    }
    default:
        return std::nullopt;
    }
}

int quarterTurns(int degrees) {
    if (degrees % 90 != 0) {
        throw std::invalid_argument("rotation by " + std::to_string(degrees) +
                                    " degrees is not a quarter turn");
    }
    return ((degrees / 90) % 4 + 4) % 4;
}

} // namespace

int ImageUtils::uprightTurns(const CameraDescription& camera, Platform platform) {
    return platform == Platform::android ? quarterTurns(camera.sensorOrientation) : 0;
}

namespace {

bool convertTurnedCopying(const CameraImage& frame, int turns,
                          const std::optional<PixelRect>& region, RgbaImage& into,
                          FrameScratch& scratch, const RowCopy& copy) {
    const auto size = frameSize(frame);
    if (!size) {
        return false;
    }
    const Turn turn{((turns % 4) + 4) % 4, size->first, size->second};
    const PixelRect whole{0, 0, turn.width(), turn.height()};
    const PixelRect part = region.value_or(whole);
    if (part.x < 0 || part.y < 0 || part.width < 0 || part.height < 0 ||
        part.x + part.width > whole.width || part.y + part.height > whole.height) {
        throw std::invalid_argument("the region lies outside the turned picture");
    }
    if (frame.format == ImageFormatGroup::yuv420) {
        convertTurnedYUV420(frame, turn, part, into, scratch, copy);
    } else {
        convertTurnedBGRA8888(frame, turn, part, into, copy);
    }
    return true;
}

// The frame coordinates of the turned pixels a nearest-neighbour resize takes along one axis
// of the turned picture, `length` pixels long, to `count` pixels.
std::vector<int> sampledAlong(int length, int count, const auto& along) {
    std::vector<int> coordinates(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        coordinates[static_cast<std::size_t>(i)] =
            along(static_cast<int>(static_cast<long long>(i) * length / count));
    }
    return coordinates;
}

// Fills `into` (width x height) with the turned pixels that a nearest-neighbour resize takes;
// `at(column, row)` converts the frame's pixel there.
template <class PixelAt>
void sampleTurnedWith(const Turn& turn, int width, int height, RgbaImage& into, const PixelAt& at) {
    const std::vector<int> across =
        sampledAlong(turn.width(), width, [&](int x) { return turn.alongX(x); });
    const std::vector<int> down =
        sampledAlong(turn.height(), height, [&](int y) { return turn.alongY(y); });
    into.reshape(width, height);
    std::uint32_t* out = into.data();
    const std::size_t stride = static_cast<std::size_t>(width);
    // The inner loop walks along a frame row, where the samples lie close together.
    if (turn.transposed()) {
        for (int x = 0; x < width; ++x) {
            const int row = across[static_cast<std::size_t>(x)];
            for (int y = 0; y < height; ++y) {
                out[stride * y + x] = at(down[static_cast<std::size_t>(y)], row);
            }
        }
    } else {
        for (int y = 0; y < height; ++y) {
            const int row = down[static_cast<std::size_t>(y)];
            for (int x = 0; x < width; ++x) {
                out[stride * y + x] = at(across[static_cast<std::size_t>(x)], row);
            }
        }
    }
}

} // namespace

std::optional<std::pair<int, int>> ImageUtils::turnedSize(const CameraImage& frame, int turns) {
    auto size = frameSize(frame);
    if (size && turns % 2 != 0) {
        std::swap(size->first, size->second);
    }
    return size;
}

bool ImageUtils::sampleTurned(const CameraImage& frame, int turns, int width, int height,
                              RgbaImage& into) {
    const auto size = frameSize(frame);
    if (!size) {
        return false;
    }
    if (width < 0 || height < 0) {
        throw std::invalid_argument("a sample cannot have a negative size");
    }
    if (size->first == 0 || size->second == 0) {
        into.reshape(0, 0);
        return true;
    }
    const Turn turn{((turns % 4) + 4) % 4, size->first, size->second};
    if (frame.format == ImageFormatGroup::yuv420) {
        const YuvPlanes planes = yuvPlanes(frame);
        sampleTurnedWith(turn, width, height, into, [&](std::size_t column, std::size_t row) {
            const std::size_t chroma =
                planes.uvRowStride * (row / 2) + planes.uvPixelStride * (column / 2);
            return fromYuv(planes.y[planes.yStride * row + column], planes.u[chroma],
                           planes.v[chroma]);
        });
    } else {
        const Plane& plane = frame.planes[0];
        const std::size_t stride = static_cast<std::size_t>(plane.bytesPerRow);
        sampleTurnedWith(turn, width, height, into, [&](std::size_t column, std::size_t row) {
            std::uint32_t p;
            std::memcpy(&p, plane.bytes.data() + stride * row + 4 * column, sizeof p);
            return fromBgra(p);
        });
    }
    return true;
}

bool ImageUtils::convertTurned(const CameraImage& frame, int turns,
                               const std::optional<PixelRect>& region, RgbaImage& into,
                               FrameScratch& scratch) {
    return convertTurnedCopying(frame, turns, region, into, scratch, RowCopy{});
}

bool ImageUtils::uprightAndCrop(const CameraImage& frame, const SdkConfig& sdkConfig,
                                Platform platform, RgbaImage& upright, RgbaImage& cropped,
                                FrameScratch& scratch) {
    const int turns = uprightTurns(sdkConfig.camera, platform);
    const auto size = turnedSize(frame, turns);
    if (!size) {
        return false;
    }
    const PixelRect crop = cropRect(size->first, size->second, sdkConfig);
    return convertTurnedCopying(frame, turns, std::nullopt, upright, scratch,
                                RowCopy{crop, &cropped});
}

bool ImageUtils::uprightCrop(const CameraImage& frame, const SdkConfig& sdkConfig,
                             Platform platform, RgbaImage& into, FrameScratch& scratch) {
    const int turns = uprightTurns(sdkConfig.camera, platform);
    const auto size = turnedSize(frame, turns);
    if (!size) {
        return false;
    }
    return convertTurned(frame, turns, cropRect(size->first, size->second, sdkConfig), into,
                         scratch);
}

RgbaImage ImageUtils::rotateClockwise(const RgbaImage& image, int degrees) {
    const int turns = quarterTurns(degrees);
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
                                                  Platform platform) {
    RgbaImage image;
    FrameScratch scratch;
    if (!convertTurned(frame, uprightTurns(camera, platform), std::nullopt, image, scratch)) {
        return std::nullopt;
    }
    return image;
}

PixelRect ImageUtils::cropRect(int width, int height, const SdkConfig& sdkConfig) {
    const double sw = sdkConfig.screenSize.width;
    const double sh = sdkConfig.screenSize.height;
    double a;
    if (sh == 0) {
        a = sw > 0 ? std::numeric_limits<double>::infinity()
                   : (sw < 0 ? -std::numeric_limits<double>::infinity() : 0.0);
    } else {
        a = sw / sh;
    }
    const double W = width;
    const double H = height;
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
    if (width == 0 || height == 0) {
        return {};
    }
    for (double value : {fx, fy, fw, fh}) {
        if (!std::isfinite(value)) {
            throw std::invalid_argument("the capture frame cannot be mapped onto the picture");
        }
    }
    PixelRect rect;
    rect.x = static_cast<int>(std::clamp(fx, 0.0, W - 1));
    rect.y = static_cast<int>(std::clamp(fy, 0.0, H - 1));
    rect.width = static_cast<int>(std::clamp(fw, 0.0, W - rect.x));
    rect.height = static_cast<int>(std::clamp(fh, 0.0, H - rect.y));
    return rect;
}

RgbaImage ImageUtils::cropImage(const RgbaImage& image, const SdkConfig& sdkConfig) {
    const PixelRect rect = cropRect(image.width(), image.height(), sdkConfig);
    RgbaImage out = RgbaImage::uninitialised(rect.width, rect.height);
    if (out.isEmpty()) {
        return out;
    }
    for (int j = 0; j < rect.height; ++j) {
        std::memcpy(out.data() + static_cast<std::size_t>(rect.width) * j,
                    image.data() + static_cast<std::size_t>(image.width()) * (rect.y + j) + rect.x,
                    sizeof(std::uint32_t) * rect.width);
    }
    return out;
}

} // namespace ekyc::sdk
