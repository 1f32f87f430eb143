/*
 * Turns RGBA pictures into a model's float input and reads its outputs back, around an interpreter
 * that a runner either loads from the assets or adopts by native handle. The interpreter sits in a
 * shared Slot, and the load closure holds the Slot only weakly, so a runner destroyed before a
 * deferred load runs makes that load do nothing. A runner's first prediction builds its
 * ImageProcessor from input tensor 0's shape, and the normalize flag of that first call holds for
 * the runner's life. Each prediction writes pixels straight into the input tensor, and its outputs
 * are then copied out as floats or doubles.
 */
#include "ekyc_sdk/ai_service/model_runner.h"

#include "ekyc_sdk/utils/sdk_error.h"
#include "ekyc_sdk/utils/sdk_log.h"

#include "tflite/interpreter.h"

#include <cstring>

namespace ekyc::sdk {

ImageProcessor::ImageProcessor(int height, int width, bool normalize)
    : height_(height)
    , width_(width) {
    // A lookup table built once, so process maps each channel byte without arithmetic; normalised,
    // 0 gives -1 and 255 gives 1, while 127 gives about -0.0039 and 128 about 0.0039, since 127.5
    // itself is never hit.
    for (int v = 0; v < 256; ++v) {
        channel_[v] = normalize ? (static_cast<float>(v) - 127.5f) / 127.5f : static_cast<float>(v);
    }
}

std::vector<float> ImageProcessor::process(const RgbaImage& image) const {
    // The size is computed in std::size_t, since the first factor is cast before the
    // multiplication.
    std::vector<float> out(static_cast<std::size_t>(height_) * width_ * 3);
    process(image, out.data());
    return out;
}

void ImageProcessor::process(const RgbaImage& image, float* out) const {
    // An empty picture throws SdkError instead of reading rows from a picture with no pixels.
    if (image.isEmpty()) {
        throw SdkError("an empty picture cannot be classified");
    }
    // The column table is a member that keeps its storage between calls, so a repeated size
    // allocates nothing.
    std::vector<int>& columns = columns_;
    columns.resize(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x) {
        // The product is taken in long long before the division, which floors; e.g. a
        // 640-pixel-wide source into width 256 gives column 255 * 640 / 256 = 637, and every
        // column stays below the source width.
        columns[x] = static_cast<int>(static_cast<long long>(x) * image.width() / width_);
    }
    float* o = out;
    for (int y = 0; y < height_; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y) * image.height() / height_);
        // Pixels are read row by row with a row stride equal to the picture's width.
        const std::uint32_t* row = image.data() + static_cast<std::size_t>(sy) * image.width();
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[columns[x]];
            *o++ = channel_[redOf(p)];
            *o++ = channel_[greenOf(p)];
            *o++ = channel_[blueOf(p)];
        }
    }
}

// owned is set only when this runner loaded the interpreter itself; an adopted interpreter is only
// pointed to, so the Slot's destruction leaves it alone.
struct ModelRunner::Slot {
    std::unique_ptr<tflite::Interpreter> owned;
    tflite::Interpreter* interpreter = nullptr;
};

ModelRunner::ModelRunner()
    : slot_(std::make_shared<Slot>()) {}

ModelRunner::~ModelRunner() = default;

tflite::Interpreter* ModelRunner::interpreter() const {
    return slot_->interpreter;
}

std::uintptr_t ModelRunner::interpreterAddress() const {
    // 0 both before a deferred load has run and after a load that failed.
    return slot_->interpreter ? slot_->interpreter->nativeHandle() : 0;
}

