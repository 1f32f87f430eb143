/*
 * Tests the camera controllers of the TestModule's simulated camera service in virtual time, plus
 * the conversion of Qt video frames and the Qt service's refusal of an unknown camera. Each camera
 * call returns a coroutine task; settle and settleValue start it, step module time 1 ms at a time
 * for at most 100 steps, and rethrow what the task failed with, so QVERIFY_THROWS_EXCEPTION can
 * see CameraException. writeScene makes two-colour images whose halves reveal a frame's
 * orientation and colours, meanOf averages the colour channels over a band of rows, and probe
 * reads a recording's size, length and frame count with libavformat.
 */
#include "helpers/temporary_files.h"
#include "platform/mp4_writer.h"
#include "platform/platform_info.h"
#include "platform/qt_camera_service.h"
#include "platform/simulated_camera.h"
#include "test_module.h"

#include "ekyc_sdk/utils/inage_utils.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <libavformat/avformat.h>
}

#include <exception>
#include <optional>

using namespace ekyc;

namespace {

// Runs a camera operation to its end in virtual time; rethrows what it failed with.
template <class T> struct Outcome {
    bool done = false;
    // Stays empty when the task threw; error is set instead, and done is set in both cases.
    std::optional<T> value;
    std::exception_ptr error;
};

// Starts the task's coroutine at once; the outcome is filled in once the task resumes during a
// later advance().
template <class T> QCoro::Task<> capture(QCoro::Task<T> task, Outcome<T>* out) {
    try {
        out->value = co_await std::move(task);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

// Void tasks have no value to keep, so success is recorded as true in the optional.
QCoro::Task<> captureVoid(QCoro::Task<void> task, Outcome<bool>* out) {
    try {
        co_await std::move(task);
        out->value = true;
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

// Gives the task up to 100 ms of virtual time, one 1 ms step at a time, and stops early once it
// has ended. A failure is rethrown to the caller rather than reported here.
void settle(test::TestModule& module, QCoro::Task<void> task) {
    Outcome<bool> out;
    captureVoid(std::move(task), &out);
    for (int i = 0; i < 100 && !out.done; ++i)
        module.advance(1);
    QVERIFY(out.done);
    if (out.error)
        std::rethrow_exception(out.error);
}

// Throws on timeout instead of using QVERIFY, since QVERIFY expands to a bare return and cannot be
// used in a function that returns a value.
template <class T> T settleValue(test::TestModule& module, QCoro::Task<T> task) {
    Outcome<T> out;
    capture(std::move(task), &out);
    for (int i = 0; i < 100 && !out.done; ++i)
        module.advance(1);
    if (!out.done)
        throw std::runtime_error("the operation never ended");
    if (out.error)
        std::rethrow_exception(out.error);
    return *out.value;
}

// Red above, blue below: shows whether a frame comes back the right way up.
QString writeScene(const QTemporaryDir& dir, const QString& name, QColor top, QColor bottom) {
    // 300 by 400, so rows 0 to 199 take the top colour and rows 200 to 399 the bottom one.
    QImage image(300, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 300, 200, top);
    painter.fillRect(0, 200, 300, 200, bottom);
    painter.end();
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

// Averages rows top up to bottom, excluding bottom, over the full width; top must be less than
// bottom, or count is 0 and each mean is 0/0.
Mean meanOf(const sdk::RgbaImage& image, int top, int bottom) {
    Mean mean;
    const int count = image.width() * (bottom - top);
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto pixel = image.pixel(x, y);
            mean.r += sdk::redOf(pixel);
            mean.g += sdk::greenOf(pixel);
            mean.b += sdk::blueOf(pixel);
        }
    }
    mean.r /= count;
    mean.g /= count;
    mean.b /= count;
    return mean;
}

struct VideoInfo {
    bool opened = false;
    int width = 0;
    int height = 0;
    double seconds = 0;
    qint64 frames = 0;
};

// Leaves opened false when the file cannot be opened or has no video stream. seconds is the
// container duration divided by AV_TIME_BASE, and frames is the stream's nb_frames, which
// libavformat leaves at 0 when the container does not record it.
VideoInfo probe(const QString& path) {
    VideoInfo info;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return info;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0) {
            const AVStream* stream = format->streams[index];
            info.opened = true;
            info.width = stream->codecpar->width;
            info.height = stream->codecpar->height;
            info.frames = stream->nb_frames;
            info.seconds = format->duration / double(AV_TIME_BASE);
        }
    }
    // Runs whether or not stream info was found, freeing the context opened above.
    avformat_close_input(&format);
    return info;
}

// Back and front cameras with sensor orientations of 90 and 270 degrees.
const CameraDescription kBack{"0", LensDirection::Back, 90};
const CameraDescription kFront{"1", LensDirection::Front, 270};

} // namespace

class TestCameraService : public QObject {
    Q_OBJECT

private slots:
    // A frame turned upright the way the checks do it shows the scene the right way up and in
    // its colours, whatever the device's frame format and the camera's sensor orientation.
    void framesComeBackUprightInTheirColours_data() {
        QTest::addColumn<bool>("ios");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("format");
        QTest::newRow("android 90") << false << 90 << int(sdk::ImageFormatGroup::yuv420);
        QTest::newRow("android 270") << false << 270 << int(sdk::ImageFormatGroup::yuv420);
        QTest::newRow("android 0") << false << 0 << int(sdk::ImageFormatGroup::yuv420);
        QTest::newRow("ios") << true << 90 << int(sdk::ImageFormatGroup::bgra8888);
    }
    // The Low preset reports a 320 by 240 preview. The raw frame's width depends on platform and
    // orientation, but uprightImage must always give 240 by 320 with red on top.
    void framesComeBackUprightInTheirColours() {
        QFETCH(bool, ios);
        QFETCH(int, orientation);
        QFETCH(int, format);
        test::TestModule module;
        module.platform().setIOS(ios);
        QTemporaryDir dir;
        module.cameras().setImageFiles({writeScene(dir, "scene.png", Qt::red, Qt::blue)});
        const CameraDescription camera{"0", LensDirection::Back, orientation};
        auto controller = module.cameras().createController(camera, ResolutionPreset::Low, false);
        settle(module, controller->initialize());
        QCOMPARE(controller->value().previewSize, QSize(320, 240));

        CameraFramePtr latest;
        settle(module, controller->startImageStream([&](const CameraFramePtr& f) { latest = f; }));
        module.advance(40);
        QVERIFY(latest);
        QCOMPARE(int(latest->format()), format);
        // Android frames with a sensor turned 90 or 270 degrees arrive 320 wide; Android at 0
        // degrees and iOS frames arrive 240 wide.
        const bool turned = !ios && orientation % 180 != 0;
        QCOMPARE(latest->width(), turned ? 320 : 240);

        const auto upright =
            sdk::ImageUtils::uprightImage(latest->image(), toSdkCamera(camera),
                                          ios ? sdk::Platform::ios : sdk::Platform::android);
        QVERIFY(upright);
        QCOMPARE(upright->width(), 240);
        QCOMPARE(upright->height(), 320);
        // The scene's colour edge sits at row 200 of 400, which is row 160 of 320, so rows 150 to
        // 169 are skipped and the thresholds allow a few levels of conversion error.
        const Mean top = meanOf(*upright, 0, 150);
        const Mean bottom = meanOf(*upright, 170, 320);
        QVERIFY2(top.r > 249 && top.g < 6 && top.b < 6,
                 qPrintable(QString("top %1 %2 %3").arg(top.r).arg(top.g).arg(top.b)));
        QVERIFY2(bottom.r < 6 && bottom.g < 6 && bottom.b > 249,
                 qPrintable(QString("bottom %1 %2 %3").arg(bottom.r).arg(bottom.g).arg(bottom.b)));
        QVERIFY(!controller->previewImage().isNull());
        QCOMPARE(controller->previewImage().size(), QSize(240, 320));
    }

