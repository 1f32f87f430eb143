#pragma once

// Camera frames for the tests: yuv420 and bgra8888 frames built from pictures, with optional
// row padding as devices deliver it.

#include "ekyc_sdk/utils/camera_image.h"
#include "ekyc_sdk/utils/rgba_image.h"

#include <QImage>
#include <QString>

namespace ekyc::sdk::testing {

// Y at full size and U, V at half size from an RGBA picture (BT.601 video range, the
// inverse of the decoder's coefficients, so pictures survive the round trip closely).
CameraImage yuv420FromImage(const RgbaImage& image, int rowPadding = 0, int uvPixelStride = 1);
CameraImage bgraFromImage(const RgbaImage& image, int rowPadding = 0);

RgbaImage fromQImage(const QImage& image);
QImage toQImage(const RgbaImage& image);
RgbaImage loadFixture(const QString& path);

// The face-detector fixtures shared by the project.
QString sharedFixture(const QString& name);

} // namespace ekyc::sdk::testing
