/*
 * Drives the face page on the user-interface thread. runDetect throttles frames, and send packs
 * the interpreter address, reply port and a config copy into a request for the detection worker.
 * Replies arrive through _receivePort on the UI executor, and onReply dispatches them.
 * _isDetecting and _isRecog keep at most one detection and one liveness request in flight; each is
 * cleared by its reply or failure. Callbacks may destroy the object, so each handler checks a weak
 * copy of _alive after calling out.
 */
#include "ekyc_sdk/face_validation/face_validation.h"

#include "ekyc_sdk/face_validation/face_rules.h"

namespace ekyc::sdk {

namespace {

Executor requireExecutor(const SdkEnvironment& environment) {
    // Runs in _isolateUtils's initializer, before the liveness worker and reply port are built on
    // the same executor. Without the executor, no announcement or reply could ever arrive.
    if (!environment.uiExecutor) {
        throw std::invalid_argument("FaceValidation needs the user-interface thread's executor");
    }
    return environment.uiExecutor;
}

} // namespace

FaceValidation::FaceValidation(std::shared_ptr<SdkConfig> sdkConfig,
                               FaceDetectionCallback faceDetectionCallback,
                               FaceLivenessCallback faceLivenessCallback,
                               const SdkEnvironment& environment)
    : _platform(environment.platform)
    , _detector(environment)
    , _isolateUtils(requireExecutor(environment), environment.platform)
    , _faceLivenessIsolate(environment.uiExecutor)
    , _receivePort(environment.uiExecutor, [this](FaceReply reply) { onReply(std::move(reply)); })
    , _sdkConfig(std::move(sdkConfig))
    , faceDetectionCallback(std::move(faceDetectionCallback))
    , faceLivenessCallback(std::move(faceLivenessCallback))
    , _faceLiveness(environment)
    , throttler(300, environment.clock) {
    // Checked before either worker starts, so this throw leaves no thread running.
    if (!_sdkConfig) {
        throw std::invalid_argument("FaceValidation needs an SdkConfig");
    }
    // Each worker announces its queue asynchronously. Until that announcement arrives, hasStarted
    // is false and canSend drops frames.
    _isolateUtils.start();
    _faceLivenessIsolate.start();
}

FaceValidation::~FaceValidation() {
    // The workers use the interpreters that _detector and _faceLiveness own: stop them first.
    _isolateUtils.stop();
    _faceLivenessIsolate.stop();
}

void FaceValidation::changeCamera(const CameraDescription& camera) {
    _sdkConfig->camera = camera;
    _sdkConfig->headTurnCamera.reset();
}

void FaceValidation::runDetect(const CameraImage& frame) {
    // Frames within the throttle's 300 ms window are dropped here. A frame that passes is still
    // dropped while canSend refuses.
    throttler.run([&] {
        if (canSend()) {
            // The frame is copied into the request. send fills in the interpreter, the port and
            // the config.
            send(IsolateData{frame, 0, {}, {}, {}});
        }
    });
}

void FaceValidation::runDetect(std::function<CameraImage()> takeFrame) {
    throttler.run([&] {
        if (canSend()) {
            // Only the factory goes into the request, so the worker builds the frame.
            send(IsolateData{{}, 0, {}, {}, std::move(takeFrame)});
        }
    });
}

// A frame that passed the throttle goes out unless one is in flight, or the worker or the model
// is not ready yet.
bool FaceValidation::canSend() const {
    return !_isDetecting && _isolateUtils.hasStarted() && _detector.hasInterpreter();
}

void FaceValidation::send(IsolateData request) {
    // The config is copied per request, so changes made after sending do not reach a request
    // already queued.
    request.interpreterAddress = _detector.interpreterAddress();
    request.responsePort = _receivePort.sendPort();
    request.sdkConfig = *_sdkConfig;
    // If the push fails, _isDetecting stays false and the next accepted frame tries again.
    _isDetecting = _isolateUtils.send(std::move(request));
}

void FaceValidation::onReply(FaceReply reply) {
    if (auto* detection = std::get_if<DetectionReply>(&reply)) {
        onDetection(*detection);
    } else if (auto* liveness = std::get_if<LivenessReply>(&reply)) {
        // Taken before the callback, because once the callback destroys this object no member may
        // be touched.
        const std::weak_ptr<int> alive = _alive;
        faceLivenessValidation(liveness->scores);
        if (!alive.expired()) {
            // The pending check's picture went to the worker and comes back with its verdict.
            _forRecogBoxImage = std::move(liveness->image);
            _isRecog = false;
        }
    } else if (std::holds_alternative<DetectionFailed>(reply)) {
        // A failed detection only frees the slot for the next frame; no callback is made.
        _isDetecting = false;
    } else if (std::holds_alternative<LivenessFailed>(reply)) {
        // A failed liveness check makes no callback either.
        _isRecog = false;
    }
}

void FaceValidation::onDetection(DetectionReply& reply) {
    const std::weak_ptr<int> alive = _alive;
    // Every detection reply is reported first, before any liveness step.
    faceDetectValidation(reply.full, reply.crop, reply.cropImage);
    if (alive.expired()) {
        return;
    }
    // While a liveness check is pending, new frames are reported but not rechecked. The stored
    // faces stay those of the pending check.
    if (!_isRecog) {
        _forRecogDetections = reply.full;
        _forRecogFaceInCenterBox = reply.crop;
        _isRecog = true;
        if (reply.crop.size() == 1) {
            // The short-circuit means the picture is moved only when a send is actually attempted.
            const bool sent = _faceLivenessIsolate.hasStarted() && _faceLiveness.hasInterpreter() &&
                              _faceLivenessIsolate.send(FaceLivenessIsolateData{
                                  std::move(reply.cropImage), _faceLiveness.interpreterAddress(),
                                  _receivePort.sendPort(), reply.crop});
            if (!sent) {
                _forRecogBoxImage = std::move(reply.cropImage); // unless the send took it
                _isRecog = false;
            }
        } else {
            // With zero or several crop faces there is no liveness run. Judging without scores
            // reports TWO_FACE or NO_FACE at once.
            _forRecogBoxImage = std::move(reply.cropImage);
            faceLivenessValidation(std::nullopt);
            if (alive.expired()) {
                return;
            }
            _isRecog = false;
        }
    }
    // Cleared last, so the next frame goes out only after this reply is fully handled.
    _isDetecting = false;
}

void FaceValidation::faceDetectValidation(const std::vector<Detection>& full,
                                          const std::vector<Detection>& crop,
                                          const RgbaImage& cropImage) {
    // Judged against the shared config as it is now, not the snapshot the request carried.
    const FaceDetectVerdict verdict =
        judgeDetection(full, crop, headTurnLens(*_sdkConfig), _platform);
    // An empty callback is skipped, so either callback may be left unset.
    if (faceDetectionCallback) {
        faceDetectionCallback(crop, cropImage, verdict.isValid,
                              std::string(FaceValidationClassExt::name(verdict.result)),
                              std::string(FaceValidationClassExt::enMessage(verdict.result)),
                              verdict.percent);
    }
}

void FaceValidation::faceLivenessValidation(const std::optional<std::vector<double>>& scores) {
    const FaceLivenessVerdict verdict = judgeLiveness(
        scores, _forRecogDetections, _forRecogFaceInCenterBox, currentSmallFaceThreshold);
    if (faceLivenessCallback) {
        faceLivenessCallback(verdict.isValid,
                             std::string(FaceValidationClassExt::name(verdict.result)),
                             std::string(FaceValidationClassExt::vnMessage(verdict.result)));
    }
}

} // namespace ekyc::sdk
