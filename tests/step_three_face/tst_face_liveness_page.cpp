/*
 * Tests the face-liveness page state against a simulated camera that films one still face picture
 * and a simulated service that judges the uploaded video. initTestCase skips the case when the
 * face-detector model is absent, points TMPDIR at a private folder and writes the face scene; init
 * builds a fresh TestModule, creates a lead whose JWT goes into AppData and pushes a home page;
 * cleanup empties the stack and flushes deletions before dropping the module. The helpers drive
 * the capture button from 0 to 1 through verdicts, then to 2 while recording, and wait for step
 * 4.1 or a dialog. Tests cover prompts, throttling, head turns, camera switching, upload outcomes
 * and answers arriving after the customer has left.
 */
#include "apis/api_helper.h"
#include "ekyc_sdk/face_validation/face_rules.h"
#include "face_scene.h"
#include "helpers/app_data.h"
#include "helpers/module_run.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/page_stage.h"
#include "platform/simulated_camera.h"
#include "service_fixture.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/ekyc_step_three_liveness_state.h"
#include "step_three/liveness_pages.h"
#include "test_module.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ekyc;
using namespace ekyc::test;
using ekyc::sim::ScriptedReply;

namespace {

// The upload path scripted on the simulator whenever a test needs the video's answer to fail, be
// held or come with another status.
const QString kVideoPath = QStringLiteral("user-api/lead-auth/private/api/pid/liveness");
// The prompt a page shows until its own check has given a verdict.
const QString kWaiting = QStringLiteral("Vui lòng đưa mặt vào khung hình");
// The dialog message used when a failed answer carries no message or no answer comes at all.
const QString kDefaultError = QStringLiteral("Không nhận diện được khuôn mặt, vui lòng thử lại");

// Fetched through the AppScope on every call, since init and cleanup reset it between tests.
EKycStepThreeLivenessNotifier& notifier() {
    return *AppScope::instance().get<EKycStepThreeLivenessNotifier>();
}

// The tests expect the face check's sensor orientation to follow the previewed camera: 90 for this
// back camera, 270 for the front one.
const CameraDescription kBack{QStringLiteral("0"), LensDirection::Back, 90};
const CameraDescription kFront{QStringLiteral("1"), LensDirection::Front, 270};

} // namespace

class TestFaceLivenessPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void livenessVerdictsChooseButtonAndPrompt_data();
    void livenessVerdictsChooseButtonAndPrompt();
    void throttlesDropVerdictsInsideTheirWindows();
    void headTurnPromptsFollowTheRecording();
    void turnThatPassesEachPrompt_data();
    void turnThatPassesEachPrompt();
    void buttonActivatesOnlyAfterAValidFace();
    void tapsOutsideTheActiveStateDoNothing();
    void fullRecordingUploadsAndOpensStepFourPointOne();
    void stepFourPointOneReplacedDoesNotReopenTheCamera();
    void newFacePageWaitsForItsOwnFace();
    void facePageOnTopAgainHasItsCameraAndCheck_data();
    void facePageOnTopAgainHasItsCameraAndCheck();
    void recordedFileIsRemovedOnceTheUploadIsJudged_data();
    void recordedFileIsRemovedOnceTheUploadIsJudged();
    void failureThenRetrySendsTheRetryEvent();
    void thirdFailureStacksBothDialogs();
    void failureWithoutAnAnswerCountsAsAFailedUpload();
    void failedStatusIsAFailedUpload_data();
    void failedStatusIsAFailedUpload();
    void closeDuringRecordingUploadsNothing();
    void recordingOfAnEndedRunStops();
    void lateVideoAnswerAfterLeavingOpensNothing_data();
    void lateVideoAnswerAfterLeavingOpensNothing();
    void switchingCamerasTwiceComesBack();
    void noCameraKeepsTheButtonInactive();
    void instructionPageOpensTheFacePageAndGoesBack();

private:
    // Opens the face page on the test's stack and lets its set-up open the camera.
    EKycStepThreeLivenessState* openPage(const QList<CameraDescription>& cameras = {kBack, kFront});
    // Advances one throttle window of the face check and waits for its liveness verdict; the
    // camera films on meanwhile.
    bool nextLivenessVerdict();
    // Feeds frames until the record button is active.
    bool untilButtonActive();
    // Records and waits until the upload was judged (state 1 with step 4.1, or a dialog).
    void recordAndUpload(EKycStepThreeLivenessState* page);
    // Method names of the calls the host received on its "event" channel, in the order they came.
    QStringList events() const;
    // The navigator's top entry when it is a dialog, otherwise null.
    NavigatorEntry* topDialog() const;

    // Started once for the whole case and stopped in cleanupTestCase; init only calls trust on it
    // before each test.
    ServiceFixture m_service;
    QTemporaryDir m_dir;
    QTemporaryDir m_temp; // the recorded videos go here, apart from other suites running at once
    // Path of the face picture the simulated camera films; empty means writing it failed, and
    // initTestCase then fails.
    QString m_scene;
    // Rebuilt for every test in init; held by pointer so cleanup can empty the stack and flush
    // deletions before the module itself goes.
    std::unique_ptr<TestModule> m_module;
    // The face page's entry from the last openPage call, reset to null in init.
    NavigatorEntry* m_pageEntry = nullptr;
};

void TestFaceLivenessPage::initTestCase() {
    // QSKIP stops the whole case here, so no service or scene is set up without the model.
    if (!faceModelsBuilt())
        QSKIP("the face-detector asset was not built (run scripts/install-deps)");
    // TMPDIR is set before anything asks Qt for the temp path; the comparison proves
    // QDir::tempPath now returns the private folder, which the video-file checks scan.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    QCOMPARE(QDir::tempPath(), m_temp.path());
    m_service.start();
    m_scene = writeFaceScene(QDir(m_dir.path()));
    QVERIFY(!m_scene.isEmpty());
}

