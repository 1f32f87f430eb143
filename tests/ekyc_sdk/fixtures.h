/*
 * Resolves face-detector fixture names to absolute paths under the source tree's fixtures folder
 * and loads such pictures as RGBA images.
 */
#pragma once

#include "camera_pictures.h"

#include <QDir>
#include <QString>

namespace ekyc::sdk::testing {

using namespace ekyc::sdk::pictures;

// The face-detector fixtures.
inline QString sharedFixture(const QString& name) {
    return QDir(QStringLiteral(EKYC_SOURCE_DIR "/tests/fixtures/face_detector"))
        .absoluteFilePath(name);
}

inline RgbaImage loadFixture(const QString& path) {
    return loadPicture(path);
}

} // namespace ekyc::sdk::testing
