/*
 * Checks the camera-frame conversions of ImageUtils and UprightFrame against simple reference
 * versions built here: YUV 4:2:0 and BGRA decoding, quarter turns, crops to the mask and
 * nearest-neighbour resizes. Helpers at the top make pictures whose pixels all differ (numbered,
 * scrambledFrame), cut and resize them, and build an SdkConfig from a screen size and a mask. Most
 * tests convert a whole frame the plain way, then turn and cut it with those references. They
 * require the fused paths (convertTurned, uprightCrop, uprightAndCrop, UprightFrame) to match it
 * pixel for pixel. Data-driven tests read their rows through QFETCH, and so does scrambledFrame,
 * so it must be called from a test whose data function declares its columns.
 */
#include "fixtures.h"

#include "ekyc_sdk/utils/inage_utils.h"
#include "ekyc_sdk/utils/upright_frame.h"

#include <QtTest>

// Size and MaskView are data columns in the crop and upright tests, and QFETCH can carry them only
// once they are declared as metatypes.
Q_DECLARE_METATYPE(ekyc::sdk::Size)
Q_DECLARE_METATYPE(ekyc::sdk::MaskView)

using namespace ekyc::sdk;
using namespace ekyc::sdk::testing;

namespace {

// Gives pixel (x, y) the value y * width + x, so every pixel differs and a misplaced one shows: in
// a 37 x 70 picture, (2, 1) holds 39.
RgbaImage numbered(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, static_cast<std::uint32_t>(y * width + x));
        }
    }
    return image;
}

// Reference crop: copies rect pixel by pixel with no clipping, so rect must lie inside image; a
// zero width or height gives an empty image.
RgbaImage cut(const RgbaImage& image, const PixelRect& rect) {
    RgbaImage out(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            out.setPixel(x, y, image.pixel(rect.x + x, rect.y + y));
        }
    }
    return out;
}

// Nearest neighbour: destination (x, y) takes source (floor(x * W / width), floor(y * H / height)).
RgbaImage resized(const RgbaImage& image, int width, int height) {
    RgbaImage out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division floors: going from a 10-wide source to 4 wide, x = 3 reads source
            // column 3 * 10 / 4 = 7.
            out.setPixel(x, y, image.pixel(x * image.width() / width, y * image.height() / height));
        }
    }
    return out;
}

// The frame a test row describes (columns bgra, width, height, padding, uvPixelStride), its
// bytes all different from their neighbours, so that a pixel taken from the wrong place or
// with the wrong chroma shows.
CameraImage scrambledFrame() {
    // QFETCH reads the running test's current row, so this helper works only inside a test
    // function, never at file scope.
    QFETCH(bool, bgra);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, padding);
    QFETCH(int, uvPixelStride);
    // The blank picture only fixes the layout; the loop below overwrites every byte, padding
    // included. BGRA gets padding * 4, four bytes for each padding pixel.
    CameraImage frame = bgra ? bgraFromImage(RgbaImage(width, height), padding * 4)
                             : yuv420FromImage(RgbaImage(width, height), padding, uvPixelStride);
    // The fixed seed gives the same bytes on each run; each step is a 32-bit linear congruential
    // update that wraps modulo 2^32 as unsigned arithmetic does, and its top byte becomes the
    // sample.
    std::uint32_t seed = 12345;
    for (Plane& plane : frame.planes) {
        for (std::uint8_t& byte : plane.bytes) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(seed >> 24);
        }
    }
    return frame;
}

// Only the screen size and mask are set; every other field keeps SdkConfig's defaults.
SdkConfig config(Size screen, MaskView mask) {
    SdkConfig sdkConfig;
    sdkConfig.screenSize = screen;
    sdkConfig.maskView = mask;
    return sdkConfig;
}

} // namespace