void TestFaceLivenessPage::cleanupTestCase() {
    m_service.stop();
}

// Order matters: the module exists before the scope is reset and the cameras are configured, and
// the lead's JWT must be stored before any page talks to the service.
void TestFaceLivenessPage::init() {
    m_module = std::make_unique<TestModule>();
    AppScope::instance().reset();
    m_service.trust();
    // The camera lists back then front, at 10 frames a second, each frame taken from the face
    // scene file.
    m_module->platform().setScreenSize({390, 844});
    m_module->cameras().setCameras({kBack, kFront});
    m_module->cameras().setImageFiles({m_scene});
    m_module->cameras().setFramesPerSecond(10);
    const QString jwt = m_service.sim().createLead({.phone = QStringLiteral("0912345678"),
                                                    .pid = QStringLiteral("012345678901"),
                                                    .lastStep = QStringLiteral("3-2")});
    AppData::instance().setValue(QStringLiteral("JWT"), jwt);
    // The home entry stays at the bottom of the stack; after the failure-limit dialog closes it is
    // the only entry left.
    m_module->navigator().push(NavigatorEntry::Page, QStringLiteral("home"));
    m_pageEntry = nullptr;
}

void TestFaceLivenessPage::cleanup() {
    // Pages go first, so their cameras are let go while the camera service still exists.
    while (m_module->navigator().count() > 0)
        m_module->navigator().remove(m_module->navigator().top());
    // Two rounds of advancing and flushing DeferredDelete let deletions posted while the first
    // round runs also complete before the module is reset.
    m_module->advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_module->advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_module.reset();
    AppScope::instance().reset();
}

// The page opens its camera 600 ms after its entry is put on the stack, which
// newFacePageWaitsForItsOwnFace pins at 599 and 600 ms; advancing 600 makes the camera ready on
// return.
EKycStepThreeLivenessState*
TestFaceLivenessPage::openPage(const QList<CameraDescription>& cameras) {
    m_pageEntry = openLivenessPage(m_module->navigator(), cameras);
    auto* page = qobject_cast<EKycStepThreeLivenessState*>(m_pageEntry->state());
    m_module->advance(600);
    return page;
}

// Counts console lines naming the liveness callback, advances one 300 ms window, then waits up to
// 20 s for a new line while module time keeps running; returns false on timeout.
bool TestFaceLivenessPage::nextLivenessVerdict() {
    const auto count = [this] {
        return m_module->lines().count(QStringLiteral("onFaceLivenessCallback"));
    };
    const qsizetype before = count();
    m_module->advance(300);
    return m_module->waitWhileTimeRuns([&] { return count() > before; }, 20000);
}

// At most ten verdicts are tried; the result is whether the button state ended at 1.
bool TestFaceLivenessPage::untilButtonActive() {
    for (int i = 0; i < 10 && notifier().captureButtonState() != 1; ++i) {
        if (!nextLivenessVerdict())
            return false;
    }
    return notifier().captureButtonState() == 1;
}

// The countdown reads 00:07 at the start and 00:00 after 7000 ms with the state still 2; one more
// second ends the timer. The wait then ends when step 4.1 is on top or more liveness dialogs exist
// than before, so a retry's new dialog counts even with older ones still stacked.
void TestFaceLivenessPage::recordAndUpload(EKycStepThreeLivenessState* page) {
    QVERIFY(untilButtonActive());
    page->startVideoRecording();
    m_module->advance(0);
    QCOMPARE(notifier().captureButtonState(), 2);
    QCOMPARE(page->countdownText(), QStringLiteral("00:07"));
    m_module->advance(7000);
    QCOMPARE(page->countdownText(), QStringLiteral("00:00"));
    QCOMPARE(notifier().captureButtonState(), 2);
    const int dialogs = m_module->entriesOf(QStringLiteral("EKycStepThreeLivenessDialog")).size();
    m_module->advance(1000);
    QVERIFY(!page->isTimerRunning());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_module->navigator().top()->component() ==
                       flowPageUrl(FlowPage::StepFourPointOne) ||
                   m_module->entriesOf(QStringLiteral("EKycStepThreeLivenessDialog")).size() >
                       dialogs;
        },
        20000));
}

QStringList TestFaceLivenessPage::events() const {
    QStringList names;
    for (const auto& call : m_module->host().callsOn(QStringLiteral("event")))
        names.append(call.method);
    return names;
}

NavigatorEntry* TestFaceLivenessPage::topDialog() const {
    NavigatorEntry* top = m_module->navigator().top();
    return top && top->kind() == NavigatorEntry::Dialog ? top : nullptr;
}

// Each verdict name maps to one prompt and button state: only VALID gives 1, COVER and HAND share
// a prompt, and an unknown name such as BLINK clears the prompt.
void TestFaceLivenessPage::livenessVerdictsChooseButtonAndPrompt_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("state");
    QTest::newRow("mask") << "MASK"
                          << "Vui lòng bỏ khẩu trang" << 0;
    QTest::newRow("cover") << "COVER"
                           << "Khuôn mặt đang bị che" << 0;
    QTest::newRow("hand") << "HAND"
                          << "Khuôn mặt đang bị che" << 0;
    QTest::newRow("sunglasses") << "SUNGLASSES"
                                << "Vui lòng bỏ kính" << 0;
    QTest::newRow("low quality") << "LOW_QUALITY"
                                 << "Môi trường không đủ chất lượng quay video" << 0;
    QTest::newRow("two faces") << "TWO_FACE"
                               << "Xuất hiện nhiều khuôn mặt trong hình" << 0;
    QTest::newRow("small face") << "SMALL_FACE"
                                << "Vui lòng tiến sát mặt vào khung hình" << 0;
    QTest::newRow("valid") << "VALID"
                           << "Vui lòng ấn nút quay" << 1;
    QTest::newRow("no face") << "NO_FACE"
                             << "Vui lòng đưa khuôn mặt vào khung hình" << 0;
    QTest::newRow("unknown") << "BLINK"
                             << "" << 0;
}

