/*
 * Implements the camera interface with Qt Multimedia. The service lists video inputs and creates
 * controllers. Each controller joins a QCamera, a QVideoSink and a QMediaRecorder in one capture
 * session. Frames reaching the sink feed the preview and, while images stream, QtCameraFrame
 * objects whose convert() copies the pixels into tightly packed planes. The asynchronous
 * operations start a Qt action and then await openSettled or recorderSettled, which the state and
 * error callbacks emit. initialize() has to succeed before recording, and dispose() and the
 * destructor stop capture and discard an unfinished recording.
 */
#include "platform/qt_camera_service.h"

#include "helpers/one_shot.h"
#include "helpers/temporary_files.h"

#include <QCameraDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <limits>

namespace ekyc {

namespace {

// A device with no reported position counts as External.
LensDirection lensOf(const QCameraDevice& device) {
    switch (device.position()) {
    case QCameraDevice::FrontFace:
        return LensDirection::Front;
    case QCameraDevice::BackFace:
        return LensDirection::Back;
    case QCameraDevice::UnspecifiedPosition:
        break;
    }
    return LensDirection::External;
}

// These four formats share quarter-size chroma, which convert() turns into three planes, Y, U and
// V.
bool isYuv420(QVideoFrameFormat::PixelFormat format) {
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
        return true;
    default:
        return false;
    }
}

// Prefers formats the checks take without a conversion, then the size nearest the preset's.
QCameraFormat chooseFormat(const QCameraDevice& device, ResolutionPreset preset) {
    // The score is the difference in pixel area from the preset, and any format outside YUV 4:2:0,
    // BGRA and BGRX gets 2^40 added. Example: if the preset's size is 1280x720, an NV12 1920x1080
    // format scores 1,152,000 while an MJPEG 1280x720 format scores 2^40, so NV12 is chosen. Ties
    // keep the first format found, and an empty list gives a null format.
    const QSize wanted = presetSize(preset);
    QCameraFormat best;
    qint64 bestScore = std::numeric_limits<qint64>::max();
    for (const QCameraFormat& format : device.videoFormats()) {
        const QSize size = format.resolution();
        const qint64 area = qint64(size.width()) * size.height();
        qint64 score = qAbs(area - qint64(wanted.width()) * wanted.height());
        const auto pixels = format.pixelFormat();
        if (!isYuv420(pixels) && pixels != QVideoFrameFormat::Format_BGRA8888 &&
            pixels != QVideoFrameFormat::Format_BGRX8888)
            score += qint64(1) << 40;
        if (score < bestScore) {
            bestScore = score;
            best = format;
        }
    }
    return best;
}

// Copies rowBytes from each line of a buffer whose lines lie stride bytes apart into a buffer with
// no gaps, so bytesPerRow equals rowBytes. Example: a 640-wide luma plane with a 704-byte stride
// becomes 640 × rows bytes.
sdk::Plane packedPlane(const uchar* bits, int stride, int rowBytes, int rows, int pixelBytes,
                       int width) {
    sdk::Plane plane;
    plane.bytes.resize(std::size_t(rowBytes) * rows);
    for (int row = 0; row < rows; ++row)
        std::memcpy(plane.bytes.data() + std::size_t(row) * rowBytes,
                    bits + std::size_t(row) * stride, std::size_t(rowBytes));
    plane.bytesPerRow = rowBytes;
    plane.bytesPerPixel = pixelBytes;
    plane.width = width;
    plane.height = rows;
    return plane;
}

} // namespace

// Device ids are decoded as UTF-8 to form names, and initialize() matches names the same way. The
// task finishes without awaiting anything.
QCoro::Task<QList<CameraDescription>> QtCameraService::availableCameras() {
    QList<CameraDescription> cameras;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        cameras.append({QString::fromUtf8(device.id()), lensOf(device), 0});
    co_return cameras;
}

std::unique_ptr<CameraController>
QtCameraService::createController(const CameraDescription& description, ResolutionPreset preset,
                                  bool enableAudio) {
    return std::make_unique<QtCameraController>(description, preset, enableAudio);
}

// Every format that is not 4:2:0 is classed as bgra8888, including the formats that convert()
// first turns into ARGB32 images.
QtCameraFrame::QtCameraFrame(const QVideoFrame& frame)
    : CameraFrame(isYuv420(frame.pixelFormat()) ? sdk::ImageFormatGroup::yuv420
                                                : sdk::ImageFormatGroup::bgra8888,
                  frame.width(), frame.height())
    , m_frame(frame) {}

