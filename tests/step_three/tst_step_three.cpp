/*
 * Exercises the identity-card capture step, from opening the camera page to the front and back
 * review pages, against a simulated camera and a scripted service. Each test builds a fresh
 * TestModule, and init() resets AppScope, so the shared EKycStepThreeNotifier starts clean. The
 * helpers run in a fixed order: scene() writes a picture of a card class, setFlowCameras() hands
 * over the camera list, and openPage() opens the page and advances simulated time until frames
 * arrive. Tests then drive takePicture() and read the notifier, navigator entries, toasts and
 * recorded uploads. Uploads can be held with captureHeldOnItsWay() and released later to test
 * races.
 */
#include "../apis/service_fixture.h"
#include "apis/api_helper.h"
#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "helpers/temporary_files.h"
#include "main/app_scope.h"
#include "main/ekyc_module.h"
#include "model_tools/standin_palette.h"
#include "platform/simulated_camera.h"
#include "step_three/ekyc_step_three_camera_state.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_three/ekyc_step_three_review_state.h"
#include "step_three/ekyc_step_three_state.h"
#include "step_three/sdk_environment.h"
#include "start_module.h"
#include "test_module.h"

#if __has_include("step_one/ekyc_step_one_notifier.h")
#include "step_one/ekyc_step_one_notifier.h"
// Set only when the step-one notifier header exists; setFlowCameras() picks its way of passing the
// camera list from this.
#define EKYC_HAS_STEP_ONE 1
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ekyc;
using C = sdk::CardValidationClass;

namespace {

// The third field is the sensor orientation. switchCamera is checked against it through
// sdkConfig().camera.sensorOrientation, so kFront's 270 tells the two lenses apart.
const CameraDescription kBack{"0", LensDirection::Back, 90};
const CameraDescription kFront{"1", LensDirection::Front, 270};

// The quantisation tables of a baseline JPEG: every entry is 1 at quality 100.
QList<int> quantisationValues(const QByteArray& jpeg) {
    // Collects every table entry, in file order, from all DQT segments found before the first SOS.
    QList<int> values;
    // Starts at 2 to skip the two-byte start-of-image marker. Each segment is FF, a marker byte
    // and a big-endian length that counts itself but not the marker. The at + 4 bound keeps those
    // four header bytes inside the buffer.
    for (int at = 2; at + 4 < jpeg.size();) {
        // Bytes that are not a marker stop the walk, so malformed input gives whatever was
        // collected so far.
        if (uchar(jpeg[at]) != 0xFF)
            break;
        const uchar marker = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        if (marker == 0xDB) {
            // One DQT segment may hold several tables. For a single 8-bit table the length is 67
            // (2 + 1 + 64), so i runs from at + 4 to at + 69 and reads the 1 info byte plus 64
            // entries.
            for (int i = at + 4; i < at + 2 + length;) {
                // The high nibble of the info byte is the precision: 0 means one byte per entry,
                // and non-zero means two big-endian bytes.
                const bool wide = uchar(jpeg[i]) >> 4;
                ++i;
                for (int k = 0; k < 64; ++k, i += wide ? 2 : 1)
                    values << (wide ? (uchar(jpeg[i]) << 8 | uchar(jpeg[i + 1])) : uchar(jpeg[i]));
            }
        }
        // Entropy-coded data follows SOS and is not segment-structured, so the walk must stop
        // here.
        if (marker == 0xDA)
            break;
        // Moves past the marker pair and the segment body; length already includes its own two
        // bytes.
        at += 2 + length;
    }
    return values;
}

// True if the host recorded any call on the "event" channel whose method equals the name; the
// order and count of calls are ignored.
bool eventSent(test::TestModule& module, const QString& name) {
    for (const auto& call : module.host().calls())
        if (call.channel == "event" && call.method == name)
            return true;
    return false;
}

} // namespace

