/*
 * Simulates a camera from still pictures. SimulatedCameraService hands out
 * SimulatedCameraControllers, which add themselves to the service's list and remove themselves
 * when destroyed. initialize waits the service's open delay through the Timers seam, then reads
 * the service's image files into scenes. Each scene is cut to the upright preset size and
 * converted once into a frame of the chosen format. A periodic timer then drives tick, which steps
 * through the scenes, emits previewChanged, feeds any running Mp4Writer and delivers the scene's
 * frame. The service's destructor sets each live controller's m_service to nullptr, so later calls
 * see the service as gone.
 */
#include "platform/simulated_camera.h"

#include "helpers/temporary_files.h"
#include "platform/mp4_writer.h"
#include "platform/platform_info.h"

#include <QDir>
#include <QImageReader>
#include <QPointer>
#include <QTransform>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <coroutine>

namespace ekyc {

namespace {

// Resumes the awaiting coroutine after a delay of the Timers seam (virtual time in tests).
struct TimersDelay {
    int milliseconds;
    // Never ready, so even a zero delay resumes from a timer callback rather than inline; under
    // VirtualTimers the coroutine waits for the next advance().
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        Timers::current().singleShot(milliseconds, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

std::uint8_t clampByte(double value) {
    // Rounds first, then clamps: 255.6 rounds to 256 and is stored as 255; -0.4 rounds to 0.
    return std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

// Full-range BT.601, the inverse of what the checks apply to yuv420 frames.
void toYuv(QRgb pixel, double& y, double& u, double& v) {
    // Example: white (255, 255, 255) gives y = 255, and u = v = 128 because each set of chroma
    // weights sums to zero.
    const double r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    y = 0.299 * r + 0.587 * g + 0.114 * b;
    u = -0.168736 * r - 0.331264 * g + 0.5 * b + 128;
    v = 0.5 * r - 0.418688 * g - 0.081312 * b + 128;
}

// Luma is full size; chroma is half size, rounded up, so a 5x3 picture gives 3x2 chroma samples
// and a uvRowStride of 6 bytes.
sdk::CameraImage yuv420Frame(const QImage& sensor) {
    const QImage image = sensor.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    const int chromaWidth = (w + 1) / 2, chromaHeight = (h + 1) / 2;
    const int uvRowStride = chromaWidth * 2;

    sdk::Plane luma;
    luma.bytes.resize(std::size_t(w) * h);
    luma.bytesPerRow = w;
    luma.bytesPerPixel = 1;
    luma.width = w;
    luma.height = h;
    // U and V interleaved in one buffer; the U plane starts at its first byte, V at its second.
    std::vector<std::uint8_t> uv(std::size_t(uvRowStride) * chromaHeight + 1, 128);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            double Y, U, V;
            toYuv(row[x], Y, U, V);
            // bytesPerRow equals w, so rows are packed with no padding.
            luma.bytes[std::size_t(y) * w + x] = clampByte(Y);
        }
    }
    // Each chroma sample averages the U and V of its 2x2 block; on an odd right or bottom edge the
    // block is cut short. With w = 5, cx = 2 covers only x = 4, so count is 2 or 1 there and never
    // 0.
    for (int cy = 0; cy < chromaHeight; ++cy) {
        for (int cx = 0; cx < chromaWidth; ++cx) {
            double uSum = 0, vSum = 0;
            int count = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int x = 2 * cx + dx, y = 2 * cy + dy;
                    if (x >= w || y >= h)
                        continue;
                    double Y, U, V;
                    toYuv(image.pixel(x, y), Y, U, V);
                    uSum += U;
                    vSum += V;
                    ++count;
                }
            }
            // With uvRowStride 6, the sample at cx = 1, cy = 1 stores U at byte 8 and V at byte 9.
            const std::size_t at = std::size_t(cy) * uvRowStride + 2 * cx;
            uv[at] = clampByte(uSum / count);
            uv[at + 1] = clampByte(vSum / count);
        }
    }
    auto chromaPlane = [&](std::size_t offset) {
        sdk::Plane plane;
        // Offset 0 gives bytes [0, n) and offset 1 gives [1, n + 1), where n = uvRowStride *
        // chromaHeight; both planes are n bytes long.
        plane.bytes.assign(uv.begin() + offset, uv.end() - 1 + offset);
        plane.bytesPerRow = uvRowStride;
        // Two bytes per pixel because U and V alternate in the same buffer.
        plane.bytesPerPixel = 2;
        plane.width = chromaWidth;
        plane.height = chromaHeight;
        return plane;
    };