// Copies the pixels on every call, working on a local copy of the frame because map() is not
// const. The chroma sizes round up, so a 641x481 frame gets 321x241 chroma planes.
sdk::CameraImage QtCameraFrame::convert() const {
    sdk::CameraImage image;
    image.format = format();
    image.width = width();
    image.height = height();
    QVideoFrame frame = m_frame;
    const auto pixels = frame.pixelFormat();
    const int w = width(), h = height();
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;

    if (isYuv420(pixels) || pixels == QVideoFrameFormat::Format_BGRA8888 ||
        pixels == QVideoFrameFormat::Format_BGRX8888) {
        if (!frame.map(QVideoFrame::ReadOnly))
            return image; // no planes: the checks report a broken frame
        switch (pixels) {
        case QVideoFrameFormat::Format_YUV420P:
        case QVideoFrameFormat::Format_YV12: {
            // YUV420P keeps U in plane 1 and V in plane 2, while YV12 keeps them the other way
            // round. 3 - u picks the other plane, so the pushed order is always Y, U, V.
            const int u = pixels == QVideoFrameFormat::Format_YUV420P ? 1 : 2;
            image.planes.push_back(packedPlane(frame.bits(0), frame.bytesPerLine(0), w, h, 1, w));
            image.planes.push_back(
                packedPlane(frame.bits(u), frame.bytesPerLine(u), cw, ch, 1, cw));
            image.planes.push_back(
                packedPlane(frame.bits(3 - u), frame.bytesPerLine(3 - u), cw, ch, 1, cw));
            break;
        }
        case QVideoFrameFormat::Format_NV12:
        case QVideoFrameFormat::Format_NV21: {
            // Chroma comes interleaved; it is split into planar U and V in the one copy.
            image.planes.push_back(packedPlane(frame.bits(0), frame.bytesPerLine(0), w, h, 1, w));
            const bool uFirst = pixels == QVideoFrameFormat::Format_NV12;
            sdk::Plane u, v;
            for (sdk::Plane* plane : {&u, &v}) {
                plane->bytes.resize(std::size_t(cw) * ch);
                plane->bytesPerRow = cw;
                plane->bytesPerPixel = 1;
                plane->width = cw;
                plane->height = ch;
            }
            const uchar* chroma = frame.bits(1);
            const int stride = frame.bytesPerLine(1);
            // Each chroma line holds cw byte pairs. NV12 puts U first in each pair and NV21 puts V
            // first, so for NV21 the pair (a, b) at x gives v = a and u = b.
            for (int row = 0; row < ch; ++row) {
                const uchar* line = chroma + std::size_t(row) * stride;
                for (int x = 0; x < cw; ++x) {
                    u.bytes[std::size_t(row) * cw + x] = line[2 * x + (uFirst ? 0 : 1)];
                    v.bytes[std::size_t(row) * cw + x] = line[2 * x + (uFirst ? 1 : 0)];
                }
            }
            image.planes.push_back(std::move(u));
            image.planes.push_back(std::move(v));
            break;
        }
        // BGRA8888 and BGRX8888 arrive here as a single plane with 4 bytes per pixel, and BGRX's
        // fourth byte is copied as it is.
        default:
            image.planes.push_back(
                packedPlane(frame.bits(0), frame.bytesPerLine(0), w * 4, h, 4, w));
            break;
        }
        // The planes are already copies, so unmapping here leaves them intact.
        frame.unmap();
        return image;
    }

    // Formats the checks do not know (MJPEG webcams and the like) cost a second conversion.
    const QImage picture = frame.toImage().convertToFormat(QImage::Format_ARGB32);
    // The size is taken again from the converted picture. A failed conversion gives a null image
    // and therefore a plane with no bytes.
    image.width = picture.width();
    image.height = picture.height();
    image.planes.push_back(packedPlane(picture.constBits(), int(picture.bytesPerLine()),
                                       picture.width() * 4, picture.height(), 4, picture.width()));
    return image;
}

QtCameraController::QtCameraController(CameraDescription description, ResolutionPreset preset,
                                       bool enableAudio)
    : CameraController(std::move(description), preset, enableAudio) {}

