#pragma once

#include "ekyc_sdk/utils/camera_image.h"
#include "ekyc_sdk/utils/rgba_image.h"
#include "ekyc_sdk/utils/sdk_config.h"

#include "ekyc_sdk/utils/sdk_error.h"

#include <cstdint>
#include <optional>

namespace ekyc::sdk {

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

    // The whole chain the checks apply: convert, turn upright, and nothing for an unsupported
    // format group. A frame that must be turned is converted into `scratch` when one is given,
    // so a worker reuses that memory from frame to frame.
    static std::optional<RgbaImage> uprightImage(const CameraImage& frame,
                                                 const CameraDescription& camera, Platform platform,
                                                 RgbaImage* scratch = nullptr);
};

} // namespace ekyc::sdk
