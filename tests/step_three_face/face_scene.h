#pragma once

#include "face_scene_picture.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace ekyc::test {

inline bool faceModelsBuilt() {
    return QFile::exists(QStringLiteral(EKYC_MODELS_DIR "/face_detection_back.tflite"));
}

// Writes the picture the simulated camera films (the demo's face scene, the astronaut's head
// large inside the face frame, so that the capture frame holds one face big enough for a valid
// verdict) into `directory` and returns its path, or an empty text when the fixture is missing.
inline QString writeFaceScene(const QDir& directory) {
    const QImage scene = faceScene(QImage(
        QStringLiteral(EKYC_SOURCE_DIR "/tests/fixtures/face_detector/astronaut.png")));
    const QString path = directory.filePath(QStringLiteral("face.png"));
    return !scene.isNull() && scene.save(path) ? path : QString();
}

} // namespace ekyc::test
