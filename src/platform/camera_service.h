#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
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

enum class ResolutionPreset { Low, Medium, High, VeryHigh, UltraHigh, Max };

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

// A camera opened with a resolution preset; pages initialise and release it themselves.
class CameraController : public QObject {
    Q_OBJECT

public:
    CameraController(CameraDescription description, ResolutionPreset preset, bool enableAudio)
        : m_description(std::move(description))
        , m_preset(preset)
        , m_enableAudio(enableAudio) {}

    const CameraDescription& description() const { return m_description; }
    ResolutionPreset resolutionPreset() const { return m_preset; }
    bool enableAudio() const { return m_enableAudio; }

private:
    CameraDescription m_description;
    ResolutionPreset m_preset;
    bool m_enableAudio;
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

// A device with a chosen set of cameras, or one whose camera service fails.
class SimulatedCameraService : public CameraService {
public:
    explicit SimulatedCameraService(QList<CameraDescription> cameras = {})
        : m_cameras(std::move(cameras)) {}

    void setCameras(QList<CameraDescription> cameras) { m_cameras = std::move(cameras); }
    // A non-empty code makes availableCameras fail with that error.
    void setFailure(QString code, QString description) {
        m_failureCode = std::move(code);
        m_failureDescription = std::move(description);
    }

    QCoro::Task<QList<CameraDescription>> availableCameras() override;
    std::unique_ptr<CameraController> createController(const CameraDescription& description,
                                                       ResolutionPreset preset,
                                                       bool enableAudio) override;

private:
    QList<CameraDescription> m_cameras;
    QString m_failureCode;
    QString m_failureDescription;
};

} // namespace ekyc
