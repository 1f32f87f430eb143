#pragma once

#include <stdexcept>

namespace ekyc::sdk {

// Every failure the checks report to their caller.
class SdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A frame that cannot be turned into a picture: unsupported format group, missing strides or
// sizes, planes too short.
class FrameError : public SdkError {
public:
    using SdkError::SdkError;
};

// A check asked its model before the model was loaded (or after loading failed).
class ModelNotLoadedError : public SdkError {
public:
    using SdkError::SdkError;
};

} // namespace ekyc::sdk
