#include "ekyc_sdk/ai_service/face_liveness.h"
#include "ekyc_sdk/utils/detect_isolate.h"
#include "ekyc_sdk/utils/face_liveness_isolate.h"
#include "ekyc_sdk/utils/inage_utils.h"

#include <utility>

namespace ekyc::sdk {

DetectIsolate::DetectIsolate(Executor uiExecutor, Platform platform)
    : IsolateOwner(std::move(uiExecutor))
    , platform_(platform) {}

void DetectIsolate::start() {
    startWorker([platform = platform_,
                 workspace = std::make_shared<DetectWorkspace>()](IsolateData& request) {
        // The user-interface thread has dropped the last reply by the time the next frame is
        // sent, so the last frame is freed here, off that thread.
        workspace->lastFrame.reset();
        handle(request, platform, workspace.get());
    });
}

void DetectIsolate::handle(IsolateData& request, Platform platform, DetectWorkspace* workspace) {
    try {
        DetectWorkspace local;
        DetectWorkspace& own = workspace ? *workspace : local;
        if (!own.detector || own.detectorAddress != request.interpreterAddress) {
            own.detector.emplace(request.interpreterAddress);
            own.detectorAddress = request.interpreterAddress;
        }
        Detector& detector = *own.detector;
        if (request.takeFrame) {
            request.cameraImage = std::exchange(request.takeFrame, nullptr)();
        }
        // The reply carries the upright frame as the camera's planes, which nobody on the face
        // check's path reads as a picture: the whole-frame prediction converts only the pixels
        // its resize takes, and only the crop is converted in full.
        auto image = UprightFrame::of(std::move(request.cameraImage),
                                      ImageUtils::uprightTurns(request.sdkConfig.camera, platform));
        if (!image) {
            throw FrameError("the camera frame's format is not supported");
        }
        auto full = detector.predict(*image);
        RgbaImage cropImage; // travels with the reply; its memory comes back for the next frame
        image->convertPart(ImageUtils::cropRect(image->width(), image->height(), request.sdkConfig),
                           cropImage, own.frame);
        auto crop = detector.predict(cropImage);
        own.lastFrame = image->frame();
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
            request.responsePort.send(LivenessReply{std::nullopt, std::move(request.image)});
            return;
        }
        // One classification per face of the request; the face check always sends one, and
        // its picture goes back with the last reply without a copy.
        for (std::size_t i = 0; i < request.detections.size(); ++i) {
            FaceLiveness faceLiveness(request.interpreterAddress);
            std::optional<std::vector<double>> scores;
            if (auto floats = faceLiveness.predict(request.image)) {
                scores.emplace(floats->begin(), floats->end());
            }
            if (i + 1 == request.detections.size()) {
                request.responsePort.send(
                    LivenessReply{std::move(scores), std::move(request.image)});
            } else {
                request.responsePort.send(LivenessReply{std::move(scores), request.image});
            }
        }
    } catch (const std::exception& error) {
        request.responsePort.send(LivenessFailed{error.what()});
    }
}

} // namespace ekyc::sdk