void TestFaceLivenessPage::livenessVerdictsChooseButtonAndPrompt() {
    QFETCH(QString, name);
    QFETCH(QString, prompt);
    QFETCH(int, state);
    // Built directly rather than through the navigator, so no camera opens and only the callbacks
    // drive the notifier.
    EKycStepThreeLivenessState page({kBack, kFront});
    for (int from : {0, 1}) {
        notifier().setSaptureButtonState(from);
        notifier().setLivenessMessage(QStringLiteral("x"));
        // One second between calls puts each verdict outside the throttle windows of the one
        // before.
        m_module->advance(1000);
        // The validity flag is true only for the VALID row, matching what the face check would
        // report.
        page.onFaceLivenessCallback(name == QLatin1String("VALID"), name, {});
        QCOMPARE(notifier().captureButtonState(), state);
        QCOMPARE(notifier().livenessMessage(), prompt);
        QVERIFY(m_module->printed(QStringLiteral("onFaceLivenessCallback")));
    }
    // Recording and processing ignore liveness verdicts.
    for (int busy : {2, 4}) {
        notifier().setSaptureButtonState(busy);
        notifier().setLivenessMessage(QStringLiteral("x"));
        m_module->advance(1000);
        page.onFaceLivenessCallback(false, name, {});
        QCOMPARE(notifier().captureButtonState(), busy);
        QCOMPARE(notifier().livenessMessage(), QStringLiteral("x"));
    }
}

// After a VALID verdict at 0 ms, a MASK verdict at 200 ms changes nothing; at 400 ms MASK turns
// the button back to 0 but the prompt keeps the VALID text, since the prompt's window is longer
// than the button's.
void TestFaceLivenessPage::throttlesDropVerdictsInsideTheirWindows() {
    EKycStepThreeLivenessState page({kBack, kFront});
    page.onFaceLivenessCallback(true, QStringLiteral("VALID"), {});
    QCOMPARE(notifier().captureButtonState(), 1);
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));
    // 200 ms later: inside both windows, nothing changes.
    m_module->advance(200);
    page.onFaceLivenessCallback(false, QStringLiteral("MASK"), {});
    QCOMPARE(notifier().captureButtonState(), 1);
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));
    // 400 ms: the button's window is over, the prompt's is not; the dropped prompt stays lost.
    m_module->advance(200);
    page.onFaceLivenessCallback(false, QStringLiteral("MASK"), {});
    QCOMPARE(notifier().captureButtonState(), 0);
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));
    m_module->advance(600);
    page.onFaceLivenessCallback(true, QStringLiteral("VALID"), {});
    QCOMPARE(notifier().captureButtonState(), 1);
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));
}

// In this table each prompt comes from the direction held before the verdict: -1 prompts centring,
// 1 prompts a left turn, 2 a right turn, 3 holding still. From 1, a percent of -60 or -51 moves to
// 2; from 2, 60 moves to 3 and 0 moves back to 1; at 3, -80 leaves it there.
void TestFaceLivenessPage::headTurnPromptsFollowTheRecording() {
    EKycStepThreeLivenessState page({kBack, kFront});
    // Not recording: detection verdicts are ignored.
    notifier().setSaptureButtonState(1);
    page.onFaceDetectionCallback(true, QStringLiteral("VALID"), 0);
    QCOMPARE(page.direction(), 0);
    QVERIFY(m_module->printed(QStringLiteral("onFaceDetectionCallback")));

    notifier().setSaptureButtonState(2);
    struct Step {
        bool valid;
        double percent;
        int direction;
        const char* prompt;
    };
    // The prompt shown comes from the direction before the verdict.
    const QList<Step> steps = {
        {false, 0, -1, "Vui lòng để chính giữa khuôn mặt"},
        {true, 10, 1, "Vui lòng để chính giữa khuôn mặt"},
        {true, -60, 2, "Vui lòng quay mặt sang trái"},
        {true, 0, 1, "Vui lòng quay mặt sang phải"},
        {true, -51, 2, "Vui lòng quay mặt sang trái"},
        {true, 60, 3, "Vui lòng quay mặt sang phải"},
        {true, -80, 3, "Vui lòng giữ nguyên khuôn mặt"},
    };
    // Starting the timer sets the direction to -1, the state before the first valid verdict.
    page.startTimer();
    QCOMPARE(page.direction(), -1);
    for (const Step& step : steps) {
        // A second between steps clears the head-turn window; seven steps spend the whole
        // seven-second countdown, which is why it reads 00:00 at the end.
        m_module->advance(1000);
        page.onFaceDetectionCallback(step.valid, QStringLiteral("VALID"), step.percent);
        QCOMPARE(page.direction(), step.direction);
        QCOMPARE(notifier().livenessMessage(), QString::fromUtf8(step.prompt));
    }
    // Inside the head-turn window a new prompt is dropped.
    notifier().setLivenessMessage(QStringLiteral("x"));
    page.onFaceDetectionCallback(true, QStringLiteral("VALID"), 0);
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("x"));
    // One tick a second, from "00:07" down.
    QCOMPARE(page.countdownText(), QStringLiteral("00:00"));
}

