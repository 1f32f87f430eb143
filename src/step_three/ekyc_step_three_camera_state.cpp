/*
 * Drives the ID-card capture page of step three, with one instance per card side. open creates the
 * state and pushes the front or back page with it. The constructor takes the flow's camera list,
 * opens the first camera and builds the card-validation SDK. The camera streams frames into
 * m_zarqoCameraImage, and takePicture hands the latest frame to the SDK. The SDK reports through
 * OnCardValidationCallback::takePicture, which either records a side-specific error on the shared
 * step-three notifier or starts an upload with callbacks that release and reopen the camera.
 * Capture results, errors and loading live on that notifier, whose changed signal is forwarded as
 * the page's own.
 */
#include "step_three/ekyc_step_three_camera_state.h"

#include "helpers/app_config.h"
#include "helpers/console.h"
#include "helpers/event_helper.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "platform/navigator.h"
#include "platform/platform_info.h"
#include "step_three/sdk_environment.h"

#if __has_include("step_one/ekyc_step_one_notifier.h")
#include "step_one/ekyc_step_one_notifier.h"
// Defined only when the step-one notifier's header is present; the camera list then comes from
// that notifier instead of the module.
#define EKYC_HAS_STEP_ONE 1
#else
#include "main/ekyc_module.h"
#endif

