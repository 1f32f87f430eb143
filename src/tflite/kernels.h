#pragma once

// Plain kernels for the operators XNNPACK does not run. They write into buffers the
// interpreter allocated up front and allocate nothing themselves.

#include "tflite/interpreter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ekyc::tflite::detail {

struct ConcatInput {
    const float* data = nullptr;
    const std::vector<int>* dims = nullptr;
};

void concatenate(const ConcatInput* inputs, std::size_t count, int axis,
                 const std::vector<int>& outDims, float* output);

/// A pooling window of 1 x 1: every stride-th pixel.
void subsample(const float* input, const std::vector<int>& inDims, int strideH, int strideW,
               const std::vector<int>& outDims, float* output);

void dequantize(const std::byte* input, ElementType type, std::size_t elements, float scale,
                std::int64_t zeroPoint, float* output);

void clamp(float* values, std::size_t count, float min, float max);

float halfToFloat(std::uint16_t half);

} // namespace ekyc::tflite::detail
