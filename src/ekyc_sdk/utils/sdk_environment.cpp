/*
 * Builds an asset reader that turns keys under the models prefix into paths of files in one folder
 * and returns each file's bytes whole.
 */
#include "ekyc_sdk/utils/sdk_environment.h"

#include "ekyc_sdk/utils/sdk_error.h"

#include <fstream>
#include <iterator>

namespace ekyc::sdk {

AssetReader modelsDirectoryReader(std::string directory) {
    return [directory = std::move(directory)](const std::string& key) {
        static const std::string prefix = "assets/models/";
        // rfind from position 0 only tests that the key starts with the prefix.
        if (key.rfind(prefix, 0) != 0) {
            throw SdkError("no model asset " + key);
        }
        const std::string name = key.substr(prefix.size());
        // An empty name, a slash, "." or ".." would not name a file inside the folder.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
            throw SdkError("no model asset " + key);
        }
        std::ifstream file(directory + "/" + name, std::ios::binary);
        if (!file) {
            throw SdkError("cannot read the asset " + key + " from " + directory);
        }
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
    };
}

} // namespace ekyc::sdk
