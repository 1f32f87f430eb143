// libFuzzer target: any bytes given to the model loader are refused with an Error or become a
// model that builds and runs; never a crash, an abort or a leak. See the README for how to run.

#include "tflite/graph.h"
#include "tflite/interpreter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Accepted models whose buffers would not fit the fuzzer's memory limit are only loaded.
constexpr std::size_t kMaxRunBytes = std::size_t(64) << 20;

bool smallEnoughToRun(const ekyc::tflite::Model& model) {
    std::size_t total = 0;
    for (const auto& tensor : model.graph().tensors)
        total += tensor.info.byteSize;
    return total <= kMaxRunBytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ekyc::tflite;
    try {
        const auto model = Model::fromBuffer(std::vector<std::uint8_t>(data, data + size));
        if (!smallEnoughToRun(*model))
            return 0;
        Interpreter interpreter(model);
        interpreter.invoke();
        for (int i = 0; i < interpreter.outputCount(); ++i) {
            std::vector<std::uint8_t> out(interpreter.output(i).byteSize);
            interpreter.copyFromOutput(i, out.data(), out.size());
        }
    } catch (const Error&) {
    }
    return 0;
}