    // At 10 frames per second, 1000 ms yields exactly 10 frames. The two files alternate, so
    // frames 0 and 2 are the same shared frame object, and no frame arrives after the stream
    // stops.
    void streamRunsAtTheSetRateAndCyclesTheFiles() {
        test::TestModule module;
        QTemporaryDir dir;
        module.cameras().setImageFiles({writeScene(dir, "a.png", Qt::red, Qt::red),
                                        writeScene(dir, "b.png", Qt::green, Qt::green)});
        module.cameras().setFramesPerSecond(10);
        auto controller = module.cameras().createController(kBack, ResolutionPreset::Low, false);
        settle(module, controller->initialize());
        QList<CameraFramePtr> frames;
        settle(module, controller->startImageStream([&](const CameraFramePtr& f) { frames << f; }));
        module.advance(1000);
        QCOMPARE(frames.size(), 10);
        QVERIFY(frames[0] != frames[1]);
        // Compares pointers, so this holds only if the scene for file a is reused rather than
        // rebuilt.
        QCOMPARE(frames[0], frames[2]); // the same scene is handed on, not copied again
        settle(module, controller->stopImageStream());
        module.advance(1000);
        QCOMPARE(frames.size(), 10);
        QVERIFY(!controller->value().isStreamingImages);
    }

