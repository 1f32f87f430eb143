#pragma once

#include "ekyc_sdk/utils/camera_image.h"
#include "ekyc_sdk/utils/sdk_config.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace ekyc {

enum class LensDirection { Front, Back, External };

struct CameraDescription {
    QString name;
    LensDirection lensDirection = LensDirection::Back;
    // Degrees the sensor image must be turned clockwise to be upright; a multiple of 90.
    int sensorOrientation = 0;

    bool operator==(const CameraDescription&) const = default;
};

// The same camera as the on-device checks describe it.
sdk::CameraDescription toSdkCamera(const CameraDescription& description);

enum class ResolutionPreset { Low, Medium, High, VeryHigh, UltraHigh, Max };

// The capture size a preset asks for, landscape (width >= height), as camera sensors report it.
QSize presetSize(ResolutionPreset preset);

// The camera service's own error: a code and a readable description.
class CameraException : public std::runtime_error {
public:
    CameraException(QString code, QString description)
        : std::runtime_error((code + QStringLiteral(": ") + description).toStdString())
        , m_code(std::move(code))
        , m_description(std::move(description)) {}
    const QString& code() const { return m_code; }
    const QString& description() const { return m_description; }

private:
    QString m_code;
    QString m_description;
};

// One frame of a controller's image stream. Handing a frame on costs nothing: it is shared and
// its pixels are turned into the checks' frame type only when image() is first asked for, with
// at most one copy of the pixel data. Safe to read from any thread.
class CameraFrame {
public:
    virtual ~CameraFrame() = default;

    sdk::ImageFormatGroup format() const { return m_format; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The frame as the on-device checks take it (yuv420: planes Y, U, V; bgra8888: one plane).
    const sdk::CameraImage& image() const;
    // The same as a picture of the caller's own, made afresh, for a consumer that keeps it: one
    // copy of the pixel data where image() and a copy of it would make two.
    sdk::CameraImage takeImage() const { return convert(); }

protected:
    CameraFrame(sdk::ImageFormatGroup format, int width, int height)
        : m_format(format)
        , m_width(width)
        , m_height(height) {}
    virtual sdk::CameraImage convert() const = 0;

private:
    sdk::ImageFormatGroup m_format;
    int m_width;
    int m_height;
    mutable std::once_flag m_once;
    mutable sdk::CameraImage m_image;
};

using CameraFramePtr = std::shared_ptr<const CameraFrame>;

// A frame whose pixels are already in the checks' frame type.
class ReadyCameraFrame final : public CameraFrame {
public:
    explicit ReadyCameraFrame(sdk::CameraImage image);

protected:
    sdk::CameraImage convert() const override { return m_ready; }

private:
    sdk::CameraImage m_ready;
};

// What a controller reports about itself; valueChanged() follows every change.
struct CameraValue {
    bool isInitialized = false;
    // The capture size as the camera reports it (landscape); empty before initialisation.
    QSize previewSize;
    bool isStreamingImages = false;
    bool isRecordingVideo = false;
    QString errorDescription;

    // Preview width divided by its height; 1 before initialisation.
    double aspectRatio() const {
        return previewSize.isEmpty() ? 1.0 : double(previewSize.width()) / previewSize.height();
    }
};

// A new recording file in the module's private temporary folder, created empty and the user's
// only before the recorder writes to it. Throws CameraException
// ("videoRecordingFailed") when that folder cannot be used.
QString newRecordingPath();

// One opened camera. Pages create it through AppConfig::getCameraController, initialise it,
// stream its frames, may record a video while the stream runs, and release it. Every operation
// fails with CameraException; a released controller refuses them all.
class CameraController : public QObject {
    Q_OBJECT

public:
    using FrameHandler = std::function<void(const CameraFramePtr&)>;

    CameraController(CameraDescription description, ResolutionPreset preset, bool enableAudio)
        : m_description(std::move(description))
        , m_preset(preset)
        , m_enableAudio(enableAudio) {}

    const CameraDescription& description() const { return m_description; }
    ResolutionPreset resolutionPreset() const { return m_preset; }
    bool enableAudio() const { return m_enableAudio; }
    const CameraValue& value() const { return m_value; }
    bool isDisposed() const { return m_disposed; }

    // The latest picture for the preview, upright; null before the first frame.
    virtual QImage previewImage() const = 0;

