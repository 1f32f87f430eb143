#include "fixtures.h"
#include "models.h"

#include "ekyc_sdk/face_validation/face_validation.h"
#include "ekyc_sdk/utils/inage_utils.h"

#include "ekyc_sdk/utils/task_queue.h"
#include "model_writer.h"

#include <QPainter>

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

using namespace ekyc::sdk;
using namespace ekyc::sdk::testing;
using namespace std::chrono_literals;

namespace {

struct DetectionCall {
    std::vector<Detection> faces;
    RgbaImage image;
    bool isValid;
    QString name;
    QString enMessage;
    double percent;
};

struct LivenessCall {
    bool isValid;
    QString name;
    QString vnMessage;
};

RgbaImage grey(int width, int height) {
    RgbaImage image(width, height);
    std::fill(image.data(), image.data() + std::size_t(width) * height, 0xFF808080u);
    return image;
}

RgbaImage astronaut() {
    return loadFixture(sharedFixture("astronaut.png"));
}

// The face page's scene: the portrait's head large in a picture of a 390 x 844 screen, so that
// the page's capture frame holds one face big enough to be judged valid.
RgbaImage facePageScene() {
    const QImage head = toQImage(astronaut()).copy(96, 0, 256, 256);
    QImage scene(390, 844, QImage::Format_RGBA8888);
    scene.fill(QColor(128, 128, 128));
    QPainter painter(&scene);
    painter.drawImage(QRect(-105, 70, 600, 600), head);
    painter.end();
    return fromQImage(scene);
}

// A screen of `screen`'s size on which the portrait's head sits where the face page draws its
// face frame's oval (75, 200, 240 x 300 on a 390 wide screen, scaled with the width), the face
// `scale` times as large as where it just fills the oval, moved down by `shift` times the
// oval's height.
RgbaImage faceInOval(Size screen, double scale, double shift) {
    const QImage head = toQImage(astronaut()).copy(96, 0, 256, 256);
    const double s = screen.width / 390;
    // Where the face fills the oval (as the demo's camera films it), the head is drawn 730
    // wide from 170 left of the screen and 6 above it; the oval's centre is at 195, 350.
    const double side = 730 * scale * s;
    const QPointF centre(195 * s, (350 + shift * 300) * s);
    QImage scene(int(screen.width), int(screen.height), QImage::Format_RGBA8888);
    scene.fill(QColor(128, 128, 128));
    QPainter painter(&scene);
    painter.drawImage(QRectF(centre.x() - 0.5 * side, centre.y() - 356.0 / 730 * side, side, side),
                      head);
    painter.end();
    return fromQImage(scene);
}

// Two copies of the portrait's head side by side, at the portrait's scale.
RgbaImage twoAstronauts() {
    const QImage head = toQImage(astronaut()).copy(96, 0, 256, 256);
    QImage canvas(512, 512, QImage::Format_RGBA8888);
    canvas.fill(QColor(128, 128, 128));
    QPainter painter(&canvas);
    painter.drawImage(QPoint(0, 128), head);
    painter.drawImage(QPoint(256, 128), head);
    painter.end();
    return fromQImage(canvas);
}

// A liveness model the worker cannot run: its input is not a picture.
std::vector<std::uint8_t> brokenLivenessModel() {
    using namespace ekyc::modeltools;
    ModelWriter w;
    const int in = w.tensor("in", {1, 4});
    const int out = w.tensor("out", {1, 4});
    w.op(format::BuiltinOperator::RELU, {in}, {out});
    w.setInputs({in});
    w.setOutputs({out});
    return w.finish();
}

// A face check whose user-interface thread and clock are the test's: replies wait in `ui`
// until the test runs them, and frames are throttled by virtual time. Once told to, it keeps
// back the replies that do not come from the detection worker (the liveness worker's), so a
// test can run detection replies while a liveness check is pending.
struct Harness {
    TaskQueue ui;
    std::mutex heldMutex;
    std::condition_variable heldPosted;
    bool holding = false;
    std::optional<std::thread::id> detectionThread;
    std::deque<std::function<void()>> held;
    std::chrono::milliseconds now{0};
    std::vector<DetectionCall> detections;
    std::vector<LivenessCall> liveness;
    std::shared_ptr<SdkConfig> config = std::make_shared<SdkConfig>();
    std::unique_ptr<FaceValidation> check;

