#pragma once

// Pictures and camera frames for the tools, tests and benchmarks: yuv420 and bgra8888 frames
// built from pictures, with row padding as some devices deliver them.

#include "ekyc_sdk/utils/camera_image.h"
#include "ekyc_sdk/utils/rgba_image.h"

#include <QImage>
#include <QString>

namespace ekyc::sdk::pictures {

// Y at full size and U, V at half size from an RGBA picture (BT.601 video range, the
// inverse of the decoder's coefficients, so pictures survive the round trip closely).
CameraImage yuv420FromImage(const RgbaImage& image, int rowPadding = 0, int uvPixelStride = 1);
CameraImage bgraFromImage(const RgbaImage& image, int rowPadding = 0);

RgbaImage fromQImage(const QImage& image);
QImage toQImage(const RgbaImage& image);
// A PNG or JPEG file as an upright picture; throws when it cannot be read.
RgbaImage loadPicture(const QString& path);

} // namespace ekyc::sdk::pictures
