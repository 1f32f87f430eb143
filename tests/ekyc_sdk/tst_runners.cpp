#include "fixtures.h"
#include "models.h"

#include "ekyc_sdk/ai_service/card_liveness.h"
#include "ekyc_sdk/ai_service/detector.h"
#include "ekyc_sdk/ai_service/face_liveness.h"
#include "ekyc_sdk/utils/inage_utils.h"
#include "ekyc_sdk/utils/max_index.h"
#include "ekyc_sdk/utils/sdk_log.h"
#include "ekyc_sdk/utils/task_queue.h"

#include "model_tools/standin_palette.h"

#include <QFile>
#include <QtTest>

using namespace ekyc::sdk;
using namespace ekyc::sdk::testing;

namespace {

// With the default empty executor the runners here have their interpreter as soon as they are
// built. Passing a TaskQueue's executor defers loading until the queue runs.
SdkEnvironment environment(Platform platform = Platform::ios, Executor executor = {}) {
    return SdkEnvironment{platform, modelsReader(), std::move(executor), {}};
}

RgbaImage filled(int width, int height, const unsigned char rgb[3]) {
    RgbaImage image(width, height);
    // Packs one opaque pixel with red in the low byte and blue in bits 16 to 23. The pixel count
    // is multiplied in size_t.
    std::fill(image.data(), image.data() + std::size_t(width) * height,
              0xFF000000u | (rgb[2] << 16) | (rgb[1] << 8) | rgb[0]);
    return image;
}

// The face-detector asset is built only when its npm package is installed.
#define SKIP_WITHOUT_DETECTOR()                                                                    \
    if (!hasModel(Detector::modelPath))                                                            \
    QSKIP("the face-detector asset was not built (run scripts/install-deps)")

// Routes log lines into a list for the object's lifetime. The destructor removes the sink so the
// lambda, which captures this, is never called afterwards.
struct LogCapture {
    QStringList lines;
    LogCapture() {
        setLogSink([this](const std::string& line) { lines << QString::fromStdString(line); });
    }
    ~LogCapture() { setLogSink(nullptr); }
};

} // namespace

class TestRunners : public QObject {
    Q_OBJECT
private slots:
    void detectorInputMatchesTheReferenceBytes();
    void processorServesPicturesOfAnySize();
    void predictBeforeLoadingGivesNone();
    void adoptedInterpreterPredictsAtOnce();
    void uprightFramePredictsAsItsPicture();
    void faceLivenessPrintsItsSteps();
    void faceLivenessStandInReadsColourCodes();
    void cardStandInReadsColourCodes();
};

// Nearest-neighbour resize by floor(x * srcW / dstW) and (v - 127.5) / 127.5 in float32 give
// exactly the reference input of the face-detector fixture.
void TestRunners::detectorInputMatchesTheReferenceBytes() {
    const RgbaImage picture = loadFixture(sharedFixture("astronaut.png"));
    const std::vector<float> input = ImageProcessor(128, 128, true).process(picture);
    QFile reference(sharedFixture("astronaut.input.f32"));
    QVERIFY(reference.open(QIODevice::ReadOnly));
    const QByteArray bytes = reference.readAll();
    // The byte counts are compared first, so memcmp never reads past the end of either buffer.
    QCOMPARE(qsizetype(input.size() * sizeof(float)), bytes.size());
    QVERIFY(std::memcmp(input.data(), bytes.constData(), bytes.size()) == 0);
}

void TestRunners::processorServesPicturesOfAnySize() {
    SKIP_WITHOUT_DETECTOR();
    Detector detector(environment());
    QVERIFY(detector.hasInterpreter());
    const RgbaImage picture = loadFixture(sharedFixture("astronaut.png"));
    const auto first = detector.predict(picture);
    QVERIFY(first && first->size() == 1);
    // The same picture twice as wide, then a tiny one: both resized to the model's input.
    RgbaImage wide(1024, 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 1024; ++x) {
            // Each picture column is doubled, so nearest-neighbour sampling of the wide picture
            // lands on the same source pixels, and the relative xMin matches exactly.
            wide.setPixel(x, y, picture.pixel(x / 2, y));
        }
    }
    const auto second = detector.predict(wide);
    QVERIFY(second && second->size() == 1);
    QCOMPARE(second->front().xMin, first->front().xMin);
    // A 3 × 2 picture with unset pixels still yields a result rather than nothing.
    QVERIFY(detector.predict(RgbaImage::uninitialised(3, 2)).has_value());
}

