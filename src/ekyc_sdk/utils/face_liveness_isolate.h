#pragma once

#include "ekyc_sdk/utils/detect_isolate.h"

namespace ekyc::sdk {

// The face-liveness worker: classifies the cropped frame.
class FaceLivenessIsolate : public IsolateOwner<FaceLivenessIsolateData> {
public:
    explicit FaceLivenessIsolate(Executor uiExecutor);
    void start();

    static void handle(FaceLivenessIsolateData& request);
};

} // namespace ekyc::sdk
