#include "assets.h"

#include "model_writer.h"
#include "standin_palette.h"
#include "tflite/interpreter.h"
#include "tflite/kernels.h"

#include <QCryptographicHash>

#include <cstring>

namespace ekyc::modeltools {

namespace {

using format::BuiltinOperator;

// The schema keeps operator codes below 127 in the deprecated int8 field and newer ones in
// builtin_code, so the larger of the two is the real code for either kind of file.
int builtinCode(const format::OperatorCodeT& code) {
    return std::max<int>(code.deprecated_builtin_code, int(code.builtin_code));
}

format::SoftmaxOptionsT softmax() {
    format::SoftmaxOptionsT o;
    o.beta = 1.0f;
    return o;
}

format::Conv2DOptionsT pointwise() {
    format::Conv2DOptionsT o;
    o.padding = format::Padding::VALID;
    o.stride_w = 1;
    o.stride_h = 1;
    return o;
}

format::ReducerOptionsT dropDims() {
    format::ReducerOptionsT o;
    o.keep_dims = false;
    return o;
}

} // namespace

std::string sha256Hex(const std::vector<std::uint8_t>& bytes) {
    return QCryptographicHash::hash(
               QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
               QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::vector<std::uint8_t> buildFaceDetector(const std::vector<std::uint8_t>& source) {
    if (sha256Hex(source) != kFaceDetectorSourceSha256)
        throw tflite::Error("the face detection source model is not the expected file "
                            "(sha256 differs); reinstall the pinned npm package");
    // Validate with the runtime's own loader before touching the file.
    tflite::Model::fromBuffer(source);
    ModelWriter writer(format::UnPackModel(source.data()));
    format::ModelT& model = writer.model();
    format::SubGraphT& graph = writer.subgraph();

    std::vector<std::unique_ptr<format::OperatorT>> kept;
    // Operators are moved into kept, so a DEQUANTIZE that is folded is left out and vanishes from
    // the graph.
    for (auto& op : graph.operators) {
        const bool dequantize = builtinCode(*model.operator_codes[op->opcode_index]) ==
                                int(BuiltinOperator::DEQUANTIZE);
        if (dequantize) {
            format::TensorT& in = *graph.tensors[op->inputs[0]];
            format::TensorT& out = *graph.tensors[op->outputs[0]];
            std::vector<std::uint8_t>& half = model.buffers[in.buffer]->data;
            // Only DEQUANTIZE ops whose input is constant float16 data are folded; others, such as
            // those on empty or non-float16 buffers, stay as they are.
            if (in.type == format::TensorType::FLOAT16 && !half.empty()) {
                // Each 2-byte half becomes a 4-byte float, so the new buffer is twice the size of
                // the old one.
                std::vector<std::uint8_t> floats(half.size() * 2);
                for (std::size_t k = 0; k < half.size() / 2; ++k) {
                    std::uint16_t h;
                    std::memcpy(&h, &half[2 * k], 2);
                    const float f = tflite::detail::halfToFloat(h);
                    std::memcpy(&floats[4 * k], &f, 4);
                }
                half.clear();
                // The input tensor is pointed at buffer 0, which holds no data under the TFLite
                // convention, and the output tensor gets the float32 data as its constant buffer.
                in.buffer = 0;
                out.buffer = std::uint32_t(model.buffers.size());
                model.buffers.push_back(std::make_unique<format::BufferT>());
                model.buffers.back()->data = std::move(floats);
                continue;
            }
        }
        kept.push_back(std::move(op));
    }
    graph.operators = std::move(kept);

    const int unscaled = graph.outputs.at(0);
    format::TensorT& regressors = *graph.tensors[unscaled];
    if (regressors.name != "regressors")
        throw tflite::Error("the face detection model's first output is not the regressors");
    // The original tensor is renamed so that the new, doubled tensor can take the name
    // "regressors" and become graph output 0 in its place.
    regressors.name = "regressors_128";
    const int scaled = writer.tensor("regressors", regressors.shape);
    const int two = writer.constant("regressor_scale", {1}, {2.0f});
    writer.op(BuiltinOperator::MUL, {unscaled, two}, {scaled}, options(format::MulOptionsT{}));
    graph.outputs[0] = scaled;
    model.description = "face detector: short-range model, float32, regressors in 256 units";
    return writer.finish();
}

// The mean colour is scored against every palette colour by one FULLY_CONNECTED layer with weights
// 2c / S and bias -|c|^2 / S. For example, with m = (100, 0, 0), the colour (100, 0, 0) scores
// (20000 - 10000) / 1024 = 9.77 and black scores 0.
std::vector<std::uint8_t> buildCardClassifier() {
    // score_i = (2 c_i . m - |c_i|^2) / S = (|m|^2 - |m - c_i|^2) / S, largest for the
    // colour nearest to the mean m; S keeps the softmax from saturating needlessly.
    constexpr float kScale = 1024.0f;
    // This must equal the number of entries in standin::kCardClassColours, since the constants are
    // shaped by it.
    constexpr int kClasses = 27;
    ModelWriter w;
    w.model().description = "stand-in card classifier: nearest code colour to the mean colour";
    const int image = w.tensor("image", {1, 224, 224, 3});
    const int axes = w.constantInts("spatial_axes", {2}, {1, 2});
    const int mean = w.tensor("mean_colour", {1, 3});
    w.op(BuiltinOperator::MEAN, {image, axes}, {mean}, options(dropDims()));
    std::vector<float> weights, bias;
    // Each colour adds three weights, one per channel, so the weights fill kClasses rows of 3 in
    // the same order as the palette.
    for (const auto& c : standin::kCardClassColours) {
        float norm = 0;
        for (int ch = 0; ch < 3; ++ch) {
            weights.push_back(2.0f * float(c[ch]) / kScale);
            norm += float(c[ch]) * float(c[ch]);
        }
        bias.push_back(-norm / kScale);
    }
    const int w1 = w.constant("class_weights", {kClasses, 3}, weights);
    const int b1 = w.constant("class_bias", {kClasses}, bias);
    const int logits = w.tensor("logits", {1, kClasses});
    w.op(BuiltinOperator::FULLY_CONNECTED, {mean, w1, b1}, {logits},
         options(format::FullyConnectedOptionsT{}));
    const int scores = w.tensor("scores", {1, kClasses});
    w.op(BuiltinOperator::SOFTMAX, {logits}, {scores}, options(softmax()));
    w.setInputs({image});
    w.setOutputs({scores});
    return w.finish();
}

std::vector<std::uint8_t> buildFaceLivenessClassifier() {
    constexpr int kCodes = 5;
    // R^2 stands for the squared colour radius used in every distance test below.
    const float r2 = standin::kLivenessColourRadius * standin::kLivenessColourRadius;
    // Per pixel and code: G (1 - d^2 / R^2) clamped to [0, 6] by RELU6, so a pixel counts
    // fully (6) up to 80 % of the radius and not at all beyond it: G = 6 / (1 - 0.8^2).
    const float gain = 6.0f / (1.0f - 0.64f);
    constexpr float kSharpness = 20.0f;

    ModelWriter w;
    w.model().description = "stand-in face-liveness classifier: share of code colours";
    const int image = w.tensor("image", {1, 128, 128, 3});
    const int squares = w.tensor("squares", {1, 128, 128, 3});
    // Squaring the pixels element by element lets a pointwise convolution supply the -G |p|^2 /
    // R^2 term, which a linear layer on p alone cannot give.
    w.op(BuiltinOperator::MUL, {image, image}, {squares}, options(format::MulOptionsT{}));

    // d^2 = |p|^2 - 2 c.p + |c|^2, split into a linear part on p and one on p^2.
    std::vector<float> linear, quadratic, bias;
    // Codes are read from palette indices 1 to 5; index 0 is not used by this model, and class 0
    // of the output is the "no code" class.
    for (int k = 1; k <= kCodes; ++k) {
        const auto& c = standin::kFaceLivenessColours[k];
        float norm = 0;
        for (int ch = 0; ch < 3; ++ch) {
            linear.push_back(gain * 2.0f * float(c[ch]) / r2);
            quadratic.push_back(-gain / r2);
            norm += float(c[ch]) * float(c[ch]);
        }
        // This folds the constant part of G (1 - d^2 / R^2), namely G (R^2 - |c|^2) / R^2, into
        // the linear convolution's bias.
        bias.push_back(gain * (r2 - norm) / r2);
    }
    const int wl = w.constant("code_linear", {kCodes, 1, 1, 3}, linear);
    const int bl = w.constant("code_bias", {kCodes}, bias);
    const int wq = w.constant("code_quadratic", {kCodes, 1, 1, 3}, quadratic);
    const int bq = w.constant("code_zero", {kCodes}, std::vector<float>(kCodes, 0.0f));
    const int nearLinear = w.tensor("near_linear", {1, 128, 128, kCodes});
    const int nearQuadratic = w.tensor("near_quadratic", {1, 128, 128, kCodes});
    // With 1 x 1 kernels, stride 1 and VALID padding, each output pixel depends only on the
    // matching input pixel, so the 128 x 128 grid is kept.
    w.op(BuiltinOperator::CONV_2D, {image, wl, bl}, {nearLinear}, options(pointwise()));
    w.op(BuiltinOperator::CONV_2D, {squares, wq, bq}, {nearQuadratic}, options(pointwise()));
    const int near = w.tensor("near_code", {1, 128, 128, kCodes});
    format::AddOptionsT relu6;
    relu6.fused_activation_function = format::ActivationFunctionType::RELU6;
    // The two partial sums add up to G (1 - d^2 / R^2), and the fused RELU6 clamps the total to
    // [0, 6] for each pixel and code.
    w.op(BuiltinOperator::ADD, {nearLinear, nearQuadratic}, {near}, options(relu6));

    const int axes = w.constantInts("spatial_axes", {2}, {1, 2});
    const int share = w.tensor("code_share", {1, kCodes}); // 0..6
    // The spatial mean of 0 to 6 values is 6 times the share of pixels counting fully; for
    // example, 30 % of pixels near a code gives 1.8.
    w.op(BuiltinOperator::MEAN, {near, axes}, {share}, options(dropDims()));

    std::vector<float> weights((kCodes + 1) * kCodes, 0.0f);
    std::vector<float> logitsBias(kCodes + 1, 0.0f);
    // Class 0's logit is the fixed 20 x minimum share, so it wins whenever no code covers more
    // than that share of the image.
    logitsBias[0] = kSharpness * standin::kLivenessMinimumShare;
    for (int k = 1; k <= kCodes; ++k)
        weights[k * kCodes + (k - 1)] = kSharpness / 6.0f;
    const int w2 = w.constant("class_weights", {kCodes + 1, kCodes}, weights);
    const int b2 = w.constant("class_bias", {kCodes + 1}, logitsBias);
    const int logits = w.tensor("logits", {1, kCodes + 1});
    w.op(BuiltinOperator::FULLY_CONNECTED, {share, w2, b2}, {logits},
         options(format::FullyConnectedOptionsT{}));
    const int scores = w.tensor("scores", {1, kCodes + 1});
    w.op(BuiltinOperator::SOFTMAX, {logits}, {scores}, options(softmax()));
    w.setInputs({image});
    w.setOutputs({scores});
    return w.finish();
}

} // namespace ekyc::modeltools