// Which way the customer turns to pass "sang trái" and "sang phải": the face check measures the
// turn from the keypoints (here a face whose first or second cheek triangle is the larger) and
// gives it the sign of the camera the page set it up with: the list's first camera until the
// customer switches, then the switched-to camera. Frames are turned by the previewed camera.
void TestFaceLivenessPage::turnThatPassesEachPrompt_data() {
    // Two platforms times three switch counts times two cheeks give twelve rows. The expected
    // prompt is left when the first cheek is larger unless the sign is kept: on iOS after two
    // switches with the first cheek larger, first != ownSign is false, so the right turn passes.
    QTest::addColumn<bool>("ios");
    QTest::addColumn<int>("switches");
    QTest::addColumn<bool>("firstCheekLarger");
    QTest::addColumn<QString>("passes");
    const QString left = QStringLiteral("Vui lòng quay mặt sang trái");
    const QString right = QStringLiteral("Vui lòng quay mặt sang phải");
    const char* previewed[] = {"front camera previewed", "back camera after a switch",
                               "front camera after two switches"};
    for (const bool ios : {false, true}) {
        for (int switches = 0; switches < 3; ++switches) {
            // Only a front camera on iOS keeps the measure's own sign.
            const bool ownSign = ios && switches == 2;
            for (const bool first : {true, false}) {
                QTest::addRow("%s, %s, %s cheek larger", ios ? "ios" : "android",
                              previewed[switches], first ? "first" : "second")
                    << ios << switches << first << ((first != ownSign) ? left : right);
            }
        }
    }
}

void TestFaceLivenessPage::turnThatPassesEachPrompt() {
    QFETCH(bool, ios);
    QFETCH(int, switches);
    QFETCH(bool, firstCheekLarger);
    QFETCH(QString, passes);
    m_module->platform().setIOS(ios);
    EKycStepThreeLivenessState* page = openPage();
    // Each switch alternates between the two cameras, starting from the front one, so one switch
    // previews the back camera and two return to the front.
    for (int i = 0; i < switches; ++i) {
        page->switchCamera();
        m_module->advance(0);
    }
    QCOMPARE(page->controller()->description(), switches == 1 ? kBack : kFront);
    // The frames are turned by the sensor of the camera the preview shows.
    QCOMPARE(page->sdkConfig()->camera.sensorOrientation, switches == 1 ? 90 : 270);

    // Eyes, nose, mouth, then the two cheeks: one of them far out, the other near its eye.
    sdk::Detection face{0.9, 0.2, 0.2, 0.6, 0.6, {}};
    face.landmarks = {{0.35, 0.4},
                      {0.65, 0.4},
                      {0.5, 0.55},
                      {0.5, 0.7},
                      firstCheekLarger ? sdk::Landmark{0.05, 0.45} : sdk::Landmark{0.33, 0.45},
                      firstCheekLarger ? sdk::Landmark{0.67, 0.45} : sdk::Landmark{0.95, 0.45}};
    const sdk::Platform platform = ios ? sdk::Platform::ios : sdk::Platform::android;
    const sdk::FaceDetectVerdict verdict =
        sdk::judgeDetection({face}, {face}, sdk::headTurnLens(*page->sdkConfig()), platform);
    // The cheek placement gives a full-scale turn in either direction, so only its sign decides
    // which step it passes.
    QCOMPARE(std::abs(verdict.percent), 100.0);

    notifier().setSaptureButtonState(2);
    page->startTimer();
    // A valid centred verdict first moves the direction from -1 to 1, the left-turn step.
    page->onFaceDetectionCallback(true, QStringLiteral("VALID"), 0);
    QCOMPARE(page->direction(), 1); // "sang trái" is up next
    page->onFaceDetectionCallback(verdict.isValid, QStringLiteral("VALID"), verdict.percent);
    // From the turn-left step a left turn leads to the turn-right step, a right turn past it.
    const QString passed = page->direction() == 2 ? QStringLiteral("Vui lòng quay mặt sang trái")
                           : page->direction() == 3 ? QStringLiteral("Vui lòng quay mặt sang phải")
                                                    : QString();
    QCOMPARE(passed, passes);
}

void TestFaceLivenessPage::buttonActivatesOnlyAfterAValidFace() {
    EKycStepThreeLivenessState* page = openPage();
    QVERIFY(page->controller());
    QVERIFY(page->isCameraReady());
    // The check turns frames by the camera the preview shows: the front one.
    QCOMPARE(page->selectedCameraIndex(), 1);
    QCOMPARE(page->sdkConfig()->camera.sensorOrientation, 270);
    QCOMPARE(notifier().captureButtonState(), 0);
    QCOMPARE(notifier().livenessMessage(), kWaiting);
    QVERIFY(nextLivenessVerdict());
    QVERIFY(untilButtonActive());
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("Vui lòng ấn nút quay"));
}

// A tap while waiting, recording or processing starts no recording, no timer, no toast and no host
// event.
void TestFaceLivenessPage::tapsOutsideTheActiveStateDoNothing() {
    EKycStepThreeLivenessState* page = openPage();
    for (int state : {0, 2, 4}) {
        notifier().setSaptureButtonState(state);
        page->startVideoRecording();
        m_module->advance(0);
        QCOMPARE(notifier().captureButtonState(), state);
        QVERIFY(!page->controller()->value().isRecordingVideo);
        QVERIFY(!page->isTimerRunning());
        QVERIFY(m_module->toasts().isEmpty());
        QVERIFY(events().isEmpty());
    }
}

