/*
 * Converts pictures between QImage, the packed RgbaImage and simulated camera frames: a YUV 4:2:0
 * frame of three planes or a BGRA frame of one, whose rows may carry padding filled with a fixed
 * byte, so a reader that ignores the stride reads filler. loadPicture checks a file step by step,
 * decodes it and turns it into an RgbaImage, throwing std::runtime_error with the path and a
 * reason at the first failure.
 */
#include "camera_pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ekyc::sdk::pictures {

namespace {

// Rounds to nearest, then limits to 0..255: 263.7 becomes 255, -3.2 becomes 0.
std::uint8_t clampByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The JPEG decoder fills a picture cut short with grey and only warns, so the end of the file
// is checked: a whole PNG ends with its IEND chunk, a whole JPEG with the end-of-image marker.
bool truncated(const QString& path, const QByteArray& format) {
    const bool png = format == "png";
    if (!png && format != "jpeg" && format != "jpg") {
        return false;
    }
    QFile file(path);
    // A file that cannot be opened or seeked, or is under 12 bytes, counts as truncated.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 12 || !file.seek(file.size() - 12)) {
        return true;
    }
    const QByteArray tail = file.read(12);
    // A PNG's last 12 bytes are the IEND chunk: a four-byte zero length, the type IEND and its
    // CRC.
    return png ? !tail.startsWith(QByteArrayLiteral("\0\0\0\0IEND"))
               : !tail.endsWith(QByteArrayLiteral("\xff\xd9"));
}

} // namespace

CameraImage yuv420FromImage(const RgbaImage& image, int rowPadding, int uvPixelStride) {
    const int w = image.width();
    const int h = image.height();
    // Chroma planes are half size, rounded up: a 5 x 3 picture has 3 x 2 chroma samples.
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    CameraImage frame;
    frame.format = ImageFormatGroup::yuv420;
    frame.width = w;
    frame.height = h;
    Plane y{std::vector<std::uint8_t>(static_cast<std::size_t>(w + rowPadding) * h, 0xEE),
            w + rowPadding, 1, w, h};
    // Each chroma sample takes uvPixelStride bytes; for w 5, stride 2 and padding 4 a chroma row
    // is 3*2+4 = 10 bytes.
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
            // Chroma comes from the top-left pixel of each 2 x 2 block, not from an average.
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
    // Padding bytes stay 0x77; pixels are written as B, G, R, A.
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
    // Converted first so each pixel is four bytes R, G, B, A; the offset into data() counts
    // pixels, the copied length bytes.
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
    RgbaImage image(rgba.width(), rgba.height());
    for (int row = 0; row < rgba.height(); ++row) {
        std::memcpy(image.data() + static_cast<std::size_t>(row) * rgba.width(),
                    rgba.constScanLine(row), 4 * static_cast<std::size_t>(rgba.width()));
    }
    return image;
}

QImage toQImage(const RgbaImage& image) {
    // The QImage made on image's bytes does not own them; copy() gives the result its own pixels.
    return QImage(image.bytes(), image.width(), image.height(), 4 * image.width(),
                  QImage::Format_RGBA8888)
        .copy();
}

RgbaImage loadPicture(const QString& path) {
    // Each check throws, so later steps run only on a file that passed the earlier ones.
    const auto refuse = [&path](const QString& reason) {
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, reason).toStdString());
    };
    const QFileInfo file(path);
    if (!file.exists()) {
        refuse(QStringLiteral("no such file"));
    }
    if (file.isDir()) {
        refuse(QStringLiteral("it is a folder"));
    }
    if (!file.isReadable()) {
        refuse(QStringLiteral("no permission to read it"));
    }
    QImageReader reader(path);
    if (!reader.canRead()) {
        refuse(QStringLiteral("not a picture (PNG or JPEG expected)"));
    }
    // Decoded as 4 bytes a pixel; the reader's own allocation limit keeps a forged header from
    // taking the machine's memory.
    const QSize size = reader.size();
    // The limit is in megabytes and 0 turns the check off: at 256, a 10000 x 8000 picture needs
    // 320000000 bytes and is refused. A size the header does not give skips the check.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes) {
        refuse(QStringLiteral("too large (%1 x %2 pixels; at most %3 MB decoded)")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(QImageReader::allocationLimit()));
    }
    // By content: the reader may have gone by the file's suffix.
    const QByteArray format = QImageReader::imageFormat(path);
    // A decode failure is reported first; the tail check then catches a JPEG decoded from a cut
    // file.
    const QImage image = reader.read();
    if (image.isNull()) {
        refuse(QStringLiteral("damaged or truncated %1 (%2)")
                   .arg(QString::fromLatin1(format.toUpper()), reader.errorString()));
    }
    if (truncated(path, format)) {
        refuse(QStringLiteral("truncated %1: the file ends before its picture does")
                   .arg(QString::fromLatin1(format.toUpper())));
    }
    return fromQImage(image);
}

} // namespace ekyc::sdk::pictures
