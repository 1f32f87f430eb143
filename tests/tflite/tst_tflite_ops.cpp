// Each operator of the runtime against a naive reference kernel, on models made by the
// writer: odd sizes, SAME and VALID padding, strides 1 and 2, dilation, fused activations.

#include "model_writer.h"
#include "reference_kernels.h"
#include "tflite/interpreter.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>

using namespace ekyc;
using namespace ekyc::modeltools;
using reference::Shape;
using Op = format::BuiltinOperator;
using Act = format::ActivationFunctionType;

namespace {

// Used by bounds as the open end of a clamp range, so an activation with no upper or lower limit
// leaves values unchanged.
constexpr float kInf = std::numeric_limits<float>::infinity();

// One engine shared by every call and seeded once. The data a case gets depends on which cases
// drew values before it in the same process, but a given run order always gives the same values.
// Values are uniform in [lo, hi).
std::vector<float> randomValues(std::size_t n, float lo = -1.0f, float hi = 1.0f) {
    static std::mt19937 engine(1234);
    std::uniform_real_distribution<float> dist(lo, hi);
    std::vector<float> v(n);
    for (float& x : v)
        x = dist(engine);
    return v;
}

// Turns a fused activation into the clamp range handed to the reference kernels and to
// reference::activate. NONE, and any value not listed, falls to the infinite range, meaning no
// clamp. For example, RELU6 gives [0, 6], so 7.3 becomes 6 and -0.2 becomes 0.
std::pair<float, float> bounds(Act a) {
    switch (a) {
    case Act::RELU:
        return {0.0f, kInf};
    case Act::RELU6:
        return {0.0f, 6.0f};
    case Act::RELU_N1_TO_1:
        return {-1.0f, 1.0f};
    default:
        return {-kInf, kInf};
    }
}

/// A one-operator (or few-operator) model with its inputs and the expected first output.
struct Case {
    // The model being built. The test calls finish() on it to get the bytes the interpreter loads.
    ModelWriter writer;
    // One vector per model input, in the order passed to setInputs. The test checks their count
    // against the interpreter's input count, then copies input(i).byteSize bytes from each.
    std::vector<std::vector<float>> inputs;
    // Compared element by element against output 0 only, up to this vector's length.
    std::vector<float> expected;
    // Also used to declare the model's output tensor, so the declared shape and the shape the test
    // checks come from the same place.
    Shape expectedShape;
};

// Applies the same stride and dilation to both axes. Shared by conv and unreadValue.
format::Conv2DOptionsT convOptions(bool same, int stride, Act act, int dilation = 1) {
    format::Conv2DOptionsT o;
    o.padding = same ? format::Padding::SAME : format::Padding::VALID;
    o.stride_w = o.stride_h = stride;
    o.dilation_w_factor = o.dilation_h_factor = dilation;
    o.fused_activation_function = act;
    return o;
}

// Filters are laid out output-channel first, so filter[0] is the bias length. When bias is false,
// the operand index is -1 in place of a bias tensor.
Case conv(Shape in, Shape filter, bool same, int stride, Act act, int dilation = 1,
          bool bias = true) {
    Case c;
    auto& w = c.writer;
    const auto x = randomValues(reference::count(in));
    const auto f = randomValues(reference::count(filter));
    const auto b = bias ? randomValues(std::size_t(filter[0])) : std::vector<float>{};
    const auto [lo, hi] = bounds(act);
    // The reference runs before any tensor is declared because it fills c.expectedShape, and the
    // output tensor on the next lines takes that shape. The option braces hold padding, both
    // strides, then both dilations.
    c.expected = reference::conv(x, in, f, filter, b, {same, stride, stride, dilation, dilation},
                                 lo, hi, c.expectedShape);
    const int input = w.tensor("in", in);
    const int out = w.tensor("out", c.expectedShape);
    w.op(Op::CONV_2D,
         {input, w.constant("filter", filter, f), bias ? w.constant("bias", {filter[0]}, b) : -1},
         {out}, options(convOptions(same, stride, act, dilation)));
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

// The TFLite filter has shape {1, k, k, C*M}. For "depthwise 3x3 valid s2 relu6 x2" with 3
// channels and M=2, that is {1,3,3,6}, 6 bias values, and a reference filter shape of {6,3,3,1}.
Case depthwise(Shape in, int multiplier, int k, bool same, int stride, Act act, int dilation = 1) {
    Case c;
    auto& w = c.writer;
    const Shape filter{1, k, k, in[3] * multiplier};
    const auto x = randomValues(reference::count(in));
    const auto f = randomValues(reference::count(filter));
    const auto b = randomValues(std::size_t(filter[3]));
    const auto [lo, hi] = bounds(act);
    // Depthwise with multiplier M is a grouped convolution with C groups of M outputs each.
    c.expected =
        reference::conv(x, in, reference::depthwiseAsGrouped(f, filter), {filter[3], k, k, 1}, b,
                        {same, stride, stride, dilation, dilation}, lo, hi, c.expectedShape);
    const int input = w.tensor("in", in);
    const int out = w.tensor("out", c.expectedShape);
    format::DepthwiseConv2DOptionsT o;
    o.padding = same ? format::Padding::SAME : format::Padding::VALID;
    o.stride_w = o.stride_h = stride;
    o.dilation_w_factor = o.dilation_h_factor = dilation;
    o.depth_multiplier = multiplier;
    o.fused_activation_function = act;
    w.op(Op::DEPTHWISE_CONV_2D,
         {input, w.constant("filter", filter, f), w.constant("bias", {filter[3]}, b)}, {out},
         options(o));
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

// Dilation is fixed at 1 in the reference call. Inputs span [-3, 3), so RELU and RELU6 both clamp
// some values.
Case pool(bool max, Shape in, int k, bool same, int stride, Act act) {
    Case c;
    auto& w = c.writer;
    const auto x = randomValues(reference::count(in), -3.0f, 3.0f);
    const auto [lo, hi] = bounds(act);
    c.expected =
        reference::pool(x, in, k, k, {same, stride, stride, 1, 1}, max, lo, hi, c.expectedShape);
    const int input = w.tensor("in", in);
    const int out = w.tensor("out", c.expectedShape);
    format::Pool2DOptionsT o;
    o.padding = same ? format::Padding::SAME : format::Padding::VALID;
    o.stride_w = o.stride_h = stride;
    o.filter_width = o.filter_height = k;
    o.fused_activation_function = act;
    w.op(max ? Op::MAX_POOL_2D : Op::AVERAGE_POOL_2D, {input}, {out}, options(o));
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

// With constantB, operand b is baked into the model as a constant. The model then has one input,
// and c.inputs holds only x.
Case binary(bool add, Shape a, Shape b, Act act, bool constantB = false) {
    Case c;
    auto& w = c.writer;
    const auto x = randomValues(reference::count(a), -4.0f, 4.0f);
    const auto y = randomValues(reference::count(b), -4.0f, 4.0f);
    const auto [lo, hi] = bounds(act);
    // The lambda applies the op and then the activation clamp to each broadcast pair. lo and hi
    // are copied through init-captures because structured bindings cannot be named in a lambda
    // capture before C++20.
    c.expected = reference::broadcast(
        x, a, y, b,
        [add, lo = lo, hi = hi](float p, float q) {
            return reference::activate(add ? p + q : p * q, lo, hi);
        },
        c.expectedShape);
    const int ia = w.tensor("a", a);
    const int ib = constantB ? w.constant("b", b, y) : w.tensor("b", b);
    const int out = w.tensor("out", c.expectedShape);
    if (add) {
        format::AddOptionsT o;
        o.fused_activation_function = act;
        w.op(Op::ADD, {ia, ib}, {out}, options(o));
    } else {
        format::MulOptionsT o;
        o.fused_activation_function = act;
        w.op(Op::MUL, {ia, ib}, {out}, options(o));
    }
    w.setInputs(constantB ? std::vector<int>{ia} : std::vector<int>{ia, ib});
    w.setOutputs({out});
    c.inputs =
        constantB ? std::vector<std::vector<float>>{x} : std::vector<std::vector<float>>{x, y};
    return c;
}

// Uses a fixed 1x5x7x3 shape (105 values) drawn from [-8, 8), which reaches past the bends of
// RELU6 and HARD_SWISH. The expected value is f applied to each element. The operator gets no
// options.
Case unary(Op code, std::function<float(float)> f) {
    Case c;
    auto& w = c.writer;
    const Shape shape{1, 5, 7, 3};
    const auto x = randomValues(reference::count(shape), -8.0f, 8.0f);
    for (float v : x)
        c.expected.push_back(f(v));
    c.expectedShape = shape;
    const int input = w.tensor("in", shape);
    const int out = w.tensor("out", shape);
    w.op(code, {input}, {out});
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

// The input is treated as rows of its last dimension. Weights are {outputs, inner}, and sums are
// accumulated in double.
Case fullyConnected(Shape in, int outputs, bool keepDims, bool bias, Act act) {
    Case c;
    auto& w = c.writer;
    const int inner = in.back();
    const auto x = randomValues(reference::count(in));
    const auto weights = randomValues(std::size_t(outputs * inner));
    // Without bias, b holds zeros so the loop below stays uniform. No bias tensor is written in
    // that case, and -1 stands in its place.
    const auto b =
        bias ? randomValues(std::size_t(outputs)) : std::vector<float>(std::size_t(outputs), 0.0f);
    const auto [lo, hi] = bounds(act);
    const std::size_t rows = x.size() / std::size_t(inner);
    for (std::size_t r = 0; r < rows; ++r)
        for (int o = 0; o < outputs; ++o) {
            double acc = b[o];
            for (int i = 0; i < inner; ++i)
                acc += double(x[r * inner + i]) * weights[o * inner + i];
            c.expected.push_back(reference::activate(float(acc), lo, hi));
        }
    // With keepDims, only the last dimension changes: {2,3,12} gives {2,3,5}. Otherwise the input
    // flattens to rows: {3,1,1,12} has 36/12 = 3 rows and gives {3,4}.
    if (keepDims) {
        c.expectedShape = in;
        c.expectedShape.back() = outputs;
    } else {
        c.expectedShape = {int(rows), outputs};
    }
    const int input = w.tensor("in", in);
    const int out = w.tensor("out", c.expectedShape);
    format::FullyConnectedOptionsT o;
    o.keep_num_dims = keepDims;
    o.fused_activation_function = act;
    w.op(Op::FULLY_CONNECTED,
         {input, w.constant("weights", {outputs, inner}, weights),
          bias ? w.constant("bias", {outputs}, b) : -1},
         {out}, options(o));
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

// Each row of the last dimension is normalised on its own; {2,10} means 2 rows of 10.
Case softmax(Shape shape, float beta) {
    Case c;
    auto& w = c.writer;
    const auto x = randomValues(reference::count(shape), -5.0f, 5.0f);
    const int inner = shape.back();
    for (std::size_t r = 0; r < x.size() / inner; ++r) {
        // The row maximum is subtracted before exp so the largest term is exp(0). beta scales the
        // shifted logits.
        double top = -INFINITY, sum = 0;
        for (int i = 0; i < inner; ++i)
            top = std::max(top, double(x[r * inner + i]));
        for (int i = 0; i < inner; ++i)
            sum += std::exp(beta * (x[r * inner + i] - top));
        for (int i = 0; i < inner; ++i)
            c.expected.push_back(float(std::exp(beta * (x[r * inner + i] - top)) / sum));
    }
    c.expectedShape = shape;
    const int input = w.tensor("in", shape);
    const int out = w.tensor("out", shape);
    format::SoftmaxOptionsT o;
    o.beta = beta;
    w.op(Op::SOFTMAX, {input}, {out}, options(o));
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

// The output shape is the first part's shape with the axis dimension summed. All parts must agree
// on every other dimension.
Case concatenation(std::vector<Shape> parts, int axis) {
    Case c;
    auto& w = c.writer;
    const int rank = int(parts[0].size());
    const int a = axis < 0 ? axis + rank : axis;
    c.expectedShape = parts[0];
    c.expectedShape[a] = 0;
    std::vector<int> inputs;
    for (const Shape& p : parts) {
        c.expectedShape[a] += p[a];
        c.inputs.push_back(randomValues(reference::count(p)));
        inputs.push_back(w.tensor("in", p));
    }
    // outer is the product of the dimensions before the axis. For each outer index, each part
    // contributes one contiguous chunk of count/outer values. For {1,3,4,2} and {1,3,4,5} on axis
    // 3, outer is 12, chunks are 2 and 5 values, and the output is {1,3,4,7}.
    std::size_t outer = 1;
    for (int k = 0; k < a; ++k)
        outer *= std::size_t(parts[0][k]);
    for (std::size_t o = 0; o < outer; ++o)
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::size_t chunk = c.inputs[i].size() / outer;
            c.expected.insert(c.expected.end(), c.inputs[i].begin() + o * chunk,
                              c.inputs[i].begin() + (o + 1) * chunk);
        }
    const int out = w.tensor("out", c.expectedShape);
    format::ConcatenationOptionsT o;
    o.axis = axis;
    w.op(Op::CONCATENATION, inputs, {out}, options(o));
    w.setInputs(inputs);
    w.setOutputs({out});
    return c;
}

// The size operand is an int tensor of shape {2} holding {oh, ow}. Batch and channels pass through
// unchanged.
Case resize(Shape in, int oh, int ow, bool alignCorners, bool halfPixel) {
    Case c;
    auto& w = c.writer;
    const auto x = randomValues(reference::count(in));
    c.expected = reference::resizeBilinear(x, in, oh, ow, alignCorners, halfPixel);
    c.expectedShape = {in[0], oh, ow, in[3]};
    const int input = w.tensor("in", in);
    const int out = w.tensor("out", c.expectedShape);
    format::ResizeBilinearOptionsT o;
    o.align_corners = alignCorners;
    o.half_pixel_centers = halfPixel;
    w.op(Op::RESIZE_BILINEAR, {input, w.constantInts("size", {2}, {oh, ow})}, {out}, options(o));
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

Case pad() {
    Case c;
    auto& w = c.writer;
    const Shape in{1, 3, 4, 2};
    // Paddings form a 4x2 table of before and after counts, one row per dimension: N 0,0; H 1,2; W
    // 2,1; C 0,1. So 3x4x2 becomes 6x7x3.
    const std::vector<int> p{0, 0, 1, 2, 2, 1, 0, 1};
    const auto x = randomValues(reference::count(in));
    c.expectedShape = {1, 6, 7, 3};
    // Every position not written by the loop below stays zero, which is the padded border.
    c.expected.assign(reference::count(c.expectedShape), 0.0f);
    // Batch is 1, so the index omits it: row y+1, column xx+2, channel ch of a 7-wide, 3-channel
    // output.
    for (int y = 0; y < 3; ++y)
        for (int xx = 0; xx < 4; ++xx)
            for (int ch = 0; ch < 2; ++ch)
                c.expected[((y + 1) * 7 + xx + 2) * 3 + ch] = x[(y * 4 + xx) * 2 + ch];
    const int input = w.tensor("in", in);
    const int out = w.tensor("out", c.expectedShape);
    w.op(Op::PAD, {input, w.constantInts("paddings", {4, 2}, p)}, {out},
         options(format::PadOptionsT{}));
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

// Averages over H and W (axes given as 2, 1) for each batch and channel, 5*7 = 35 positions each.
// Both output shapes hold the same 6 values, batch-major.
Case mean(bool keepDims) {
    Case c;
    auto& w = c.writer;
    const Shape in{2, 5, 7, 3};
    const auto x = randomValues(reference::count(in));
    for (int n = 0; n < 2; ++n)
        for (int ch = 0; ch < 3; ++ch) {
            double sum = 0;
            for (int p = 0; p < 35; ++p)
                sum += x[(n * 35 + p) * 3 + ch];
            c.expected.push_back(float(sum / 35));
        }
    c.expectedShape = keepDims ? Shape{2, 1, 1, 3} : Shape{2, 3};
    const int input = w.tensor("in", in);
    const int out = w.tensor("out", c.expectedShape);
    format::ReducerOptionsT o;
    o.keep_dims = keepDims;
    w.op(Op::MEAN, {input, w.constantInts("axes", {2}, {2, 1})}, {out}, options(o));
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

// Alpha of shape {1,1,3} broadcasts along the channel axis, which varies fastest, so element k
// uses alpha[k % 3]. Zero and positive inputs pass through unchanged.
Case prelu() {
    Case c;
    auto& w = c.writer;
    const Shape in{1, 4, 5, 3};
    const auto x = randomValues(reference::count(in), -2.0f, 2.0f);
    const std::vector<float> alpha{0.1f, -0.5f, 2.0f};
    for (std::size_t k = 0; k < x.size(); ++k)
        c.expected.push_back(x[k] >= 0 ? x[k] : x[k] * alpha[k % 3]);
    c.expectedShape = in;
    const int input = w.tensor("in", in);
    const int out = w.tensor("out", in);
    w.op(Op::PRELU, {input, w.constant("alpha", {1, 1, 3}, alpha)}, {out});
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

/// The requested shape as an operand, or only in the options with the operand left absent.
Case reshape(bool operand) {
    Case c;
    auto& w = c.writer;
    // 60 = 1*5*6*2. Reshape keeps the data order, so the expected values equal the input. The -1
    // resolves to 60/(1*2) = 30.
    const auto x = randomValues(60);
    c.expected = x;
    c.expectedShape = {1, 30, 2};
    const int input = w.tensor("in", {1, 5, 6, 2});
    const int out = w.tensor("out", c.expectedShape);
    format::ReshapeOptionsT o;
    o.new_shape = {1, -1, 2};
    w.op(Op::RESHAPE, {input, operand ? w.constantInts("shape", {3}, {1, -1, 2}) : -1}, {out},
         options(o));
    w.setInputs({input});
    w.setOutputs({out});
    c.inputs = {x};
    return c;
}

/// Float16 weights behind DEQUANTIZE (folded at load) and an int8 input dequantised at run time.
Case dequantize() {
    // The model has two DEQUANTIZE paths feeding one MUL: constant float16 weights, and an int8
    // model input.
    Case c;
    auto& w = c.writer;
    // 1.5, -2, 0.25 as float16
    const std::vector<std::uint8_t> half{0x00, 0x3e, 0x00, 0xc0, 0x00, 0x34};
    const int weights16 = w.constantBytes("w16", {3}, format::TensorType::FLOAT16, half);
    const int weights = w.tensor("w", {3});
    w.op(Op::DEQUANTIZE, {weights16}, {weights});
    // Quantization is attached directly to the subgraph tensor after it is created, with scale 0.5
    // and zero point 3.
    const int q = w.tensor("q", {1, 2, 3}, format::TensorType::INT8);
    auto quant = std::make_unique<format::QuantizationParametersT>();
    quant->scale = {0.5f};
    quant->zero_point = {3};
    w.subgraph().tensors[q]->quantization = std::move(quant);
    const int x = w.tensor("x", {1, 2, 3});
    w.op(Op::DEQUANTIZE, {q}, {x});
    const int out = w.tensor("out", {1, 2, 3});
    w.op(Op::MUL, {x, weights}, {out}, options(format::MulOptionsT{}));
    w.setInputs({q});
    w.setOutputs({out});
    // The expected value is 0.5*(raw-3)*scale. For k=4: 0.5*(127-3)*-2 = -124. For k=5:
    // 0.5*(-128-3)*0.25 = -16.375.
    const std::vector<std::int8_t> raw{-7, 0, 3, 5, 127, -128};
    const std::vector<float> scale{1.5f, -2.0f, 0.25f};
    // Two floats give 8 bytes of storage for the 6 raw bytes. The test copies only
    // input(0).byteSize bytes from this vector.
    std::vector<float> packed(2); // 6 bytes of int8 carried in a float vector
    std::memcpy(packed.data(), raw.data(), raw.size());
    c.inputs = {packed};
    for (std::size_t k = 0; k < raw.size(); ++k)
        c.expected.push_back(0.5f * float(raw[k] - 3) * scale[k % 3]);
    c.expectedShape = {1, 2, 3};
    return c;
}

/// XNNPACK partitions on both sides of a plain-kernel concatenation.
Case mixedPlan() {
    // The graph sends the input through RELU into a and through a multiply by the constant 2 into
    // b. It joins them on channels into 6 channels, then applies RELU6.
    Case c;
    auto& w = c.writer;
    const Shape in{1, 5, 6, 3};
    const auto x = randomValues(reference::count(in));
    const int input = w.tensor("in", in);
    const int a = w.tensor("a", in), b = w.tensor("b", in);
    w.op(Op::RELU, {input}, {a});
    w.op(Op::MUL, {input, w.constant("two", {1}, {2.0f})}, {b}, options(format::MulOptionsT{}));
    const int joined = w.tensor("joined", {1, 5, 6, 6});
    format::ConcatenationOptionsT o;
    o.axis = 3;
    w.op(Op::CONCATENATION, {a, b}, {joined}, options(o));
    const int out = w.tensor("out", {1, 5, 6, 6});
    w.op(Op::RELU6, {joined}, {out});
    w.setInputs({input});
    w.setOutputs({out});
    // There are 30 = 5*6 pixels. Each pixel gives 3 values of clamp(x, 0, 6), since RELU then
    // RELU6 equals one clamp, followed by 3 values of clamp(2x, 0, 6).
    for (std::size_t p = 0; p < 30; ++p) {
        for (int ch = 0; ch < 3; ++ch)
            c.expected.push_back(std::min(std::max(x[p * 3 + ch], 0.0f), 6.0f));
        for (int ch = 0; ch < 3; ++ch)
            c.expected.push_back(std::min(std::max(2 * x[p * 3 + ch], 0.0f), 6.0f));
    }
    c.expectedShape = {1, 5, 6, 6};
    c.inputs = {x};
    return c;
}

/// A computed value that nothing reads still needs somewhere to go.
Case unreadValue() {
    // Starts from the RELU case and adds a CONV_2D from the same model input into a tensor that
    // nothing reads and that is not an output. The expected output of the RELU case is unchanged.
    Case c = unary(Op::RELU, [](float v) { return std::max(v, 0.0f); });
    auto& w = c.writer;
    const int dead = w.tensor("dead", {1, 5, 7, 2});
    // The filter {2,1,1,3} is a 1x1 convolution from 3 channels to 2, matching the {1,5,7,2} shape
    // of dead. It has no bias.
    w.op(Op::CONV_2D,
         {w.subgraph().inputs[0], w.constant("filter", {2, 1, 1, 3}, randomValues(6)), -1}, {dead},
         options(convOptions(true, 1, Act::NONE)));
    return c;
}

// A function-local static, built on first use and keyed by row name. std::map iterates in QString
// order, which fixes the order the data rows are added.
const std::map<QString, std::function<Case()>>& cases() {
    static const std::map<QString, std::function<Case()>> table = {
        {"conv 3x3 same s1",
         [] {
             return conv({1, 7, 9, 3}, {4, 3, 3, 3}, true, 1, Act::NONE);
         }},
        {"conv 3x3 valid s2 relu",
         [] {
             return conv({1, 9, 8, 3}, {5, 3, 3, 3}, false, 2, Act::RELU);
         }},
        {"conv 5x5 same s2 relu6",
         [] {
             return conv({1, 11, 7, 2}, {3, 5, 5, 2}, true, 2, Act::RELU6);
         }},
        {"conv 3x3 same dilation 2",
         [] {
             // A dilation of 2 makes the 3x3 filter span 5x5 input positions.
             return conv({1, 9, 10, 2}, {3, 3, 3, 2}, true, 1, Act::NONE, 2);
         }},
        {"conv 1x1 no bias batch 2",
         [] {
             return conv({2, 5, 3, 4}, {6, 1, 1, 4}, false, 1, Act::RELU_N1_TO_1, 1, false);
         }},
        {"conv grouped",
         [] {
             // The filter depth of 2 against 4 input channels gives 2 groups, each making 3 of the
             // 6 outputs.
             return conv({1, 6, 7, 4}, {6, 3, 3, 2}, true, 1, Act::NONE);
         }},
        {"depthwise 3x3 same s1",
         [] {
             return depthwise({1, 7, 9, 5}, 1, 3, true, 1, Act::NONE);
         }},
        {"depthwise 3x3 valid s2 relu6 x2",
         [] {
             return depthwise({1, 9, 7, 3}, 2, 3, false, 2, Act::RELU6);
         }},
        {"depthwise 5x5 same s2 relu",
         [] {
             return depthwise({1, 11, 13, 4}, 1, 5, true, 2, Act::RELU);
         }},
        {"depthwise 3x3 dilation 2",
         [] {
             return depthwise({1, 9, 9, 2}, 1, 3, true, 1, Act::NONE, 2);
         }},
        {"max pool 2x2 valid s2",
         [] {
             return pool(true, {1, 7, 9, 3}, 2, false, 2, Act::NONE);
         }},
        {"max pool 3x3 same s2 relu",
         [] {
             return pool(true, {1, 7, 8, 3}, 3, true, 2, Act::RELU);
         }},
        {"max pool 1x1 s2",
         [] {
             // With a 1x1 window, each output is a single input element taken every second row and
             // column.
             return pool(true, {1, 7, 8, 3}, 1, true, 2, Act::NONE);
         }},
        {"average pool 3x3 same s1",
         [] {
             return pool(false, {1, 5, 7, 2}, 3, true, 1, Act::NONE);
         }},
        {"average pool 2x2 valid s2 relu6",
         [] {
             return pool(false, {1, 8, 9, 2}, 2, false, 2, Act::RELU6);
         }},
        {"average pool 3x3 same s2",
         [] {
             return pool(false, {1, 7, 7, 3}, 3, true, 2, Act::NONE);
         }},
        {"add same shape relu",
         [] {
             return binary(true, {1, 5, 7, 3}, {1, 5, 7, 3}, Act::RELU);
         }},
        {"add broadcast channel",
         [] {
             // The constant bias of shape {3} broadcasts over every pixel's channels.
             return binary(true, {1, 5, 7, 3}, {3}, Act::NONE, true);
         }},
        {"mul broadcast relu6",
         [] {
             // Both operands are model inputs here; a's size-1 axes broadcast against b.
             return binary(false, {1, 1, 7, 1}, {1, 5, 7, 3}, Act::RELU6);
         }},
        {"mul by scalar",
         [] {
             return binary(false, {1, 896, 16}, {1}, Act::NONE, true);
         }},
        {"mul by rank-0 scalar",
         [] {
             // An empty shape gives a rank-0 constant.
             return binary(false, {1, 7, 3}, {}, Act::NONE, true);
         }},
        {"relu", [] { return unary(Op::RELU, [](float v) { return std::max(v, 0.0f); }); }},
        {"relu6",
         [] {
             return unary(Op::RELU6, [](float v) { return std::min(std::max(v, 0.0f), 6.0f); });
         }},
        {"logistic",
         [] { return unary(Op::LOGISTIC, [](float v) { return 1.0f / (1.0f + std::exp(-v)); }); }},
        {"hard swish",
         [] {
             return unary(Op::HARD_SWISH, [](float v) {
                 return v * std::min(std::max(v + 3.0f, 0.0f), 6.0f) / 6.0f;
             });
         }},
        {"prelu", prelu},
        {"pad", pad},
        {"reshape", [] { return reshape(true); }},
        {"reshape by its options", [] { return reshape(false); }},
        {"concatenation channels",
         [] {
             return concatenation({{1, 3, 4, 2}, {1, 3, 4, 5}}, 3);
         }},
        {"concatenation rows",
         [] {
             return concatenation({{1, 4, 16}, {1, 2, 16}, {1, 1, 16}}, 1);
         }},
        {"concatenation negative axis",
         [] {
             return concatenation({{2, 3}, {2, 1}}, -1);
         }},
        {"fully connected relu",
         [] {
             return fullyConnected({1, 12}, 5, false, true, Act::RELU);
         }},
        {"fully connected keep dims",
         [] {
             return fullyConnected({2, 3, 12}, 5, true, true, Act::NONE);
         }},
        {"fully connected flattens, no bias",
         [] {
             return fullyConnected({3, 1, 1, 12}, 4, false, false, Act::NONE);
         }},
        {"softmax",
         [] {
             return softmax({2, 10}, 1.0f);
         }},
        {"softmax beta",
         [] {
             return softmax({1, 27}, 0.5f);
         }},
        {"mean keep dims", [] { return mean(true); }},
        {"mean", [] { return mean(false); }},
        {"resize bilinear",
         [] {
             return resize({1, 3, 4, 2}, 7, 9, false, false);
         }},
        {"resize bilinear align corners",
         [] {
             return resize({1, 3, 4, 2}, 7, 9, true, false);
         }},
        {"resize bilinear half pixel",
         [] {
             return resize({1, 3, 5, 2}, 8, 9, false, true);
         }},
        {"dequantize", dequantize},
        {"xnnpack around a plain kernel", mixedPlan},
        {"value nobody reads", unreadValue},
    };
    return table;
}

} // namespace

class TestTfliteOps : public QObject {
    Q_OBJECT

private slots:
    // Adds one data row per table entry, named by its key.
    void matchesReference_data() {
        QTest::addColumn<QString>("name");
        for (const auto& [name, build] : cases())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Builds the case lazily, so the random values it gets depend on which rows ran earlier in the
    // process.
    void matchesReference() {
        QFETCH(QString, name);
        Case c = cases().at(name)();
        const auto bytes = c.writer.finish();
        // The fuzz target's seed corpus is made of these models (see the README).
        const QString corpus = qEnvironmentVariable("EKYC_TFLITE_CORPUS_DIR");
        // When the variable is set, each model is also written out under its row name before any
        // run.
        if (!corpus.isEmpty())
            writeFile(QStringLiteral("%1/%2.tflite").arg(corpus, name).toStdString(), bytes);
        // Runs each model with 1 and with 3 threads. Each run gets a fresh interpreter loaded from
        // the same bytes.
        for (int threads : {1, 3}) {
            tflite::Interpreter interpreter(tflite::Model::fromBuffer(bytes), {threads});
            QCOMPARE(interpreter.inputCount(), int(c.inputs.size()));
            for (int i = 0; i < interpreter.inputCount(); ++i)
                interpreter.copyToInput(i, c.inputs[i].data(), interpreter.input(i).byteSize);
            interpreter.invoke();
            // The shape is checked before the values, so a wrong shape fails before any values are
            // read.
            QCOMPARE(interpreter.output(0).dims, c.expectedShape);
            const float* out = interpreter.outputFloats(0);
            for (std::size_t k = 0; k < c.expected.size(); ++k) {
                // The tolerance is relative for |expected| above 1 and absolute 1e-4 below. For an
                // expected value of 50, that allows 0.005.
                const float tolerance = 1e-4f * std::max(1.0f, std::abs(c.expected[k]));
                // Written as a negated <= so that a NaN output also fails, because every
                // comparison with NaN is false.
                if (!(std::abs(out[k] - c.expected[k]) <= tolerance))
                    QFAIL(qPrintable(QStringLiteral("element %1: %2, expected %3")
                                         .arg(k)
                                         .arg(out[k])
                                         .arg(c.expected[k])));
            }
        }
    }
};

// Generates main() without constructing a Qt application object.
QTEST_APPLESS_MAIN(TestTfliteOps)
#include "tst_tflite_ops.moc"
