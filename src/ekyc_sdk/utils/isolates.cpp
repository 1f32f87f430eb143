#include "ekyc_sdk/ai_service/detector.h"
#include "ekyc_sdk/ai_service/face_liveness.h"
#include "ekyc_sdk/utils/detect_isolate.h"
#include "ekyc_sdk/utils/face_liveness_isolate.h"
#include "ekyc_sdk/utils/inage_utils.h"

namespace ekyc::sdk {

DetectIsolate::DetectIsolate(Executor uiExecutor, Platform platform)
    : IsolateOwner(std::move(uiExecutor))
    , platform_(platform) {}

void DetectIsolate::start() {
    startWorker([platform = platform_, scratch = std::make_shared<RgbaImage>()](
                    IsolateData& request) { handle(request, platform, scratch.get()); });
}

void DetectIsolate::handle(IsolateData& request, Platform platform, RgbaImage* scratch) {
    try {
        Detector detector(request.interpreterAddress);
        auto image = ImageUtils::uprightImage(request.cameraImage, request.sdkConfig.camera,
                                              platform, scratch);
        if (!image) {
            throw FrameError("the camera frame's format is not supported");
        }
        auto full = detector.predict(*image);
        RgbaImage cropImage = ImageUtils::cropImage(*image, request.sdkConfig);
        auto crop = detector.predict(cropImage);
        request.responsePort.send(
            DetectionReply{full.value_or(std::vector<Detection>{}), std::move(*image),
                           crop.value_or(std::vector<Detection>{}), std::move(cropImage)});
    } catch (const std::exception& error) {
        request.responsePort.send(DetectionFailed{error.what()});
    }
}

FaceLivenessIsolate::FaceLivenessIsolate(Executor uiExecutor)
    : IsolateOwner(std::move(uiExecutor)) {}

void FaceLivenessIsolate::start() {
    startWorker(&FaceLivenessIsolate::handle);
}

void FaceLivenessIsolate::handle(FaceLivenessIsolateData& request) {
    try {
        if (request.detections.empty()) {
            request.responsePort.send(LivenessReply{std::nullopt, request.image});
            return;
        }
        // One classification per face of the request; the face check always sends one.
        for (std::size_t i = 0; i < request.detections.size(); ++i) {
            FaceLiveness faceLiveness(request.interpreterAddress);
            std::optional<std::vector<double>> scores;
            if (auto floats = faceLiveness.predict(request.image)) {
                scores.emplace(floats->begin(), floats->end());
            }
            request.responsePort.send(LivenessReply{std::move(scores), request.image});
        }
    } catch (const std::exception& error) {
        request.responsePort.send(LivenessFailed{error.what()});
    }
}

} // namespace ekyc::sdk
