#include "step_three/ekyc_step_three_liveness_state.h"

#include "apis/api_helper.h"
#include "apis/models/json_fields.h"
#include "apis/models/response/capture_liveness_response_model.h"
#include "ekyc_sdk/face_validation/face_validation.h"
#include "helpers/app_config.h"
#include "helpers/app_func.h"
#include "helpers/console.h"
#include "helpers/event_helper.h"
#include "helpers/module_run.h"
#include "helpers/service_text.h"
#include "helpers/toast_helper.h"
#include "main/flow_pages.h"
#include "platform/platform_info.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/liveness_pages.h"

#include <QFile>

#include <optional>

namespace ekyc {

const QString EKycStepThreeLivenessState::kDefaultErrorMessage =
    QStringLiteral("Không nhận diện được khuôn mặt, vui lòng thử lại");
const QString EKycStepThreeLivenessState::kWaitingPrompt =
    QStringLiteral("Vui lòng đưa mặt vào khung hình");
const QString EKycStepThreeLivenessState::kNoCameraText =
    QStringLiteral("Lỗi, không tìm thấy camera");
const QString EKycStepThreeLivenessState::kFailureLimitDialogKey =
    QStringLiteral("alert_dialog_liveness");

namespace {

constexpr int kResetDelayMs = 300;

struct LivenessPrompt {
    const char* name;
    const char* prompt;
    int buttonState;
};

// First match wins; a name missing here gives no prompt and an inactive button.
constexpr LivenessPrompt kLivenessPrompts[] = {
    {"MASK", "Vui lòng bỏ khẩu trang", EKycStepThreeLivenessNotifier::Inactive},
    {"COVER", "Khuôn mặt đang bị che", EKycStepThreeLivenessNotifier::Inactive},
    {"HAND", "Khuôn mặt đang bị che", EKycStepThreeLivenessNotifier::Inactive},
    {"SUNGLASSES", "Vui lòng bỏ kính", EKycStepThreeLivenessNotifier::Inactive},
    {"LOW_QUALITY", "Môi trường không đủ chất lượng quay video",
     EKycStepThreeLivenessNotifier::Inactive},
    {"TWO_FACE", "Xuất hiện nhiều khuôn mặt trong hình", EKycStepThreeLivenessNotifier::Inactive},
    {"SMALL_FACE", "Vui lòng tiến sát mặt vào khung hình", EKycStepThreeLivenessNotifier::Inactive},
    {"VALID", "Vui lòng ấn nút quay", EKycStepThreeLivenessNotifier::Active},
    {"NO_FACE", "Vui lòng đưa khuôn mặt vào khung hình", EKycStepThreeLivenessNotifier::Inactive},
};

QString headTurnPrompt(int direction) {
    if (direction < 0)
        return QStringLiteral("Vui lòng để chính giữa khuôn mặt");
    switch (direction) {
    case 1:
        return QStringLiteral("Vui lòng quay mặt sang trái");
    case 2:
        return QStringLiteral("Vui lòng quay mặt sang phải");
    case 3:
        return QStringLiteral("Vui lòng giữ nguyên khuôn mặt");
    default:
        return {};
    }
}

// The camera the preview starts on: the front-facing one when there is one (the face check is
// set up with the same camera), else the second of the list, else the only one.
int initialCameraIndex(const QList<CameraDescription>& cameras) {
    for (int i = 0; i < cameras.size(); ++i) {
        if (cameras[i].lensDirection == LensDirection::Front)
            return i;
    }
    return cameras.size() > 1 ? 1 : 0;
}

Navigator* flowNavigator() {
    return AppConfig::instance().getBuildContext().navigator;
}

// Lives on after the face page: the customer may close the page under this dialog first.
QCoro::Task<> awaitFailureLimitDialog(QPointer<Navigator> navigator, NavigatorEntry* dialog) {
    QCoro::Task<QVariant> closing = dialog->result();
    const QVariant choice = co_await std::move(closing);
    if (navigator && choice.isValid())
        navigator->popUntilFirst();
}

} // namespace

EKycStepThreeLivenessState::EKycStepThreeLivenessState(QList<CameraDescription> cameras,
                                                       QObject* parent)
    : QObject(parent)
    , m_cameras(std::move(cameras))
    , m_selectedCameraIndex(initialCameraIndex(m_cameras)) {}

EKycStepThreeLivenessState::~EKycStepThreeLivenessState() {
    m_alive.reset();
    m_timer.cancel();
    m_messageThrottler.dispose();
    m_buttonStateThrottler.dispose();
    m_headTurnThrottler.dispose();
    // Stops and joins the check's workers before the camera goes, so no frame is in flight.
    m_faceValidation.reset();
    CameraController::release(std::move(m_controller));
}

EKycStepThreeLivenessNotifier& EKycStepThreeLivenessState::notifier() const {
    return *AppScope::instance().get<EKycStepThreeLivenessNotifier>();
}

double EKycStepThreeLivenessState::previewAspectRatio() const {
    return m_controller ? m_controller->value().aspectRatio() : 1.0;
}

void EKycStepThreeLivenessState::start(NavigatorEntry* entry) {
    m_entry = entry;
    if (entry)
        connect(entry, &NavigatorEntry::routeEnded, this, &EKycStepThreeLivenessState::onRouteEnded);
    if (Navigator* navigator = flowNavigator()) {
        connect(navigator, &Navigator::stackChanged, this,
                &EKycStepThreeLivenessState::onStackChanged);
        connect(navigator, &Navigator::entryPushed, this, [this](NavigatorEntry* pushed) {
            if (pushed != m_entry && qobject_cast<EKycStepThreeLivenessState*>(pushed->state()))
                m_sharedStateTaken = true;
        });
    }
    initZARQOSDK();
    // The prompt and the button are shared by every face page: a new page shows its own
    // waiting state at once, not what an earlier page left until its camera opens.
    showWaitingState();
    QPointer<EKycStepThreeLivenessState> self(this);
    AppFunc::setTimeout(
        [self] {
            if (self)
                self->resetState();
        },
        kResetDelayMs);
}

void EKycStepThreeLivenessState::initZARQOSDK() {
    if (m_isSdkReady || m_cameras.isEmpty())
        return;
    m_isSdkReady = true;
    const QSizeF screen = PlatformInfo::current().screenSize();
    m_sdkConfig = std::make_shared<sdk::SdkConfig>();
    m_sdkConfig->screenSize = {screen.width(), screen.height()};
    m_sdkConfig->maskView = {0, 173, screen.width(), screen.height() - 346};
    m_sdkConfig->validationStep = sdk::ValidationStep::CARDBACK;
    // The check turns frames by the previewed camera's sensor, so it gets that camera's frames;
    // the head turn keeps the sign the list's first camera gives it until the customer switches.
    m_sdkConfig->camera = toSdkCamera(m_cameras[m_selectedCameraIndex]);
    m_sdkConfig->headTurnCamera = toSdkCamera(m_cameras[0]);

    QPointer<EKycStepThreeLivenessState> self(this);
    sdk::FaceDetectionCallback detection =
        [self](const std::vector<sdk::Detection>&, const sdk::RgbaImage&, bool isValid,
               const std::string& name, const std::string&, double percent) {
            if (self)
                self->onFaceDetectionCallback(isValid, QString::fromStdString(name), percent);
        };
    sdk::FaceLivenessCallback liveness = [self](bool isValid, const std::string& name,
                                                const std::string& vnMessage) {
        if (self)
            self->onFaceLivenessCallback(isValid, QString::fromStdString(name),
                                         QString::fromStdString(vnMessage));
    };
    m_faceValidation = std::make_unique<sdk::FaceValidation>(
        m_sdkConfig, std::move(detection), std::move(liveness), faceCheckEnvironment(this));
}

void EKycStepThreeLivenessState::resetState() {
    QPointer<EKycStepThreeLivenessState> self(this);
    AppFunc::setTimeout(
        [self] {
            if (self)
                self->applyReset();
        },
        kResetDelayMs);
}

void EKycStepThreeLivenessState::applyReset() {
    m_direction = 0;
    if (!m_cameras.isEmpty())
        onNewCameraSelected(m_cameras[m_selectedCameraIndex]);
    showWaitingState();
    m_timer.cancel();
    setCountdown(7);
}

void EKycStepThreeLivenessState::showWaitingState() {
    EKycStepThreeLivenessNotifier& state = notifier();
    state.clearData();
    if (m_cameras.isEmpty()) {
        // Nothing to film: the button stays inactive and the bubble says why.
        state.setLivenessMessage(kNoCameraText);
        return;
    }
    state.setLivenessMessage(kWaitingPrompt);
    state.setSaptureButtonState(EKycStepThreeLivenessNotifier::Inactive);
}

void EKycStepThreeLivenessState::onStackChanged() {
    Navigator* navigator = flowNavigator();
    if (!navigator || !m_entry || !navigator->contains(m_entry))
        return;
    if (navigator->topPage() != m_entry) {
        m_covered = true;
        return;
    }
    if (!m_covered)
        return;
    m_covered = false;
    // After the page above has let its camera go (its route ends right after this signal).
    QMetaObject::invokeMethod(this, &EKycStepThreeLivenessState::comeBackOnTop,
                              Qt::QueuedConnection);
}

bool EKycStepThreeLivenessState::isOnTop() const {
    const Navigator* navigator = flowNavigator();
    return navigator && m_entry && navigator->topPage() == m_entry;
}

void EKycStepThreeLivenessState::comeBackOnTop() {
    if (!isOnTop())
        return;
    if (m_sharedStateTaken) {
        // Another face page showed its own prompt and button state: nothing of them is true
        // here, so the page waits for its own check again, at once.
        m_sharedStateTaken = false;
        applyReset();
    } else if (!m_cameras.isEmpty()) {
        onNewCameraSelected(m_cameras[m_selectedCameraIndex]);
    }
}

void EKycStepThreeLivenessState::onRouteEnded() {
    // A recording under way is dropped with the camera.
    m_timer.cancel();
    if (m_controller && !m_isOpeningCamera) {
        CameraController::release(std::move(m_controller));
        setCameraReady(false);
    }
}

void EKycStepThreeLivenessState::setCameraReady(bool ready) {
    m_isCameraReady = ready;
    emit cameraChanged();
}

void EKycStepThreeLivenessState::setCountdown(int value) {
    m_countdown = value;
    emit countdownChanged();
}

QCoro::Task<> EKycStepThreeLivenessState::onNewCameraSelected(CameraDescription description) {
    if (m_isOpeningCamera)
        co_return;
    m_isOpeningCamera = true;
    QPointer<EKycStepThreeLivenessState> self(this);

    if (m_controller) {
        co_await releaseController();
        if (!self)
            co_return;
    }

    m_controller = AppConfig::instance().getCameraController(description);
    QPointer<CameraController> camera = m_controller.get();
    connect(camera, &CameraController::valueChanged, this,
            &EKycStepThreeLivenessState::cameraChanged);
    emit cameraChanged();

    try {
        co_await camera->initialize();
        if (self && camera)
            setCameraReady(true);
    } catch (const std::exception& error) {
        if (self)
            Console::print(QStringLiteral("Camera Error ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;

    if (camera && camera->value().isInitialized) {
        try {
            // The camera keeps this handler until it is released, which may happen while this
            // page is being destroyed: a plain token, not a QPointer, tells whether it lives.
            // The handler and the task are built outside the co_await expression: GCC 12
            // destroys temporaries of such an expression twice.
            std::weak_ptr<int> alive = m_alive;
            // The check's worker copies a frame out of the camera, and only a frame the check
            // takes: most are dropped by its throttle.
            CameraController::FrameHandler handler = [this, alive](const CameraFramePtr& frame) {
                if (!alive.expired() && m_faceValidation)
                    m_faceValidation->runDetect([frame] { return frame->takeImage(); });
            };
            QCoro::Task<void> streaming = camera->startImageStream(std::move(handler));
            co_await std::move(streaming);
        } catch (const std::exception& error) {
            if (self)
                Console::print(QStringLiteral("Camera Error ") + QString::fromUtf8(error.what()));
        }
    }
    if (self)
        m_isOpeningCamera = false;
}

QCoro::Task<> EKycStepThreeLivenessState::disposeCamera() {
    setCameraReady(false);
    co_await releaseController();
}

QCoro::Task<> EKycStepThreeLivenessState::releaseController() {
    if (!m_controller)
        co_return;
    std::unique_ptr<CameraController> controller = std::move(m_controller);
    emit cameraChanged();
    // Built outside the co_await expression: GCC 12 destroys temporaries of one twice.
    QCoro::Task<void> releasing = CameraController::releaseAndDelete(std::move(controller));
    co_await std::move(releasing);
}

void EKycStepThreeLivenessState::onFaceLivenessCallback(bool, const QString& name, const QString&) {
    Console::print(QStringLiteral("onFaceLivenessCallback"));
    const int current = notifier().captureButtonState();
    if (current != EKycStepThreeLivenessNotifier::Inactive &&
        current != EKycStepThreeLivenessNotifier::Active)
        return;

    QString prompt;
    int buttonState = EKycStepThreeLivenessNotifier::Inactive;
    for (const LivenessPrompt& row : kLivenessPrompts) {
        if (name == QLatin1String(row.name)) {
            prompt = QString::fromUtf8(row.prompt);
            buttonState = row.buttonState;
            break;
        }
    }
    QPointer<EKycStepThreeLivenessState> self(this);
    m_buttonStateThrottler.run([self, buttonState] {
        if (self)
            self->notifier().setSaptureButtonState(buttonState);
    });
    m_messageThrottler.run([self, prompt] {
        if (self)
            self->notifier().setLivenessMessage(prompt);
    });
}

void EKycStepThreeLivenessState::onFaceDetectionCallback(bool isValid, const QString&,
                                                         double percent) {
    Console::print(QStringLiteral("onFaceDetectionCallback"));
    if (notifier().captureButtonState() != EKycStepThreeLivenessNotifier::Recording)
        return;
    // The prompt of the step the customer was in; the next verdict shows the new step.
    const QString prompt = headTurnPrompt(m_direction);
    if (isValid && m_direction < 3) {
        if (percent < -50)
            m_direction = 2;
        else if (percent > 50)
            m_direction = 3;
        else
            m_direction = 1;
    }
    QPointer<EKycStepThreeLivenessState> self(this);
    m_headTurnThrottler.run([self, prompt] {
        if (self)
            self->notifier().setLivenessMessage(prompt);
    });
}

void EKycStepThreeLivenessState::switchCamera() {
    // With fewer than two cameras there is nothing to switch to.
    if (m_cameras.size() < 2)
        return;
    setCameraReady(false);
    m_selectedCameraIndex = m_selectedCameraIndex == 0 ? 1 : 0;
    const CameraDescription selected = m_cameras[m_selectedCameraIndex];
    onNewCameraSelected(selected);
    if (m_faceValidation)
        m_faceValidation->changeCamera(toSdkCamera(selected));
}

void EKycStepThreeLivenessState::close() {
    // A recording under way is dropped, not uploaded.
    m_timer.cancel();
    [](QPointer<EKycStepThreeLivenessState> self) -> QCoro::Task<> {
        co_await self->disposeCamera();
        if (!self || !self->m_entry)
            co_return;
        Navigator* navigator = flowNavigator();
        if (navigator && navigator->contains(self->m_entry))
            openLivenessInstruction(*navigator, self->m_entry);
    }(this);
}

void EKycStepThreeLivenessState::startVideoRecording() {
    recordVideo();
}

QCoro::Task<> EKycStepThreeLivenessState::recordVideo() {
    if (notifier().captureButtonState() != EKycStepThreeLivenessNotifier::Active)
        co_return;
    CameraController* camera = m_controller.get();
    if (!camera || !camera->value().isInitialized) {
        ToastHelper::showError(kNoCameraText);
        co_return;
    }
    // A second tap while the camera gets ready for the first is the same tap.
    if (camera->value().isRecordingVideo || m_isStartingRecording)
        co_return;

    m_isStartingRecording = true;
    QPointer<EKycStepThreeLivenessState> self(this);
    QPointer<CameraController> guard(camera);
    bool started = false;
    try {
        co_await camera->prepareForVideoRecording();
        if (guard)
            co_await camera->startVideoRecording();
        started = guard;
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    m_isStartingRecording = false;
    if (!started) {
        ToastHelper::showError(QStringLiteral("Lỗi, không quay được video"));
        co_return;
    }

    if (m_failCount == 0) {
        EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_VIDEO_START"));
        EventHelper::registerEventOnly(QStringLiteral("reg_ekyc_liveness_start"));
    } else {
        EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_VIDEO_RETRY"));
    }
    notifier().setSaptureButtonState(EKycStepThreeLivenessNotifier::Recording);
    startTimer();
}

void EKycStepThreeLivenessState::startTimer() {
    m_direction = -1;
    QPointer<EKycStepThreeLivenessState> self(this);
    m_timer.cancel();
    // A recording of the customer before is neither finished nor sent once the module has
    // closed or started again.
    m_timer = Timers::current().periodic(1000, ModuleRun::instance().bound([self] {
        if (self)
            self->tick();
    }));
}

void EKycStepThreeLivenessState::tick() {
    if (m_countdown != 0) {
        setCountdown(m_countdown - 1);
        return;
    }
    m_timer.cancel();
    finishRecording();
}

QCoro::Task<> EKycStepThreeLivenessState::finishRecording() {
    QPointer<EKycStepThreeLivenessState> self(this);
    QPointer<CameraController> camera = m_controller.get();
    if (!camera) {
        co_await handleVideoError(kDefaultErrorMessage);
        co_return;
    }

    QString file;
    bool stopped = false;
    try {
        file = co_await camera->stopVideoRecording();
        stopped = !file.isEmpty();
    } catch (const std::exception& error) {
        Console::print(QStringLiteral("Camera Error ") + QString::fromUtf8(error.what()));
    }
    if (!self) {
        if (stopped)
            QFile::remove(file);
        co_return;
    }
    if (!stopped) {
        // A recording that cannot be finished counts as a failed upload.
        fail({});
        co_return;
    }

    notifier().setLivenessMessage(QStringLiteral("Đang xử lý video"));
    notifier().setSaptureButtonState(EKycStepThreeLivenessNotifier::Processing);
    const SendingPage sender(m_entry);

    std::optional<CaptureLivenessResponseModel> answer;
    int statusCode = 0;
    try {
        const ApiHelper api;
        QCoro::Task<HttpAnswer> upload = sender.send([&] { return api.uploadVideo(file); });
        const HttpAnswer http = co_await std::move(upload);
        statusCode = http.statusCode;
        answer = decodeAnswer<CaptureLivenessResponseModel>(http.body);
    } catch (const std::exception&) {
        // No answer, or one that is not the envelope: a failed upload like any other.
    }
    QFile::remove(file);
    // The customer may have left the page while the video was judged (its back action, its close
    // icon), whether a view still draws it on its way out or it is gone: the answer then opens
    // nothing, neither step 4.1 nor the error dialog, over the page they went to. The shared
    // button state is left to the face page that may have opened since.
    if (!sender.stillThere(QStringLiteral("pid/liveness")) || !self)
        co_return;

    if (answer && statusCode == 200 && answer->status == QLatin1String("SUCCESS")) {
        co_await succeed();
        co_return;
    }
    // A failed status shows the service's text only when the body rejects the video; a body
    // that claims success gets the default text.
    QString message;
    if (answer && (statusCode == 200 || answer->status == QLatin1String("FAIL")))
        message = answer->message;
    fail(message);
}

QCoro::Task<> EKycStepThreeLivenessState::succeed() {
    EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_VIDEO"));
    notifier().setSaptureButtonState(EKycStepThreeLivenessNotifier::Active);
    notifier().setLivenessMessage(QStringLiteral("Thành công"));
    QPointer<EKycStepThreeLivenessState> self(this);
    co_await disposeCamera();
    if (!self || !isOnTop())
        co_return;
    Navigator* navigator = flowNavigator();
    // The camera reopens when this page is on top again (onStackChanged); step 4.1 replaced by
    // its back action puts a face page of its own above this one, which keeps it covered.
    openStepFourPointOne(*navigator);
}

void EKycStepThreeLivenessState::fail(const QString& message) {
    ++m_failCount;
    if (m_failCount == 3)
        showLivenessErrorDialog();
    QString shown = shownServiceText(message, kMaxScrolledCharacters, kMaxScrolledLines);
    if (shown.isEmpty())
        shown = kDefaultErrorMessage;
    handleVideoError(shown);
}

QCoro::Task<> EKycStepThreeLivenessState::handleVideoError(QString message) {
    QPointer<EKycStepThreeLivenessState> self(this);
    co_await disposeCamera();
    if (!self || !isOnTop())
        co_return;
    Navigator* navigator = flowNavigator();
    NavigatorEntry* dialog = openLivenessErrorDialog(*navigator, message);
    QCoro::Task<QVariant> closing = dialog->result();
    const QVariant choice = co_await std::move(closing);
    if (!self)
        co_return;
    if (choice.toString() == kRetryAction) {
        resetState();
    } else if (choice.toString() == kSkipAction) {
        if (m_entry && navigator->contains(m_entry))
            navigator->remove(m_entry);
    }
}

void EKycStepThreeLivenessState::showLivenessErrorDialog() {
    Navigator* navigator = flowNavigator();
    if (!navigator)
        return;
    awaitFailureLimitDialog(navigator, openLivenessFailureLimitDialog(*navigator));
}

} // namespace ekyc