// Each slot is one test case; a slot ending in _data fills the rows that its test reads.
class TestImageUtils : public QObject {
    Q_OBJECT
private slots:
    void yuv2rgbValues_data();
    void yuv2rgbValues();
    void yuvConversionIsBitExactForEveryTriple();
    void paddedRowsGiveTheUnpaddedImage_data();
    void paddedRowsGiveTheUnpaddedImage();
    void bgraKeepsItsColours();
    void brokenFramesFail_data();
    void brokenFramesFail();
    void unsupportedFormatGivesNoImage();
    void rotation_data();
    void rotation();
    void uprightOnlyOnAndroid();
    void crop_data();
    void crop();
    void turnedConversionIsConvertTurnCrop_data();
    void turnedConversionIsConvertTurnCrop();
    void largeTurnedConversionIsConvertTurnCrop_data();
    void largeTurnedConversionIsConvertTurnCrop();
    void uprightCropIsCropOfTheUprightPicture_data();
    void uprightCropIsCropOfTheUprightPicture();
    void uprightFrameIsTheConvertedPicture_data();
    void uprightFrameIsTheConvertedPicture();
};

// Expected pixels are packed as bgraKeepsItsColours shows: alpha in the top byte, blue in bits 16
// to 23, red in the low byte.
void TestImageUtils::yuv2rgbValues_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::addColumn<uint>("pixel");
    QTest::newRow("black") << 0 << 0 << 0 << 0xFF008700u;
    QTest::newRow("halves away from zero") << 128 << 128 << 128 << 0xFF807E81u;
    QTest::newRow("white") << 255 << 255 << 255 << 0xFFFF75FFu;
}

void TestImageUtils::yuv2rgbValues() {
    QFETCH(int, y);
    QFETCH(int, u);
    QFETCH(int, v);
    QFETCH(uint, pixel);
    QCOMPARE(ImageUtils::yuv2rgb(y, u, v), pixel);
}

// One 4096 x 4096 frame holds all 2^24 (y, u, v) triples: every chroma sample carries one (u, v)
// pair and the 64 samples of a pair spread the 256 luma values over their 2 x 2 blocks.
void TestImageUtils::yuvConversionIsBitExactForEveryTriple() {
    constexpr int side = 4096;
    constexpr int chromaSide = side / 2;
    CameraImage frame;
    frame.format = ImageFormatGroup::yuv420;
    frame.width = side;
    frame.height = side;
    // Unpadded planes: the row stride equals the side and the pixel stride is 1, so byte index is
    // row * side + x.
    Plane y{std::vector<std::uint8_t>(std::size_t{side} * side), side, 1, side, side};
    Plane u{std::vector<std::uint8_t>(std::size_t{chromaSide} * chromaSide), chromaSide, 1,
            chromaSide, chromaSide};
    // v copies u's layout; its bytes are refilled below.
    Plane v = u;
    // Worked example: x = 5, row = 3 gives sample 1 * 2048 + 2 = 2050, and 2050 % 64 = 2, so luma
    // is 2 * 4 + 1 + 2 = 11; 2050 / 64 = 32 gives u = 32, v = 0.
    auto lumaOf = [](int x, int row) {
        const int sample = (row / 2) * chromaSide + x / 2;
        return (sample % 64) * 4 + (x % 2) + 2 * (row % 2);
    };
    // sample / 64 runs from 0 to 65535 over the 2048 x 2048 chroma samples, so u takes its low
    // byte and v its high byte, and each (u, v) pair falls on exactly 64 consecutive samples.
    for (int sample = 0; sample < chromaSide * chromaSide; ++sample) {
        u.bytes[sample] = (sample / 64) % 256;
        v.bytes[sample] = (sample / 64) / 256;
    }
    for (int row = 0; row < side; ++row) {
        for (int x = 0; x < side; ++x) {
            y.bytes[std::size_t{side} * row + x] = lumaOf(x, row);
        }
    }
    frame.planes = {std::move(y), std::move(u), std::move(v)};

    // One image of about 16.7 million pixels, so the loop stops at the first mismatch with QFAIL
    // instead of running a QCOMPARE per pixel.
    const RgbaImage image = ImageUtils::convertYUV420ToImage(frame);
    for (int row = 0; row < side; ++row) {
        for (int x = 0; x < side; ++x) {
            // The expected value rebuilds the same (y, u, v) the frame was filled with, so any
            // difference lies in the decoder's arithmetic or sample lookup.
            const int sample = (row / 2) * chromaSide + x / 2;
            const std::uint32_t expected =
                ImageUtils::yuv2rgb(lumaOf(x, row), (sample / 64) % 256, (sample / 64) / 256);
            if (image.pixel(x, row) != expected) {
                QFAIL(qPrintable(QString("pixel (%1, %2) differs").arg(x).arg(row)));
            }
        }
    }
}