namespace ekyc {

namespace {

// The camera list the flow keeps since start-up.
QList<CameraDescription> flowCameras() {
#ifdef EKYC_HAS_STEP_ONE
    return AppScope::instance().get<EKycStepOneNotifier>()->cameras();
#else
    return EKycModule::instance().cameras();
#endif
}

QString cameraErrorText(const CameraException& error) {
    return QStringLiteral("CameraException(%1, %2)").arg(error.code(), error.description());
}

// The copy detaches the QImage from the SDK's buffer, which the QImage constructor only wraps and
// does not own.
QImage toQImage(const sdk::RgbaImage& image) {
    // RgbaImage pixels read R, G, B, A in memory, as Format_RGBA8888 does.
    return QImage(image.bytes(), image.width(), image.height(), image.width() * 4,
                  QImage::Format_RGBA8888)
        .copy();
}

} // namespace

EKycStepThreeCameraState::EKycStepThreeCameraState(CardSide side, QObject* parent)
    : QObject(parent)
    , m_side(side)
    , m_cameras(flowCameras()) {
    // Any later notifier change refreshes this page as well.
    connect(notifier(), &EKycStepThreeNotifier::changed, this, &EKycStepThreeCameraState::changed);
    // With an empty list no camera is opened. Otherwise the opening is started without being
    // awaited and completes once the camera has initialised.
    if (!m_cameras.isEmpty())
        onNewCameraSelected(m_cameras.first());
    initZARQOSDK();
}

EKycStepThreeCameraState::~EKycStepThreeCameraState() {
    // Released here, so a page that goes while a camera is open does not keep it.
    if (m_controller)
        CameraController::release(std::move(m_controller));
}

NavigatorEntry* EKycStepThreeCameraState::open(CardSide side) {
    Navigator* navigator = AppConfig::instance().getBuildContext().navigator;
    // Without a navigator nothing is created, and callers get null.
    if (!navigator)
        return nullptr;
    auto* state = new EKycStepThreeCameraState(side);
    const QString page = side == CardSide::Front
                             ? QStringLiteral("step_three/EKycStepThreeFrontCamera")
                             : QStringLiteral("step_three/EKycStepThreeBackCamera");
    NavigatorEntry* entry =
        navigator->push(NavigatorEntry::Page, Navigator::qmlUrl(page), {}, state);
    // Kept so the page can remove its own entry in onBackPressed and pass it along with each
    // upload.
    state->m_entry = entry;
    return entry;
}

QString EKycStepThreeCameraState::noCameraText() {
    return QStringLiteral("Lỗi, không tìm thấy camera");
}

QString
EKycStepThreeCameraState::getMessageFromCardValidationResult(sdk::CardValidationClass result) {
    using C = sdk::CardValidationClass;
    switch (result) {
    case C::invalid_background:
    case C::invalid_cut_edge_CCCD_front:
    case C::invalid_cut_edge_CCCD_back:
    case C::invalid_cut_edge_CMND_front:
    case C::invalid_cut_edge_CMND_back:
    case C::invalid_cut_edge_CHIP_front:
    case C::invalid_cut_edge_CHIP_back:
        return QStringLiteral("Vui lòng đưa giấy tờ tùy thân vào khung");
    case C::invalid_hand_cover_CCCD_front:
    case C::invalid_hand_cover_CCCD_back:
    case C::invalid_hand_cover_CMND_front:
    case C::invalid_hand_cover_CMND_back:
    case C::invalid_hand_cover_CHIP_front:
    case C::invalid_hand_cover_CHIP_back:
    case C::invalid_spotlight_CCCD_front:
    case C::invalid_spotlight_CCCD_back:
    case C::invalid_spotlight_CMND_front:
    case C::invalid_spotlight_CMND_back:
    case C::invalid_spotlight_CHIP_front:
    case C::invalid_spotlight_CHIP_back:
        return QStringLiteral("Tránh để giấy tờ bị chói sáng hoặc che khuất thông tin");
    case C::invalid_SIDE:
        return QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân");
    case C::valid_front_CCCD:
        return QStringLiteral("Mặt trước CCCD hợp lệ");
    case C::valid_front_CMND:
        return QStringLiteral("Mặt trước CMND hợp lệ");
    case C::valid_front_chip:
        return QStringLiteral("Mặt trước CCCD găn chíp hợp lệ");
    case C::valid_back_CCCD:
        return QStringLiteral("Mặt sau CCCD hợp lệ");
    case C::valid_back_CMND:
        return QStringLiteral("Mặt sau CMND hợp lệ");
    case C::valid_back_chip:
        return QStringLiteral("Mặt sau CCCD găn chíp hợp lệ");
    case C::valid_PASSPORT:
        return QStringLiteral("Hộ chiếu hợp lệ");
    }
    // Reached for any value the switch does not list, since it has no default.
    return QStringLiteral("Không tồn tại");
}

QString EKycStepThreeCameraState::failureToastText() const {
    return isFront() ? QStringLiteral("Take picture failed")
                     : QStringLiteral("Looix khi chupj anhr");
}

QString EKycStepThreeCameraState::title() const {
    return isFront() ? QStringLiteral("3.1   Chụp mặt trước CMND/ CCCD")
                     : QStringLiteral("3.2   Chụp mặt sau CMND/ CCCD");
}

QString EKycStepThreeCameraState::instruction() const {
    return isFront()
               ? QStringLiteral("Đưa mặt trước CMND/ CCCD của bạn lên trước camera và bấm chụp")
               : QStringLiteral("Đưa mặt sau CMND/ CCCD của bạn lên trước camera và bấm chụp");
}

double EKycStepThreeCameraState::cameraAspectRatio() const {
    // Stays 1.0 until a controller exists, so previewScale always has a ratio to use.
    return m_controller ? m_controller->value().aspectRatio() : 1.0;
}

EKycStepThreeNotifier* EKycStepThreeCameraState::notifier() const {
    return AppScope::instance().get<EKycStepThreeNotifier>();
}

bool EKycStepThreeCameraState::isCaptured() const {
    return notifier()->isCaptured(m_side);
}

QImage EKycStepThreeCameraState::capturedImage() const {
    return notifier()->capturedImage(m_side);
}

bool EKycStepThreeCameraState::showsError() const {
    return hasNoCamera() || notifier()->isCaptureError(m_side);
}

QString EKycStepThreeCameraState::errorText() const {
    return hasNoCamera() ? noCameraText() : notifier()->captureErrorMessage(m_side);
}

bool EKycStepThreeCameraState::isLoading() const {
    return notifier()->isLoading();
}

double EKycStepThreeCameraState::previewScale(double screenWidth, double screenHeight) const {
    // A non-positive height would divide by zero, so no scaling is applied.
    if (screenHeight <= 0)
        return 1.0;
    // The result is never below 1. For example, a 360×800 screen with a camera ratio of 0.75 gives
    // 0.45 × 0.75 = 0.3375, which is inverted to about 2.96.
    const double scale = screenWidth / screenHeight * cameraAspectRatio();
    return scale < 1 ? 1 / scale : scale;
}

void EKycStepThreeCameraState::setCameraReady(bool ready) {
    m_isCameraReady = ready;
    emit changed();
}

QCoro::Task<void> EKycStepThreeCameraState::onNewCameraSelected(CameraDescription description) {
    // A selection made while another is opening is dropped, not queued.
    if (m_isOpeningCamera)
        co_return;
    m_isOpeningCamera = true;
    // The page may be destroyed during any await; self tells whether this object is still alive
    // afterwards.
    QPointer<EKycStepThreeCameraState> self = this;
    if (m_controller) {
        // Built outside the co_await expression: GCC 12 destroys temporaries of one twice.
        QCoro::Task<void> releasing = CameraController::releaseAndDelete(std::move(m_controller));
        co_await std::move(releasing);
        if (!self)
            co_return;
    }
    m_controller = AppConfig::instance().getCameraController(description);
    // Remembers which controller this call opened, since m_controller may be replaced or released
    // while initialize is awaited.
    CameraController* controller = m_controller.get();
    connect(controller, &CameraController::valueChanged, this, [this] { emit changed(); });
    emit changed();

    QString error;
    try {
        co_await controller->initialize();
    } catch (const CameraException& failure) {
        error = cameraErrorText(failure);
    }
    if (!self)
        co_return; // the page has gone; it released the camera on its way out
    // The camera is marked ready only if this call's controller is still the current one. An
    // initialisation error is printed and leaves the camera not ready.
    if (error.isEmpty() && m_controller.get() == controller)
        setCameraReady(true);
    else if (!error.isEmpty())
        Console::print(QStringLiteral("Camera Error ") + error);
    emit changed();

    if (m_controller) {
        // The callback captures self rather than this, so frames that arrive after the page is
        // gone are dropped.
        m_controller->startImageStream([self](const CameraFramePtr& frame) {
            if (self)
                self->m_zarqoCameraImage = frame; // only the latest frame is kept
        });
    }
    // Skipped by the early returns, which happen only once the page is gone.
    m_isOpeningCamera = false;
}

// Releases the camera but keeps the last streamed frame and the SDK; onPushNavigatorBack opens the
// selected camera again.
void EKycStepThreeCameraState::disposeCamera() {
    m_isCameraReady = false;
    if (m_controller)
        CameraController::release(std::move(m_controller));
    emit changed();
}

void EKycStepThreeCameraState::onPushNavigatorBack() {
    // Serves as the upload's reopen callback after disposeCamera has released the camera.
    if (m_selectedCameraIndex < m_cameras.size())
        onNewCameraSelected(m_cameras[m_selectedCameraIndex]);
}

void EKycStepThreeCameraState::onBackPressed() {
    disposeCamera();
    // Cleared so that a loading flag left by an upload does not stay set once this page is gone.
    notifier()->setIsLoading(false);
    if (isFront())
        notifier()->setIsCapturedFrontImage();
    else
        notifier()->setIsCapturedBackImage();
    if (Navigator* navigator = AppConfig::instance().getBuildContext().navigator)
        navigator->remove(m_entry);
}

void EKycStepThreeCameraState::switchCamera() {
    if (m_cameras.size() < 2)
        return; // nothing to switch to
    setCameraReady(false);
    // Only the first two cameras are ever used: the index toggles between 0 and 1.
    m_selectedCameraIndex = m_selectedCameraIndex == 0 ? 1 : 0;
    const CameraDescription& camera = m_cameras[m_selectedCameraIndex];
    onNewCameraSelected(camera);
    // The SDK gets the same camera, so its config follows the switch.
    if (m_cardValidation)
        m_cardValidation->changeCamera(toSdkCamera(camera));
}

void EKycStepThreeCameraState::initZARQOSDK() {
    // The SDK is built once per page; the flag stops a later call from replacing the validator.
    if (m_isSdkReady)
        return;
    const QSizeF screen = PlatformInfo::current().screenSize();
    m_sdkConfig = std::make_shared<sdk::SdkConfig>();
    m_sdkConfig->screenSize = {screen.width(), screen.height()};
    // The drawn window starts 200 below the screen's top; the check looks 10 lower.
    m_sdkConfig->maskView = {16, 210, screen.width() - 32, 228};
    m_sdkConfig->validationStep =
        isFront() ? sdk::ValidationStep::CARDFRONT : sdk::ValidationStep::CARDBACK;
    if (m_selectedCameraIndex < m_cameras.size())
        m_sdkConfig->camera = toSdkCamera(m_cameras[m_selectedCameraIndex]);
    // m_callback is handed to the SDK, which reports the result of each check through its
    // takePicture.
    m_cardValidation =
        std::make_unique<sdk::CardValidation>(m_sdkConfig, m_callback, appSdkEnvironment());
    m_isSdkReady = true;
}

void EKycStepThreeCameraState::takePicture() {
    // One upload at a time: a second tap while the first runs would send the card twice.
    if (notifier()->isLoading())
        return;
    // Nothing happens until a controller exists and the stream has delivered at least one frame.
    if (!m_controller || !m_zarqoCameraImage)
        return;
    const CameraFramePtr frame = m_zarqoCameraImage;
    // The notifier keeps the same frame that is about to be checked.
    notifier()->setZarqoCameraImage(frame);
    try {
        // The outcome comes back through OnCardValidationCallback::takePicture, not as a return
        // value.
        m_cardValidation->detect(frame->image());
    } catch (const CameraException& error) {
        ToastHelper::showError(QStringLiteral("Error occured while taking picture: ") +
                               cameraErrorText(error));
    } catch (const std::exception&) {
        // The check could not run (model not loaded, frame not convertible): say so.
        ToastHelper::showError(failureToastText());
    }
}

void EKycStepThreeCameraState::OnCardValidationCallback::takePicture(
    const sdk::RgbaImage& image, sdk::CardValidationClass result, bool isValid) {
    EKycStepThreeNotifier* notifier = m_page->notifier();
    // An empty image counts as a failed capture: a toast is shown and the side's error state stays
    // as it was.
    if (image.isEmpty()) {
        ToastHelper::showError(m_page->failureToastText());
        return;
    }
    const bool front = m_page->isFront();
    if (isValid) {
        if (front) {
            notifier->setIsCaptureFrontCameraError(false);
            notifier->setCaptureFrontCameraErrorMessage(QString());
            // This event is registered only for the front side.
            EventHelper::registerEventOnly(QStringLiteral("reg_ekyc_gttt_start"));
        } else {
            notifier->setIsCaptureBackCameraError(false);
            notifier->setCaptureBackCameraErrorMessage(QString());
        }
        QPointer<EKycStepThreeCameraState> page = m_page;
        // Both callbacks hold the page through a QPointer, since the upload may finish after the
        // page is gone.
        auto release = [page] {
            if (page)
                page->disposeCamera();
        };
        auto reopen = [page] {
            if (page)
                page->onPushNavigatorBack();
        };
        if (front)
            notifier->uploadImageFront(m_page->m_entry, toQImage(image), release, reopen);
        else
            notifier->uploadImageBack(m_page->m_entry, toQImage(image), release, reopen);
        return;
    }
    // An invalid result keeps the page open, sets the side's error flag and stores a message
    // chosen from the result class; invalid_SIDE, for example, gets its own message.
    const QString text = getMessageFromCardValidationResult(result);
    if (front) {
        notifier->setIsCaptureFrontCameraError(true);
        notifier->setCaptureFrontCameraErrorMessage(text);
    } else {
        notifier->setIsCaptureBackCameraError(true);
        notifier->setCaptureBackCameraErrorMessage(text);
    }
}

} // namespace ekyc