// A recording still running is stopped and marked for removal before the camera stops.
QtCameraController::~QtCameraController() {
    if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState) {
        m_recorder->stop();
        m_discardRecording = true;
    }
    if (m_camera)
        m_camera->stop();
    // The recorder finishes its file when it goes; only then can a discarded one be removed.
    m_session.reset();
    m_recorder.reset();
    m_sink.reset();
    m_camera.reset();
    // The flag may also have been set by dispose(), so a recording stopped there is deleted here.
    if (m_discardRecording)
        QFile::remove(m_recordingPath);
}

// Converts lazily: onVideoFrame only stores the frame and marks it stale, so the QImage conversion
// runs at most once per frame and only when the preview is read.
QImage QtCameraController::previewImage() const {
    if (m_previewStale) {
        m_preview = m_latest.toImage();
        m_previewStale = false;
    }
    return m_preview;
}

// Ignores invalid frames and frames that arrive after dispose. While images stream, each frame
// also goes out as a QtCameraFrame, which is converted only when its consumer asks.
void QtCameraController::onVideoFrame(const QVideoFrame& frame) {
    if (!frame.isValid() || isDisposed())
        return;
    m_latest = frame;
    m_previewStale = true;
    emit previewChanged();
    if (value().isStreamingImages)
        deliverFrame(std::make_shared<QtCameraFrame>(frame));
}

QCoro::Task<void> QtCameraController::initialize() {
    if (isDisposed())
        requireInitialized("initialize");
    // A second call returns at once after success, and also while a camera object already exists.
    if (value().isInitialized || m_camera)
        co_return;
    // The last device whose id matches the name wins. If none matches, the error is stored in the
    // value and CameraAccessDenied is thrown.
    QCameraDevice device;
    for (const QCameraDevice& candidate : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(candidate.id()) == description().name)
            device = candidate;
    }
    if (device.isNull()) {
        const QString error = QStringLiteral("No camera is named %1.").arg(description().name);
        updateValue([&](CameraValue& v) { v.errorDescription = error; });
        throw CameraException(QStringLiteral("CameraAccessDenied"), error);
    }

    m_camera = std::make_unique<QCamera>(device);
    const QCameraFormat format = chooseFormat(device, resolutionPreset());
    // A null format leaves the camera on its default format.
    if (!format.isNull())
        m_camera->setCameraFormat(format);
    m_session = std::make_unique<QMediaCaptureSession>();
    m_sink = std::make_unique<QVideoSink>();
    m_recorder = std::make_unique<QMediaRecorder>();
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    m_session->setRecorder(m_recorder.get());
    // The sink may report from a decoding thread; the controller's context queues the call.
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &QtCameraController::onVideoFrame);
    // Both activation and errors end the start-up wait, and dispose() emits openSettled too.
    connect(m_camera.get(), &QCamera::activeChanged, this, [this](bool active) {
        if (active)
            emit openSettled();
    });
    connect(m_camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& text) {
                m_openError = text;
                emit openSettled();
            });
    connect(m_recorder.get(), &QMediaRecorder::recorderStateChanged, this,
            [this](QMediaRecorder::RecorderState) { emit recorderSettled(); });
    connect(m_recorder.get(), &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString& text) {
                m_recorderError = text;
                emit recorderSettled();
            });

    // self turns null if the controller is destroyed while the coroutine is suspended, so members
    // are touched only after it has been checked.
    QPointer<QtCameraController> self = this;
    m_openError.clear();
    m_camera->start();
    // The wait is skipped when start() has already activated the camera or reported an error,
    // because the signal would then have been missed.
    if (!m_camera->isActive() && m_openError.isEmpty())
        co_await nextEmission(this, &QtCameraController::openSettled);
    if (!self || isDisposed())
        throw CameraException(QStringLiteral("Disposed CameraController"),
                              QStringLiteral("The camera was released while it was opening."));
    // If the wait ends with no error text and the camera is still inactive, it fails with a
    // generic message.
    if (!m_openError.isEmpty() || !m_camera->isActive()) {
        const QString error =
            m_openError.isEmpty() ? QStringLiteral("The camera did not start.") : m_openError;
        updateValue([&](CameraValue& v) { v.errorDescription = error; });
        throw CameraException(QStringLiteral("CameraAccessDenied"), error);
    }
    // The preview size is kept landscape: 720x1280 becomes 1280x720. An empty format size falls
    // back to the preset's size.
    QSize size = m_camera->cameraFormat().resolution();
    if (size.isEmpty())
        size = presetSize(resolutionPreset());
    if (size.height() > size.width())
        size.transpose();
    updateValue([&](CameraValue& v) {
        v.isInitialized = true;
        v.previewSize = size;
        v.errorDescription.clear();
    });
}

