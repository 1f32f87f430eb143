/*
 * Holds the camera seam's shared parts: sdk conversions, lazy frame conversion, controller
 * streaming and disposal, the current service with a simulated fallback, and recording files. A
 * controller's value changes only through updateValue, which emits valueChanged each time;
 * startImageStream and stopImageStream must alternate on an initialized controller that is not
 * disposed.
 */
#include "platform/camera_service.h"

#include "helpers/temporary_files.h"

#include <QPointer>
#include <QUuid>

namespace ekyc {

namespace {
// Null until a host installs a service; current() then falls back to the simulated one.
CameraService* g_current = nullptr;
} // namespace

// The name goes to UTF-8, and each lens direction maps to its sdk value one to one.
sdk::CameraDescription toSdkCamera(const CameraDescription& description) {
    sdk::CameraDescription camera;
    camera.name = description.name.toStdString();
    switch (description.lensDirection) {
    case LensDirection::Front:
        camera.lensDirection = sdk::CameraLensDirection::front;
        break;
    case LensDirection::Back:
        camera.lensDirection = sdk::CameraLensDirection::back;
        break;
    case LensDirection::External:
        camera.lensDirection = sdk::CameraLensDirection::external;
        break;
    }
    camera.sensorOrientation = description.sensorOrientation;
    return camera;
}

QSize presetSize(ResolutionPreset preset) {
    switch (preset) {
    case ResolutionPreset::Low:
        return {320, 240};
    case ResolutionPreset::Medium:
        return {720, 480};
    case ResolutionPreset::High:
        return {1280, 720};
    case ResolutionPreset::VeryHigh:
        return {1920, 1080};
    case ResolutionPreset::UltraHigh:
    // UltraHigh and Max both give 3840x2160.
    case ResolutionPreset::Max:
        return {3840, 2160};
    }
    // Reached only for a value outside the enum, and gives High's size.
    return {1280, 720};
}

const sdk::CameraImage& CameraFrame::image() const {
    // convert() runs once even when several threads read the frame; later reads return the stored
    // image.
    std::call_once(m_once, [this] { m_image = convert(); });
    return m_image;
}

ReadyCameraFrame::ReadyCameraFrame(sdk::CameraImage image)
    : CameraFrame(image.format, image.width, image.height)
    , m_ready(std::move(image)) {}

void CameraController::updateValue(const std::function<void(CameraValue&)>& change) {
    change(m_value);
    emit valueChanged();
}

void CameraController::requireInitialized(const char* operation) const {
    if (m_disposed)
        throw CameraException(QStringLiteral("Disposed CameraController"),
                              QStringLiteral("%1() was called on a disposed CameraController.")
                                  .arg(QLatin1String(operation)));
    if (!m_value.isInitialized)
        throw CameraException(
            QStringLiteral("Uninitialized CameraController"),
            QStringLiteral("%1() was called on an uninitialized CameraController.")
                .arg(QLatin1String(operation)));
}

QCoro::Task<void> CameraController::startImageStream(FrameHandler onFrame) {
    requireInitialized("startImageStream");
    // A handler already set makes this call throw instead of replacing the handler.
    if (m_onFrame)
        throw CameraException(QStringLiteral("A camera has started streaming images."),
                              QStringLiteral("startImageStream was called while a camera was "
                                             "streaming images."));
    m_onFrame = std::move(onFrame);
    updateValue([](CameraValue& v) { v.isStreamingImages = true; });
    co_return;
}

QCoro::Task<void> CameraController::stopImageStream() {
    requireInitialized("stopImageStream");
    if (!m_onFrame)
        throw CameraException(QStringLiteral("No camera is streaming images"),
                              QStringLiteral("stopImageStream was called when no camera is "
                                             "streaming images."));
    m_onFrame = {};
    updateValue([](CameraValue& v) { v.isStreamingImages = false; });
    co_return;
}

void CameraController::markDisposed() {
    // The flag is set before the value change, so listeners woken by valueChanged already meet a
    // controller that rejects calls.
    m_disposed = true;
    m_onFrame = {};
    updateValue([](CameraValue& v) {
        v.isInitialized = false;
        v.isStreamingImages = false;
        v.isRecordingVideo = false;
    });
}

void CameraController::deliverFrame(const CameraFramePtr& frame) {
    if (!m_onFrame)
        return;
    // The copy keeps the handler alive when it calls stopImageStream, which empties m_onFrame
    // during the call.
    FrameHandler handler = m_onFrame; // the handler may stop the stream
    handler(frame);
}

QCoro::Task<void> CameraController::releaseAndDelete(std::unique_ptr<CameraController> controller) {
    if (!controller)
        co_return;
    // The QPointer tells whether the controller was deleted elsewhere while dispose() was awaited,
    // so deleteLater never reaches a freed object.
    QPointer<CameraController> alive = controller.get();
    CameraController* raw = controller.release();
    try {
        co_await raw->dispose();
    } catch (const std::exception&) {
        // A camera that fails to let go is gone for the page all the same.
    }
    if (alive)
        alive->deleteLater();
}

void CameraController::release(std::unique_ptr<CameraController> controller) {
    // The coroutine is started but not awaited: the caller gives the controller up at once, and
    // disposal ends later.
    if (controller)
        releaseAndDelete(std::move(controller));
}

CameraService& CameraService::current() {
    static SimulatedCameraService none;
    return g_current ? *g_current : none;
}

void CameraService::setCurrent(CameraService* service) {
    g_current = service;
}

// Each recording gets a fresh UUID name and is created empty and user-only before the recorder
// writes. A folder failure becomes a CameraException with code videoRecordingFailed, so camera
// callers handle one exception type.
QString newRecordingPath() {
    try {
        return TemporaryFiles::create(
            QStringLiteral("REC%1.mp4").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    } catch (const std::runtime_error& error) {
        throw CameraException(QStringLiteral("videoRecordingFailed"),
                              QString::fromUtf8(error.what()));
    }
}

} // namespace ekyc