// Odd sizes leave a last column and row whose chroma sample covers only part of a 2 x 2 block.
void TestImageUtils::paddedRowsGiveTheUnpaddedImage_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("uvPixelStride");
    QTest::newRow("planar, padded") << 64 << 48 << 24 << 1;
    QTest::newRow("interleaved chroma, padded") << 64 << 48 << 16 << 2;
    QTest::newRow("odd size, padded") << 33 << 17 << 7 << 1;
}

void TestImageUtils::paddedRowsGiveTheUnpaddedImage() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, padding);
    QFETCH(int, uvPixelStride);
    // Each channel follows its own slope in x and y, so neighbouring pixels and neighbouring
    // chroma blocks differ.
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y,
                             0xFF000000u | (x * 7 % 256) | ((y * 5 % 256) << 8) |
                                 (((x + y) * 3 % 256) << 16));
        }
    }
    // Padded and unpadded frames of one picture must decode alike, which holds only if rows are
    // stepped by bytesPerRow and chroma by its pixel stride.
    const RgbaImage plain = ImageUtils::convertYUV420ToImage(yuv420FromImage(picture, 0));
    const RgbaImage padded =
        ImageUtils::convertYUV420ToImage(yuv420FromImage(picture, padding, uvPixelStride));
    QCOMPARE(padded, plain);
    // The decoder is the exact yuv2rgb of each pixel's own samples.
    const CameraImage frame = yuv420FromImage(picture, padding, uvPixelStride);
    // The bottom-right pixel has the samples furthest into the padded rows: for 33 x 17, x = 32
    // and y = 16 read chroma row 8 at offset 16 * uvPixelStride.
    const int x = width - 1, y = height - 1;
    const std::size_t c =
        std::size_t(y / 2) * frame.planes[1].bytesPerRow + (x / 2) * uvPixelStride;
    QCOMPARE(
        padded.pixel(x, y),
        ImageUtils::yuv2rgb(frame.planes[0].bytes[std::size_t(y) * frame.planes[0].bytesPerRow + x],
                            frame.planes[1].bytes[c], frame.planes[2].bytes[c]));

    // BGRA holds the colours directly, so the decoded image must equal the source exactly,
    // whatever the row padding.
    const RgbaImage bgra = ImageUtils::convertBGRA8888ToImage(bgraFromImage(picture, padding * 4));
    QCOMPARE(bgra, picture);
}

void TestImageUtils::bgraKeepsItsColours() {
    CameraImage frame;
    frame.format = ImageFormatGroup::bgra8888;
    frame.width = 2;
    frame.height = 1;
    // Pure blue, then pure red, in the frame's B, G, R, A byte order.
    frame.planes = {Plane{{0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0x80}, 8, 4, 2, 1}};
    // The result is checked for presence before any pixel is read through it.
    const auto image = ImageUtils::convertCameraImage(frame);
    QVERIFY(image);
    QCOMPARE(image->pixel(0, 0), 0xFFFF0000u); // blue in the third byte
    QCOMPARE(image->pixel(1, 0), 0x800000FFu);
    // bytes() stores each pixel red first, so the blue pixel has 0 in byte 0 and 0xFF in byte 2.
    QCOMPARE(image->bytes()[0], std::uint8_t{0});
    QCOMPARE(image->bytes()[2], std::uint8_t{0xFF});
}