QCoro::Task<void> QtCameraController::prepareForVideoRecording() {
    requireInitialized("prepareForVideoRecording");
    // Sets MPEG-4 with H.264 at high quality, and startVideoRecording checks the container to
    // decide whether this is still needed.
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setVideoCodec(QMediaFormat::VideoCodec::H264);
    m_recorder->setMediaFormat(format);
    m_recorder->setQuality(QMediaRecorder::HighQuality);
    co_return;
}

QCoro::Task<void> QtCameraController::startVideoRecording() {
    requireInitialized("startVideoRecording");
    if (m_recorder->recorderState() != QMediaRecorder::StoppedState)
        throw CameraException(QStringLiteral("A video recording is already started."),
                              QStringLiteral("startVideoRecording was called when a recording "
                                             "is already started."));
    if (m_recorder->mediaFormat().fileFormat() != QMediaFormat::MPEG4)
        co_await prepareForVideoRecording();
    // Each recording gets a fresh path, which serves the destructor's discard and is also the
    // fallback result.
    m_recordingPath = newRecordingPath();
    m_recorder->setOutputLocation(QUrl::fromLocalFile(m_recordingPath));
    m_recorderError.clear();
    QPointer<QtCameraController> self = this;
    m_recorder->record();
    // Waits once for a state change or an error, unless record() has already reached
    // RecordingState or reported an error.
    if (m_recorder->recorderState() != QMediaRecorder::RecordingState && m_recorderError.isEmpty())
        co_await nextEmission(this, &QtCameraController::recorderSettled);
    if (!self || isDisposed())
        throw CameraException(QStringLiteral("Disposed CameraController"),
                              QStringLiteral("The camera was released while recording."));
    if (!m_recorderError.isEmpty())
        throw CameraException(QStringLiteral("videoRecordingFailed"), m_recorderError);
    updateValue([](CameraValue& v) { v.isRecordingVideo = true; });
}

QCoro::Task<QString> QtCameraController::stopVideoRecording() {
    requireInitialized("stopVideoRecording");
    if (m_recorder->recorderState() == QMediaRecorder::StoppedState)
        throw CameraException(QStringLiteral("No video is recording"),
                              QStringLiteral("stopVideoRecording was called when no video is "
                                             "recording."));
    QPointer<QtCameraController> self = this;
    m_recorder->stop();
    // Loops because each state change on the way to StoppedState emits recorderSettled. It ends at
    // StoppedState, at an error, or when the controller is destroyed.
    while (self && m_recorder->recorderState() != QMediaRecorder::StoppedState &&
           m_recorderError.isEmpty())
        co_await nextEmission(this, &QtCameraController::recorderSettled);
    if (!self)
        throw CameraException(QStringLiteral("Disposed CameraController"),
                              QStringLiteral("The camera was released while recording."));
    // isRecordingVideo is cleared before a recorder error is thrown, so the value shows no
    // recording either way.
    updateValue([](CameraValue& v) { v.isRecordingVideo = false; });
    if (!m_recorderError.isEmpty())
        throw CameraException(QStringLiteral("videoRecordingFailed"), m_recorderError);
    const QUrl actual = m_recorder->actualLocation();
    // Prefers the recorder's actual location when it is a local file, because it may differ from
    // the path requested; the path is passed to TemporaryFiles::restrict before it is returned.
    const QString path = actual.isLocalFile() ? actual.toLocalFile() : m_recordingPath;
    TemporaryFiles::restrict(path);
    co_return path;
}

QCoro::Task<void> QtCameraController::dispose() {
    // A second call returns at once. Marking the controller disposed first lets onVideoFrame and a
    // suspended initialize see it. The Qt objects and any discarded file stay until the destructor
    // runs.
    if (isDisposed())
        co_return;
    markDisposed();
    if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState) {
        m_recorder->stop();
        // A recording nobody stopped is not kept: no picture of the customer stays behind.
        m_discardRecording = true;
    }
    if (m_camera)
        m_camera->stop();
    emit openSettled(); // an opening under way ends with the disposed error
    co_return;
}

} // namespace ekyc
