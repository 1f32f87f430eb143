#pragma once

#include "ekyc_sdk/utils/rgba_image.h"
#include "ekyc_sdk/utils/sdk_environment.h"
#include "ekyc_sdk/utils/upright_frame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ekyc::tflite {
class Interpreter;
}

namespace ekyc::sdk {

// Resize to the model's input size by nearest neighbour (destination (x, y) takes source
// (floor(x * srcW / dstW), floor(y * srcH / dstH))), red, green, blue per pixel, each channel
// either as it is (0..255) or normalised to (value - 127.5) / 127.5.
class ImageProcessor {
public:
    ImageProcessor(int height, int width, bool normalize);

    int height() const { return height_; }
    int width() const { return width_; }

    // height x width x 3 floats.
    std::vector<float> process(const RgbaImage& image) const;
    // The same into `out`, which holds that many.
    void process(const RgbaImage& image, float* out) const;

private:
    int height_;
    int width_;
    float channel_[256];
    mutable std::vector<int> columns_;
};

// What the three runners share: an interpreter that is loaded from the assets or adopted from
// its native handle, and the pre-processing built on the first prediction.
class ModelRunner {
public:
    ModelRunner(const ModelRunner&) = delete;
    ModelRunner& operator=(const ModelRunner&) = delete;
    virtual ~ModelRunner();

    bool hasInterpreter() const { return interpreter() != nullptr; }
    // The interpreter's native handle for a worker to adopt; 0 while there is none.
    std::uintptr_t interpreterAddress() const;

protected:
    struct Slot;

    ModelRunner();
    // Adopts an existing interpreter at once, or starts loading `assetPath` ("models/...")
    // without waiting: through the executor when there is one, else right here.
    void startLoading(std::optional<std::uintptr_t> interpreter, const std::string& assetPath,
                      const SdkEnvironment& environment, const char* announcement = nullptr);

    tflite::Interpreter* interpreter() const;

    // Input tensor 0's height and width (dimensions 1 and 2), checked against the layout.
    std::pair<int, int> inputSize() const;
    // The processed picture, from the processor built on the first call, written straight
    // into input tensor 0.
    void getProcessedImage(const RgbaImage& image, bool normalize);
    // The same for a frame's upright picture, converting only the pixels the resize takes.
    void getProcessedImage(const UprightFrame& frame, bool normalize);
    // Output tensor `index` as numbers, in tensor order (float32 or uint8 elements), into
    // `values`, which keeps its storage.
    void outputValues(int index, std::vector<double>& values) const;
    std::vector<float> outputFloats(int index) const;

private:
    const ImageProcessor& imageProcessor(bool normalize);

    std::shared_ptr<Slot> slot_;
    std::optional<ImageProcessor> imageProcessor_;
    // The pixels of a frame that the last resize took, kept for their storage.
    RgbaImage sample_;
};

} // namespace ekyc::sdk