class TestStepThree : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;
    // Holds the generated class pictures for the whole suite, so scene() creates each file once
    // and later tests reuse it.
    QTemporaryDir m_scenes;
    // Made the process temp folder in initTestCase, so clearing or writing temporary files touches
    // only this suite's folder.
    QTemporaryDir m_temp; // the card pictures go here, apart from other suites running at once

    // A picture the stand-in card classifier reads as the class.
    QString scene(C cls) {
        // Indexes kCardClassColours by the enum's integer value; each class needs an entry there.
        const auto& rgb = standin::kCardClassColours[int(cls)];
        const QString path = m_scenes.filePath(QStringLiteral("class%1.png").arg(int(cls)));
        // Creates a 360×640 picture filled with one colour only on the first request for a class.
        if (!QFile::exists(path)) {
            QImage image(360, 640, QImage::Format_RGB32);
            image.fill(QColor(rgb[0], rgb[1], rgb[2]));
            image.save(path);
        }
        return path;
    }

    void setFlowCameras(test::TestModule& module, const QList<CameraDescription>& cameras) {
        module.cameras().setCameras(cameras);
#ifdef EKYC_HAS_STEP_ONE
        // With step one present, its notifier is handed the cameras directly.
        AppScope::instance().get<EKycStepOneNotifier>()->setCameras(cameras);
#else
        // The JWT is read before start() and written back afterwards. A test that called
        // loggedIn() therefore keeps its token across the restart.
        const auto token = AppData::instance().getValue("JWT");
        EKycModule::instance().start(); // start-up takes the camera list
        if (token)
            AppData::instance().setValue("JWT", *token);
        // Restores the navigator and platform build context after start(), so pages open on this
        // module's navigator.
        AppConfig::instance().setBuildContext({&module.navigator(), &PlatformInfo::current()});
#endif
    }

    EKycStepThreeNotifier* notifier() {
        return AppScope::instance().get<EKycStepThreeNotifier>();
    }

    // A camera page whose camera films the class, opened and showing frames, its model loaded.
    EKycStepThreeCameraState* openPage(test::TestModule& module, CardSide side, C cls,
                                       QList<CameraDescription> cameras = {kBack, kFront}) {
        // The image files are set before the cameras, so the first frames the page receives
        // already show the class.
        module.cameras().setImageFiles({scene(cls)});
        setFlowCameras(module, cameras);
        // open() pushes the page and returns its navigator entry; the state is read from that
        // entry.
        NavigatorEntry* entry = EKycStepThreeCameraState::open(side);
        auto* state = qobject_cast<EKycStepThreeCameraState*>(entry->state());
        // 100 ms of simulated time lets the default-delay camera open, deliver frames and load the
        // model, so callers may capture at once.
        module.advance(100);
        return state;
    }

    // The front picture taken and its upload held by the service.
    bool captureHeldOnItsWay(EKycStepThreeCameraState* state) {
        // hold keeps the request at the simulator until releaseHeld(), which leaves the upload in
        // flight.
        sim::ScriptedReply reply;
        reply.hold = true;
        m_service.sim().script("user-api/lead-auth/private/api/pid/front", reply);
        state->takePicture();
        // Returns the wait's result instead of asserting, so the caller's QVERIFY reports the
        // failure in its own test.
        return waitUntil([&] { return m_service.sim().heldCount() == 1; });
    }

    void loggedIn() {
        sim::LeadPreset lead;
        lead.phone = "0912345678";
        lead.pid = "012345678901";
        // The token from createLead is what authorises the pid uploads; tests without it only
        // reach checks that run before upload.
        AppData::instance().setValue("JWT", m_service.sim().createLead(lead));
    }

    static bool waitUntil(const std::function<bool()>& condition) {
        // Processes events for up to 20 s of real time, because the service runs on real sockets
        // and not on the module's simulated clock.
        return QTest::qWaitFor(condition, 20000);
    }