void ModelRunner::startLoading(std::optional<std::uintptr_t> interpreter,
                               const std::string& assetPath, const SdkEnvironment& environment,
                               const char* announcement) {
    // Adoption happens at once, without the executor or the announcement.
    if (interpreter) {
        slot_->interpreter = &tflite::Interpreter::adopt(*interpreter);
        return;
    }
    // The closure holds only a weak pointer so that it does not keep the Slot alive; the asset key
    // gets the "assets/" prefix.
    auto load = [target = std::weak_ptr<Slot>(slot_), reader = environment.assetReader,
                 key = "assets/" + assetPath, announcement] {
        const auto slot = target.lock();
        if (!slot) {
            return;
        }
        if (announcement) {
            log(announcement);
        }
        // Any failure, a missing reader included, is only logged: the interpreter stays null, and
        // each predict then returns none.
        try {
            if (!reader) {
                throw SdkError("no asset reader");
            }
            auto model = tflite::Model::fromBuffer(reader(key));
            slot->owned = std::make_unique<tflite::Interpreter>(std::move(model));
            slot->interpreter = slot->owned.get();
        } catch (const std::exception& error) {
            log(std::string("Error while creating interpreter: ") + error.what());
        }
    };
    // With an executor the load runs later, so hasInterpreter can be false right after
    // construction; without one the model is loaded before the constructor returns.
    if (environment.uiExecutor) {
        environment.uiExecutor(std::move(load));
    } else {
        load();
    }
}

std::pair<int, int> ModelRunner::inputSize() const {
    const tflite::TensorInfo& input = interpreter()->input(0);
    // The layout required is [batch, height, width, 3], with the batch size not checked; e.g.
    // dimensions [1, 256, 256, 3] give {256, 256}.
    if (input.dims.size() != 4 || input.dims[3] != 3 || input.dims[1] <= 0 || input.dims[2] <= 0) {
        throw SdkError("the model's input is not one RGB picture");
    }
    if (input.type != tflite::ElementType::Float32) {
        throw SdkError("the model's input is not made of 32-bit floats");
    }
    return {input.dims[1], input.dims[2]};
}

const ImageProcessor& ModelRunner::imageProcessor(bool normalize) {
    // Built only once: normalize arguments of later calls are ignored.
    if (!imageProcessor_) {
        const auto [height, width] = inputSize();
        imageProcessor_.emplace(height, width, normalize);
    }
    return *imageProcessor_;
}

void ModelRunner::getProcessedImage(const RgbaImage& image, bool normalize) {
    const ImageProcessor& processor = imageProcessor(normalize);
    const tflite::TensorInfo& input = interpreter()->input(0);
    // For a 256 x 256 input, for example, the tensor must hold 256 * 256 * 3 * 4 = 786432 bytes.
    if (input.byteSize !=
        static_cast<std::size_t>(processor.height()) * processor.width() * 3 * sizeof(float)) {
        throw SdkError("the model's input does not match the processed picture");
    }
    processor.process(image, interpreter()->inputFloats(0));
}

void ModelRunner::getProcessedImage(const UprightFrame& frame, bool normalize) {
    // Resizing the sample to its own size takes every pixel of it once, unchanged.
    const ImageProcessor& processor = imageProcessor(normalize);
    // The frame is sampled at exactly the processor's size, so the resize in process then maps
    // each column and row to itself.
    frame.sample(processor.width(), processor.height(), sample_);
    getProcessedImage(sample_, normalize);
}

void ModelRunner::outputValues(int index, std::vector<double>& values) const {
    const tflite::TensorInfo& output = interpreter()->output(index);
    switch (output.type) {
    case tflite::ElementType::Float32: {
        const float* floats = interpreter()->outputFloats(index);
        values.assign(floats, floats + output.byteSize / sizeof(float));
        return;
    }
    case tflite::ElementType::UInt8: {
        // uint8 elements are widened to doubles as they stand; no scale or offset is applied here.
        std::vector<std::uint8_t> bytes(output.byteSize);
        interpreter()->copyFromOutput(index, bytes.data(), bytes.size());
        values.assign(bytes.begin(), bytes.end());
        return;
    }
    default:
        throw SdkError("output " + std::to_string(index) +
                       " of the model is neither float32 nor uint8");
    }
}

std::vector<float> ModelRunner::outputFloats(int index) const {
    const tflite::TensorInfo& output = interpreter()->output(index);
    // Unlike outputValues, only float32 scores are accepted.
    if (output.type != tflite::ElementType::Float32) {
        throw SdkError("the classifier's scores are not 32-bit floats");
    }
    const float* values = interpreter()->outputFloats(index);
    return std::vector<float>(values, values + output.byteSize / sizeof(float));
}

} // namespace ekyc::sdk
