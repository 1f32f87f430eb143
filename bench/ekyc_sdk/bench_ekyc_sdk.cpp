// Speed of the on-device checks on camera frames (720 x 1280 unless a benchmark says otherwise),
// each measured next to a reference taken in the same run, so that the ratios hold on a machine
// that other work shares:
// - frame conversion next to libyuv's I420-to-RGBA on the same frame;
// - one face frame in the detection worker (detect on the upright frame, converting only the
//   pixels the detector's resize takes; convert the crop upright; detect on the crop) with the
//   real face detector, next to two bare invokes of that detector: face_frame_per_two_invokes,
//   page_faults_per_frame;
// - one card check on tap (convert the part under the capture frame upright, classify) next to
//   libyuv converting the whole frame: card_check_per_libyuv, page_faults_per_card_check;
// - the face page's user-interface thread over one second of preview at 30 fps (the camera's
//   copy of each frame the check takes, the hand-over, the replies):
//   ui_ms_per_preview_second.
//
// Times are the thread's own processor time, so that waiting for a busy machine's processors
// does not count. Large allocations are served by mmap here (a fixed threshold), so that any
// picture allocated per frame shows up as page faults instead of hiding in a warm heap.

#include "camera_pictures.h"

#include "ekyc_sdk/ai_service/detector.h"
#include "ekyc_sdk/card_validation/card_validation.h"
#include "ekyc_sdk/face_validation/face_validation.h"
#include "ekyc_sdk/utils/detect_isolate.h"
#include "ekyc_sdk/utils/inage_utils.h"
#include "ekyc_sdk/utils/sdk_log.h"
#include "ekyc_sdk/utils/task_queue.h"
#include "ekyc_sdk/utils/upright_frame.h"

#include "tflite/interpreter.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <libyuv.h>
#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <thread>

using namespace ekyc::sdk;