void TestFaceLivenessPage::fullRecordingUploadsAndOpensStepFourPointOne() {
    EKycStepThreeLivenessState* page = openPage();
    recordAndUpload(page);
    QCOMPARE(events(), (QStringList{"REGISTER_eKYC_VIDEO_START", "reg_ekyc_liveness_start",
                                    "REGISTER_eKYC_VIDEO"}));
    const auto uploads = m_service.sim().uploads();
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads[0].fileName, QByteArray("liveness.mp4"));
    // An MP4 file carries the box type "ftyp" at byte offset 4, so this confirms the uploaded
    // bytes are a real recording.
    QCOMPARE(uploads[0].bytes.mid(4, 4), QByteArray("ftyp"));
    QCOMPARE(notifier().captureButtonState(), 1);
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("Thành công"));
    QCOMPARE(page->countdown(), 0);
    // The camera was let go before step 4.1 opened on top of the face page.
    QVERIFY(!page->controller());
    QVERIFY(!page->isCameraReady());
    NavigatorEntry* stepFour = m_module->navigator().top();
    QCOMPARE(stepFour->component(), flowPageUrl(FlowPage::StepFourPointOne));
    // Step 4.1 sits directly above the face page, one index higher.
    QCOMPARE(m_module->navigator().indexOf(stepFour),
             m_module->navigator().indexOf(m_pageEntry) + 1);

    // Closing step 4.1 reopens the camera; nothing else of the page is reset.
    m_module->navigator().remove(stepFour);
    m_module->advance(0);
    QVERIFY(page->controller());
    QVERIFY(page->isCameraReady());
    QCOMPARE(notifier().captureButtonState(), 1);
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("Thành công"));
}

// The third argument of openLivenessPage is the entry the new face page replaces; the old page
// must stay without a camera, leaving exactly one controller in the camera service.
void TestFaceLivenessPage::stepFourPointOneReplacedDoesNotReopenTheCamera() {
    EKycStepThreeLivenessState* page = openPage();
    recordAndUpload(page);
    NavigatorEntry* stepFour = m_module->navigator().top();
    QVERIFY(!page->controller());
    // The back action of step 4.1 puts a new face page in its place, which opens its own camera.
    openLivenessPage(m_module->navigator(), {kBack, kFront}, stepFour);
    m_module->advance(600);
    QVERIFY(!page->controller());
    QCOMPARE(m_module->cameras().controllers().size(), 1);
}

// A face page put on the stack after another one was active and succeeded: from the moment it
// is there it shows the waiting prompt and the inactive button, and a tap records nothing until
// its own check has seen a valid face.
void TestFaceLivenessPage::newFacePageWaitsForItsOwnFace() {
    EKycStepThreeLivenessState* first = openPage();
    recordAndUpload(first);
    QCOMPARE(notifier().captureButtonState(), 1);
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("Thành công"));
    const QStringList eventsBefore = events();

    NavigatorEntry* entry =
        openLivenessPage(m_module->navigator(), {kBack, kFront}, m_module->navigator().top());
    auto* page = qobject_cast<EKycStepThreeLivenessState*>(entry->state());
    // 0, 300 and 599 ms after the page was put on the stack, before its camera opens.
    for (int step : {0, 300, 299}) {
        m_module->advance(step);
        QCOMPARE(notifier().captureButtonState(), 0);
        QCOMPARE(notifier().livenessMessage(), kWaiting);
        QCOMPARE(page->countdownText(), QStringLiteral("00:07"));
        page->startVideoRecording();
        m_module->advance(0);
        QCOMPARE(notifier().captureButtonState(), 0);
        QVERIFY(m_module->toasts().isEmpty());
        QCOMPARE(events(), eventsBefore);
    }
    // The camera is open, no verdict of this page's check has come yet.
    m_module->advance(1);
    QVERIFY(page->controller());
    page->startVideoRecording();
    m_module->advance(0);
    QVERIFY(!page->controller()->value().isRecordingVideo);
    QCOMPARE(events(), eventsBefore);
    QVERIFY(untilButtonActive());
    page->startVideoRecording();
    m_module->advance(0);
    QCOMPARE(notifier().captureButtonState(), 2);
}

// Step 4.1's back action puts a second face page on the stack; whichever way that page goes,
// the first one, on top again, films and checks the face and its button follows them.
void TestFaceLivenessPage::facePageOnTopAgainHasItsCameraAndCheck_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Bỏ qua after a failed upload") << "skip";
    QTest::newRow("close icon, then the instruction page's back arrow") << "close";
    QTest::newRow("platform back action") << "back";
}

void TestFaceLivenessPage::facePageOnTopAgainHasItsCameraAndCheck() {
    QFETCH(QString, way);
    EKycStepThreeLivenessState* first = openPage();
    recordAndUpload(first);
    Navigator& navigator = m_module->navigator();
    NavigatorEntry* firstEntry = m_pageEntry;
    NavigatorEntry* second = openLivenessPage(navigator, {kBack, kFront}, navigator.top());
    auto* secondPage = qobject_cast<EKycStepThreeLivenessState*>(second->state());
    m_module->advance(600);
    QVERIFY(secondPage->controller());
    QVERIFY(!first->controller());

    // "skip" fails the second page's upload and picks "Bỏ qua", which removes that page; "close"
    // leaves through the instruction page's back action; "back" uses the navigator's back action.
    if (way == "skip") {
        ScriptedReply reply;
        reply.failMessage = QStringLiteral("Video không hợp lệ");
        m_service.sim().script(kVideoPath, reply);
        recordAndUpload(secondPage);
        QCOMPARE(notifier().captureButtonState(), 4);
        navigator.pop(topDialog(), QStringLiteral("Bỏ qua"));
    } else if (way == "close") {
        QVERIFY(untilButtonActive());
        secondPage->close();
        m_module->advance(0);
        NavigatorEntry* instruction = navigator.top();
        QVERIFY(instruction->component().endsWith("EKycStepThreeLivenessInstruction.qml"));
        QVERIFY(!first->controller()); // still covered
        qobject_cast<EKycStepThreeLivenessInstructionState*>(instruction->state())->back();
    } else {
        QVERIFY(untilButtonActive());
        QVERIFY(navigator.back());
    }
    // Flushing deferred deletions lets the second page and its camera go before the controllers
    // are counted.
    m_module->advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_module->advance(0);
    QCOMPARE(navigator.top(), firstEntry);
    QVERIFY(first->controller());
    QVERIFY(first->isCameraReady());
    QCOMPARE(m_module->cameras().controllers().size(), 1);
    // The other page's prompt and button state are gone: the button waits for this check.
    QCOMPARE(notifier().captureButtonState(), 0);
    QCOMPARE(notifier().livenessMessage(), kWaiting);
    QCOMPARE(first->countdownText(), QStringLiteral("00:07"));
    const int uploads = int(m_service.sim().uploads().size());
    recordAndUpload(first);
    QCOMPARE(int(m_service.sim().uploads().size()), uploads + 1);
    QCOMPARE(navigator.top()->component(), flowPageUrl(FlowPage::StepFourPointOne));
}