    // A capture frame over the whole screen, the screen of the picture's own size.
    explicit Harness(Size picture, Platform platform = Platform::ios,
                     AssetReader models = modelsReader()) {
        config->screenSize = picture;
        config->maskView = {0, 0, picture.width, picture.height};
        config->camera = {"front", CameraLensDirection::front, 0};
        Executor post = [this, queue = ui.executor()](std::function<void()> task) {
            {
                std::lock_guard lock(heldMutex);
                if (holding) {
                    // The first reply after holding began is the detection worker's.
                    const auto poster = std::this_thread::get_id();
                    if (!detectionThread) {
                        detectionThread = poster;
                    } else if (poster != *detectionThread) {
                        held.push_back(std::move(task));
                        heldPosted.notify_all();
                        return;
                    }
                }
            }
            queue(std::move(task));
        };
        SdkEnvironment env{platform, std::move(models), post, [this] { return now; }};
        check = std::make_unique<FaceValidation>(
            config,
            [this](const std::vector<Detection>& faces, const RgbaImage& image, bool isValid,
                   const std::string& name, const std::string& en, double percent) {
                detections.push_back({faces, image, isValid, QString::fromStdString(name),
                                      QString::fromStdString(en), percent});
            },
            [this](bool isValid, const std::string& name, const std::string& vn) {
                liveness.push_back(
                    {isValid, QString::fromStdString(name), QString::fromStdString(vn)});
            },
            env);
    }

    // The two model loads and the two workers' announcements.
    bool start() {
        for (int i = 0; i < 4; ++i) {
            if (!ui.runNext()) {
                return false;
            }
        }
        return true;
    }

    // From now on the liveness worker's replies wait until runHeld(); call it before the first
    // frame that is sent afterwards.
    void holdLivenessReplies() {
        std::lock_guard lock(heldMutex);
        holding = true;
    }

    // Runs the first held reply once it has come.
    bool runHeld() {
        std::function<void()> task;
        {
            std::unique_lock lock(heldMutex);
            if (!heldPosted.wait_for(lock, std::chrono::seconds(20), [&] { return !held.empty(); }))
                return false;
            task = std::move(held.front());
            held.pop_front();
        }
        task();
        return true;
    }

