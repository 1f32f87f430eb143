#pragma once

// Where the tests find the generated model assets.

#include "ekyc_sdk/utils/sdk_environment.h"

#include <QFile>
#include <QString>

namespace ekyc::sdk::testing {

inline QString modelsDir() {
    return QStringLiteral(EKYC_MODELS_DIR);
}

inline bool hasModel(const char* assetPath) {
    // assetPath is "models/NAME"
    return QFile::exists(modelsDir() + "/" + QString::fromUtf8(assetPath).mid(7));
}

inline AssetReader modelsReader() {
    return modelsDirectoryReader(EKYC_MODELS_DIR);
}

} // namespace ekyc::sdk::testing