// breakage picks the damage done in brokenFramesFail; the BGRA rows use cases 0, 1 and 3 only.
void TestImageUtils::brokenFramesFail_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("breakage");
    QTest::newRow("yuv without chroma pixel stride") << int(ImageFormatGroup::yuv420) << 0;
    QTest::newRow("yuv with short luma plane") << int(ImageFormatGroup::yuv420) << 1;
    QTest::newRow("yuv with short chroma plane") << int(ImageFormatGroup::yuv420) << 2;
    QTest::newRow("yuv without chroma planes") << int(ImageFormatGroup::yuv420) << 3;
    QTest::newRow("yuv row stride under width") << int(ImageFormatGroup::yuv420) << 4;
    QTest::newRow("bgra without plane size") << int(ImageFormatGroup::bgra8888) << 0;
    QTest::newRow("bgra with short plane") << int(ImageFormatGroup::bgra8888) << 1;
    QTest::newRow("bgra without planes") << int(ImageFormatGroup::bgra8888) << 3;
}

void TestImageUtils::brokenFramesFail() {
    QFETCH(int, format);
    QFETCH(int, breakage);
    RgbaImage picture(8, 6);
    // An 8 x 6 picture; the YUV frame gets padding 2.
    CameraImage frame = format == int(ImageFormatGroup::yuv420) ? yuv420FromImage(picture, 2)
                                                                : bgraFromImage(picture, 0);
    switch (breakage) {
    case 0:
        // Case 0 clears the optional chroma pixel stride for YUV, or the plane width for BGRA.
        if (format == int(ImageFormatGroup::yuv420)) {
            frame.planes[1].bytesPerPixel.reset();
        } else {
            frame.planes[0].width.reset();
        }
        break;
    case 1:
        // Removing three bytes shortens the last row, so reading the final pixels would run past
        // the plane.
        frame.planes[0].bytes.pop_back();
        frame.planes[0].bytes.pop_back();
        frame.planes[0].bytes.pop_back();
        break;
    case 2:
        frame.planes[2].bytes.resize(3);
        break;
    case 3:
        // YUV keeps only the luma plane; BGRA keeps no plane at all.
        frame.planes.resize(format == int(ImageFormatGroup::yuv420) ? 1 : 0);
        break;
    case 4:
        // A row stride of 4 is under the 8-pixel width, so luma rows would overlap.
        frame.planes[0].bytesPerRow = 4;
        break;
    }
    // Each damage must throw FrameError; returning any image, even an empty one, fails the row.
    QVERIFY_THROWS_EXCEPTION(FrameError, ImageUtils::convertCameraImage(frame));
}

void TestImageUtils::unsupportedFormatGivesNoImage() {
    // An unsupported format gives an empty result from both entry points rather than an exception,
    // unlike the damaged frames above.
    CameraImage frame = yuv420FromImage(RgbaImage(4, 4));
    frame.format = ImageFormatGroup::nv21;
    QVERIFY(!ImageUtils::convertCameraImage(frame));
    QVERIFY(!ImageUtils::uprightImage(frame, {}, Platform::android));
}

void TestImageUtils::rotation_data() {
    // Angles outside 0 to 359 fold into clockwise quarter turns: -90 gives 3 and 450 gives 1.
    QTest::addColumn<int>("degrees");
    QTest::addColumn<int>("turns");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("90") << 90 << 1;
    QTest::newRow("180") << 180 << 2;
    QTest::newRow("270") << 270 << 3;
    QTest::newRow("-90") << -90 << 3;
    QTest::newRow("450") << 450 << 1;
}