    sdk::CameraImage frame;
    frame.format = sdk::ImageFormatGroup::yuv420;
    frame.width = w;
    frame.height = h;
    frame.planes.push_back(std::move(luma));
    frame.planes.push_back(chromaPlane(0));
    frame.planes.push_back(chromaPlane(1));
    return frame;
}

sdk::CameraImage bgraFrame(const QImage& upright) {
    // Format_ARGB32 keeps each pixel as the word 0xAARRGGBB: little-endian bytes B, G, R, A.
    const QImage image = upright.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    sdk::Plane plane;
    plane.bytes.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(image.constScanLine(y), w * 4, plane.bytes.begin() + std::size_t(y) * w * 4);
    plane.bytesPerRow = w * 4;
    plane.bytesPerPixel = 4;
    plane.width = w;
    plane.height = h;

    sdk::CameraImage frame;
    frame.format = sdk::ImageFormatGroup::bgra8888;
    frame.width = w;
    frame.height = h;
    frame.planes.push_back(std::move(plane));
    return frame;
}

// The picture scaled to cover the size and cut to it, centred.
QImage cover(const QImage& picture, QSize size) {
    // Example: a 1000x500 picture covering 480x640 scales by max(0.48, 1.28) to 1280x640, then
    // keeps columns 400 to 879.
    const QImage scaled =
        picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled
        .copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
              size.width(), size.height())
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

sdk::CameraImage simulatedFrame(const QImage& upright, sdk::ImageFormatGroup format,
                                int sensorOrientation) {
    // bgra8888 frames ignore the sensor orientation; only the yuv420 path rotates.
    if (format == sdk::ImageFormatGroup::bgra8888)
        return bgraFrame(upright);
    // Normalises any angle into 0..359: -90 gives 270 and 450 gives 90.
    const int turn = ((sensorOrientation % 360) + 360) % 360;
    // A negative angle in Qt's y-down coordinates turns the picture counter-clockwise. A 90 turn
    // makes a 480x640 picture 640x480, and the frame takes that size.
    const QImage sensor = turn ? upright.transformed(QTransform().rotate(-turn)) : upright;
    sdk::CameraImage frame = yuv420Frame(sensor);
    frame.format = format; // other groups: planes the checks do not know how to read
    return frame;
}

SimulatedCameraService::SimulatedCameraService(QList<CameraDescription> cameras)
    : m_cameras(std::move(cameras)) {}

// Controllers may outlive the service; clearing the back pointer makes initialize fail with "The
// camera service has gone." and gives loadScenes no files.
SimulatedCameraService::~SimulatedCameraService() {
    for (SimulatedCameraController* controller : std::as_const(m_controllers))
        controller->m_service = nullptr;
}

QCoro::Task<QList<CameraDescription>> SimulatedCameraService::availableCameras() {
    // A set failure code makes the task fail before any camera is listed.
    if (!m_failureCode.isEmpty())
        throw CameraException(m_failureCode, m_failureDescription);
    // A copy: QCoro's task moves from a non-const lvalue that is co_returned, which would empty
    // the service's own list at the first listing.
    co_return QList<CameraDescription>(m_cameras);
}

std::unique_ptr<CameraController>
SimulatedCameraService::createController(const CameraDescription& description,
                                         ResolutionPreset preset, bool enableAudio) {
    // Counts every controller ever made, including ones already destroyed.
    ++m_created;
    return std::make_unique<SimulatedCameraController>(this, description, preset, enableAudio);
}

// Only live controllers appear: each one appends itself in its constructor and removes itself in
// its destructor.
QList<SimulatedCameraController*> SimulatedCameraService::controllers() const {
    return m_controllers;
}

SimulatedCameraController::SimulatedCameraController(SimulatedCameraService* service,
                                                     CameraDescription description,
                                                     ResolutionPreset preset, bool enableAudio)
    : CameraController(std::move(description), preset, enableAudio)
    , m_service(service) {
    if (m_service)
        m_service->m_controllers.append(this);
}

SimulatedCameraController::~SimulatedCameraController() {
    // Cancelled first: a Qt timer is not owned by its handle, so without this the periodic tick
    // would keep firing on a destroyed controller.
    m_sensor.cancel();
    discardRecording();
    if (m_service)
        m_service->m_controllers.removeOne(this);
}

QSize SimulatedCameraController::uprightSize() const {
    const QSize size = presetSize(resolutionPreset());
    // Always portrait: if presetSize gives 1280x720, the result is 720x1280.
    return {qMin(size.width(), size.height()), qMax(size.width(), size.height())};
}

QImage SimulatedCameraController::previewImage() const {
    // Empty until the first tick, which sets m_current from -1 to 0.
    if (m_current < 0 || m_current >= int(m_scenes.size()))
        return {};
    return m_scenes[std::size_t(m_current)].upright;
}

// Either every file loads or the scenes stay as they were: an unreadable file throws before
// m_scenes is cleared. With no files, a single mid-grey scene is used.
void SimulatedCameraController::loadScenes() {
    const QSize size = uprightSize();
    QStringList files = m_service ? m_service->imageFiles() : QStringList();
    std::vector<QImage> pictures;
    for (const QString& file : std::as_const(files)) {
        QImageReader reader(file);
        const QImage picture = reader.read();
        if (picture.isNull())
            throw CameraException(QStringLiteral("CameraAccessDenied"),
                                  QStringLiteral("Cannot read the camera scene %1: %2")
                                      .arg(file, reader.errorString()));
        pictures.push_back(picture);
    }
    if (pictures.empty()) {
        QImage grey(size, QImage::Format_RGB32);
        grey.fill(QColor(128, 128, 128));
        pictures.push_back(grey);
    }
    m_scenes.clear();
    for (const QImage& picture : pictures) {
        Scene scene;
        scene.upright = cover(picture, size);
        // The frame is built once per scene and shared, so each tick delivers the same frame
        // object. m_format must already be set, which initialize does before calling this.
        scene.frame = std::make_shared<ReadyCameraFrame>(
            simulatedFrame(scene.upright, m_format, description().sensorOrientation));
        m_scenes.push_back(std::move(scene));
    }
}

QCoro::Task<void> SimulatedCameraController::initialize() {
    if (isDisposed())
        requireInitialized("initialize");
    // A second call while opening returns at once without waiting for the first to finish.
    if (value().isInitialized || m_opening)
        co_return;
    // m_opening is set before the delay so that overlapping calls return early; the QPointer
    // detects the controller being destroyed during the delay.
    QPointer<SimulatedCameraController> self = this;
    m_opening = true;
    const int delay = m_service ? m_service->openDelay() : 0;
    co_await TimersDelay{delay};
    if (!self)
        throw CameraException(QStringLiteral("Disposed CameraController"),
                              QStringLiteral("The camera was released while it was opening."));
    m_opening = false;
    // Checked again because dispose may have run during the delay.
    if (isDisposed())
        requireInitialized("initialize");
    try {
        if (!m_service)
            throw CameraException(QStringLiteral("CameraAccessDenied"),
                                  QStringLiteral("The camera service has gone."));
        if (!m_service->initializeFailureCode().isEmpty())
            throw CameraException(m_service->initializeFailureCode(),
                                  m_service->initializeFailureDescription());
        m_fps = m_service->framesPerSecond();
        // A format set on the service wins; otherwise iOS gets bgra8888 and every other platform
        // gets yuv420.
        m_format = m_service->frameFormat().value_or(PlatformInfo::current().isIOS()
                                                         ? sdk::ImageFormatGroup::bgra8888
                                                         : sdk::ImageFormatGroup::yuv420);
        loadScenes();
    } catch (const CameraException& error) {
        // The error is kept in the value, and isInitialized stays false; m_opening is already
        // cleared, so a later call can retry.
        updateValue([&](CameraValue& v) { v.errorDescription = error.description(); });
        throw;
    }
    updateValue([&](CameraValue& v) {
        v.isInitialized = true;
        v.previewSize = presetSize(resolutionPreset());
        v.errorDescription.clear();
    });
    // At 30 fps the period is 1000 / 30 = 33 ms. qMax keeps it at least 1 ms when fps exceeds
    // 1000. The first tick comes one period later, so the preview starts empty.
    m_sensor = Timers::current().periodic(qMax(1, 1000 / m_fps), [this] { tick(); });
}

void SimulatedCameraController::tick() {
    // The scene list is never empty after loadScenes because of the grey fallback, so the modulo
    // cycles 0, 1, …, n-1, 0.
    m_current = (m_current + 1) % int(m_scenes.size());
    const Scene& scene = m_scenes[std::size_t(m_current)];
    emit previewChanged();
    if (m_writer) {
        try {
            // The timestamp is measured from the start of the recording, in the Timers clock, so
            // virtual time gives exact frame times.
            m_writer->write(scene.upright, Timers::current().nowMs() - m_recordStart);
        } catch (const CameraException& error) {
            // A failed write ends the recording and drops its file, but ticking and frame delivery
            // go on.
            discardRecording();
            updateValue([&](CameraValue& v) {
                v.isRecordingVideo = false;
                v.errorDescription = error.description();
            });
        }
    }
    deliverFrame(scene.frame);
}

QCoro::Task<void> SimulatedCameraController::prepareForVideoRecording() {
    requireInitialized("prepareForVideoRecording");
    co_return;
}

QCoro::Task<void> SimulatedCameraController::startVideoRecording() {
    requireInitialized("startVideoRecording");
    // Only one recording at a time.
    if (m_writer)
        throw CameraException(QStringLiteral("A video recording is already started."),
                              QStringLiteral("startVideoRecording was called when a recording "
                                             "is already started."));
    const QString path = newRecordingPath();
    const QSize size = uprightSize();
    m_writer = std::make_unique<Mp4Writer>(path, size.width(), size.height(), m_fps);
    m_recordStart = Timers::current().nowMs();
    // The scene already on screen becomes frame 0; before the first tick there is none, and
    // stopVideoRecording covers that case.
    if (m_current >= 0)
        m_writer->write(m_scenes[std::size_t(m_current)].upright, 0);
    updateValue([](CameraValue& v) { v.isRecordingVideo = true; });
    co_return;
}

QCoro::Task<QString> SimulatedCameraController::stopVideoRecording() {
    requireInitialized("stopVideoRecording");
    if (!m_writer)
        throw CameraException(QStringLiteral("No video is recording"),
                              QStringLiteral("stopVideoRecording was called when no video is "
                                             "recording."));
    const QString path = m_writer->path();
    try {
        // A recording that got no frames receives the first scene at time 0, so a finished file
        // always has a frame.
        if (m_writer->framesWritten() == 0)
            m_writer->write(m_scenes.front().upright, 0);
        m_writer->finish();
    } catch (const CameraException&) {
        discardRecording();
        updateValue([](CameraValue& v) { v.isRecordingVideo = false; });
        throw;
    }
    m_writer.reset();
    updateValue([](CameraValue& v) { v.isRecordingVideo = false; });
    TemporaryFiles::restrict(path);
    co_return path;
}

void SimulatedCameraController::discardRecording() {
    m_writer.reset(); // an unfinished file is removed with its writer
}

QCoro::Task<void> SimulatedCameraController::dispose() {
    // Repeated calls do nothing. The controller stays in the service's list until it is destroyed.
    if (isDisposed())
        co_return;
    markDisposed();
    m_sensor.cancel();
    // A recording nobody stopped is not kept: no picture of the customer stays behind.
    discardRecording();
    co_return;
}

} // namespace ekyc
