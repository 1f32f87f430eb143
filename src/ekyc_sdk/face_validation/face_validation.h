#pragma once

#include "ekyc_sdk/ai_service/detector.h"
#include "ekyc_sdk/ai_service/face_liveness.h"
#include "ekyc_sdk/callback/face_callbacks.h"
#include "ekyc_sdk/utils/detect_isolate.h"
#include "ekyc_sdk/utils/face_liveness_isolate.h"
#include "ekyc_sdk/utils/sdk_environment.h"
#include "ekyc_sdk/utils/throttler.h"

#include <functional>
#include <memory>

namespace ekyc::sdk {

// Watches the face page's preview: at most one frame per 300 ms, and only when the previous
// one is done, goes to the detection worker; its faces are judged and reported through the
// detection callback, and a single face in the capture frame goes on to the liveness worker,
// whose verdict comes through the liveness callback.
//
// Lives on the user-interface thread: construct, call and destroy it there; the callbacks run
// there too, through the environment's executor, which is required. A callback may destroy
// the FaceValidation.
class FaceValidation {
public:
    FaceValidation(std::shared_ptr<SdkConfig> sdkConfig,
                   FaceDetectionCallback faceDetectionCallback,
                   FaceLivenessCallback faceLivenessCallback, const SdkEnvironment& environment);
    // Stops and joins both workers; replies still on their way are dropped and no callback
    // comes afterwards.
    ~FaceValidation();

    FaceValidation(const FaceValidation&) = delete;
    FaceValidation& operator=(const FaceValidation&) = delete;

    // Hands one camera frame to the check and returns at once.
    void runDetect(const CameraImage& frame);
    // The same for a frame that is made only if the check takes it: `takeFrame` is called at
    // most once, on the detection worker's thread, and not at all for a frame the throttle or
    // the busy flag drops. So the user-interface thread neither copies nor converts frames.
    void runDetect(std::function<CameraImage()> takeFrame);
    // From the next frame on, the new camera's orientation and lens apply, the lens to the
    // head-turn sign too.
    void changeCamera(const CameraDescription& camera);

    double currentSmallFaceThreshold = 0.25;

private:
    bool canSend() const;
    void send(IsolateData request);
    void onReply(FaceReply reply);
    void onDetection(DetectionReply& reply);
    void faceDetectValidation(const std::vector<Detection>& full,
                              const std::vector<Detection>& crop, const RgbaImage& cropImage);
    void faceLivenessValidation(const std::optional<std::vector<double>>& scores);

    Platform _platform;
    Detector _detector;
    DetectIsolate _isolateUtils;
    FaceLivenessIsolate _faceLivenessIsolate;
    ReceivePort<FaceReply> _receivePort;
    bool _isDetecting = false;
    bool _isRecog = false;
    std::shared_ptr<SdkConfig> _sdkConfig;
    FaceDetectionCallback faceDetectionCallback;
    FaceLivenessCallback faceLivenessCallback;
    FaceLiveness _faceLiveness;
    std::vector<Detection> _forRecogDetections;
    std::vector<Detection> _forRecogFaceInCenterBox;
    RgbaImage _forRecogBoxImage;
    Throttler throttler;
    // Expires with this object, so a reply handler sees when a callback destroyed it.
    std::shared_ptr<int> _alive = std::make_shared<int>();
};

} // namespace ekyc::sdk