void TestImageUtils::rotation() {
    QFETCH(int, degrees);
    QFETCH(int, turns);
    const RgbaImage source = numbered(37, 70); // more than one tile, uneven edges
    RgbaImage expected = source;
    for (int t = 0; t < turns; ++t) {
        // A clockwise quarter turn of W x H: pixel (x, y) is the source pixel (y, H - 1 - x).
        RgbaImage turned(expected.height(), expected.width());
        for (int y = 0; y < turned.height(); ++y) {
            for (int x = 0; x < turned.width(); ++x) {
                turned.setPixel(x, y, expected.pixel(y, expected.height() - 1 - x));
            }
        }
        expected = turned;
    }
    QCOMPARE(ImageUtils::rotateClockwise(source, degrees), expected);
}

void TestImageUtils::uprightOnlyOnAndroid() {
    const RgbaImage source = numbered(4, 2);
    // Sensor orientation 270 on a front camera; only android is expected to act on it.
    CameraDescription camera{"front", CameraLensDirection::front, 270};
    QCOMPARE(ImageUtils::upright(source, camera, Platform::ios), source);
    const RgbaImage turned = ImageUtils::upright(source, camera, Platform::android);
    QCOMPARE(turned, ImageUtils::rotateClockwise(source, 270));
    // A 4 x 2 source turned by 270 degrees becomes 2 x 4.
    QCOMPARE(turned.width(), 2);
    // An angle that is not a multiple of 90 throws std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ImageUtils::rotateClockwise(source, 45));
}

// The expected rectangles fit a 720 x 1280 image scaled to the screen by the smaller ratio and
// centred: for 360 x 800 the ratio is 1280 / 800 = 1.6, the image spans 450 screen pixels so 45
// are cut each side, and mask x 16 maps to (45 + 16) * 1.6 = 97.6, rounded to 98.
void TestImageUtils::crop_data() {
    QTest::addColumn<Size>("screen");
    QTest::addColumn<MaskView>("mask");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("image wider than the screen")
        << Size{360, 800} << MaskView{16, 210, 328, 228} << QRect(98, 336, 525, 365);
    QTest::newRow("image taller than the screen")
        << Size{400, 300} << MaskView{100, 0, 200, 300} << QRect(180, 370, 360, 540);
    // Past the left, x clamps to 0 with the width kept at 525; past the bottom, the height shrinks
    // to 1280 - 1120 = 160.
    QTest::newRow("frame past the left and bottom edges")
        << Size{360, 800} << MaskView{-200, 700, 328, 400} << QRect(0, 1120, 525, 160);
    // x maps to 712, and the width shrinks to the 8 columns left.
    QTest::newRow("frame past the right edge")
        << Size{360, 800} << MaskView{400, 0, 100, 100} << QRect(712, 0, 8, 160);
    // A negative width gives a zero-width, empty crop.
    QTest::newRow("negative width")
        << Size{360, 800} << MaskView{16, 210, -5, 228} << QRect(98, 336, 0, 365);
}

void TestImageUtils::crop() {
    QFETCH(Size, screen);
    QFETCH(MaskView, mask);
    QFETCH(QRect, expected);
    const RgbaImage image = numbered(720, 1280);
    const RgbaImage cropped = ImageUtils::cropImage(image, config(screen, mask));
    QCOMPARE(cropped.width(), expected.width());
    QCOMPARE(cropped.height(), expected.height());
    // An empty crop has no pixels, so only its size is checked.
    if (!cropped.isEmpty()) {
        // numbered gives each pixel its own value, so matching both corners pins the rectangle's
        // position and size.
        QCOMPARE(cropped.pixel(0, 0), image.pixel(expected.x(), expected.y()));
        QCOMPARE(cropped.pixel(cropped.width() - 1, cropped.height() - 1),
                 image.pixel(expected.right(), expected.bottom()));
    }
}