    void recordsTwoSecondsIntoAPlayableMp4() {
        test::TestModule module;
        QTemporaryDir dir;
        module.cameras().setImageFiles({writeScene(dir, "a.png", Qt::red, Qt::blue),
                                        writeScene(dir, "b.png", Qt::blue, Qt::red)});
        auto controller = module.cameras().createController(kFront, ResolutionPreset::Low, false);
        settle(module, controller->initialize());
        int frames = 0;
        settle(module, controller->startImageStream([&](const CameraFramePtr&) { ++frames; }));
        settle(module, controller->prepareForVideoRecording());
        settle(module, controller->startVideoRecording());
        QVERIFY(controller->value().isRecordingVideo);
        // The recording is the user's only from its first byte, not only once it stops.
        const QFileInfoList recordings =
            QDir(TemporaryFiles::folder()).entryInfoList({"REC*.mp4"}, QDir::Files);
        QVERIFY(!recordings.isEmpty());
        for (const QFileInfo& file : recordings)
            QCOMPARE(file.permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
        module.advance(2000);
        const QString path = settleValue(module, controller->stopVideoRecording());
        QVERIFY(controller->value().isRecordingVideo == false);
        // At least 59 frames in 2000 ms shows streaming went on during the recording.
        QVERIFY(frames >= 59); // the stream kept running while recording

        const VideoInfo info = probe(path);
        QVERIFY(info.opened);
        QCOMPARE(info.width, 240);
        QCOMPARE(info.height, 320);
        // The file must be 240 by 320 and play for 1.9 to 2.2 seconds, matching the 2000 ms
        // advanced while recording.
        QVERIFY2(info.seconds > 1.9 && info.seconds < 2.2,
                 qPrintable(QString::number(info.seconds)));
        QVERIFY(info.frames >= 59);
        QFile::remove(path);
    }

    // Before initialize() both streaming and recording throw CameraException. A missing image file
    // makes initialize() fail, leaving the controller uninitialised with an error description.
    // setInitializeFailure makes the next controller fail with the given code, read back through
    // CameraException::code().
    void misuseAndFailuresAreCameraErrors() {
        test::TestModule module;
        auto controller = module.cameras().createController(kBack, ResolutionPreset::Low, false);
        QVERIFY_THROWS_EXCEPTION(CameraException, settle(module, controller->startImageStream({})));
        QVERIFY_THROWS_EXCEPTION(CameraException,
                                 settle(module, controller->startVideoRecording()));

        module.cameras().setImageFiles({"/nonexistent/scene.png"});
        QVERIFY_THROWS_EXCEPTION(CameraException, settle(module, controller->initialize()));
        QVERIFY(!controller->value().isInitialized);
        QVERIFY(!controller->value().errorDescription.isEmpty());

        module.cameras().setImageFiles({});
        module.cameras().setInitializeFailure("CameraAccessDenied", "denied");
        auto denied = module.cameras().createController(kBack, ResolutionPreset::Low, false);
        try {
            settle(module, denied->initialize());
            QFAIL("initialised a denied camera");
        } catch (const CameraException& error) {
            QCOMPARE(error.code(), "CameraAccessDenied");
        }
    }

    // A page may let a camera go while it is still opening, or while it records.
    void releaseWhileOpeningOrRecording() {
        test::TestModule module;
        // The 200 ms open delay keeps initialize() pending at 50 ms, so release() lands while the
        // camera is still opening.
        module.cameras().setOpenDelay(200);
        auto opening = module.cameras().createController(kBack, ResolutionPreset::Low, false);
        Outcome<bool> out;
        captureVoid(opening->initialize(), &out);
        module.advance(50);
        QVERIFY(!out.done);
        CameraController::release(std::move(opening));
        module.advance(300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The pending initialize ends with an error rather than staying suspended, and the service
        // no longer lists the controller.
        QVERIFY(out.done);
        QVERIFY(out.error);
        QCOMPARE(module.cameras().controllers().size(), 0);

        module.cameras().setOpenDelay(0);
        auto recording = module.cameras().createController(kBack, ResolutionPreset::Low, false);
        settle(module, recording->initialize());
        settle(module, recording->startVideoRecording());
        module.advance(500);
        QDir temp(TemporaryFiles::folder());
        const int before = temp.entryList({"REC*.mp4"}).size();
        // Disposing during a recording deletes its partial REC file, so one fewer is found; later
        // calls on the controller throw.
        settle(module, recording->dispose());
        QCOMPARE(temp.entryList({"REC*.mp4"}).size(), before - 1);
        QVERIFY_THROWS_EXCEPTION(CameraException, settle(module, recording->startImageStream({})));
    }

    void qtFramesBecomePackedPlanes_data() {
        QTest::addColumn<int>("pixelFormat");
        QTest::newRow("NV12") << int(QVideoFrameFormat::Format_NV12);
        QTest::newRow("NV21") << int(QVideoFrameFormat::Format_NV21);
        QTest::newRow("YUV420P") << int(QVideoFrameFormat::Format_YUV420P);
        QTest::newRow("YV12") << int(QVideoFrameFormat::Format_YV12);
    }
    // Each layout is filled with luma 10 + x and chroma U = 100 + x, V = 200 + x. QtCameraFrame
    // must repack every layout into three yuv420 planes: an 8-byte-per-row luma plane where row 1,
    // column 3 holds 13, and 4-wide U and V planes where row 1, column 2 holds 102 and 202.
    void qtFramesBecomePackedPlanes() {
        QFETCH(int, pixelFormat);
        const auto pixels = QVideoFrameFormat::PixelFormat(pixelFormat);
        QVideoFrame frame(QVideoFrameFormat(QSize(8, 4), pixels));
        QVERIFY(frame.map(QVideoFrame::WriteOnly));
        // Luma 10 + x; chroma: U = 100 + x, V = 200 + x in every format's own layout.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                frame.bits(0)[y * frame.bytesPerLine(0) + x] = uchar(10 + x);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                switch (pixels) {
                case QVideoFrameFormat::Format_NV12:
                case QVideoFrameFormat::Format_NV21: {
                    uchar* line = frame.bits(1) + y * frame.bytesPerLine(1);
                    const bool uFirst = pixels == QVideoFrameFormat::Format_NV12;
                    // NV12 interleaves U then V in plane 1; NV21 stores V first.
                    line[2 * x + (uFirst ? 0 : 1)] = uchar(100 + x);
                    line[2 * x + (uFirst ? 1 : 0)] = uchar(200 + x);
                    break;
                }
                default: {
                    // YUV420P stores U in plane 1 and V in plane 2; YV12 swaps them, so u is 2 and
                    // V goes to 3 - u = 1.
                    const int u = pixels == QVideoFrameFormat::Format_YUV420P ? 1 : 2;
                    frame.bits(u)[y * frame.bytesPerLine(u) + x] = uchar(100 + x);
                    frame.bits(3 - u)[y * frame.bytesPerLine(3 - u) + x] = uchar(200 + x);
                }
                }
            }
        }
        frame.unmap();

