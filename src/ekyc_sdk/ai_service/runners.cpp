/*
 * Each runner's predict logs and returns none while its interpreter is not loaded, otherwise fills
 * input tensor 0, invokes the interpreter and reads its outputs. The two classifiers feed channels
 * unnormalised (0..255) and return output 0 as floats. The detector feeds normalised channels,
 * decodes its box and score outputs against anchors built on its first prediction, then runs
 * suppression on the result.
 */
#include "ekyc_sdk/ai_service/card_liveness.h"
#include "ekyc_sdk/ai_service/detector.h"
#include "ekyc_sdk/ai_service/face_liveness.h"

#include "ekyc_sdk/utils/sdk_log.h"
#include "ekyc_sdk/utils/util_face.h"

#include "tflite/interpreter.h"

#include <chrono>
#include <sstream>

namespace ekyc::sdk {

namespace {

constexpr const char* kNotInitialized = "Interpreter not initialized";

long long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// E.g. {1, 224, 224, 3} prints as "[1, 224, 224, 3]".
std::string printedShape(const std::vector<int>& dims) {
    std::ostringstream text;
    text << '[';
    for (std::size_t i = 0; i < dims.size(); ++i) {
        text << (i ? ", " : "") << dims[i];
    }
    text << ']';
    return text.str();
}

} // namespace

CardLiveness::CardLiveness(const SdkEnvironment& environment) {
    startLoading(std::nullopt, modelPath, environment);
}

std::optional<std::vector<float>> CardLiveness::predict(const RgbaImage& image) {
    if (!hasInterpreter()) {
        log(kNotInitialized);
        return std::nullopt;
    }
    getProcessedImage(image, false);
    interpreter()->invoke();
    return outputFloats(0);
}

FaceLiveness::FaceLiveness(const SdkEnvironment& environment) {
    // The announcement is logged only on Android, at the moment the load runs.
    startLoading(std::nullopt, modelPath, environment,
                 environment.platform == Platform::android ? "init model" : nullptr);
}

FaceLiveness::FaceLiveness(std::uintptr_t interpreter) {
    // An empty environment is enough here, since the adopting path does not use it.
    startLoading(interpreter, modelPath, {});
}

std::optional<std::vector<float>> FaceLiveness::predict(const RgbaImage& image) {
    if (!hasInterpreter()) {
        log(kNotInitialized);
        return std::nullopt;
    }
    const auto start = std::chrono::steady_clock::now();
    getProcessedImage(image, false);
    log("tensor output = " + printedShape(interpreter()->input(0).dims));
    // Milliseconds are divided by 1000, so 42 ms is logged as 0.042 seconds.
    log("preprocess time for recog: " + formatNumber(millisecondsSince(start) / 1000.0));
    log("interpreter");
    const auto inference = std::chrono::steady_clock::now();
    interpreter()->invoke();
    log("Recog time: " + formatNumber(millisecondsSince(inference) / 1000.0));
    return outputFloats(0);
}

const OptionsFace Detector::options{};
const AnchorOption Detector::anchors{};

Detector::Detector(const SdkEnvironment& environment) {
    startLoading(std::nullopt, modelPath, environment);
}

Detector::Detector(std::uintptr_t interpreter) {
    startLoading(interpreter, modelPath, {});
}

std::optional<std::vector<Detection>> Detector::predict(const RgbaImage& image) {
    return detect(image);
}

std::optional<std::vector<Detection>> Detector::predict(const UprightFrame& frame) {
    return detect(frame);
}

template <class Picture>
std::optional<std::vector<Detection>> Detector::detect(const Picture& image) {
    if (!hasInterpreter()) {
        log(kNotInitialized);
        return std::nullopt;
    }
    // The anchors depend only on the static settings, so they are built once and kept.
    if (!anchors_) {
        anchors_ = getAnchors(anchors);
    }
    getProcessedImage(image, true);
    interpreter()->invoke();
    // Output 0 holds the boxes and output 1 the scores; both go into members that keep their
    // storage, and process takes them scores first.
    outputValues(0, boxes_);
    outputValues(1, scores_);
    const auto detections = process(options, scores_, boxes_, *anchors_);
    // Both picture types provide width() and height(), so suppression gets the analysed picture's
    // own size rather than the model's input size.
    return removeInCorrectIndex(origNms(detections, image.width(), image.height()));
}

} // namespace ekyc::sdk
