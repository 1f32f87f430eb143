#pragma once

#include "ekyc_sdk/utils/sdk_environment.h"

#include <QString>

namespace ekyc {

// What the on-device checks get from the app: the platform, the model files and the way back
// to the user-interface thread.
sdk::SdkEnvironment appSdkEnvironment();

// The folder that holds the model files ("models/NAME" is read from it). Until an embedding
// application sets it, the EKYC_MODELS_DIR environment variable, else the build's models.
QString modelsDirectory();
void setModelsDirectory(const QString& directory);

} // namespace ekyc
