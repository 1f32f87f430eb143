#include "fixtures.h"
#include "models.h"

#include "ekyc_sdk/card_validation/card_validation.h"
#include "ekyc_sdk/utils/sdk_log.h"

#include "model_tools/standin_palette.h"

#include "ekyc_sdk/utils/task_queue.h"

#include <QtTest>

using namespace ekyc::sdk;
using namespace ekyc::sdk::testing;

// QTest::addColumn and QFETCH need ValidationStep registered as a metatype to carry it as a data
// column.
Q_DECLARE_METATYPE(ekyc::sdk::ValidationStep)

namespace {

struct Result {
    RgbaImage image;
    CardValidationClass result;
    bool isValid;
};

// Keeps every callback in call order; an empty results vector means detect reported nothing.
struct Recorder : CardValidationCallBack {
    std::vector<Result> results;
    void takePicture(const RgbaImage& image, CardValidationClass result, bool isValid) override {
        results.push_back({image, result, isValid});
    }
};

// Compares classes as their printed names, so a failing QCOMPARE shows names rather than numbers.
QString printed(CardValidationClass value) {
    return QString::fromStdString(toString(value));
}

// Packs a palette entry into an opaque pixel: c[0] in the low byte, c[1] next, c[2] in bits 16 to
// 23, alpha 0xFF on top; entry {1, 2, 3} gives 0xFF030201.
std::uint32_t paletteColour(int cardClass) {
    const unsigned char* c = ekyc::standin::kCardClassColours[cardClass];
    return 0xFF000000u | (c[2] << 16) | (c[1] << 8) | c[0];
}

RgbaImage filled(int width, int height, std::uint32_t colour) {
    RgbaImage image(width, height);
    // Width is widened to size_t before multiplying, so the pixel count is computed in size_t.
    std::fill(image.data(), image.data() + std::size_t(width) * height, colour);
    return image;
}

std::shared_ptr<SdkConfig> portraitConfig(ValidationStep step, int sensorOrientation = 0) {
    auto config = std::make_shared<SdkConfig>();
    config->screenSize = {360, 640};
    // x 20, y 200, 320 wide, 200 high, as the crop test below confirms.
    config->maskView = {20, 200, 320, 200};
    config->validationStep = step;
    config->camera = {"back", CameraLensDirection::back, sensorOrientation};
    return config;
}

// With no executor, detect gives a verdict at once in these tests; with one, the model load waits
// in its queue until run.
SdkEnvironment environment(Platform platform, Executor executor = {}) {
    return SdkEnvironment{platform, modelsReader(), std::move(executor), {}};
}

} // namespace

class TestCardValidation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void verdictOfTheClassifier_data();
    void verdictOfTheClassifier();
    void bgraFrameOnIosKeepsItsColours();
    void callbackGetsTheCropUnderTheCaptureFrame();
    void detectBeforeTheModelHasLoaded();
    void missingModelIsReportedAndNeverLoads();
    void unsupportedFrameFailsWithoutCallback();
    void changeCameraTurnsTheNextFrame();
};

void TestCardValidation::initTestCase() {
    // A missing asset fails the whole run rather than skipping it.
    if (!hasModel(CardLiveness::modelPath)) {
        QFAIL("the card classifier asset was not generated");
    }
}

// Columns: the step expected, the palette index filling the frame, the index passed to
// cardValidationClassAt for the expected class, and the expected validity. Colour and class index
// coincide in four rows; the first maps colour 4 to class 26.
void TestCardValidation::verdictOfTheClassifier_data() {
    QTest::addColumn<ValidationStep>("step");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("valid");
    const auto front = ValidationStep::CARDFRONT;
    const auto back = ValidationStep::CARDBACK;
    QTest::newRow("back of a CMND, front expected") << front << 4 << 26 << false;
    QTest::newRow("passport, back expected") << back << 25 << 25 << true;
    QTest::newRow("spotlight, front expected") << front << 9 << 9 << false;
    QTest::newRow("front chip, front expected") << front << 17 << 17 << true;
    QTest::newRow("background") << back << 0 << 0 << false;
}

// Frames of a stand-in colour code, through yuv420 on Android: the whole chain of a tap.
void TestCardValidation::verdictOfTheClassifier() {
    QFETCH(ValidationStep, step);
    QFETCH(int, colour);
    QFETCH(int, result);
    QFETCH(bool, valid);
    Recorder recorder;
    CardValidation check(portraitConfig(step, 90), recorder, environment(Platform::android));
    // A 640 x 360 landscape sensor frame with sensor orientation 90 and 32 bytes of row padding.
    check.detect(yuv420FromImage(filled(640, 360, paletteColour(colour)), 32));
    // One detect call yields exactly one callback.
    QCOMPARE(recorder.results.size(), std::size_t{1});
    QCOMPARE(printed(recorder.results[0].result), printed(cardValidationClassAt(result)));
    QCOMPARE(recorder.results[0].isValid, valid);
}

// Blue and red stand for different classes: a frame whose channels were exchanged on the way
// would be judged as another card.
void TestCardValidation::bgraFrameOnIosKeepsItsColours() {
    Recorder recorder;
    CardValidation check(portraitConfig(ValidationStep::CARDFRONT), recorder,
                         environment(Platform::ios));
    // 64 bytes of row padding on the BGRA rows.
    check.detect(bgraFromImage(filled(360, 640, paletteColour(3)), 64)); // pure blue
    QCOMPARE(recorder.results.size(), std::size_t{1});
    QCOMPARE(printed(recorder.results[0].result), printed(CardValidationClass::valid_front_CMND));
    QVERIFY(recorder.results[0].isValid);
}