void TestRunners::predictBeforeLoadingGivesNone() {
    SKIP_WITHOUT_DETECTOR();
    TaskQueue ui;
    LogCapture log;
    Detector detector(environment(Platform::ios, ui.executor()));
    FaceLiveness liveness(environment(Platform::android, ui.executor()));
    QVERIFY(!detector.predict(RgbaImage(8, 8)));
    QVERIFY(!liveness.predict(RgbaImage(8, 8)));
    QCOMPARE(log.lines,
             (QStringList{"Interpreter not initialized", "Interpreter not initialized"}));
    // Running the queue executes one loading task per runner, after which both interpreters exist.
    QCOMPARE(ui.runPending(), 2);
    QVERIFY(detector.hasInterpreter());
    QVERIFY(liveness.hasInterpreter());
    QCOMPARE(log.lines.last(), "init model"); // Android only, before the asset is read
}

void TestRunners::adoptedInterpreterPredictsAtOnce() {
    SKIP_WITHOUT_DETECTOR();
    Detector owner(environment());
    const RgbaImage picture = loadFixture(sharedFixture("astronaut.png"));
    // adopted is declared after owner, so it is destroyed first.
    Detector adopted(owner.interpreterAddress()); // no asset reader at all
    QCOMPARE(adopted.interpreterAddress(), owner.interpreterAddress());
    const auto faces = adopted.predict(picture);
    QVERIFY(faces);
    QCOMPARE(*faces, *owner.predict(picture));
}

// The detector takes from a camera frame only the pixels its resize needs; the faces are those
// of the converted upright picture, to the last bit, and relative to its size.
void TestRunners::uprightFramePredictsAsItsPicture() {
    SKIP_WITHOUT_DETECTOR();
    Detector detector(environment());
    const RgbaImage astronaut = loadFixture(sharedFixture("astronaut.png"));
    // Grey padding of 101 rows above and 102 below, plus dropping one column of the astronaut,
    // makes both sides odd before the frame is turned and converted to YUV 4:2:0.
    RgbaImage portrait(astronaut.width() - 1, astronaut.height() + 203); // odd, not square
    std::fill(portrait.data(), portrait.data() + portrait.width() * portrait.height(), 0xFF787878u);
    for (int y = 0; y < astronaut.height(); ++y) {
        for (int x = 0; x < portrait.width(); ++x) {
            portrait.setPixel(x, y + 101, astronaut.pixel(x, y));
        }
    }
    const auto frame =
        UprightFrame::of(yuv420FromImage(ImageUtils::rotateClockwise(portrait, -90), 3, 2), 1);
    QVERIFY(frame);
    const auto faces = detector.predict(*frame);
    QVERIFY(faces && faces->size() == 1);
    QCOMPARE(*faces, *detector.predict(frame->picture()));
}

void TestRunners::faceLivenessPrintsItsSteps() {
    // The runner is built before the capture starts, so only the four lines of one prediction are
    // recorded. The two timing lines are checked by prefix because their values vary.
    FaceLiveness liveness(environment());
    LogCapture log;
    QVERIFY(liveness.predict(RgbaImage(40, 40)));
    QCOMPARE(log.lines.size(), 4);
    QCOMPARE(log.lines[0], "tensor output = [1, 128, 128, 3]");
    QVERIFY(log.lines[1].startsWith("preprocess time for recog: "));
    QCOMPARE(log.lines[2], "interpreter");
    QVERIFY(log.lines[3].startsWith("Recog time: "));
}

void TestRunners::faceLivenessStandInReadsColourCodes() {
    FaceLiveness liveness(environment());
    for (int code = 0; code < 6; ++code) {
        const auto scores =
            liveness.predict(filled(96, 96, ekyc::standin::kFaceLivenessColours[code]));
        QVERIFY(scores && scores->size() == 6);
        QCOMPARE(firstMaxIndex(*scores), code);
    }
}

void TestRunners::cardStandInReadsColourCodes() {
    CardLiveness card(environment());
    // The same holds for the 27 card colours on a 300 × 190 picture.
    for (int code = 0; code < 27; ++code) {
        const auto scores = card.predict(filled(300, 190, ekyc::standin::kCardClassColours[code]));
        QVERIFY(scores && scores->size() == 27);
        QCOMPARE(firstMaxIndex(*scores), code);
    }
}

// No application object is created for these tests.
QTEST_APPLESS_MAIN(TestRunners)
#include "tst_runners.moc"
