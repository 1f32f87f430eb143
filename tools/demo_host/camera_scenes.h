#pragma once

#include "platform/camera_service.h"

#include <QObject>
#include <QTemporaryDir>

namespace ekyc {
class Navigator;
}

// What the demo's simulated cameras film: a card front while a front-card page is open, a
// card back on a back-card page and a face on the face pages. The card pictures carry the
// colour codes of the stand-in card classifier, so its verdicts are valid front and valid
// back; the face is the face detector's test photograph, its head filling the face frame.
class CameraScenes : public QObject {
    Q_OBJECT

public:
    enum class Scene { Front, Back, Face };

    // Writes the pictures into a temporary folder; throws std::runtime_error when it cannot.
    CameraScenes(ekyc::SimulatedCameraService& service, ekyc::Navigator& navigator,
                 QObject* parent = nullptr);

    QString pictureFile(Scene scene) const;
    // The scene a page drawn by this QML file films ("qrc:/EKyc/step_three/...").
    static Scene sceneFor(const QString& component);

    // A back camera and a front camera of an Android phone.
    static QList<ekyc::CameraDescription> phoneCameras();

private:
    void follow();

    ekyc::SimulatedCameraService& m_service;
    ekyc::Navigator& m_navigator;
    QTemporaryDir m_folder;
};