void TestCardValidation::callbackGetsTheCropUnderTheCaptureFrame() {
    Recorder recorder;
    auto config = portraitConfig(ValidationStep::CARDFRONT);
    CardValidation check(config, recorder, environment(Platform::ios));
    // 720 x 1280 shown on a 360 x 640 screen: the crop is the capture frame doubled.
    RgbaImage picture = filled(720, 1280, paletteColour(0));
    // Paints x 40 to 679 and y 400 to 799, a 640 x 400 block: the capture frame {20, 200, 320,
    // 200} scaled by two.
    for (int y = 400; y < 800; ++y) {
        for (int x = 40; x < 680; ++x) {
            picture.setPixel(x, y, paletteColour(1));
        }
    }
    check.detect(bgraFromImage(picture));
    QCOMPARE(recorder.results.size(), std::size_t{1});
    QCOMPARE(recorder.results[0].image, filled(640, 400, paletteColour(1)));
    QCOMPARE(printed(recorder.results[0].result), printed(CardValidationClass::valid_front_CCCD));
}

void TestCardValidation::detectBeforeTheModelHasLoaded() {
    TaskQueue ui;
    Recorder recorder;
    QStringList lines;
    setLogSink([&](const std::string& line) { lines << QString::fromStdString(line); });
    CardValidation check(portraitConfig(ValidationStep::CARDFRONT), recorder,
                         environment(Platform::ios, ui.executor()));
    const CameraImage frame = bgraFromImage(filled(360, 640, paletteColour(1)));
    // The load is still queued on ui, so detect throws and logs one line.
    QVERIFY_THROWS_EXCEPTION(ModelNotLoadedError, check.detect(frame));
    QCOMPARE(lines, QStringList{"Interpreter not initialized"});
    QVERIFY(recorder.results.empty());
    // Running the one queued task loads the model; the same frame then gives a verdict.
    QCOMPARE(ui.runPending(), 1); // the load
    check.detect(frame);
    // The sink captures lines by reference, so it is removed before the function returns.
    setLogSink(nullptr);
    QCOMPARE(recorder.results.size(), std::size_t{1});
}

void TestCardValidation::missingModelIsReportedAndNeverLoads() {
    Recorder recorder;
    QStringList lines;
    setLogSink([&](const std::string& line) { lines << QString::fromStdString(line); });
    SdkEnvironment env = environment(Platform::ios);
    // Points the reader at a folder with no models so interpreter creation fails.
    env.assetReader = modelsDirectoryReader("/nonexistent");
    CardValidation check(portraitConfig(ValidationStep::CARDFRONT), recorder, env);
    const CameraImage frame = bgraFromImage(filled(36, 64, paletteColour(1)));
    QVERIFY_THROWS_EXCEPTION(ModelNotLoadedError, check.detect(frame));
    // A second call throws again: the failed load is not retried into success.
    QVERIFY_THROWS_EXCEPTION(ModelNotLoadedError, check.detect(frame));
    setLogSink(nullptr);
    // One creation error, then one line for each failing detect.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("Error while creating interpreter: "));
    QCOMPARE(lines[1], "Interpreter not initialized");
    QVERIFY(recorder.results.empty());
}

void TestCardValidation::unsupportedFrameFailsWithoutCallback() {
    Recorder recorder;
    CardValidation check(portraitConfig(ValidationStep::CARDFRONT), recorder,
                         environment(Platform::android));
    CameraImage frame = yuv420FromImage(filled(64, 36, paletteColour(1)));
    // Rejected by format alone, although the planes are valid yuv420.
    frame.format = ImageFormatGroup::jpeg;
    QVERIFY_THROWS_EXCEPTION(FrameError, check.detect(frame));
    frame.format = ImageFormatGroup::yuv420;
    // A yuv420 frame with its last plane removed is also rejected before any callback.
    frame.planes.pop_back();
    QVERIFY_THROWS_EXCEPTION(FrameError, check.detect(frame));
    QVERIFY(recorder.results.empty());
}

// A landscape sensor frame, left half black (front CCCD), right half blue (front CMND); the
// capture frame covers the upper half of the upright picture.
void TestCardValidation::changeCameraTurnsTheNextFrame() {
    RgbaImage sensor = filled(640, 360, paletteColour(1));
    for (int y = 0; y < 360; ++y) {
        for (int x = 320; x < 640; ++x) {
            sensor.setPixel(x, y, paletteColour(3));
        }
    }
    auto config = portraitConfig(ValidationStep::CARDFRONT, 90);
    // The upper half of the upright 360 x 640 picture.
    config->maskView = {0, 0, 360, 320};
    Recorder recorder;
    CardValidation check(config, recorder, environment(Platform::android));
    const CameraImage frame = yuv420FromImage(sensor);
    check.detect(frame); // a clockwise quarter turn puts the left half on top
    check.changeCamera({"front", CameraLensDirection::front, 270});
    // config is shared with the check, so changeCamera writes the new camera through to it.
    QCOMPARE(config->camera.sensorOrientation, 270);
    check.detect(frame); // three quarter turns put the right half on top
    QCOMPARE(recorder.results.size(), std::size_t{2});
    QCOMPARE(printed(recorder.results[0].result), printed(CardValidationClass::valid_front_CCCD));
    QCOMPARE(printed(recorder.results[1].result), printed(CardValidationClass::valid_front_CMND));
}

// Creates no application object; these tests drive everything by direct calls.
QTEST_APPLESS_MAIN(TestCardValidation)
#include "tst_card_validation.moc"