    virtual QCoro::Task<void> initialize() = 0;
    // Frames arrive on the user-interface thread, at the camera's own rate.
    QCoro::Task<void> startImageStream(FrameHandler onFrame);
    QCoro::Task<void> stopImageStream();
    virtual QCoro::Task<void> prepareForVideoRecording() = 0;
    virtual QCoro::Task<void> startVideoRecording() = 0;
    // Ends the recording; the result is the path of the finished MP4 file.
    virtual QCoro::Task<QString> stopVideoRecording() = 0;
    // Stops the stream and any recording and lets the camera go. Idempotent.
    virtual QCoro::Task<void> dispose() = 0;

    // Releases the controller and deletes it once released; one that fails to let go is gone
    // all the same.
    static QCoro::Task<void> releaseAndDelete(std::unique_ptr<CameraController> controller);
    // The same for a controller nobody waits for.
    static void release(std::unique_ptr<CameraController> controller);

signals:
    void valueChanged();
    void previewChanged();

protected:
    void updateValue(const std::function<void(CameraValue&)>& change);
    // Marks the controller released and ends its stream.
    void markDisposed();
    // Hands a frame to the image stream, if one runs.
    void deliverFrame(const CameraFramePtr& frame);
    // Throws the error a released or not yet initialised controller gives.
    void requireInitialized(const char* operation) const;

private:
    CameraDescription m_description;
    ResolutionPreset m_preset;
    bool m_enableAudio;
    CameraValue m_value;
    bool m_disposed = false;
    FrameHandler m_onFrame;
};

class CameraService {
public:
    virtual ~CameraService() = default;

    // Fails with CameraException.
    virtual QCoro::Task<QList<CameraDescription>> availableCameras() = 0;
    virtual std::unique_ptr<CameraController> createController(const CameraDescription& description,
                                                               ResolutionPreset preset,
                                                               bool enableAudio) = 0;

    static CameraService& current();
    // Not owned; nullptr restores the service that has no cameras.
    static void setCurrent(CameraService* service);
};

class SimulatedCameraController;

// A device whose cameras film image files: each open camera shows the files in turn, one per
// frame, at a set rate driven by the Timers seam, and records real MP4 files. Frames come as
// yuv420 turned by the camera's sensor orientation on an Android-like device, and upright as
// bgra8888 on an iOS-like one (PlatformInfo decides unless a format is set).
class SimulatedCameraService : public CameraService {
public:
    explicit SimulatedCameraService(QList<CameraDescription> cameras = {});
    ~SimulatedCameraService() override;

    void setCameras(QList<CameraDescription> cameras) { m_cameras = std::move(cameras); }
    // A non-empty code makes availableCameras fail with that error.
    void setFailure(QString code, QString description) {
        m_failureCode = std::move(code);
        m_failureDescription = std::move(description);
    }

    // What the cameras film; read when a controller is initialised. With no files the cameras
    // film a plain grey scene.
    void setImageFiles(QStringList files) { m_files = std::move(files); }
    const QStringList& imageFiles() const { return m_files; }
    void setFramesPerSecond(int fps) { m_fps = qMax(1, fps); }
    int framesPerSecond() const { return m_fps; }
    // Forces the frame format; unset follows PlatformInfo (iOS: bgra8888, else yuv420).
    void setFrameFormat(std::optional<sdk::ImageFormatGroup> format) { m_format = format; }
    std::optional<sdk::ImageFormatGroup> frameFormat() const { return m_format; }
    // Initialisation completes after this many milliseconds of the Timers seam.
    void setOpenDelay(int milliseconds) { m_openDelay = qMax(0, milliseconds); }
    int openDelay() const { return m_openDelay; }
    // A non-empty code makes every later initialisation fail with that error.
    void setInitializeFailure(QString code, QString description) {
        m_initFailureCode = std::move(code);
        m_initFailureDescription = std::move(description);
    }
    const QString& initializeFailureCode() const { return m_initFailureCode; }
    const QString& initializeFailureDescription() const { return m_initFailureDescription; }

    QCoro::Task<QList<CameraDescription>> availableCameras() override;
    std::unique_ptr<CameraController> createController(const CameraDescription& description,
                                                       ResolutionPreset preset,
                                                       bool enableAudio) override;

    // Controllers created so far that still exist, oldest first (tests look at them).
    QList<SimulatedCameraController*> controllers() const;
    int createdCount() const { return m_created; }

private:
    friend class SimulatedCameraController;

    QList<CameraDescription> m_cameras;
    QString m_failureCode;
    QString m_failureDescription;
    QStringList m_files;
    int m_fps = 30;
    std::optional<sdk::ImageFormatGroup> m_format;
    int m_openDelay = 0;
    QString m_initFailureCode;
    QString m_initFailureDescription;
    QList<SimulatedCameraController*> m_controllers;
    int m_created = 0;
};

} // namespace ekyc