void TestImageUtils::turnedConversionIsConvertTurnCrop_data() {
    QTest::addColumn<bool>("bgra");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("uvPixelStride");
    QTest::newRow("planar, even sides") << false << 12 << 8 << 0 << 1;
    QTest::newRow("planar, odd sides, padded") << false << 11 << 7 << 3 << 1;
    QTest::newRow("interleaved chroma, odd width") << false << 9 << 6 << 2 << 2;
    QTest::newRow("interleaved chroma, odd height") << false << 8 << 5 << 0 << 2;
    QTest::newRow("bgra, padded") << true << 7 << 5 << 3 << 1;
}

// Every region of every turn of frames whose samples are all different: the chroma pairs of a
// turned picture start on odd pixels where the frame has an odd side.
void TestImageUtils::turnedConversionIsConvertTurnCrop() {
    // The final check needs the picture's width after one turn, which is the frame's height.
    QFETCH(int, height);
    CameraImage frame = scrambledFrame();
    const RgbaImage converted = *ImageUtils::convertCameraImage(frame);
    FrameScratch scratch; // shared by every call, as a worker keeps it
    RgbaImage out;
    for (int turns = 0; turns < 4; ++turns) {
        const RgbaImage turned = ImageUtils::rotateClockwise(converted, 90 * turns);
        // turns counts clockwise quarter turns; std::nullopt asks for the whole picture.
        QVERIFY(ImageUtils::convertTurned(frame, turns, std::nullopt, out, scratch));
        QCOMPARE(out, turned);
        for (int y = 0; y < turned.height(); ++y) {
            for (int x = 0; x < turned.width(); ++x) {
                // h and w start at 0, so empty regions are tried as well as every full-size one;
                // the number of regions grows with the fourth power of the side, which keeps these
                // frames small.
                for (int h = 0; y + h <= turned.height(); ++h) {
                    for (int w = 0; x + w <= turned.width(); ++w) {
                        const PixelRect rect{x, y, w, h};
                        QVERIFY(ImageUtils::convertTurned(frame, turns, rect, out, scratch));
                        if (out != cut(turned, rect)) {
                            QFAIL(qPrintable(QStringLiteral("turns %1, region %2,%3 %4x%5")
                                                 .arg(turns)
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(w)
                                                 .arg(h)));
                        }
                    }
                }
            }
        }
    }
    // After one turn the picture is height wide, so a region that wide starting at x = 1 overruns
    // by one column and must throw.
    QVERIFY_THROWS_EXCEPTION(
        std::invalid_argument,
        ImageUtils::convertTurned(frame, 1, PixelRect{1, 0, height, 1}, out, scratch));
    frame.format = ImageFormatGroup::nv21;
    // An unsupported format returns false instead of throwing.
    QVERIFY(!ImageUtils::convertTurned(frame, 1, std::nullopt, out, scratch));
}

// Frames large enough for the sixteen-by-sixteen blocks that turn the luma and planar chroma,
// with their leftover rows and columns: the whole frame and regions that start and end inside
// blocks, on block edges and at the frame's edges, for every turn.
void TestImageUtils::largeTurnedConversionIsConvertTurnCrop_data() {
    QTest::addColumn<bool>("bgra");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("uvPixelStride");
    QTest::newRow("planar, 48 x 40") << false << 48 << 40 << 0 << 1;
    QTest::newRow("planar, odd sides, padded") << false << 67 << 53 << 5 << 1;
    QTest::newRow("planar, past a band of 64 rows") << false << 150 << 98 << 3 << 1;
    QTest::newRow("interleaved chroma, padded") << false << 49 << 41 << 3 << 2;
    QTest::newRow("bgra, padded") << true << 50 << 44 << 2 << 1;
}

