// Speed of the on-device checks on 720 x 1280 camera frames:
// - frame conversion next to libyuv's I420-to-RGBA on the same frame;
// - one face frame in the detection worker (convert, turn upright, detect on the whole frame,
//   crop, detect on the crop) with the real face detector;
// - one card check on tap (convert, turn upright, crop, classify) with the stand-in classifier.

#include "camera_pictures.h"

#include "ekyc_sdk/ai_service/detector.h"
#include "ekyc_sdk/card_validation/card_validation.h"
#include "ekyc_sdk/utils/detect_isolate.h"
#include "ekyc_sdk/utils/inage_utils.h"
#include "ekyc_sdk/utils/sdk_log.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <libyuv.h>

using namespace ekyc::sdk;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// An upright 720 x 1280 portrait: the astronaut picture, widened to the frame, on grey.
RgbaImage portrait() {
    QImage canvas(kWidth, kHeight, QImage::Format_RGBA8888);
    canvas.fill(QColor(120, 120, 120));
    QPainter painter(&canvas);
    painter.drawImage(QRect(0, 200, kWidth, kWidth),
                      QImage(QStringLiteral(EKYC_FIXTURES_DIR "/astronaut.png")));
    painter.end();
    return pictures::fromQImage(canvas);
}

// What an Android back camera with a 90 degree sensor delivers for that portrait.
const CameraImage& sensorFrame() {
    static const CameraImage frame =
        pictures::yuv420FromImage(ImageUtils::rotateClockwise(portrait(), -90));
    return frame;
}

std::shared_ptr<SdkConfig> config() {
    auto sdkConfig = std::make_shared<SdkConfig>();
    sdkConfig->screenSize = {360, 640};
    sdkConfig->maskView = {20, 120, 320, 400};
    sdkConfig->camera = {"back", CameraLensDirection::back, 90};
    return sdkConfig;
}

SdkEnvironment environment() {
    return SdkEnvironment{Platform::android, modelsDirectoryReader(EKYC_MODELS_DIR), {}, {}};
}

void BM_ConvertYUV420ToImage(benchmark::State& state) {
    const CameraImage& frame = sensorFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImageUtils::convertYUV420ToImage(frame));
    }
}
BENCHMARK(BM_ConvertYUV420ToImage)->Unit(benchmark::kMicrosecond);

// libyuv's "ABGR" is the byte order R, G, B, A: the same layout as RgbaImage.
void BM_LibyuvI420ToRGBA(benchmark::State& state) {
    const CameraImage& frame = sensorFrame();
    const int w = frame.width, h = frame.height;
    for (auto _ : state) {
        RgbaImage image = RgbaImage::uninitialised(w, h);
        libyuv::I420ToABGR(frame.planes[0].bytes.data(), frame.planes[0].bytesPerRow,
                           frame.planes[1].bytes.data(), frame.planes[1].bytesPerRow,
                           frame.planes[2].bytes.data(), frame.planes[2].bytesPerRow,
                           reinterpret_cast<std::uint8_t*>(image.data()), 4 * w, w, h);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_LibyuvI420ToRGBA)->Unit(benchmark::kMicrosecond);

void BM_FaceFrameInDetectionWorker(benchmark::State& state) {
    setLogSink([](const std::string&) {});
    Detector detector(environment());
    if (!detector.hasInterpreter()) {
        state.SkipWithError("the face-detector asset is missing");
        return;
    }
    // Replies go to an unaddressed port: the worker's own work is what is measured.
    IsolateData request{sensorFrame(), detector.interpreterAddress(), {}, *config()};
    RgbaImage scratch; // the worker's own, as DetectIsolate keeps it
    for (auto _ : state) {
        DetectIsolate::handle(request, Platform::android, &scratch);
    }
}
BENCHMARK(BM_FaceFrameInDetectionWorker)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CardCheckOnTap(benchmark::State& state) {
    struct Sink : CardValidationCallBack {
        void takePicture(const RgbaImage& image, CardValidationClass, bool) override {
            benchmark::DoNotOptimize(image.data());
        }
    } sink;
    CardValidation check(config(), sink, environment());
    for (auto _ : state) {
        check.detect(sensorFrame());
    }
}
BENCHMARK(BM_CardCheckOnTap)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
