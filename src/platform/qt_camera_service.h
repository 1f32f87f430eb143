#pragma once

#include "platform/camera_service.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaRecorder>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace ekyc {

// The device's cameras through Qt Multimedia (run with QT_MEDIA_BACKEND=ffmpeg). Camera names
// are the devices' ids; Qt reports no sensor orientation, so it is 0 (frames come upright).
class QtCameraService final : public CameraService {
public:
    QCoro::Task<QList<CameraDescription>> availableCameras() override;
    std::unique_ptr<CameraController> createController(const CameraDescription& description,
                                                       ResolutionPreset preset,
                                                       bool enableAudio) override;
};

// A frame of the video sink, turned into the checks' frame type on first use: planar and
// semi-planar 4:2:0 become yuv420 (planes packed row by row), BGRA/BGRX become bgra8888, any
// other pixel format goes through QVideoFrame::toImage into bgra8888.
class QtCameraFrame final : public CameraFrame {
public:
    explicit QtCameraFrame(const QVideoFrame& frame);

protected:
    sdk::CameraImage convert() const override;

private:
    QVideoFrame m_frame;
};

class QtCameraController final : public CameraController {
    Q_OBJECT

public:
    QtCameraController(CameraDescription description, ResolutionPreset preset, bool enableAudio);
    ~QtCameraController() override;

    QImage previewImage() const override;

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> prepareForVideoRecording() override;
    QCoro::Task<void> startVideoRecording() override;
    QCoro::Task<QString> stopVideoRecording() override;
    QCoro::Task<void> dispose() override;

signals:
    // Internal: the camera became active or failed; the recorder changed state or failed.
    void openSettled();
    void recorderSettled();

private:
    void onVideoFrame(const QVideoFrame& frame);

    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QMediaRecorder> m_recorder;
    QString m_openError;
    QString m_recorderError;
    QVideoFrame m_latest;
    mutable QImage m_preview;
    mutable bool m_previewStale = false;
    QString m_recordingPath;
    bool m_discardRecording = false;
};

} // namespace ekyc
