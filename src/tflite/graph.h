#pragma once

// The validated form of a model that the interpreter executes. Everything here has been
// checked against the file's own declarations at load: indices are in range, shapes agree
// with what each operator produces, constants have exactly their tensor's size.

#include "tflite/interpreter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ekyc::tflite::detail {

enum class OpKind {
    Add,
    AveragePool2D,
    Concatenation,
    Conv2D,
    DepthwiseConv2D,
    Dequantize,
    FullyConnected,
    Logistic,
    MaxPool2D,
    Mul,
    Relu,
    Relu6,
    Reshape,
    ResizeBilinear,
    Softmax,
    Pad,
    Mean,
    PRelu,
    HardSwish,
};

const char* opKindName(OpKind kind);

enum class Padding { Same, Valid };

struct Op {
    OpKind kind = OpKind::Add;
    std::vector<int> inputs; // -1 marks an absent optional input
    std::vector<int> outputs;
    // Clamp of the fused activation; [-inf, +inf] when there is none.
    float outputMin;
    float outputMax;
    Padding padding = Padding::Valid;
    int strideH = 1, strideW = 1;
    int dilationH = 1, dilationW = 1;
    int filterH = 1, filterW = 1; // pooling window
    int axis = 0;                 // concatenation, normalised to be non-negative
    bool keepDims = false;        // fully connected, mean
    bool alignCorners = false, halfPixelCenters = false;
    float beta = 1.0f; // softmax
    // Pad: elements before and after each dimension.
    std::vector<std::size_t> padBefore, padAfter;
    // Resize: output height and width.
    int newHeight = 0, newWidth = 0;
};

/// Storage for constant data with the alignment and slack XNNPACK reads with.
struct ConstantData {
    std::unique_ptr<std::byte[], void (*)(std::byte*)> bytes{nullptr, nullptr};
    std::size_t size = 0;
};

struct Tensor {
    TensorInfo info;
    std::size_t elements = 0;
    const std::byte* constant = nullptr; // constant data, or null for a value computed at run time
    float scale = 0.0f;                  // dequantisation of int8/uint8 values
    std::int64_t zeroPoint = 0;
};

struct Graph {
    std::vector<Tensor> tensors;
    std::vector<Op> ops; // in execution order; folded operators are gone
    std::vector<int> inputs;
    std::vector<int> outputs;
    std::vector<ConstantData> constants;
    int foldedOps = 0;
};

ConstantData allocateConstant(std::size_t bytes);

/// Whether XNNPACK runs the operator; the rest run as plain kernels between XNNPACK runtimes.
bool runsOnXnnpack(const Op& op);

} // namespace ekyc::tflite::detail
