#pragma once

#include "ekyc_sdk/utils/camera_image.h"
#include "ekyc_sdk/utils/rgba_image.h"
#include "ekyc_sdk/utils/sdk_config.h"

#include "ekyc_sdk/utils/sdk_error.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ekyc::sdk {

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Working memory of the upright conversion. Its owner (a check, a worker) keeps it from frame
// to frame, so a steady stream of frames of one size allocates nothing.
struct FrameScratch {
    std::vector<std::uint8_t> luma;
    std::vector<std::uint8_t> u;
    std::vector<std::uint8_t> v;
    std::vector<std::int16_t> red;
    std::vector<std::int16_t> green;
    std::vector<std::int16_t> blue;
};

class ImageUtils {
public:
    // None for a format group other than yuv420 and bgra8888; throws FrameError for a broken frame.
    static std::optional<RgbaImage> convertCameraImage(const CameraImage& frame);
    static RgbaImage convertYUV420ToImage(const CameraImage& frame);
    static RgbaImage convertBGRA8888ToImage(const CameraImage& frame);
    // The same into an existing image, reusing its storage; false for an unsupported group.
    static bool convertCameraImage(const CameraImage& frame, RgbaImage& into);
    static std::uint32_t yuv2rgb(int y, int u, int v);

    // Clockwise by a multiple of 90 degrees (negative and full turns allowed).
    static RgbaImage rotateClockwise(const RgbaImage& image, int degrees);
    // The camera's frames turned upright: Android frames come in sensor orientation.
    static RgbaImage upright(RgbaImage image, const CameraDescription& camera, Platform platform);

    static RgbaImage cropImage(const RgbaImage& image, const SdkConfig& sdkConfig);
    // The part of a width x height upright picture that lies under the capture frame, as
    // cropImage cuts it.
    static PixelRect cropRect(int width, int height, const SdkConfig& sdkConfig);

    // Clockwise quarter turns that make the camera's frames upright on `platform`.
    static int uprightTurns(const CameraDescription& camera, Platform platform);
    // Converts `frame` as if it had been converted and then turned clockwise by `turns`
    // quarter turns, into `into`, which keeps its storage. With a region, only that part of
    // the turned picture is converted (it must lie inside it). Pixel for pixel what
    // convertCameraImage, rotateClockwise and cropImage give; false for an unsupported format
    // group, FrameError for a broken frame.
    static bool convertTurned(const CameraImage& frame, int turns,
                              const std::optional<PixelRect>& region, RgbaImage& into,
                              FrameScratch& scratch);
    // The size of `frame` turned clockwise by `turns` quarter turns: none for an unsupported
    // format group, FrameError for a broken frame.
    static std::optional<std::pair<int, int>> turnedSize(const CameraImage& frame, int turns);
    // What resizing the picture convertTurned makes (W x H) to width x height by nearest
    // neighbour gives: pixel (x, y) is the turned pixel (floor(x * W / width),
    // floor(y * H / height)). Only those pixels are converted, each on its own; an empty frame
    // gives an empty picture. False for an unsupported format group, FrameError for a broken
    // frame.
    static bool sampleTurned(const CameraImage& frame, int turns, int width, int height,
                             RgbaImage& into);
    // The upright picture's part under the capture frame, converted alone.
    static bool uprightCrop(const CameraImage& frame, const SdkConfig& sdkConfig, Platform platform,
                            RgbaImage& into, FrameScratch& scratch);
    // The whole upright picture and, copied from it row by row as it is made, its part under
    // the capture frame: what uprightImage and cropImage give.
    static bool uprightAndCrop(const CameraImage& frame, const SdkConfig& sdkConfig,
                               Platform platform, RgbaImage& upright, RgbaImage& cropped,
                               FrameScratch& scratch);

    // The whole chain the checks apply: convert, turn upright, and nothing for an unsupported
    // format group.
    static std::optional<RgbaImage>
    uprightImage(const CameraImage& frame, const CameraDescription& camera, Platform platform);
};

} // namespace ekyc::sdk