void TestImageUtils::largeTurnedConversionIsConvertTurnCrop() {
    const CameraImage frame = scrambledFrame();
    const RgbaImage converted = *ImageUtils::convertCameraImage(frame);
    FrameScratch scratch;
    RgbaImage out;
    for (int turns = 0; turns < 4; ++turns) {
        const RgbaImage turned = ImageUtils::rotateClockwise(converted, 90 * turns);
        QVERIFY(ImageUtils::convertTurned(frame, turns, std::nullopt, out, scratch));
        QVERIFY2(out == turned, qPrintable(QStringLiteral("turns %1, whole frame").arg(turns)));
        const int w = turned.width();
        const int h = turned.height();
        // Offsets straddle the 16-pixel block edges: 15, 16 and 17 sit around one edge, and 31
        // sits just before the next.
        for (const int x : {0, 1, 3, 15, 16, 17, 31}) {
            for (const int y : {0, 1, 2, 16, 17, 33}) {
                for (const auto& [rw, rh] : std::initializer_list<std::pair<int, int>>{
                         {w - x, h - y}, {16, 16}, {17, 33}, {32, 15}, {w - x - 1, h - y - 3}}) {
                    // Sizes are clipped to the turned picture and empty regions skipped; the last
                    // size ends one column and three rows short of the far edges.
                    const PixelRect rect{x, y, std::min(rw, w - x), std::min(rh, h - y)};
                    if (rect.width <= 0 || rect.height <= 0)
                        continue;
                    QVERIFY(ImageUtils::convertTurned(frame, turns, rect, out, scratch));
                    if (out != cut(turned, rect))
                        QFAIL(qPrintable(QStringLiteral("turns %1, region %2,%3 %4x%5")
                                             .arg(turns)
                                             .arg(rect.x)
                                             .arg(rect.y)
                                             .arg(rect.width)
                                             .arg(rect.height)));
                }
            }
        }
    }
}

void TestImageUtils::uprightCropIsCropOfTheUprightPicture_data() {
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("sensorOrientation");
    QTest::addColumn<MaskView>("mask");
    const MaskView card{16, 210, 328, 228};
    QTest::newRow("android, 90") << int(Platform::android) << 90 << card;
    QTest::newRow("android, 270") << int(Platform::android) << 270 << card;
    QTest::newRow("android, 180") << int(Platform::android) << 180 << card;
    QTest::newRow("ios, 90 not turned") << int(Platform::ios) << 90 << card;
    QTest::newRow("mask past the picture")
        << int(Platform::android) << 90 << MaskView{-30, 700, 500, 300};
}

void TestImageUtils::uprightCropIsCropOfTheUprightPicture() {
    QFETCH(int, platform);
    QFETCH(int, sensorOrientation);
    QFETCH(MaskView, mask);
    // Odd sides, 101 x 181, so chroma blocks are cut short at the right and bottom edges.
    RgbaImage picture(101, 181);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y,
                             0xFF000000u | (x * 37 % 256) | ((y * 11 % 256) << 8) |
                                 (((x * y) % 256) << 16));
        }
    }
    // Padded rows with interleaved chroma, pixel stride 2.
    const CameraImage frame = yuv420FromImage(picture, 5, 2);
    SdkConfig sdkConfig = config({360, 800}, mask);
    sdkConfig.camera.sensorOrientation = sensorOrientation;
    const auto upright = ImageUtils::uprightImage(frame, sdkConfig.camera, Platform(platform));
    QVERIFY(upright);
    FrameScratch scratch;
    RgbaImage cropped;
    QVERIFY(ImageUtils::uprightCrop(frame, sdkConfig, Platform(platform), cropped, scratch));
    // The reference is cropImage on the whole upright picture, so the fused path must match it,
    // mask clipping included.
    QCOMPARE(cropped, ImageUtils::cropImage(*upright, sdkConfig));
    // Each row must give a non-empty crop, so the comparison above never passes on two empty
    // images.
    QVERIFY(!cropped.isEmpty());

    RgbaImage whole, part;
    // One call fills both the whole upright picture and its crop, and each must equal the separate
    // results above.
    QVERIFY(ImageUtils::uprightAndCrop(frame, sdkConfig, Platform(platform), whole, part, scratch));
    QCOMPARE(whole, *upright);
    QCOMPARE(part, cropped);
}

