#pragma once

#include "platform/camera_service.h"
#include "platform/timers.h"

#include <memory>
#include <vector>

namespace ekyc {

class Mp4Writer;

// Builds the frame a camera of the given description delivers for an upright picture:
// yuv420 (Y, then U and V interleaved as Android cameras give them, pixel stride 2) of the
// picture turned counter-clockwise by the sensor orientation, or bgra8888 of the picture as is.
// Any other format group gets the yuv420 planes under its own name (a frame checks refuse).
sdk::CameraImage simulatedFrame(const QImage& upright, sdk::ImageFormatGroup format,
                                int sensorOrientation);

// A camera of SimulatedCameraService: films the service's image files in turn.
class SimulatedCameraController final : public CameraController {
    Q_OBJECT

public:
    SimulatedCameraController(SimulatedCameraService* service, CameraDescription description,
                              ResolutionPreset preset, bool enableAudio);
    ~SimulatedCameraController() override;

    QImage previewImage() const override;

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> prepareForVideoRecording() override;
    QCoro::Task<void> startVideoRecording() override;
    QCoro::Task<QString> stopVideoRecording() override;
    QCoro::Task<void> dispose() override;

    sdk::ImageFormatGroup frameFormat() const { return m_format; }
    // The upright picture size (portrait) that the preview shows and recordings have.
    QSize uprightSize() const;
    bool isOpening() const { return m_opening; }

private:
    friend class SimulatedCameraService;
    struct Scene {
        QImage upright;
        CameraFramePtr frame;
    };

    void loadScenes();
    void tick();
    void discardRecording();

    SimulatedCameraService* m_service;
    sdk::ImageFormatGroup m_format = sdk::ImageFormatGroup::yuv420;
    std::vector<Scene> m_scenes;
    int m_current = -1;
    int m_fps = 30;
    bool m_opening = false;
    TimerHandle m_sensor;
    std::unique_ptr<Mp4Writer> m_writer;
    qint64 m_recordStart = 0;
};

} // namespace ekyc