void TestFaceLivenessPage::recordedFileIsRemovedOnceTheUploadIsJudged_data() {
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("rejected") << false;
}

// The held answer keeps the upload open, so the recorded file can be seen while it is sent; once
// judged, no MP4 may remain anywhere under the private temp folder.
void TestFaceLivenessPage::recordedFileIsRemovedOnceTheUploadIsJudged() {
    QFETCH(bool, accepted);
    const auto videos = [] {
        QStringList found;
        QDirIterator it(QDir::tempPath(), {QStringLiteral("*.mp4")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    };
    ScriptedReply reply;
    reply.hold = true;
    if (!accepted)
        reply.failMessage = QStringLiteral("Video không hợp lệ");
    m_service.sim().script(kVideoPath, reply);
    EKycStepThreeLivenessState* page = openPage();
    QVERIFY(untilButtonActive());
    page->startVideoRecording();
    // Eight seconds covers the seven-second recording and the second after it that ends the timer
    // and starts the upload.
    m_module->advance(8000);
    QVERIFY(QTest::qWaitFor([&] { return m_service.sim().heldCount() == 1; }, 20000));
    QCOMPARE(videos().size(), 1); // the file being uploaded
    m_service.sim().releaseHeld();
    // An accepted video leaves state 4 as its answer is handled; a rejected one shows a liveness
    // dialog.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return notifier().captureButtonState() != 4 ||
                   !m_module->entriesOf(QStringLiteral("EKycStepThreeLivenessDialog")).isEmpty();
        },
        20000));
    QCOMPARE(videos(), QStringList());
}

void TestFaceLivenessPage::failureThenRetrySendsTheRetryEvent() {
    ScriptedReply reply;
    reply.failMessage = QStringLiteral("Video không hợp lệ");
    m_service.sim().script(kVideoPath, reply);
    EKycStepThreeLivenessState* page = openPage();
    recordAndUpload(page);
    QCOMPARE(page->failCount(), 1);
    NavigatorEntry* dialog = topDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->properties().value("title").toString(), QStringLiteral("Thông báo"));
    QCOMPARE(dialog->properties().value("message").toString(),
             QStringLiteral("Video không hợp lệ"));
    QCOMPARE(dialog->properties().value("actions").toStringList(),
             (QStringList{QStringLiteral("Thử lại"), QStringLiteral("Bỏ qua")}));
    QVERIFY(!page->controller());
    QCOMPARE(notifier().captureButtonState(), 4);

    // "Thử lại" reopens the camera after 300 ms: none at 299 ms, one at 300 ms. The failure count
    // is kept across the retry.
    m_module->navigator().pop(dialog, QStringLiteral("Thử lại"));
    m_module->advance(299);
    QVERIFY(!page->controller());
    m_module->advance(1);
    QVERIFY(page->controller());
    QCOMPARE(notifier().captureButtonState(), 0);
    QCOMPARE(notifier().livenessMessage(), kWaiting);
    QCOMPARE(page->countdownText(), QStringLiteral("00:07"));
    QCOMPARE(page->failCount(), 1);

    // The second recording succeeds, and the retry adds its own event between the start events and
    // the final video event.
    recordAndUpload(page);
    QCOMPARE(events(), (QStringList{"REGISTER_eKYC_VIDEO_START", "reg_ekyc_liveness_start",
                                    "REGISTER_eKYC_VIDEO_RETRY", "REGISTER_eKYC_VIDEO"}));
}

void TestFaceLivenessPage::thirdFailureStacksBothDialogs() {
    ScriptedReply reply;
    reply.failMessage = QString(); // "FAIL" without a message: the default text
    // The failing reply is scripted for three answers, so every attempt in this test fails.
    m_service.sim().script(kVideoPath, reply, 3);
    EKycStepThreeLivenessState* page = openPage();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        recordAndUpload(page);
        QCOMPARE(page->failCount(), attempt);
        QCOMPARE(m_module->entriesOf(QStringLiteral("EKycStepThreeLivenessDialog")).size(), 1);
        QCOMPARE(topDialog()->properties().value("message").toString(), kDefaultError);
        m_module->navigator().pop(topDialog(), QStringLiteral("Thử lại"));
        // 600 ms after each retry covers the delay before the camera opens again.
        m_module->advance(600);
    }
    recordAndUpload(page);
    QCOMPARE(page->failCount(), 3);
    const auto dialogs = m_module->entriesOf(QStringLiteral("EKycStepThreeLivenessDialog"));
    QCOMPARE(dialogs.size(), 2);
    // The failure-limit dialog first, the error dialog above it.
    QCOMPARE(dialogs[0]->properties().value("dialogKey").toString(),
             QStringLiteral("alert_dialog_liveness"));
    QCOMPARE(dialogs[0]->properties().value("actions").toStringList(), QStringList{"Đóng"});
    QVERIFY(dialogs[0]->properties().value("message").toString().startsWith(
        QStringLiteral("Quý khách đã thử quá số lần cho phép")));
    QCOMPARE(dialogs[1], m_module->navigator().top());
    QCOMPARE(dialogs[1]->properties().value("message").toString(), kDefaultError);

    // "Bỏ qua" closes the error dialog and the face page itself, not the dialog below.
    m_module->navigator().pop(dialogs[1], QStringLiteral("Bỏ qua"));
    m_module->advance(0);
    QVERIFY(!m_module->navigator().contains(m_pageEntry));
    QVERIFY(m_module->navigator().contains(dialogs[0]));
    // "Đóng" goes back to the first screen.
    m_module->navigator().pop(dialogs[0], QStringLiteral("Đóng"));
    m_module->advance(0);
    QCOMPARE(m_module->navigator().count(), 1);
}