void TestImageUtils::uprightFrameIsTheConvertedPicture_data() {
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("sensorOrientation");
    QTest::addColumn<bool>("bgra");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("uvPixelStride");
    const int android = int(Platform::android);
    QTest::newRow("android, 90, odd sides, padded") << android << 90 << false << 37 << 21 << 3 << 1;
    QTest::newRow("android, 180, interleaved chroma")
        << android << 180 << false << 29 << 16 << 2 << 2;
    QTest::newRow("android, 270, odd height, interleaved")
        << android << 270 << false << 40 << 23 << 0 << 2;
    QTest::newRow("android, 0") << android << 0 << false << 19 << 33 << 5 << 1;
    // iOS is given 90 degrees but expects no turn, as uprightOnlyOnAndroid shows.
    QTest::newRow("ios, bgra, padded, not turned")
        << int(Platform::ios) << 90 << true << 31 << 17 << 3 << 1;
}

// The reply's frame converts to the upright picture when it is read; its parts and the samples
// a resize takes, converted alone, are those of that picture, for resizes down, up and to sizes
// that divide nothing.
void TestImageUtils::uprightFrameIsTheConvertedPicture() {
    QFETCH(int, platform);
    QFETCH(int, sensorOrientation);
    // Not const: its format is changed to nv21 near the end.
    CameraImage frame = scrambledFrame();
    CameraDescription camera;
    camera.sensorOrientation = sensorOrientation;
    const RgbaImage picture = *ImageUtils::uprightImage(frame, camera, Platform(platform));

    // UprightFrame::of pairs the frame with this camera's quarter turns; its width and height are
    // already the turned ones, checked before any conversion.
    const auto upright =
        UprightFrame::of(frame, ImageUtils::uprightTurns(camera, Platform(platform)));
    QVERIFY(upright);
    QCOMPARE(upright->width(), picture.width());
    QCOMPARE(upright->height(), picture.height());
    RgbaImage out;
    // Sizes cover 1 x 1, small ones dividing neither side, the picture's own size and its
    // transpose, and 2W + 1 by 3H - 2 for an enlargement.
    for (const auto& [w, h] : std::initializer_list<std::pair<int, int>>{
             {1, 1},
             {7, 5},
             {16, 16},
             {picture.width(), picture.height()},
             {picture.height(), picture.width()},
             {2 * picture.width() + 1, 3 * picture.height() - 2}}) {
        // sample must pick the same source pixels as the nearest-neighbour resized reference.
        upright->sample(w, h, out);
        QVERIFY2(out == resized(picture, w, h), qPrintable(QStringLiteral("%1x%2").arg(w).arg(h)));
    }
    FrameScratch scratch;
    // Inset 3 and 2 at the top-left and 2 and 2 at the bottom-right, so the part starts and ends
    // inside the picture.
    const PixelRect part{3, 2, picture.width() - 5, picture.height() - 4};
    upright->convertPart(part, out, scratch);
    QCOMPARE(out, cut(picture, part));
    // picture() gives the full conversion, equal to uprightImage's result.
    QCOMPARE(upright->picture(), picture);

    frame.format = ImageFormatGroup::nv21;
    // An unsupported format gives no UprightFrame at all.
    QVERIFY(!UprightFrame::of(frame, 1));
    // An empty frame gives an empty sample, which no model takes.
    const auto empty = UprightFrame::of(yuv420FromImage(RgbaImage(0, 0)), 1);
    QVERIFY(empty);
    empty->sample(4, 4, out);
    QVERIFY(out.isEmpty());
}

// Builds main without creating any QApplication object.
QTEST_APPLESS_MAIN(TestImageUtils)
#include "tst_image_utils.moc"
