/*
 * Float kernels for the operators the interpreter runs itself: concatenation along one axis, 1 x 1
 * strided subsampling, dequantisation of float16, int8 and uint8 data, and clamping to a fused
 * activation range. Each one writes row-major data, last dimension fastest, into an output buffer
 * the caller has already sized from the output dims; none of them checks sizes. dequantize relies
 * on halfToFloat for its float16 case.
 */
#include "tflite/kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace ekyc::tflite::detail {

namespace {

// Multiplies dims[from, to); an empty range gives 1, so concatenating on axis 0 makes a single
// outer block.
std::size_t product(const std::vector<int>& dims, std::size_t from, std::size_t to) {
    std::size_t result = 1;
    for (std::size_t k = from; k < to; ++k)
        result *= std::size_t(dims[k]);
    return result;
}

} // namespace

void concatenate(const ConcatInput* inputs, std::size_t count, int axis,
                 const std::vector<int>& outDims, float* output) {
    // Everything before the axis forms the outer blocks; for each block, every input in turn
    // contributes its slab from the axis to the end. Example: inputs [2,3,4] and [2,5,4] on axis 1
    // give outer 2 and chunks of 12 and 20, so each output block is 12 values of the first input
    // followed by 20 of the second.
    const std::size_t outer = product(outDims, 0, std::size_t(axis));
    for (std::size_t o = 0; o < outer; ++o) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::vector<int>& dims = *inputs[k].dims;
            const std::size_t chunk = product(dims, std::size_t(axis), dims.size());
            std::memcpy(output, inputs[k].data + o * chunk, chunk * sizeof(float));
            output += chunk;
        }
    }
}

void subsample(const float* input, const std::vector<int>& inDims, int strideH, int strideW,
               const std::vector<int>& outDims, float* output) {
    // Assumes NHWC layout and copies the whole channel vector of each sampled pixel: input pixel
    // (y * strideH, x * strideW) becomes output pixel (y, x). The output dims, not the input's,
    // bound the loops.
    const std::size_t channels = std::size_t(inDims[3]);
    for (int n = 0; n < outDims[0]; ++n)
        for (int y = 0; y < outDims[1]; ++y)
            for (int x = 0; x < outDims[2]; ++x) {
                const float* source =
                    input + ((std::size_t(n) * std::size_t(inDims[1]) + std::size_t(y) * strideH) *
                                 std::size_t(inDims[2]) +
                             std::size_t(x) * strideW) *
                                channels;
                std::memcpy(output, source, channels * sizeof(float));
                output += channels;
            }
}

void dequantize(const std::byte* input, ElementType type, std::size_t elements, float scale,
                std::int64_t zeroPoint, float* output) {
    for (std::size_t k = 0; k < elements; ++k) {
        // Float16 ignores scale and zero point. Int8 reinterprets each byte as signed. The default
        // case reads the byte as unsigned, which serves uint8. Example: int8 value -10 with zero
        // point -10 and scale 0.5 gives 0.
        switch (type) {
        case ElementType::Float16: {
            std::uint16_t h;
            std::memcpy(&h, input + 2 * k, 2);
            output[k] = halfToFloat(h);
            break;
        }
        case ElementType::Int8:
            output[k] = scale * float(std::int64_t(static_cast<std::int8_t>(input[k])) - zeroPoint);
            break;
        default:
            output[k] = scale * float(std::int64_t(input[k]) - zeroPoint);
            break;
        }
    }
}

void clamp(float* values, std::size_t count, float min, float max) {
    // Both bounds infinite is the loader's default when no fused activation is set, so the pass is
    // skipped entirely.
    if (std::isinf(min) && std::isinf(max))
        return;
    for (std::size_t k = 0; k < count; ++k)
        values[k] = std::min(std::max(values[k], min), max);
}

float halfToFloat(std::uint16_t h) {
    // IEEE binary16 has 1 sign bit, 5 exponent bits with bias 15 and 10 mantissa bits; binary32
    // uses bias 127 and 23 mantissa bits, hence the 13-bit mantissa shift and the rebias by 127 -
    // 15.
    const std::uint32_t sign = std::uint32_t(h & 0x8000) << 16;
    const std::uint32_t exponent = (h >> 10) & 0x1f;
    std::uint32_t mantissa = h & 0x3ff;
    std::uint32_t bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else { // subnormal: renormalise
            int shift = 0;
            // Shifts until the implicit leading bit (bit 10) is set, lowering the exponent once
            // per shift. Example: mantissa 1 needs 10 shifts, giving exponent 127 - 15 + 1 - 10 =
            // 103, which is 2^-24, the smallest half subnormal.
            while ((mantissa & 0x400) == 0) {
                mantissa <<= 1;
                ++shift;
            }
            mantissa &= 0x3ff;
            bits = sign | std::uint32_t(127 - 15 + 1 - shift) << 23 | mantissa << 13;
        }
    } else if (exponent == 0x1f) {
        // An all-ones exponent is infinity when the mantissa is zero and NaN otherwise; the
        // mantissa bits carry over, so a NaN keeps its payload.
        bits = sign | 0x7f800000u | mantissa << 13;
    } else {
        bits = sign | (exponent + 127 - 15) << 23 | mantissa << 13;
    }
    return std::bit_cast<float>(bits);
}

} // namespace ekyc::tflite::detail