        QtCameraFrame converted(frame);
        const sdk::CameraImage& image = converted.image();
        QCOMPARE(image.format, sdk::ImageFormatGroup::yuv420);
        QCOMPARE(image.planes.size(), std::size_t(3));
        QCOMPARE(image.planes[0].bytesPerRow, 8);
        QCOMPARE(int(image.planes[0].bytes[8 + 3]), 13);
        QCOMPARE(image.planes[1].bytesPerPixel.value_or(0), 1);
        QCOMPARE(int(image.planes[1].bytes[4 + 2]), 102);
        QCOMPARE(int(image.planes[2].bytes[4 + 2]), 202);
        // image() returns the same object on a second call, so the conversion is done once and
        // kept.
        QCOMPARE(&converted.image(), &image); // converted once
    }

    // Uses whatever cameras the machine has, which may be none; only an unknown camera name is
    // required to fail at initialize().
    void qtServiceRefusesACameraItDoesNotHave() {
        test::TestModule module;
        QtCameraService service;
        const auto cameras = settleValue(module, service.availableCameras());
        for (const CameraDescription& camera : cameras)
            QVERIFY(!camera.name.isEmpty());
        auto controller = service.createController({"no-such-camera", LensDirection::Back, 0},
                                                   ResolutionPreset::High, false);
        QVERIFY_THROWS_EXCEPTION(CameraException, settle(module, controller->initialize()));
    }
};

QTEST_MAIN(TestCameraService)
#include "tst_camera_service.moc"