void TestFaceLivenessPage::failureWithoutAnAnswerCountsAsAFailedUpload() {
    ScriptedReply reply;
    // The connection is closed without an answer; the page still counts one failure and shows the
    // default message.
    reply.dropConnection = true;
    m_service.sim().script(kVideoPath, reply);
    EKycStepThreeLivenessState* page = openPage();
    recordAndUpload(page);
    QCOMPARE(page->failCount(), 1);
    QCOMPARE(topDialog()->properties().value("message").toString(), kDefaultError);
    // The recorded file is not left behind.
    QCOMPARE(m_service.sim().uploads().size(), 1);
}

// An answer with a status other than 200 is a failed upload whatever its body says; the body's
// message is shown only when it rejects the video.
void TestFaceLivenessPage::failedStatusIsAFailedUpload_data() {
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("failMessage");
    QTest::addColumn<QString>("shown");
    // A 500 or 404 whose body carries a success message is still a failure with the default text;
    // a 400 that rejects the video shows the body's message, however long.
    QTest::newRow("500 SUCCESS") << 500 << QString() << kDefaultError;
    QTest::newRow("404 SUCCESS") << 404 << QString() << kDefaultError;
    QTest::newRow("400 FAIL") << 400 << QStringLiteral("Video quá ngắn")
                              << QStringLiteral("Video quá ngắn");
    // The dialog's message scrolls: a long one shows whole, the hotline at its end included.
    const QString longMessage =
        QStringLiteral("Video chưa đạt yêu cầu, vui lòng quay lại trong điều kiện đủ ánh sáng. ")
            .repeated(5) +
        QStringLiteral("Cần hỗ trợ xin gọi hotline 1900 0000.");
    QTest::newRow("400 FAIL, long message") << 400 << longMessage << longMessage;
}
void TestFaceLivenessPage::failedStatusIsAFailedUpload() {
    QFETCH(int, httpStatus);
    QFETCH(QString, failMessage);
    QFETCH(QString, shown);
    ScriptedReply reply;
    reply.httpStatus = httpStatus;
    // Rows without a rejection message set the body's message field to a success text, so only the
    // status makes the upload fail.
    if (failMessage.isEmpty())
        reply.set = {{"/message", "Thành công"}};
    else
        reply.failMessage = failMessage;
    m_service.sim().script(kVideoPath, reply);
    EKycStepThreeLivenessState* page = openPage();
    recordAndUpload(page);
    QCOMPARE(page->failCount(), 1);
    QVERIFY(topDialog());
    QCOMPARE(topDialog()->properties().value("message").toString(), shown);
    // A failed upload sends no final video event and shows exactly one red toast with the generic
    // error text besides the dialog.
    QVERIFY(!events().contains(QStringLiteral("REGISTER_eKYC_VIDEO")));
    QCOMPARE(describeToasts(m_module->toasts()),
             QStringList{QStringLiteral("red: ") + ApiHelper::genericErrorText()});
}

// Closing three seconds into the recording deletes the page, puts the instruction page on top, and
// ten more seconds bring no upload and leave no camera controller.
void TestFaceLivenessPage::closeDuringRecordingUploadsNothing() {
    EKycStepThreeLivenessState* page = openPage();
    QVERIFY(untilButtonActive());
    page->startVideoRecording();
    m_module->advance(3000);
    QCOMPARE(notifier().captureButtonState(), 2);
    QPointer<EKycStepThreeLivenessState> alive(page);
    page->close();
    m_module->advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
    QVERIFY(!m_module->navigator().contains(m_pageEntry));
    QCOMPARE(m_module->entriesOf(QStringLiteral("EKycStepThreeLivenessInstruction")).size(), 1);
    QCOMPARE(m_module->navigator().top(),
             m_module->entriesOf(QStringLiteral("EKycStepThreeLivenessInstruction")).first());
    m_module->advance(10000);
    QVERIFY(m_service.sim().uploads().isEmpty());
    QVERIFY(m_module->cameras().controllers().isEmpty());
}

// The module closed or started again while the customer before was being filmed: their
// recording is neither finished nor sent, whatever the page still drawn leaving does.
void TestFaceLivenessPage::recordingOfAnEndedRunStops() {
    EKycStepThreeLivenessState* page = openPage();
    QVERIFY(untilButtonActive());
    page->startVideoRecording();
    m_module->advance(3000);
    QCOMPARE(page->countdownText(), QStringLiteral("00:04"));
    ModuleRun::instance().end();
    m_module->advance(10000);
    QCOMPARE(page->countdownText(), QStringLiteral("00:04"));
    QCOMPARE(notifier().captureButtonState(), 2);
    QVERIFY(m_service.sim().uploads().isEmpty());
}

// Eight rows combine the verdict, the way out, whether a view still draws the page and the
// answer's status.
void TestFaceLivenessPage::lateVideoAnswerAfterLeavingOpensNothing_data() {
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("closeIcon");
    QTest::addColumn<bool>("stillDrawn");
    QTest::addColumn<int>("httpStatus");
    QTest::newRow("accepted, back action") << true << false << true << 200;
    QTest::newRow("accepted, close icon") << true << true << true << 200;
    QTest::newRow("rejected, back action") << false << false << true << 200;
    QTest::newRow("rejected, close icon") << false << true << true << 200;
    QTest::newRow("accepted, back action, page gone") << true << false << false << 200;
    QTest::newRow("rejected, close icon, page gone") << false << true << false << 200;
    QTest::newRow("500, back action") << false << false << true << 500;
    QTest::newRow("500, close icon, page gone") << false << true << false << 500;
}