    // Sends one frame at virtual time `at` and runs replies until the detection verdict (and
    // the liveness verdict, when one is due) is in.
    bool check1(const CameraImage& frame, std::chrono::milliseconds at) {
        now = at;
        const std::size_t before = detections.size();
        check->runDetect(frame);
        while (detections.size() == before) {
            if (!ui.runNext()) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

class TestFaceValidation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void noFrameGoesOutBeforeTheWorkerHasStarted();
    void astronautFrameGivesOneValidFace();
    void greyFrameGivesNoFace();
    void twoFacesGiveTwoFace();
    void twoFacesWithOneInTheCropGoToTheLivenessWorker();
    void pendingLivenessCheckStartsNoOther();
    void failedLivenessCheckEndsThePendingCheck();
    void throttleAndBusyFlagPickTheFrames();
    void failedFrameClearsTheBusyFlagWithoutCallback();
    void destroyingWithAFrameInFlightCallsNothing();
    void callbackMayDestroyTheCheck();
    void workerBodies();
    void onlyTakenFramesAreMade();
    void turnedAndroidFrameGoesThroughTheWholeCheck_data();
    void turnedAndroidFrameGoesThroughTheWholeCheck();
    void headTurnSignFollowsItsOwnCamera();
    void faceInTheDrawnOvalIsTheFaceTheCheckTakes_data();
    void faceInTheDrawnOvalIsTheFaceTheCheckTakes();
};

void TestFaceValidation::initTestCase() {
    if (!hasModel(Detector::modelPath)) {
        QSKIP("the face-detector asset was not built (run scripts/install-deps)");
    }
}

void TestFaceValidation::noFrameGoesOutBeforeTheWorkerHasStarted() {
    Harness h({64, 64});
    const CameraImage frame = yuv420FromImage(grey(64, 64));
    h.check->runDetect(frame); // opens a throttle window although nothing is sent
    QVERIFY(h.start());
    QVERIFY(h.ui.isEmpty());
    h.now = 100ms;
    h.check->runDetect(frame);
    QVERIFY(h.ui.isEmpty());
    QVERIFY(h.detections.empty());
    QVERIFY(h.check1(frame, 300ms));
    QCOMPARE(h.detections.size(), std::size_t{1});
}

void TestFaceValidation::astronautFrameGivesOneValidFace() {
    const RgbaImage picture = astronaut();
    Harness h({double(picture.width()), double(picture.height())});
    QVERIFY(h.start());
    QVERIFY(h.check1(yuv420FromImage(picture), 0ms));
    const DetectionCall& call = h.detections.at(0);
    QCOMPARE(call.name, "VALID");
    QCOMPARE(call.enMessage, "Valid Face");
    QVERIFY(call.isValid);
    QCOMPARE(call.faces.size(), std::size_t{1});
    QCOMPARE(call.image.width(), picture.width());
    const Detection& face = call.faces[0];
    QVERIFY2(face.xMin > 0.3 && face.xMin + face.width < 0.7,
             qPrintable(QString::number(face.xMin)));
    QVERIFY2(face.yMin > 0.05 && face.yMin + face.height < 0.5,
             qPrintable(QString::number(face.yMin)));
    QVERIFY(std::abs(call.percent) <= 100);
    // The one face goes on to the liveness check; it is small in this frame.
    while (h.liveness.empty()) {
        QVERIFY(h.ui.runNext());
    }
    QCOMPARE(h.liveness.size(), std::size_t{1});
    QVERIFY(face.width * face.height < 0.25);
    QCOMPARE(h.liveness[0].name, "SMALL_FACE");
    QCOMPARE(h.liveness[0].vnMessage, "Đưa mặt lại gần khung chụp");
    QVERIFY(!h.liveness[0].isValid);
}

void TestFaceValidation::greyFrameGivesNoFace() {
    Harness h({360, 640}, Platform::android);
    h.config->camera.sensorOrientation = 90;
    QVERIFY(h.start());
    QVERIFY(h.check1(yuv420FromImage(grey(640, 360)), 0ms));
    QCOMPARE(h.detections.at(0).name, "NO_FACE");
    QCOMPARE(h.detections.at(0).percent, 0.0);
    QCOMPARE(h.detections.at(0).image.width(), 360); // turned upright
    QCOMPARE(h.liveness.size(), std::size_t{1});     // judged without the liveness worker
    QCOMPARE(h.liveness[0].name, "NO_FACE");
    QCOMPARE(h.liveness[0].vnMessage, "Không xác định được khuôn mặt");
}

void TestFaceValidation::twoFacesGiveTwoFace() {
    const RgbaImage picture = twoAstronauts();
    Harness h({double(picture.width()), double(picture.height())});
    QVERIFY(h.start());
    QVERIFY(h.check1(yuv420FromImage(picture), 0ms));
    QCOMPARE(h.detections.at(0).name, "TWO_FACE");
    QCOMPARE(h.detections.at(0).enMessage, "Make sure there is only 1 face in the frame");
    QCOMPARE(h.detections.at(0).faces.size(), std::size_t{2});
    QCOMPARE(h.liveness.size(), std::size_t{1});
    QCOMPARE(h.liveness[0].name, "TWO_FACE");
}

// The whole frame holds two faces, the capture frame (a square around the left one) one: the
// detection verdict is TWO_FACE, yet the one face is classified by the liveness worker.
void TestFaceValidation::twoFacesWithOneInTheCropGoToTheLivenessWorker() {
    const RgbaImage picture = twoAstronauts();
    Harness h({double(picture.width()), double(picture.height())});
    h.config->maskView = {0, 128, picture.width() / 2.0, picture.height() / 2.0};
    QVERIFY(h.start());
    h.holdLivenessReplies();
    QVERIFY(h.check1(yuv420FromImage(picture), 0ms));
    QCOMPARE(h.detections.at(0).name, "TWO_FACE");
    QCOMPARE(h.detections.at(0).faces.size(), std::size_t{1});
    QVERIFY(h.liveness.empty()); // not judged on the spot
    QVERIFY(h.runHeld());        // the liveness worker's verdict
    QCOMPARE(h.liveness.size(), std::size_t{1});
    QCOMPARE(h.liveness[0].name, "SMALL_FACE");
}

// While the liveness check of one frame is pending, later detection verdicts still come but
// start no check of their own, and the pending check is judged with its own frame's faces.
void TestFaceValidation::pendingLivenessCheckStartsNoOther() {
    const RgbaImage picture = astronaut();
    Harness h({double(picture.width()), double(picture.height())});
    QVERIFY(h.start());
    h.holdLivenessReplies();
    QVERIFY(h.check1(yuv420FromImage(picture), 0ms)); // one face: its check is sent
    // No face in the next frame: with no check pending it would be judged NO_FACE at once.
    QVERIFY(h.check1(yuv420FromImage(grey(picture.width(), picture.height())), 300ms));
    QCOMPARE(h.detections.size(), std::size_t{2});
    QCOMPARE(h.detections[1].name, "NO_FACE");
    QVERIFY(h.liveness.empty());
    QVERIFY(h.runHeld());
    QCOMPARE(h.liveness.size(), std::size_t{1});
    QCOMPARE(h.liveness[0].name, "SMALL_FACE");
    // The check is over: the next frame is judged again.
    QVERIFY(h.check1(yuv420FromImage(grey(picture.width(), picture.height())), 600ms));
    QCOMPARE(h.liveness.size(), std::size_t{2});
    QCOMPARE(h.liveness[1].name, "NO_FACE");
}

// A liveness check the worker cannot finish gives no verdict, and does not stay pending.
void TestFaceValidation::failedLivenessCheckEndsThePendingCheck() {
    const RgbaImage picture = astronaut();
    const std::vector<std::uint8_t> broken = brokenLivenessModel();
    AssetReader models = [broken, real = modelsReader()](const std::string& key) {
        return key == std::string("assets/") + FaceLiveness::modelPath ? broken : real(key);
    };
    Harness h({double(picture.width()), double(picture.height())}, Platform::ios, models);
    QVERIFY(h.start());
    h.holdLivenessReplies();
    QVERIFY(h.check1(yuv420FromImage(picture), 0ms));
    QVERIFY(h.runHeld()); // the failure
    QVERIFY(h.liveness.empty());
    QVERIFY(h.check1(yuv420FromImage(grey(picture.width(), picture.height())), 300ms));
    QCOMPARE(h.liveness.size(), std::size_t{1});
    QCOMPARE(h.liveness[0].name, "NO_FACE");
}

// Frames every 120 ms, a detection that takes 500 ms: only the frames at 0 and 720 ms are
// analysed (360 passes the throttle, meets the busy flag and opens a window until 660).
void TestFaceValidation::throttleAndBusyFlagPickTheFrames() {
    Harness h({64, 64});
    QVERIFY(h.start());
    // Each frame has its own shade, so the verdicts tell which frames were analysed.
    auto shade = [](int ms) { return std::uint32_t(40 + ms / 12); };
    auto frameAt = [&](int ms) {
        RgbaImage picture = grey(64, 64);
        std::fill(picture.data(), picture.data() + 64 * 64, 0xFF000000u | shade(ms) * 0x010101u);
        return yuv420FromImage(picture);
    };
    for (int at = 0; at <= 840; at += 120) {
        if (at == 600) { // the detection of the first frame ends at 500 ms
            QVERIFY(h.ui.runNext());
            QCOMPARE(h.detections.size(), std::size_t{1});
        }
        h.now = std::chrono::milliseconds(at);
        h.check->runDetect(frameAt(at));
    }
    while (h.detections.size() < 2) {
        QVERIFY(h.ui.runNext());
    }
    QCOMPARE(h.detections[0].image, ImageUtils::convertYUV420ToImage(frameAt(0)));
    QCOMPARE(h.detections[1].image, ImageUtils::convertYUV420ToImage(frameAt(720)));
}

void TestFaceValidation::failedFrameClearsTheBusyFlagWithoutCallback() {
    Harness h({64, 64});
    QVERIFY(h.start());
    CameraImage unsupported = yuv420FromImage(grey(64, 64));
    unsupported.format = ImageFormatGroup::nv21;
    h.check->runDetect(unsupported);
    QVERIFY(h.ui.runNext()); // the failure reply
    QVERIFY(h.detections.empty());
    QVERIFY(h.liveness.empty());
    QVERIFY(h.check1(yuv420FromImage(grey(64, 64)), 300ms));
    QCOMPARE(h.detections.size(), std::size_t{1});
}

void TestFaceValidation::destroyingWithAFrameInFlightCallsNothing() {
    const RgbaImage picture = astronaut();
    Harness h({double(picture.width()), double(picture.height())});
    QVERIFY(h.start());
    h.check->runDetect(yuv420FromImage(picture));
    h.check.reset(); // joins the worker, which may be in the middle of the frame
    h.ui.runPending();
    QVERIFY(h.detections.empty());
    QVERIFY(h.liveness.empty());
}

// A page may close, and destroy its check, inside a callback: the check must not touch itself
// afterwards (here it would go on to the liveness verdict of the grey frame).
void TestFaceValidation::callbackMayDestroyTheCheck() {
    const RgbaImage picture = grey(64, 64);
    Harness d({double(picture.width()), double(picture.height())});
    QVERIFY(d.start());
    auto* self = &d;
    d.check = std::make_unique<FaceValidation>(
        d.config,
        [self](const std::vector<Detection>&, const RgbaImage&, bool, const std::string& name,
               const std::string&, double) {
            self->detections.push_back({{}, {}, false, QString::fromStdString(name), {}, 0});
            self->check.reset();
        },
        [self](bool, const std::string& name, const std::string&) {
            self->liveness.push_back({false, QString::fromStdString(name), {}});
        },
        SdkEnvironment{Platform::ios, modelsReader(), d.ui.executor(),
                       [self] { return self->now; }});
    QVERIFY(d.start());
    d.check->runDetect(yuv420FromImage(grey(64, 64)));
    QVERIFY(d.ui.runNext());
    d.ui.runPending();
    QCOMPARE(d.detections.size(), std::size_t{1});
    QVERIFY(!d.check);
    QVERIFY(d.liveness.empty());
}

// The workers' bodies on their own: an empty face list, a frame without faces, a frame the
// worker cannot convert, a picture the classifier cannot take.
void TestFaceValidation::workerBodies() {
    TaskQueue ui;
    std::vector<FaceReply> replies;
    ReceivePort<FaceReply> port(ui.executor(), [&](FaceReply reply) { replies.push_back(reply); });
    Detector detector(SdkEnvironment{Platform::ios, modelsReader(), {}, {}});
    QVERIFY(detector.hasInterpreter());

    FaceLivenessIsolateData empty{grey(8, 8), detector.interpreterAddress(), port.sendPort(), {}};
    FaceLivenessIsolate::handle(empty);

    SdkConfig config;
    config.screenSize = {64, 64};
    config.maskView = {16, 16, 32, 32};
    IsolateData noFace{yuv420FromImage(grey(64, 64)), detector.interpreterAddress(),
                       port.sendPort(), config};
    DetectIsolate::handle(noFace, Platform::ios);

    IsolateData unsupported = noFace;
    unsupported.cameraImage.format = ImageFormatGroup::unknown;
    DetectIsolate::handle(unsupported, Platform::ios);

    FaceLivenessIsolateData emptyPicture{
        RgbaImage(), detector.interpreterAddress(), port.sendPort(), {Detection{}}};
    FaceLivenessIsolate::handle(emptyPicture);

    QCOMPARE(ui.runPending(), 4);
    QCOMPARE(replies.size(), std::size_t{4});
    const auto* liveness = std::get_if<LivenessReply>(&replies[0]);
    QVERIFY(liveness && !liveness->scores && liveness->image == grey(8, 8));
    const auto* detection = std::get_if<DetectionReply>(&replies[1]);
    QVERIFY(detection && detection->full.empty() && detection->crop.empty());
    QCOMPARE(detection->image.width(), 64);
    QCOMPARE(detection->image.picture(),
             ImageUtils::convertYUV420ToImage(yuv420FromImage(grey(64, 64))));
    QCOMPARE(detection->cropImage.width(), 32);
    QVERIFY(std::holds_alternative<DetectionFailed>(replies[2]));
    QVERIFY(std::holds_alternative<LivenessFailed>(replies[3]));
}

// The page hands frames that are made on demand, on the worker's thread: the throttle and the
// busy flag drop the rest before any of them is copied out of the camera.
void TestFaceValidation::onlyTakenFramesAreMade() {
    Harness h({64, 64});
    QVERIFY(h.start());
    std::atomic<int> made = 0;
    const auto frame = [&made] {
        ++made;
        return yuv420FromImage(grey(64, 64));
    };
    // 30 fps; the detection of the frame at 0 ms ends at 528 ms. The frame at 330 ms passes the
    // throttle but meets the busy flag, so the next one taken is at 660 ms.
    for (int at = 0; at <= 700; at += 33) {
        h.now = std::chrono::milliseconds(at);
        if (at == 528) {
            QVERIFY(h.ui.runNext());
            QCOMPARE(made.load(), 1);
        }
        h.check->runDetect(frame);
    }
    QVERIFY(h.ui.runNext());
    QCOMPARE(h.detections.size(), std::size_t{2});
    QCOMPARE(made.load(), 2);
}

void TestFaceValidation::turnedAndroidFrameGoesThroughTheWholeCheck_data() {
    QTest::addColumn<int>("sensorOrientation");
    QTest::addColumn<bool>("planarChroma");
    QTest::newRow("front camera, 270") << 270 << false;
    QTest::newRow("back camera, 90") << 90 << true;
    QTest::newRow("180") << 180 << false;
}

// An Android camera delivers the picture as its sensor lies: the check turns it upright by the
// camera's orientation, finds the one face in the page's capture frame and hands it to the
// liveness worker, whose verdict accepts it.
void TestFaceValidation::turnedAndroidFrameGoesThroughTheWholeCheck() {
    QFETCH(int, sensorOrientation);
    QFETCH(bool, planarChroma);
    const RgbaImage upright = facePageScene();
    const RgbaImage asSensed = ImageUtils::rotateClockwise(upright, 360 - sensorOrientation);
    Harness h({390, 844}, Platform::android);
    h.config->maskView = {0, 173, 390, 844 - 346};
    h.config->camera = {"1", CameraLensDirection::front, sensorOrientation};
    QVERIFY(h.start());
    QVERIFY(h.check1(yuv420FromImage(asSensed, 4, planarChroma ? 1 : 2), 0ms));
    const DetectionCall& call = h.detections.at(0);
    QCOMPARE(call.name, "VALID");
    QCOMPARE(call.faces.size(), std::size_t{1});
    QCOMPARE(call.image.width(), 390);
    QCOMPARE(call.image.height(), 844 - 346);
    while (h.liveness.empty()) {
        QVERIFY(h.ui.runNext());
    }
    QCOMPARE(h.liveness[0].name, "VALID");
    QVERIFY(h.liveness[0].isValid);
}

// The head-turn measure takes its sign from the camera the check was told to measure with,
// which may be another than the one whose frames it turns; a camera change makes the new
// camera both.
void TestFaceValidation::headTurnSignFollowsItsOwnCamera() {
    const RgbaImage picture = facePageScene();
    Harness h({390, 844}, Platform::ios);
    h.config->maskView = {0, 173, 390, 844 - 346};
    QVERIFY(h.start());
    const CameraImage frame = yuv420FromImage(picture);
    QVERIFY(h.check1(frame, 0ms));
    const double front = h.detections.back().percent;
    QVERIFY2(std::abs(front) > 1, qPrintable(QString::number(front)));

    h.config->headTurnCamera = CameraDescription{"0", CameraLensDirection::back, 90};
    QVERIFY(h.check1(frame, 300ms));
    QCOMPARE(h.detections.back().percent, -front);
    // The frames are still not turned: only the sign changed.
    QCOMPARE(h.detections.back().faces.at(0).xMin, h.detections.front().faces.at(0).xMin);

    h.check->changeCamera({"1", CameraLensDirection::front, 270});
    QVERIFY(h.check1(frame, 600ms));
    QCOMPARE(h.detections.back().percent, front);
}

void TestFaceValidation::faceInTheDrawnOvalIsTheFaceTheCheckTakes_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("shift");
    QTest::addColumn<QString>("verdict");
    for (const QSize screen :
         {QSize(320, 640), QSize(360, 640), QSize(390, 844), QSize(412, 915), QSize(430, 932)}) {
        const QString size = QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height());
        QTest::addRow("%s, filling the oval", qPrintable(size)) << screen << 1.0 << 0.0 << "VALID";
        QTest::addRow("%s, above the oval", qPrintable(size)) << screen << 1.0 << -0.9 << "NO_FACE";
    }
}

// The face page's capture frame (173 from the top and bottom) and its face frame picture
// agree: a face the customer puts in the drawn oval is one face the check accepts, at every
// screen size; a face above the oval, under the message bubble, is not taken.
void TestFaceValidation::faceInTheDrawnOvalIsTheFaceTheCheckTakes() {
    QFETCH(QSize, size);
    QFETCH(double, scale);
    QFETCH(double, shift);
    QFETCH(QString, verdict);
    const Size screen{double(size.width()), double(size.height())};
    Harness h(screen, Platform::ios);
    h.config->maskView = {0, 173, screen.width, screen.height - 346};
    QVERIFY(h.start());
    QVERIFY(h.check1(yuv420FromImage(faceInOval(screen, scale, shift)), 0ms));
    while (h.liveness.empty()) {
        QVERIFY(h.ui.runNext());
    }
    QCOMPARE(h.liveness[0].name, verdict);
}

QTEST_MAIN(TestFaceValidation)
#include "tst_face_validation.moc"