private slots:
    void initTestCase() {
        // Other suites start the module, which clears the shared temporary folder's pictures.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        QCOMPARE(QDir::tempPath(), m_temp.path());
        m_service.start();
    }
    void cleanupTestCase() {
        m_service.stop();
    }
    void init() {
        // Called before every test, together with the AppScope reset, so no notifier flag or
        // scripted trust state carries over from the previous test.
        m_service.trust();
        AppScope::instance().reset();
    }

    void captureBeforeTheFirstFrameDoesNothing() {
        test::TestModule module;
        // A 500 ms open delay with only 10 ms advanced keeps the camera unopened, so takePicture
        // meets no frame.
        module.cameras().setOpenDelay(500);
        module.cameras().setImageFiles({scene(C::valid_front_CCCD)});
        setFlowCameras(module, {kBack, kFront});
        auto* state = qobject_cast<EKycStepThreeCameraState*>(
            EKycStepThreeCameraState::open(CardSide::Front)->state());
        module.advance(10);
        QVERIFY(!state->isCameraReady());
        state->takePicture();
        // Advancing zero time flushes queued work, so any toast, flag or event the tap scheduled
        // would show up in the checks below.
        module.advance(0);
        QVERIFY(module.toasts().isEmpty());
        QVERIFY(!notifier()->isCaptureFrontCameraError());
        QVERIFY(!notifier()->isLoading());
        QVERIFY(!eventSent(module, "reg_ekyc_gttt_start"));
        QVERIFY(m_service.sim().uploads().isEmpty());
    }

    void acceptedFrontIsUploadedAndReviewed() {
        test::TestModule module;
        loggedIn();
        auto* state = openPage(module, CardSide::Front, C::valid_front_chip);
        QVERIFY(state->isCameraReady());
        QVERIFY(state->zarqoCameraImage());
        // A stale error and message are set first to prove that takePicture clears them before the
        // upload starts.
        notifier()->setIsCaptureFrontCameraError(true);
        notifier()->setCaptureFrontCameraErrorMessage("old");

        state->takePicture();
        // These flags are checked synchronously after takePicture, before any answer arrives.
        // Loading and the captured-front flag are up while the upload is on its way.
        QVERIFY(!notifier()->isCaptureFrontCameraError());
        QCOMPARE(notifier()->captureFrontCameraErrorMessage(), QString());
        QVERIFY(eventSent(module, "reg_ekyc_gttt_start"));
        QVERIFY(notifier()->isLoading());
        QVERIFY(notifier()->isCapturedFrontImage());

        // The review page opening marks the end of the upload; by then loading and the captured
        // flag are lowered again.
        QVERIFY(waitUntil([&] { return !module.entriesOf("FrontCameraReview").isEmpty(); }));
        QVERIFY(!notifier()->isLoading());
        QVERIFY(!notifier()->isCapturedFrontImage());
        QVERIFY(!state->controller()); // released before the review page opened
        NavigatorEntry* review = module.entriesOf("FrontCameraReview").first();
        QCOMPARE(review->properties().value("name").toString(), QString("NGUYỄN VĂN AN"));
        QCOMPARE(review->properties().value("pid").toString(), QString("012345678901"));
        QCOMPARE(review->properties().value("dob").toString(), QString("01/01/1990"));
        QVERIFY(!review->properties().value("image").value<QImage>().isNull());

        const auto uploads = m_service.sim().uploads();
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads[0].path, QString("user-api/lead-auth/private/api/pid/front"));
        QCOMPARE(uploads[0].fieldName, QByteArray("file"));
        QCOMPARE(uploads[0].fileName, QByteArray("front.jpeg"));
        QCOMPARE(uploads[0].contentType, QByteArray("file/jpeg"));
        // Every quantisation entry equal to 1 means the upload was encoded at quality 100; an
        // empty list would make all_of pass vacuously, hence the check before it.
        const QList<int> tables = quantisationValues(uploads[0].bytes);
        QVERIFY(!tables.isEmpty());
        QVERIFY(std::all_of(tables.begin(), tables.end(), [](int v) { return v == 1; }));
        // The picture was uploaded and then removed from the device.
        QVERIFY(!QFile::exists(
            TemporaryFiles::filePath(EKycStepThreeNotifier::temporaryImageName(CardSide::Front))));

        // "Chụp lại": the review closes and the camera page opens its camera again.
        auto* reviewState = qobject_cast<EKycStepThreeReviewState*>(review->state());
        // Retake closes the review and sends the retry event; after 100 ms the page holds a
        // controller and is ready again.
        reviewState->retake();
        QVERIFY(eventSent(module, "REGISTER_eKYC_OCR_CMND_F_RETRY"));
        module.advance(100);
        QVERIFY(module.entriesOf("FrontCameraReview").isEmpty());
        QVERIFY(state->controller());
        QVERIFY(state->isCameraReady());
    }

    void acceptedBackShowsTheLastFrontExpiry_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        // Two back-side answers that must both reach the review: an upper-case SUCCESS, and an
        // old_back type whose status is lower-case "fail".
        QTest::newRow("new back") << "new_back"
                                  << "SUCCESS";
        QTest::newRow("old back, lower-case fail counts as success") << "old_back"
                                                                     << "fail";
    }
    void acceptedBackShowsTheLastFrontExpiry() {
        QFETCH(QString, type);
        QFETCH(QString, status);
        test::TestModule module;
        loggedIn();
        auto* front = openPage(module, CardSide::Front, C::valid_front_CCCD);
        sim::ScriptedReply reply;
        // The front answer's /data/doe is set so the back review can be checked for carrying the
        // front's expiry date.
        reply.set = {{"/data/doe", "31/12/2040"}};
        m_service.sim().script("user-api/lead-auth/private/api/pid/front", reply);
        front->takePicture();
        // The failure message dumps loading, error text, toasts, uploads, frame presence and the
        // module's log lines, to show where the front capture stopped.
        QVERIFY2(waitUntil([&] { return !module.entriesOf("FrontCameraReview").isEmpty(); }),
                 qPrintable(QString("loading %1, error '%2', toasts %3, uploads %4, frame %5 %6")
                                .arg(notifier()->isLoading())
                                .arg(front->errorText())
                                .arg(module.toasts().size())
                                .arg(m_service.sim().uploads().size())
                                .arg(bool(front->zarqoCameraImage()))
                                .arg(module.lines().join(" | "))));
        // Proceeding from the front review sends the front OCR event and pushes the back camera
        // page.
        qobject_cast<EKycStepThreeReviewState*>(
            module.entriesOf("FrontCameraReview").first()->state())
            ->proceed();
        QVERIFY(eventSent(module, "REGISTER_eKYC_OCR_CMND_F"));
        auto* back = qobject_cast<EKycStepThreeCameraState*>(
            module.entriesOf("EKycStepThreeBackCamera").first()->state());
        // The back scene is given to the camera before the back page resumes, so its first frames
        // show the back class.
        module.cameras().setImageFiles({scene(C::valid_back_chip)});
        module.advance(0);
        back->onPushNavigatorBack(); // film the back side
        module.advance(100);

        sim::ScriptedReply backReply;
        // The row's type and status are written into the back answer; the review must echo the
        // type whatever the status casing.
        backReply.set = {{"/data/type", type.toStdString()}, {"/status", status.toStdString()}};
        m_service.sim().script("user-api/lead-auth/private/api/pid/back", backReply);
        back->takePicture();
        QVERIFY2(waitUntil([&] { return !module.entriesOf("BackCameraReview").isEmpty(); }),
                 qPrintable(
                     QString("loading %1, error '%2', toasts %3, uploads %4, frame %5")
                         .arg(notifier()->isLoading())
                         .arg(back->errorText())
                         .arg(module.toasts().isEmpty() ? QString() : module.toasts().first().first)
                         .arg(m_service.sim().uploads().size())
                         .arg(bool(back->zarqoCameraImage()))));
        const QVariantMap values = module.entriesOf("BackCameraReview").first()->properties();
        QCOMPARE(values.value("doe").toString(), QString("31/12/2040"));
        QCOMPARE(values.value("type").toString(), type);
        // issueDate is not scripted here, so this value comes from the simulator's default back
        // answer.
        QCOMPARE(values.value("issueDate").toString(), QString("01/01/2021"));
    }

    void rejectedCheckShowsItsText_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("cls");
        QTest::addColumn<QString>("text");
        const int front = int(CardSide::Front), back = int(CardSide::Back);
        // Each row pairs a side with a class that the local check refuses and the text the page
        // shows. Background and cut edge share one text; hand cover and spotlight share another; a
        // card of the other side gets the wrong-side text.
        QTest::newRow("background")
            << front << int(C::invalid_background) << "Vui lòng đưa giấy tờ tùy thân vào khung";
        QTest::newRow("cut edge") << back << int(C::invalid_cut_edge_CMND_back)
                                  << "Vui lòng đưa giấy tờ tùy thân vào khung";
        QTest::newRow("hand cover") << front << int(C::invalid_hand_cover_CCCD_front)
                                    << "Tránh để giấy tờ bị chói sáng hoặc che khuất thông tin";
        QTest::newRow("spotlight chip back on front")
            << front << int(C::invalid_spotlight_CHIP_back)
            << "Tránh để giấy tờ bị chói sáng hoặc che khuất thông tin";
        QTest::newRow("wrong side on front")
            << front << int(C::valid_back_CMND) << "Hãy sử dụng đúng mặt giấy tờ tùy thân";
        QTest::newRow("wrong side on back")
            << back << int(C::valid_front_chip) << "Hãy sử dụng đúng mặt giấy tờ tùy thân";
    }
    void rejectedCheckShowsItsText() {
        QFETCH(int, side);
        QFETCH(int, cls);
        QFETCH(QString, text);
        test::TestModule module;
        auto* state = openPage(module, CardSide(side), C(cls));
        // The local check rejects before any upload, so the error is visible synchronously and the
        // service records nothing.
        state->takePicture();
        QVERIFY(state->showsError());
        QCOMPARE(state->errorText(), text);
        QVERIFY(!notifier()->isLoading());
        QVERIFY(m_service.sim().uploads().isEmpty());
    }

    void rejectedUploadShowsTheServiceText_data() {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("failMessage");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("toasts");
        QTest::addColumn<QString>("status");
        // Rows with status 200 show the failure message with no toast; non-2xx rows show their
        // message plus one toast. A 500 whose body claims SUCCESS, or has no message, falls back
        // to the generic text.
        QTest::newRow("FAIL") << 200 << "Ảnh không rõ nét"
                              << "Ảnh không rõ nét" << 0 << "FAIL";
        QTest::newRow("fail in lower case") << 200 << "Ảnh không rõ nét"
                                            << "Ảnh không rõ nét" << 0 << "fail";
        QTest::newRow("Fail") << 200 << "Ảnh không rõ nét"
                              << "Ảnh không rõ nét" << 0 << "Fail";
        QTest::newRow("500 with FAIL") << 500 << "Ảnh không rõ nét"
                                       << "Ảnh không rõ nét" << 1 << "FAIL";
        QTest::newRow("500 without a message")
            << 500 << QString() << ApiHelper::genericErrorText() << 1 << "FAIL";
        // A failed status with a body that claims success: the service's text is not shown.
        QTest::newRow("500 with a success text")
            << 500 << "Thành công" << ApiHelper::genericErrorText() << 1 << "SUCCESS";
        QTest::newRow("400 with FAIL") << 400 << "Ảnh bị lóa"
                                       << "Ảnh bị lóa" << 1 << "FAIL";
    }
    void rejectedUploadShowsTheServiceText() {
        QFETCH(int, httpStatus);
        QFETCH(QString, failMessage);
        QFETCH(QString, shown);
        QFETCH(int, toasts);
        QFETCH(QString, status);
        test::TestModule module;
        loggedIn();
        auto* state = openPage(module, CardSide::Front, C::valid_front_CMND);
        sim::ScriptedReply reply;
        reply.httpStatus = httpStatus;
        reply.set = {{"/status", status.toStdString()}};
        // Three body shapes are built: the success text placed straight into /message, a failure
        // message through failMessage, or /message removed entirely.
        if (failMessage == "Thành công")
            reply.set.emplace_back("/message", "Thành công");
        else if (!failMessage.isEmpty())
            reply.failMessage = failMessage;
        else
            reply.remove = {"/message"};
        m_service.sim().script("user-api/lead-auth/private/api/pid/front", reply);
        state->takePicture();
        QVERIFY(waitUntil([&] { return !notifier()->isLoading(); }));
        QVERIFY(state->showsError());
        QCOMPARE(state->errorText(), shown);
        // A rejected answer leaves the page uncaptured with its camera still open, so the user can
        // shoot again.
        QVERIFY(!state->isCaptured());
        // Asserts that no navigator entry named "Review" exists after the rejected answer.
        QVERIFY(module.entriesOf("Review").isEmpty());
        QVERIFY(state->controller()); // the camera stays open
        QCOMPARE(module.toasts().size(), toasts);
    }

    // A failure before the answer is judged gives the capture button back with one toast.
    void unusableAnswerGivesTheButtonBack_data() {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("drop");
        // A non-JSON body under 502 or 200, or a connection closed mid-answer; all three end in
        // one generic toast and no page error.
        QTest::newRow("HTML 502") << 502 << false;
        QTest::newRow("HTML 200") << 200 << false;
        QTest::newRow("dropped connection") << 200 << true;
    }
    void unusableAnswerGivesTheButtonBack() {
        QFETCH(int, httpStatus);
        QFETCH(bool, drop);
        test::TestModule module;
        loggedIn();
        auto* state = openPage(module, CardSide::Front, C::valid_front_CMND);
        sim::ScriptedReply reply;
        reply.httpStatus = httpStatus;
        // The HTML body is sent even for the 200 row, so the answer cannot be parsed as the
        // service's JSON.
        reply.rawBody = QByteArray("<html>Bad gateway</html>");
        reply.dropConnection = drop;
        m_service.sim().script("user-api/lead-auth/private/api/pid/front", reply);
        state->takePicture();
        QVERIFY(waitUntil([&] { return !notifier()->isLoading(); }));
        QVERIFY(!state->isCaptured());
        QVERIFY(!state->showsError());
        const QList<QPair<QString, bool>> expected{{ApiHelper::genericErrorText(), true}};
        QCOMPARE(module.toasts(), expected);
    }

    void tapsDuringAnUploadAreIgnored() {
        test::TestModule module;
        loggedIn();
        auto* state = openPage(module, CardSide::Front, C::valid_front_CMND);
        QVERIFY(captureHeldOnItsWay(state));
        // Two taps while the first upload is held must neither start a second upload nor queue
        // another review.
        state->takePicture();
        state->takePicture();
        m_service.sim().releaseHeld();
        QVERIFY(waitUntil([&] { return !notifier()->isLoading(); }));
        QCOMPARE(m_service.sim().uploads().size(), 1);
        QCOMPARE(module.entriesOf("FrontCameraReview").size(), 1);
    }

    // However the page closes during an upload, the spinner is lowered and the picture cleared
    // at once; the late answer is dropped, as the console says, and the next front page
    // captures as usual.
    void closingThePageDuringAnUpload_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("back arrow") << "arrow";
        QTest::newRow("platform back action") << "back";
        QTest::newRow("pop to the first page") << "first";
    }
    void closingThePageDuringAnUpload() {
        QFETCH(QString, way);
        test::TestModule module;
        loggedIn();
        // A home page below the camera page gives back() and popUntilFirst() an entry to return
        // to.
        module.navigator().push(NavigatorEntry::Page, QStringLiteral("home"));
        auto* state = openPage(module, CardSide::Front, C::valid_front_CMND);
        NavigatorEntry* page = state->entry();
        QVERIFY(captureHeldOnItsWay(state));
        QVERIFY(notifier()->isCapturedFrontImage());
        // Three ways to leave the page while the upload is held. The flags must drop
        // synchronously, before the answer is released.
        if (way == "arrow")
            state->onBackPressed();
        else if (way == "back")
            QVERIFY(module.navigator().back());
        else
            module.navigator().popUntilFirst();
        QVERIFY(!notifier()->isLoading());
        QVERIFY(!notifier()->isCapturedFrontImage());
        QVERIFY(!module.navigator().contains(page));
        m_service.sim().releaseHeld();
        // The temporary front file disappearing shows the late answer was handled; only then is
        // the log checked for exactly one drop line.
        QVERIFY(waitUntil([&] {
            return !QFile::exists(TemporaryFiles::filePath(
                EKycStepThreeNotifier::temporaryImageName(CardSide::Front)));
        }));
        module.advance(10);
        QVERIFY(module.entriesOf("Review").isEmpty());
        QVERIFY(!notifier()->isLoading());
        QVERIFY(!notifier()->isCapturedFrontImage());
        QCOMPARE(module.lines().filter("Answer of pid/front dropped").size(), 1);

        // A new front page must start uncaptured and complete a normal capture, giving the
        // simulator a second upload.
        auto* again = openPage(module, CardSide::Front, C::valid_front_CMND);
        QVERIFY(!again->isCaptured());
        QVERIFY(!again->isLoading());
        again->takePicture();
        QVERIFY(waitUntil([&] { return !module.entriesOf("FrontCameraReview").isEmpty(); }));
        QCOMPARE(m_service.sim().uploads().size(), 2);
    }

    // The module closes, or starts again, while a card picture is on its way: the upload is
    // cancelled with the earlier customer's run and the cancel shows nothing. The shared capture
    // state is left as the page's closing leaves it, for the next customer's camera page.
    void uploadOfAnEndedRunShowsNothing_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("module closed") << true;
        QTest::newRow("module started again") << false;
    }
    void uploadOfAnEndedRunShowsNothing() {
        QFETCH(bool, closed);
        test::TestModule module;
        loggedIn();
        Navigator& stack = module.navigator();
        stack.push(NavigatorEntry::Page, QStringLiteral("home"));
        auto* state = openPage(module, CardSide::Front, C::valid_front_CMND);
        QVERIFY(captureHeldOnItsWay(state));

        // Either closing the view or restarting the module ends the run while the front upload is
        // still held.
        if (closed)
            EKycModule::instance().closeView();
        else
            test::startModule();
        m_service.sim().releaseHeld();
        // Waits for the API helper's in-flight count to reach zero after release, so the cancelled
        // call has finished before the stack is inspected.
        QVERIFY(waitUntil([] { return ApiHelper::callsInFlight() == 0; }));
        module.advance(0);
        // Any toast entry fails the test, and its message text is printed to show what was wrongly
        // shown.
        for (const NavigatorEntry* entry : stack.entries())
            QVERIFY2(entry->kind() != NavigatorEntry::Toast,
                     qPrintable(entry->properties().value("message").toString()));
        // Two simulated seconds let any delayed navigation or toast fire before the final checks.
        module.advance(2000);
        QVERIFY(module.entriesOf("Review").isEmpty());
        QVERIFY(!notifier()->isLoading());
        QVERIFY(!notifier()->isCapturedFrontImage());
        QCOMPARE(module.lines().filter("Answer of pid/front dropped").size(), 1);
    }

    void switchTapsWhileOpening() {
        test::TestModule module;
        // The camera is still opening at 10 ms of its 300 ms delay. The switch then changes only
        // the selection and sdkConfig to the front lens, while the back opening keeps going.
        module.cameras().setOpenDelay(300);
        module.cameras().setImageFiles({scene(C::invalid_background)});
        setFlowCameras(module, {kBack, kFront});
        auto* state = qobject_cast<EKycStepThreeCameraState*>(
            EKycStepThreeCameraState::open(CardSide::Front)->state());
        module.advance(10);
        QVERIFY(state->isOpeningCamera());
        state->switchCamera();
        QCOMPARE(state->selectedCameraIndex(), 1);
        QCOMPARE(state->sdkConfig().camera.sensorOrientation, 270);
        module.advance(400);
        // After the first opening finishes, the controller is still the back camera even though
        // the selected index is 1.
        QCOMPARE(state->controller()->description(), kBack); // the first opening won
        QVERIFY(state->isCameraReady());
        // From the ready state this switch selects index 0, which is the back camera already
        // running. The next switch reaches index 1 and really opens the front.
        state->switchCamera();
        QCOMPARE(state->selectedCameraIndex(), 0);
        module.advance(400);
        QCOMPARE(state->controller()->description(), kBack);
        state->switchCamera();
        module.advance(400);
        QCOMPARE(state->controller()->description(), kFront);
    }

    void fewOrNoCameras() {
        test::TestModule module;
        // With one camera, switching keeps index 0 and the camera stays ready.
        auto* one = openPage(module, CardSide::Front, C::invalid_background, {kBack});
        one->switchCamera();
        module.advance(100);
        QCOMPARE(one->selectedCameraIndex(), 0);
        QVERIFY(one->isCameraReady());

        // With no cameras the page shows its camera error and has no controller. Switching,
        // capturing and going back must then produce no toast.
        auto* none = openPage(module, CardSide::Back, C::invalid_background, {});
        QVERIFY(!none->controller());
        QVERIFY(none->showsError());
        QCOMPARE(none->errorText(), QString("Lỗi, không tìm thấy camera"));
        none->switchCamera();
        none->takePicture();
        none->onPushNavigatorBack();
        QVERIFY(module.toasts().isEmpty());
    }

    void cameraErrorIsPrintedAndCaptureWorksOnNothing() {
        test::TestModule module;
        // The camera's initialise call fails with this code and description. The page prints it in
        // the form checked below and never becomes ready.
        module.cameras().setInitializeFailure("CameraAccessDenied", "denied");
        auto* state = openPage(module, CardSide::Front, C::valid_front_CMND);
        QVERIFY(module.printed("Camera Error CameraException(CameraAccessDenied, denied)"));
        QVERIFY(!state->isCameraReady());
        state->takePicture();
        QVERIFY(module.toasts().isEmpty());
    }

    void checkThatCannotRunShowsThePageToast_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("modelMissing");
        QTest::addColumn<QString>("toast");
        // An nv21 frame format on the back page and an empty models folder on the front page each
        // stop the check from running; each expects exactly one toast with its own text.
        QTest::newRow("frame it cannot convert")
            << int(CardSide::Back) << false << "Looix khi chupj anhr";
        QTest::newRow("model missing") << int(CardSide::Front) << true << "Take picture failed";
    }
    void checkThatCannotRunShowsThePageToast() {
        QFETCH(int, side);
        QFETCH(bool, modelMissing);
        QFETCH(QString, toast);
        test::TestModule module;
        QTemporaryDir empty;
        if (modelMissing)
            setModelsDirectory(empty.path());
        else
            module.cameras().setFrameFormat(sdk::ImageFormatGroup::nv21);
        auto* state = openPage(module, CardSide(side), C::valid_back_CMND);
        setModelsDirectory(QString());
        state->takePicture();
        const QList<QPair<QString, bool>> expected{{toast, true}};
        QCOMPARE(module.toasts(), expected);
        QVERIFY(!notifier()->isLoading());
    }

    void introductionOpensTheTermsAndTheFrontPage_data() {
        QTest::addColumn<bool>("ios");
        QTest::addColumn<QString>("opened");
        // On iOS the terms link opens as it is; elsewhere it is prefixed with the document viewer
        // address.
        QTest::newRow("ios") << true << EKycStepThreeState::termsUrl();
        QTest::newRow("android") << false
                                 << EKycStepThreeState::documentViewerPrefix() +
                                        EKycStepThreeState::termsUrl();
    }
    void introductionOpensTheTermsAndTheFrontPage() {
        QFETCH(bool, ios);
        QFETCH(QString, opened);
        test::TestModule module;
        module.platform().setIOS(ios);
        EKycStepThreeState state;
        state.openUrl(EKycStepThreeState::termsUrl());
        QCOMPARE(module.urls().launched().size(), 1);
        QCOMPARE(module.urls().launched().first().toString(), opened);
        // start() opens the front camera page, so a camera list is given first.
        setFlowCameras(module, {kBack});
        state.start();
        QCOMPARE(module.entriesOf("EKycStepThreeFrontCamera").size(), 1);
    }

    void temporaryImagesAreRemovedAtStartUp() {
        QStringList paths;
        // Both side files are written into the suite's temp folder, then clear() must remove each
        // of them.
        for (CardSide side : {CardSide::Front, CardSide::Back})
            paths.append(
                TemporaryFiles::write(EKycStepThreeNotifier::temporaryImageName(side), "jpeg"));
        TemporaryFiles::clear();
        for (const QString& path : paths)
            QVERIFY(!QFile::exists(path));
    }
};

// The moc include below is needed because TestStepThree declares Q_OBJECT inside this .cpp file.
QTEST_MAIN(TestStepThree)
#include "tst_step_three.moc"