namespace {

// Milliseconds of processor time of the calling thread.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// An upright portrait of the given size: the astronaut picture, widened to the frame, on grey.
RgbaImage portrait(int width, int height) {
    QImage canvas(width, height, QImage::Format_RGBA8888);
    canvas.fill(QColor(120, 120, 120));
    QPainter painter(&canvas);
    painter.drawImage(QRect(0, height / 6, width, width),
                      QImage(QStringLiteral(EKYC_FIXTURES_DIR "/astronaut.png")));
    painter.end();
    return pictures::fromQImage(canvas);
}

// What an Android back camera with a 90 degree sensor delivers for that portrait: a landscape
// frame (1280 x 720 for a 720 x 1280 portrait).
const CameraImage& sensorFrame(int uprightWidth = 720) {
    static std::map<int, CameraImage> frames;
    auto it = frames.find(uprightWidth);
    if (it == frames.end()) {
        const int uprightHeight = uprightWidth * 16 / 9;
        it = frames
                 .emplace(uprightWidth, pictures::yuv420FromImage(ImageUtils::rotateClockwise(
                                            portrait(uprightWidth, uprightHeight), -90)))
                 .first;
    }
    return it->second;
}

// The capture frames of the pages on a 360 x 640 screen.
std::shared_ptr<SdkConfig> cardConfig() {
    auto sdkConfig = std::make_shared<SdkConfig>();
    sdkConfig->screenSize = {360, 640};
    sdkConfig->maskView = {16, 150, 328, 228};
    sdkConfig->camera = {"back", CameraLensDirection::back, 90};
    return sdkConfig;
}

std::shared_ptr<SdkConfig> faceConfig() {
    auto sdkConfig = std::make_shared<SdkConfig>();
    sdkConfig->screenSize = {360, 640};
    sdkConfig->maskView = {0, 173, 360, 640 - 346};
    sdkConfig->camera = {"back", CameraLensDirection::back, 90};
    return sdkConfig;
}

SdkEnvironment environment() {
    return SdkEnvironment{Platform::android, modelsDirectoryReader(EKYC_MODELS_DIR), {}, {}};
}

void libyuvToRgba(const CameraImage& frame, RgbaImage& image) {
    // libyuv's "ABGR" is the byte order R, G, B, A: the same layout as RgbaImage.
    libyuv::I420ToABGR(
        frame.planes[0].bytes.data(), frame.planes[0].bytesPerRow, frame.planes[1].bytes.data(),
        frame.planes[1].bytesPerRow, frame.planes[2].bytes.data(), frame.planes[2].bytesPerRow,
        reinterpret_cast<std::uint8_t*>(image.data()), 4 * frame.width, frame.width, frame.height);
}

// Runs `work` and then `reference` in every iteration after a warm-up, and reports the ratio
// of their processor times, the page faults of `work` and both times under the given names.
// `prepare`, untimed, runs before every `work`.
template <class Work, class Reference, class Prepare = void (*)()>
void measureAgainst(
    benchmark::State& state, Work work, Reference reference, const std::string& ratioName,
    const std::string& faultsName, const std::string& workName, const std::string& referenceName,
    Prepare prepare = [] {}) {
    for (int i = 0; i < 3; ++i) {
        prepare();
        work();
        reference();
    }
    double workMs = 0, referenceMs = 0;
    long faults = 0;
    for (auto _ : state) {
        prepare();
        const long faultsBefore = minorFaults();
        const double start = threadMs();
        work();
        const double worked = threadMs();
        faults += minorFaults() - faultsBefore;
        reference();
        referenceMs += threadMs() - worked;
        workMs += worked - start;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters[ratioName] = workMs / referenceMs;
    state.counters[faultsName] = faults / runs;
    state.counters[workName] = workMs / runs;
    state.counters[referenceName] = referenceMs / runs;
}

void BM_ConvertYUV420ToImage(benchmark::State& state) {
    const CameraImage& frame = sensorFrame();
    RgbaImage image;
    for (auto _ : state) {
        ImageUtils::convertCameraImage(frame, image);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_ConvertYUV420ToImage)->Unit(benchmark::kMicrosecond);

void BM_LibyuvI420ToRGBA(benchmark::State& state) {
    const CameraImage& frame = sensorFrame();
    RgbaImage image = RgbaImage::uninitialised(frame.width, frame.height);
    for (auto _ : state) {
        libyuvToRgba(frame, image);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_LibyuvI420ToRGBA)->Unit(benchmark::kMicrosecond);

// The detection worker's picture work on its own: the detector's 128 x 128 sample of the
// upright frame and the crop, each converted alone.
void BM_FrameSampleAndCrop(benchmark::State& state) {
    const SdkConfig sdkConfig = *faceConfig();
    const auto frame = UprightFrame::of(sensorFrame(), 1);
    RgbaImage sample, cropped;
    FrameScratch scratch;
    for (auto _ : state) {
        frame->sample(128, 128, sample);
        frame->convertPart(ImageUtils::cropRect(frame->width(), frame->height(), sdkConfig),
                           cropped, scratch);
        benchmark::DoNotOptimize(cropped.data());
    }
}
BENCHMARK(BM_FrameSampleAndCrop)->Unit(benchmark::kMicrosecond);

void BM_FaceFrameInDetectionWorker(benchmark::State& state) {
    setLogSink([](const std::string&) {});
    Detector detector(environment());
    if (!detector.hasInterpreter()) {
        state.SkipWithError("the face-detector asset is missing");
        return;
    }
    ekyc::tflite::Interpreter& interpreter =
        ekyc::tflite::Interpreter::adopt(detector.interpreterAddress());
    // What one request costs the worker is what is measured. Between requests, untimed: the
    // user-interface thread drops the reply, the worker frees the last frame, and the next
    // request gets its own copy of the camera's frame, as the face page's requests do.
    TaskQueue ui;
    ReceivePort<FaceReply> replies(ui.executor(), [](FaceReply) {});
    IsolateData request{{}, detector.interpreterAddress(), replies.sendPort(), *faceConfig()};
    DetectWorkspace workspace; // the worker's own, as DetectIsolate keeps it
    measureAgainst(
        state, [&] { DetectIsolate::handle(request, Platform::android, &workspace); },
        [&] {
            interpreter.invoke();
            interpreter.invoke();
        },
        "face_frame_per_two_invokes", "page_faults_per_frame", "frame_ms", "two_invokes_ms",
        [&] {
            ui.runPending();
            workspace.lastFrame.reset();
            request.cameraImage = sensorFrame();
        });
}
BENCHMARK(BM_FaceFrameInDetectionWorker)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Argument: the upright frame's width (720: 1280 x 720 frames, 1080: 1920 x 1080).
void BM_CardCheckOnTap(benchmark::State& state) {
    setLogSink([](const std::string&) {});
    struct Sink : CardValidationCallBack {
        void takePicture(const RgbaImage& image, CardValidationClass, bool) override {
            benchmark::DoNotOptimize(image.data());
        }
    } sink;
    CardValidation check(cardConfig(), sink, environment());
    const CameraImage& frame = sensorFrame(static_cast<int>(state.range(0)));
    RgbaImage reference = RgbaImage::uninitialised(frame.width, frame.height);
    measureAgainst(
        state, [&] { check.detect(frame); },
        [&] {
            libyuvToRgba(frame, reference);
            benchmark::DoNotOptimize(reference.data());
        },
        "card_check_per_libyuv", "page_faults_per_card_check", "card_check_ms", "libyuv_ms");
}
BENCHMARK(BM_CardCheckOnTap)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The face page's user-interface thread, paced in real time: 30 frames a second go to the
// check as the camera hands them over, and the workers' replies are handled as they come. One
// iteration is one second of preview.
void BM_FacePagePreviewSecond(benchmark::State& state) {
    setLogSink([](const std::string&) {});
    TaskQueue ui;
    SdkEnvironment env{
        Platform::android, modelsDirectoryReader(EKYC_MODELS_DIR), ui.executor(), {}};
    FaceValidation check(
        faceConfig(),
        [](const std::vector<Detection>&, const RgbaImage& image, bool, const std::string&,
           const std::string&, double) { benchmark::DoNotOptimize(image.data()); },
        [](bool, const std::string&, const std::string&) {}, env);
    for (int i = 0; i < 4; ++i) { // two model loads, two worker announcements
        if (!ui.runNext()) {
            state.SkipWithError("the face check did not start");
            return;
        }
    }
    // The camera's frame: the check's worker copies it out when it takes it.
    const CameraImage& camera = sensorFrame();
    std::atomic<int> taken = 0;
    const auto frame = [&] {
        ++taken;
        return camera;
    };
    double uiMs = 0;
    const auto handleReplies = [&] {
        const double start = threadMs();
        ui.runPending();
        uiMs += threadMs() - start;
    };
    using namespace std::chrono;
    const auto begin = steady_clock::now();
    int frameNumber = 0;
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i, ++frameNumber) {
            const auto due = begin + microseconds(frameNumber * 1000000LL / 30);
            while (steady_clock::now() < due) {
                if (ui.isEmpty()) {
                    std::this_thread::sleep_for(microseconds(300));
                } else {
                    handleReplies();
                }
            }
            const double start = threadMs();
            check.runDetect(frame);
            uiMs += threadMs() - start;
            handleReplies();
        }
    }
    state.counters["ui_ms_per_preview_second"] = uiMs / static_cast<double>(state.iterations());
    state.counters["frames_taken_per_second"] =
        static_cast<double>(taken) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FacePagePreviewSecond)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
