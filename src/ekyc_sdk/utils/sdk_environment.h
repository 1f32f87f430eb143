#pragma once

#include "ekyc_sdk/utils/executor.h"
#include "ekyc_sdk/utils/sdk_config.h"
#include "ekyc_sdk/utils/throttler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ekyc::sdk {

// Reads one of the app's assets by its key (e.g. "assets/models/face_detection_back.tflite");
// throws when the asset is missing.
using AssetReader = std::function<std::vector<std::uint8_t>(const std::string& key)>;

// An asset reader over a folder of model files: the key "assets/models/NAME" reads
// directory/NAME. Any other key, or a name that leaves the folder, is refused.
AssetReader modelsDirectoryReader(std::string directory);

// What the app hands to a check besides its SdkConfig: the platform it runs on, where the
// models come from, how to reach its user-interface thread, and (for tests) the clock of the
// frame throttle.
struct SdkEnvironment {
    Platform platform = Platform::android;
    AssetReader assetReader;
    // Models load and replies arrive through it; without one, models load inside the
    // constructor (enough for CardValidation, which has no worker).
    Executor uiExecutor;
    Clock clock; // steady clock when empty
};

} // namespace ekyc::sdk
