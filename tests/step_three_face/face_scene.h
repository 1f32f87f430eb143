#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace ekyc::test {

inline bool faceModelsBuilt() {
    return QFile::exists(QStringLiteral(EKYC_MODELS_DIR "/face_detection_back.tflite"));
}

// Writes the picture the simulated camera films into `directory` and returns its path, or an
// empty text when the fixture is missing. The astronaut's head is large in the middle of a
// portrait picture of the screen's shape, so that the capture frame holds one face big enough
// for a valid verdict.
inline QString writeFaceScene(const QDir& directory) {
    const QImage portrait(
        QStringLiteral(EKYC_SOURCE_DIR "/tests/fixtures/face_detector/astronaut.png"));
    if (portrait.isNull())
        return {};
    QImage scene(390, 844, QImage::Format_RGB32);
    scene.fill(QColor(128, 128, 128));
    QPainter painter(&scene);
    painter.drawImage(QRect(-105, 70, 600, 600), portrait.copy(96, 0, 256, 256));
    painter.end();
    const QString path = directory.filePath(QStringLiteral("face.png"));
    return scene.save(path) ? path : QString();
}

} // namespace ekyc::test