// The customer leaves the face page while its video is judged; the answer comes while a view
// still draws the page on its way out (so its state still exists), or once the page is gone. It
// opens nothing over the page the customer went to, neither step 4.1, the error dialog nor a
// toast, and the console says that it was dropped.
void TestFaceLivenessPage::lateVideoAnswerAfterLeavingOpensNothing() {
    QFETCH(bool, accepted);
    QFETCH(bool, closeIcon);
    QFETCH(bool, stillDrawn);
    QFETCH(int, httpStatus);
    ScriptedReply reply;
    reply.hold = true;
    reply.httpStatus = httpStatus;
    if (!accepted)
        reply.failMessage = QStringLiteral("Video không hợp lệ");
    m_service.sim().script(kVideoPath, reply);
    Navigator& navigator = m_module->navigator();
    PageStage* stage = navigator.stage();
    stage->attach();
    EKycStepThreeLivenessState* page = openPage();
    stage->entered(m_pageEntry);
    QVERIFY(untilButtonActive());
    page->startVideoRecording();
    m_module->advance(8000);
    QVERIFY(QTest::qWaitFor([&] { return m_service.sim().heldCount() == 1; }, 20000));

    QPointer<EKycStepThreeLivenessState> alive(page);
    if (closeIcon) {
        page->close();
        // Closing goes through the instruction page, so the test waits up to 5 s for another page
        // to be on top.
        QVERIFY(QTest::qWaitFor([&] { return navigator.topPage() != m_pageEntry; }, 5000));
    } else {
        QVERIFY(navigator.back());
    }
    NavigatorEntry* chosen = navigator.topPage();
    QVERIFY(chosen != m_pageEntry);
    QVERIFY(alive);
    // Detaching the stage and flushing deletions ends the page's transition, so the answer arrives
    // with the page gone.
    if (!stillDrawn) {
        // The view stops drawing: the page's transition ends and the page goes.
        stage->detach();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
    }

    // Only console lines written after the release are scanned for the answer's API_RESPONSE line.
    const qsizetype before = m_module->lines().size();
    m_service.sim().releaseHeld();
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QStringList& lines = m_module->lines();
            for (qsizetype i = before; i < lines.size(); ++i) {
                if (lines[i].startsWith(QStringLiteral("API_RESPONSE")))
                    return true;
            }
            return false;
        },
        20000));
    m_module->advance(1000);
    QCOMPARE(navigator.topPage(), chosen);
    for (const NavigatorEntry* entry : navigator.entries())
        QVERIFY(entry->component() != flowPageUrl(FlowPage::StepFourPointOne));
    QVERIFY(m_module->entriesOf(QStringLiteral("EKycStepThreeLivenessDialog")).isEmpty());
    QCOMPARE(m_module->toasts(), (QList<QPair<QString, bool>>()));
    QVERIFY(m_module->lines().contains(QStringLiteral(
        "Answer of pid/liveness dropped: the customer has moved on from the page that sent it")));
    // Rows that kept the page drawn detach the stage here, so it does not outlive the test.
    if (stillDrawn)
        stage->detach();
}

// Each switch toggles between the two cameras, 1 to 0 and back to 1, and the check's sensor
// orientation follows; once deferred deletions run, only one controller is left.
void TestFaceLivenessPage::switchingCamerasTwiceComesBack() {
    EKycStepThreeLivenessState* page = openPage();
    page->switchCamera();
    m_module->advance(0);
    QCOMPARE(page->selectedCameraIndex(), 0);
    QCOMPARE(page->controller()->description(), kBack);
    QCOMPARE(page->sdkConfig()->camera.sensorOrientation, 90);
    page->switchCamera();
    m_module->advance(0);
    QCOMPARE(page->selectedCameraIndex(), 1);
    QCOMPARE(page->controller()->description(), kFront);
    QCOMPARE(page->sdkConfig()->camera.sensorOrientation, 270);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_module->cameras().controllers().size(), 1);
}

// With no camera the page shows its camera error, keeps the button at 0, and switching or
// recording opens nothing.
void TestFaceLivenessPage::noCameraKeepsTheButtonInactive() {
    EKycStepThreeLivenessState* page = openPage({});
    QVERIFY(!page->controller());
    QCOMPARE(notifier().livenessMessage(), QStringLiteral("Lỗi, không tìm thấy camera"));
    QCOMPARE(notifier().captureButtonState(), 0);
    page->switchCamera();
    page->startVideoRecording();
    m_module->advance(1000);
    QCOMPARE(notifier().captureButtonState(), 0);
    QVERIFY(m_module->cameras().controllers().isEmpty());

    // One camera: the page films with it.
    EKycStepThreeLivenessState* single = openPage({kFront});
    QCOMPARE(single->selectedCameraIndex(), 0);
    QVERIFY(single->isCameraReady());
}

// Two instruction pages are stacked; after start pushes a face page that is then removed, back on
// the upper instruction page returns to the one below.
void TestFaceLivenessPage::instructionPageOpensTheFacePageAndGoesBack() {
    NavigatorEntry* below = openLivenessInstruction(m_module->navigator());
    NavigatorEntry* instruction = openLivenessInstruction(m_module->navigator());
    auto* state = qobject_cast<EKycStepThreeLivenessInstructionState*>(instruction->state());
    state->start();
    QVERIFY(m_module->navigator().top()->component().endsWith("EKycStepThreeLiveness.qml"));
    m_module->navigator().remove(m_module->navigator().top());
    state->back();
    QCOMPARE(m_module->navigator().top(), below);
}

QTEST_MAIN(TestFaceLivenessPage)
#include "tst_face_liveness_page.moc"
