/*
 * Turns a model file's bytes into a validated Graph. Model::fromBuffer runs a Loader that verifies
 * the flatbuffer, copies each tensor's metadata and any constant data into 64-byte-aligned
 * buffers, then walks the first subgraph's operators in file order. Each operator is checked for
 * arity, element types, options and its exact output shape before it is appended as an Op; a
 * DEQUANTIZE of a constant is folded into a new float constant instead. The Loader tracks which
 * tensors are available, so an operator may read only constants, graph inputs or tensors written
 * earlier, and each tensor is written once.
 */
#include "tflite/graph.h"
#include "tflite/kernels.h"
#include "tflite/model_format_generated.h"

#include <xnnpack.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace ekyc::tflite {

namespace fmt = ekyc::tflite::format;
using namespace detail;

// The '?' fallback covers a value outside the enumerators, which the switch would otherwise fall
// out of.
const char* elementTypeName(ElementType type) {
    switch (type) {
    case ElementType::Float32:
        return "float32";
    case ElementType::Float16:
        return "float16";
    case ElementType::Int32:
        return "int32";
    case ElementType::UInt8:
        return "uint8";
    case ElementType::Int8:
        return "int8";
    }
    return "?";
}

// Bytes per element; byteSize and the loader's exact buffer-size check depend on it.
std::size_t elementSize(ElementType type) {
    switch (type) {
    case ElementType::Float32:
    case ElementType::Int32:
        return 4;
    case ElementType::Float16:
        return 2;
    case ElementType::UInt8:
    case ElementType::Int8:
        return 1;
    }
    return 1;
}

namespace detail {

// Names are spelled as the file format spells its builtin operators.
const char* opKindName(OpKind kind) {
    switch (kind) {
    case OpKind::Add:
        return "ADD";
    case OpKind::AveragePool2D:
        return "AVERAGE_POOL_2D";
    case OpKind::Concatenation:
        return "CONCATENATION";
    case OpKind::Conv2D:
        return "CONV_2D";
    case OpKind::DepthwiseConv2D:
        return "DEPTHWISE_CONV_2D";
    case OpKind::Dequantize:
        return "DEQUANTIZE";
    case OpKind::FullyConnected:
        return "FULLY_CONNECTED";
    case OpKind::Logistic:
        return "LOGISTIC";
    case OpKind::MaxPool2D:
        return "MAX_POOL_2D";
    case OpKind::Mul:
        return "MUL";
    case OpKind::Relu:
        return "RELU";
    case OpKind::Relu6:
        return "RELU6";
    case OpKind::Reshape:
        return "RESHAPE";
    case OpKind::ResizeBilinear:
        return "RESIZE_BILINEAR";
    case OpKind::Softmax:
        return "SOFTMAX";
    case OpKind::Pad:
        return "PAD";
    case OpKind::Mean:
        return "MEAN";
    case OpKind::PRelu:
        return "PRELU";
    case OpKind::HardSwish:
        return "HARD_SWISH";
    }
    return "?";
}

ConstantData allocateConstant(std::size_t bytes) {
    // 64-byte alignment and XNNPACK's read-ahead slack, zeroed so the slack is defined.
    const std::size_t total = (bytes + XNN_EXTRA_BYTES + 63) / 64 * 64;
    // total rounds the requested size plus XNNPACK's slack up to a multiple of 64; memory from the
    // aligned operator new must go back through the matching aligned delete, which the stored
    // deleter does.
    auto* raw = static_cast<std::byte*>(::operator new[](total, std::align_val_t(64)));
    std::memset(raw, 0, total);
    ConstantData data;
    data.bytes = {raw, [](std::byte* p) { ::operator delete[](p, std::align_val_t(64)); }};
    // size keeps the requested byte count, not the padded total.
    data.size = bytes;
    return data;
}

} // namespace detail

namespace {

// Caps every tensor and requested shape at 2^28 elements, so element counts times element sizes
// stay small; kMaxRank ties tensor rank to what XNNPACK accepts.
constexpr std::size_t kMaxElements = std::size_t(1) << 28;
constexpr std::size_t kMaxRank = XNN_MAX_TENSOR_DIMS;

// Example: {1,224,224,3} prints as "[1,224,224,3]".
std::string dimsText(const std::vector<int>& dims) {
    std::ostringstream out;
    out << '[';
    for (std::size_t i = 0; i < dims.size(); ++i)
        out << (i ? "," : "") << dims[i];
    out << ']';
    return out.str();
}

// Single-use builder: load() fills graph_ and moves it out. It holds a reference to the file
// bytes, so those bytes must outlive it, as fromBuffer's parameter does.
class Loader {
public:
    explicit Loader(const std::vector<std::uint8_t>& bytes)
        : bytes_(bytes) {}

    std::unique_ptr<Graph> load() {
        // These bounds come before any read: 8 bytes cover the root offset and the file
        // identifier, and flatbuffers offsets are 32-bit.
        if (bytes_.size() < 8 || bytes_.size() > std::numeric_limits<std::uint32_t>::max())
            throw Error("model file is too short or too large to be a model");
        if (!fmt::ModelBufferHasIdentifier(bytes_.data()))
            throw Error("not a model file (wrong file identifier)");
        // The verifier limits nesting depth to 64 and the number of tables to 4,000,000, bounding
        // the work a file can demand.
        flatbuffers::Verifier verifier(bytes_.data(), bytes_.size(), 64, 4'000'000);
        if (!fmt::VerifyModelBuffer(verifier))
            throw Error("model file is malformed (flatbuffer verification failed)");
        // GetModel is only called after verification, since the accessors follow offsets without
        // their own bounds checks.
        model_ = fmt::GetModel(bytes_.data());
        if (!model_->subgraphs() || model_->subgraphs()->size() == 0)
            throw Error("model has no subgraph");
        // Only the first subgraph is loaded; any further subgraphs are ignored.
        subgraph_ = model_->subgraphs()->Get(0);
        if (!subgraph_->tensors())
            throw Error("model has no tensors");
        graph_ = std::make_unique<Graph>();
        // Tensors are read before the input and output lists so those lists can be range-checked
        // against graph_->tensors.
        readTensors();
        graph_->inputs = readTensorList(subgraph_->inputs(), "graph input");
        graph_->outputs = readTensorList(subgraph_->outputs(), "graph output");
        if (graph_->outputs.empty())
            throw Error("model has no outputs");
        // available_ starts as "is a constant" plus the graph inputs; readOperators then extends
        // it one operator at a time.
        available_.assign(graph_->tensors.size(), false);
        for (std::size_t t = 0; t < graph_->tensors.size(); ++t)
            available_[t] = graph_->tensors[t].constant != nullptr;
        for (int t : graph_->inputs) {
            // Inputs are filled by the caller, so a constant input is refused rather than letting
            // it be overwritten.
            if (graph_->tensors[t].constant)
                throw Error("graph input " + tensorName(t) + " is a constant");
            available_[t] = true;
        }
        readOperators();
        // Checked only after every operator, since any of them may be the one that writes an
        // output.
        for (int t : graph_->outputs)
            if (!available_[t])
                throw Error("graph output " + tensorName(t) + " is never computed");
        return std::move(graph_);
    }

private:
    std::string tensorName(int t) const {
        return "tensor " + std::to_string(t) + " '" + graph_->tensors[t].info.name + "'";
    }

    // Converts each tensor's type, shape and quantisation and copies its constant data; it also
    // records per-channel quantisation, which only DEQUANTIZE later refuses.
    void readTensors() {
        const auto* tensors = subgraph_->tensors();
        const auto* buffers = model_->buffers();
        graph_->tensors.resize(tensors->size());
        perChannel_.assign(tensors->size(), false);
        for (flatbuffers::uoffset_t i = 0; i < tensors->size(); ++i) {
            const fmt::Tensor* source = tensors->Get(i);
            Tensor& tensor = graph_->tensors[i];
            tensor.info.name = source->name() ? source->name()->str() : std::string();
            const std::string what = "tensor " + std::to_string(i) + " '" + tensor.info.name + "'";
            switch (source->type()) {
            case fmt::TensorType::FLOAT32:
                tensor.info.type = ElementType::Float32;
                break;
            case fmt::TensorType::FLOAT16:
                tensor.info.type = ElementType::Float16;
                break;
            case fmt::TensorType::INT32:
                tensor.info.type = ElementType::Int32;
                break;
            case fmt::TensorType::UINT8:
                tensor.info.type = ElementType::UInt8;
                break;
            case fmt::TensorType::INT8:
                tensor.info.type = ElementType::Int8;
                break;
            default:
                throw Error(what + " has an unsupported element type (" +
                            std::to_string(int(source->type())) + ")");
            }
            if (source->sparsity())
                throw Error(what + " is sparse, which is not supported");
            // A tensor without a shape is a scalar: one element, empty dims.
            std::size_t elements = 1;
            if (source->shape()) {
                if (source->shape()->size() > kMaxRank)
                    throw Error(what + " has more than " + std::to_string(kMaxRank) +
                                " dimensions");
                for (int d : *source->shape()) {
                    // Zero or negative dimensions are refused, so every tensor has at least one
                    // element.
                    if (d <= 0)
                        throw Error(what + " has a dimension that is not positive");
                    tensor.info.dims.push_back(d);
                    elements *= std::size_t(d);
                    // Checked after each factor, so the running product passes 2^28 by at most one
                    // dimension before failing.
                    if (elements > kMaxElements)
                        throw Error(what + " is too large");
                }
            }
            tensor.elements = elements;
            tensor.info.byteSize = elements * elementSize(tensor.info.type);
            if (const auto* q = source->quantization()) {
                // Only the first scale and zero point are kept; a tensor with several scales is
                // flagged in perChannel_ instead.
                if (q->scale() && q->scale()->size() > 0)
                    tensor.scale = q->scale()->Get(0);
                // A malformed file may leave 64-bit elements unaligned: copy, do not load.
                if (q->zero_point() && q->zero_point()->size() > 0)
                    std::memcpy(&tensor.zeroPoint, q->zero_point()->Data(), sizeof(std::int64_t));
                perChannel_[i] = q->scale() && q->scale()->size() > 1;
            }
            if (source->buffer() == 0)
                continue; // buffer 0 is the empty sentinel by convention
            if (!buffers || source->buffer() >= buffers->size())
                throw Error(what + " points at missing buffer " + std::to_string(source->buffer()));
            const fmt::Buffer* buffer = buffers->Get(source->buffer());
            // A tensor whose buffer holds no data is not a constant: it is a graph input or
            // computed by an operator.
            if (!buffer || !buffer->data() || buffer->data()->size() == 0)
                continue;
            // The data must match shape times element size exactly, so later readers can rely on
            // byteSize and elements.
            if (buffer->data()->size() != tensor.info.byteSize)
                throw Error(what + " has " + std::to_string(buffer->data()->size()) +
                            " bytes of data, its shape needs " +
                            std::to_string(tensor.info.byteSize));
            // Copying makes constants independent of the file bytes; tensor.constant points into
            // storage that graph_->constants owns.
            ConstantData data = allocateConstant(tensor.info.byteSize);
            std::memcpy(data.bytes.get(), buffer->data()->data(), tensor.info.byteSize);
            tensor.constant = data.bytes.get();
            graph_->constants.push_back(std::move(data));
        }
    }

    // A missing list gives an empty result; out-of-range or repeated tensor indices are refused.
    std::vector<int> readTensorList(const flatbuffers::Vector<std::int32_t>* list,
                                    const char* what) {
        std::vector<int> result;
        if (!list)
            return result;
        for (int t : *list) {
            if (t < 0 || std::size_t(t) >= graph_->tensors.size())
                throw Error(std::string(what) + " refers to missing tensor " + std::to_string(t));
            if (std::find(result.begin(), result.end(), t) != result.end())
                throw Error(std::string(what) + " lists tensor " + std::to_string(t) + " twice");
            result.push_back(t);
        }
        return result;
    }

    // An absent operator list leaves the graph empty; load() then fails unless every output is a
    // graph input or a constant.
    void readOperators() {
        const auto* ops = subgraph_->operators();
        if (!ops)
            return;
        const auto* codes = model_->operator_codes();
        for (flatbuffers::uoffset_t i = 0; i < ops->size(); ++i) {
            const fmt::Operator* source = ops->Get(i);
            // Set before any check so that fail() can name the operator by its index.
            opIndex_ = int(i);
            if (!codes || source->opcode_index() >= codes->size())
                throw Error("operator #" + std::to_string(i) + " has a missing operator code");
            const fmt::OperatorCode* code = codes->Get(source->opcode_index());
            // Taking the larger of the two fields reads an operator code whether it is stored in
            // the older narrow field or the newer wide one.
            const int builtin =
                std::max<int>(code->deprecated_builtin_code(), int(code->builtin_code()));
            if (builtin == 32) // the custom-operator code
                throw Error(
                    "operator #" + std::to_string(i) + " is the unsupported custom operator '" +
                    (code->custom_code() ? code->custom_code()->str() : std::string()) + "'");
            readOperator(static_cast<fmt::BuiltinOperator>(builtin), *source);
        }
    }

    // Every operator check reports through here, so messages carry the index set by readOperators
    // and the name set by readOperator.
    [[noreturn]] void fail(const std::string& message) const {
        throw Error("operator #" + std::to_string(opIndex_) + " (" + opName_ + "): " + message);
    }

    const Tensor& tensor(int t) const { return graph_->tensors[t]; }
    const std::vector<int>& dims(int t) const { return graph_->tensors[t].info.dims; }

    void requireFloat(int t, const char* role) const {
        if (tensor(t).info.type != ElementType::Float32)
            fail(std::string(role) + " " + tensorName(t) + " is " +
                 elementTypeName(tensor(t).info.type) + ", float32 expected");
    }
    void requireConstant(int t, const char* role) const {
        if (!tensor(t).constant)
            fail(std::string(role) + " " + tensorName(t) + " must be a constant");
    }
    void requireRank(int t, std::size_t rank, const char* role) const {
        if (dims(t).size() != rank)
            fail(std::string(role) + " " + tensorName(t) + " has shape " + dimsText(dims(t)) +
                 ", " + std::to_string(rank) + " dimensions expected");
    }
    void requireShape(int t, const std::vector<int>& expected) const {
        if (dims(t) != expected)
            fail("output " + tensorName(t) + " has shape " + dimsText(dims(t)) +
                 ", the operator gives " + dimsText(expected));
    }
    // Requires an int32 constant; since int32 elements are 4 bytes and byteSize was checked
    // against the data, copying elements ints stays inside the buffer on a platform with 32-bit
    // int.
    std::vector<int> constantInts(int t, const char* role) const {
        requireConstant(t, role);
        if (tensor(t).info.type != ElementType::Int32)
            fail(std::string(role) + " must be int32");
        std::vector<int> values(tensor(t).elements);
        std::memcpy(values.data(), tensor(t).constant, values.size() * sizeof(int));
        return values;
    }

    // A fused activation becomes an output clamp range; NONE keeps the infinite defaults from
    // readOperator, which clamp() skips.
    void setActivation(Op& op, fmt::ActivationFunctionType activation) const {
        switch (activation) {
        case fmt::ActivationFunctionType::NONE:
            return;
        case fmt::ActivationFunctionType::RELU:
            op.outputMin = 0.0f;
            return;
        case fmt::ActivationFunctionType::RELU_N1_TO_1:
            op.outputMin = -1.0f;
            op.outputMax = 1.0f;
            return;
        case fmt::ActivationFunctionType::RELU6:
            op.outputMin = 0.0f;
            op.outputMax = 6.0f;
            return;
        default:
            fail("unsupported fused activation " + std::to_string(int(activation)));
        }
    }

    template <typename Options>
    const Options* options(const fmt::Operator& source, fmt::BuiltinOptions expected) const {
        if (source.builtin_options_type() == fmt::BuiltinOptions::NONE)
            return nullptr;
        if (source.builtin_options_type() != expected)
            fail("carries options of the wrong kind (" +
                 std::to_string(int(source.builtin_options_type())) + ")");
        return static_cast<const Options*>(source.builtin_options());
    }

    // Output size along one axis. SAME gives ceil(in / stride); VALID gives floor((in - effective)
    // / stride) + 1, written as (in - effective + stride) / stride. Example: in 224, window 3,
    // stride 2, dilation 1: SAME gives 112, VALID gives 223 / 2 = 111. A window larger than the
    // input makes out less than 1 and fails.
    int windowOutput(int in, int window, int stride, int dilation, Padding padding) const {
        if (stride < 1 || dilation < 1 || window < 1)
            fail("stride, dilation and window must be positive");
        const long effective = long(window - 1) * dilation + 1;
        long out = padding == Padding::Same ? (long(in) + stride - 1) / stride
                                            : (long(in) - effective + stride) / stride;
        if (out < 1)
            fail("window larger than its input");
        return int(out);
    }

    void setWindow(Op& op, fmt::Padding padding, int strideW, int strideH, int dilationW,
                   int dilationH) const {
        // Only SAME and VALID exist in Padding; strides and dilations are limited to 1..1024,
        // while window sizes are left to the callers.
        if (padding != fmt::Padding::SAME && padding != fmt::Padding::VALID)
            fail("unsupported padding " + std::to_string(int(padding)));
        op.padding = padding == fmt::Padding::SAME ? Padding::Same : Padding::Valid;
        op.strideW = strideW;
        op.strideH = strideH;
        op.dilationW = dilationW;
        op.dilationH = dilationH;
        if (strideW < 1 || strideH < 1 || dilationW < 1 || dilationH < 1 || strideW > 1024 ||
            strideH > 1024 || dilationW > 1024 || dilationH > 1024)
            fail("stride and dilation must be between 1 and 1024");
    }

    // All of these operators write exactly one output.
    void checkArity(const Op& op, std::size_t minInputs, std::size_t maxInputs) const {
        if (op.inputs.size() < minInputs || op.inputs.size() > maxInputs)
            fail("has " + std::to_string(op.inputs.size()) + " inputs");
        if (op.outputs.size() != 1)
            fail("has " + std::to_string(op.outputs.size()) + " outputs, 1 expected");
    }

    // Aligns shapes from the trailing dimension; each pair must be equal or contain a 1. Example:
    // [1,8,8,16] with [16] gives [1,8,8,16]; [4,1] with [3] gives [4,3].
    std::vector<int> broadcast(const std::vector<int>& a, const std::vector<int>& b) const {
        if (a.size() > 4 || b.size() > 4)
            fail("elementwise operands have more than 4 dimensions");
        std::vector<int> out(std::max(a.size(), b.size()));
        for (std::size_t i = 0; i < out.size(); ++i) {
            const int da = i < a.size() ? a[a.size() - 1 - i] : 1;
            const int db = i < b.size() ? b[b.size() - 1 - i] : 1;
            if (da != db && da != 1 && db != 1)
                fail("operand shapes " + dimsText(a) + " and " + dimsText(b) + " do not broadcast");
            out[out.size() - 1 - i] = std::max(da, db);
        }
        return out;
    }

    void readOperator(fmt::BuiltinOperator code, const fmt::Operator& source) {
        Op op;
        // Infinite bounds mean no clamp unless setActivation narrows them.
        op.outputMin = -std::numeric_limits<float>::infinity();
        op.outputMax = std::numeric_limits<float>::infinity();
        opName_ = fmt::EnumNameBuiltinOperator(code);
        // A code with no generated name is reported by its number.
        if (opName_.empty())
            opName_ = "builtin code " + std::to_string(int(code));
        if (source.inputs())
            op.inputs.assign(source.inputs()->begin(), source.inputs()->end());
        if (source.outputs())
            op.outputs.assign(source.outputs()->begin(), source.outputs()->end());
        // Index -1 marks an omitted optional input; outputs can never be omitted.
        for (int t : op.inputs)
            if (t < -1 || t >= int(graph_->tensors.size()))
                fail("refers to missing tensor " + std::to_string(t));
        for (int t : op.outputs)
            if (t < 0 || t >= int(graph_->tensors.size()))
                fail("refers to missing tensor " + std::to_string(t));
        // The ordering rule: a read tensor must be a constant, a graph input or the output of an
        // earlier operator, so file order is a valid execution order.
        for (int t : op.inputs)
            if (t >= 0 && !available_[t])
                fail("reads " + tensorName(t) + " before anything computes it");
        // Only the bias slot (index 2) of the convolutions and FULLY_CONNECTED, and the shape slot
        // of RESHAPE, may be omitted.
        const bool hasBias = code == fmt::BuiltinOperator::CONV_2D ||
                             code == fmt::BuiltinOperator::DEPTHWISE_CONV_2D ||
                             code == fmt::BuiltinOperator::FULLY_CONNECTED;
        for (std::size_t k = 0; k < op.inputs.size(); ++k)
            if (op.inputs[k] < 0 && !(hasBias && k == 2) &&
                !(code == fmt::BuiltinOperator::RESHAPE && k == 1))
                fail("lacks input " + std::to_string(k));

        switch (code) {
        case fmt::BuiltinOperator::CONV_2D: {
            op.kind = OpKind::Conv2D;
            checkArity(op, 2, 3);
            const auto* o = options<fmt::Conv2DOptions>(source, fmt::BuiltinOptions::Conv2DOptions);
            if (!o)
                fail("has no options");
            setWindow(op, o->padding(), o->stride_w(), o->stride_h(), o->dilation_w_factor(),
                      o->dilation_h_factor());
            setActivation(op, o->fused_activation_function());
            checkConvolution(op, false);
            break;
        }
        case fmt::BuiltinOperator::DEPTHWISE_CONV_2D: {
            op.kind = OpKind::DepthwiseConv2D;
            checkArity(op, 2, 3);
            const auto* o = options<fmt::DepthwiseConv2DOptions>(
                source, fmt::BuiltinOptions::DepthwiseConv2DOptions);
            if (!o)
                fail("has no options");
            setWindow(op, o->padding(), o->stride_w(), o->stride_h(), o->dilation_w_factor(),
                      o->dilation_h_factor());
            setActivation(op, o->fused_activation_function());
            checkConvolution(op, true);
            break;
        }
        case fmt::BuiltinOperator::MAX_POOL_2D:
        case fmt::BuiltinOperator::AVERAGE_POOL_2D: {
            op.kind = code == fmt::BuiltinOperator::MAX_POOL_2D ? OpKind::MaxPool2D
                                                                : OpKind::AveragePool2D;
            checkArity(op, 1, 1);
            const auto* o = options<fmt::Pool2DOptions>(source, fmt::BuiltinOptions::Pool2DOptions);
            if (!o)
                fail("has no options");
            // Pooling has no dilation, so both factors are fixed at 1.
            setWindow(op, o->padding(), o->stride_w(), o->stride_h(), 1, 1);
            setActivation(op, o->fused_activation_function());
            op.filterW = o->filter_width();
            op.filterH = o->filter_height();
            if (op.filterW < 1 || op.filterH < 1 || op.filterW > 1024 || op.filterH > 1024)
                fail("pooling window must be between 1 and 1024");
            const int in = op.inputs[0], out = op.outputs[0];
            requireFloat(in, "input");
            requireRank(in, 4, "input");
            const auto& d = dims(in);
            // Batch and channels pass through; height and width follow the window arithmetic, e.g.
            // a 2 x 2 VALID pool with stride 2 turns [1,112,112,64] into [1,56,56,64].
            requireShape(out, {d[0], windowOutput(d[1], op.filterH, op.strideH, 1, op.padding),
                               windowOutput(d[2], op.filterW, op.strideW, 1, op.padding), d[3]});
            break;
        }
        case fmt::BuiltinOperator::ADD:
        case fmt::BuiltinOperator::MUL: {
            op.kind = code == fmt::BuiltinOperator::ADD ? OpKind::Add : OpKind::Mul;
            checkArity(op, 2, 2);
            if (code == fmt::BuiltinOperator::ADD) {
                // For ADD and MUL, options are optional; without them no activation is fused.
                if (const auto* o =
                        options<fmt::AddOptions>(source, fmt::BuiltinOptions::AddOptions))
                    setActivation(op, o->fused_activation_function());
            } else if (const auto* o =
                           options<fmt::MulOptions>(source, fmt::BuiltinOptions::MulOptions)) {
                setActivation(op, o->fused_activation_function());
            }
            requireFloat(op.inputs[0], "input");
            requireFloat(op.inputs[1], "input");
            requireShape(op.outputs[0], broadcast(dims(op.inputs[0]), dims(op.inputs[1])));
            break;
        }
        case fmt::BuiltinOperator::RELU:
        case fmt::BuiltinOperator::RELU6:
        case fmt::BuiltinOperator::LOGISTIC:
        case fmt::BuiltinOperator::HARD_SWISH: {
            op.kind = code == fmt::BuiltinOperator::RELU       ? OpKind::Relu
                      : code == fmt::BuiltinOperator::RELU6    ? OpKind::Relu6
                      : code == fmt::BuiltinOperator::LOGISTIC ? OpKind::Logistic
                                                               : OpKind::HardSwish;
            checkArity(op, 1, 1);
            requireUnaryShape(op);
            break;
        }
        case fmt::BuiltinOperator::PRELU: {
            op.kind = OpKind::PRelu;
            checkArity(op, 2, 2);
            requireUnaryShape(op);
            // The slope must hold one value per input channel with every leading dimension 1:
            // [1,1,32] fits a 32-channel input, [32,1] does not.
            requireRank(op.inputs[0], 4, "input");
            const int alpha = op.inputs[1];
            requireFloat(alpha, "slope");
            requireConstant(alpha, "slope");
            const auto& a = dims(alpha);
            const int channels = dims(op.inputs[0])[3];
            if (a.empty() || a.back() != channels ||
                std::any_of(a.begin(), a.end() - 1, [](int d) { return d != 1; }))
                fail("slope shape " + dimsText(a) + " is not one value per channel");
            break;
        }
        case fmt::BuiltinOperator::RESHAPE: {
            op.kind = OpKind::Reshape;
            checkArity(op, 1, 2);
            requireFloat(op.inputs[0], "input");
            requireFloat(op.outputs[0], "output");
            // The requested shape (operand, else options) must be the output's declared one.
            std::vector<int> shape;
            // Precedence is the shape operand, then the new_shape option, then the output's own
            // dims, which reduces the check to an element-count match.
            if (op.inputs.size() == 2 && op.inputs[1] >= 0)
                shape = constantInts(op.inputs[1], "shape");
            else if (const auto* o =
                         options<fmt::ReshapeOptions>(source, fmt::BuiltinOptions::ReshapeOptions);
                     o && o->new_shape())
                shape.assign(o->new_shape()->begin(), o->new_shape()->end());
            else
                shape = dims(op.outputs[0]);
            // A -1 in the requested shape is resolved against the input's element count before the
            // comparison.
            requireShape(op.outputs[0], resolveShape(shape, tensor(op.inputs[0]).elements));
            // The shape operand has served its purpose, so the stored Op keeps only the data
            // input; PAD, MEAN and RESIZE_BILINEAR do the same.
            op.inputs.resize(1);
            break;
        }
        case fmt::BuiltinOperator::CONCATENATION: {
            op.kind = OpKind::Concatenation;
            if (op.inputs.empty() || op.outputs.size() != 1)
                fail("needs inputs and one output");
            const auto* o = options<fmt::ConcatenationOptions>(
                source, fmt::BuiltinOptions::ConcatenationOptions);
            if (o)
                setActivation(op, o->fused_activation_function());
            const auto& first = dims(op.inputs[0]);
            const int rank = int(first.size());
            // Without options the axis is 0; a negative axis counts from the end, so -1 on rank 4
            // becomes 3.
            int axis = o ? o->axis() : 0;
            if (axis < 0)
                axis += rank;
            if (axis < 0 || axis >= rank)
                fail("axis out of range");
            op.axis = axis;
            // The output starts as the first input's shape with the axis zeroed, then sums every
            // input's size along the axis.
            std::vector<int> out = first;
            out[axis] = 0;
            for (int t : op.inputs) {
                requireFloat(t, "input");
                const auto& d = dims(t);
                if (int(d.size()) != rank)
                    fail("inputs differ in rank");
                for (int k = 0; k < rank; ++k)
                    if (k != axis && d[k] != first[k])
                        fail("inputs differ outside the concatenation axis");
                out[axis] += d[axis];
            }
            requireShape(op.outputs[0], out);
            break;
        }
        case fmt::BuiltinOperator::FULLY_CONNECTED: {
            op.kind = OpKind::FullyConnected;
            checkArity(op, 2, 3);
            if (const auto* o = options<fmt::FullyConnectedOptions>(
                    source, fmt::BuiltinOptions::FullyConnectedOptions)) {
                setActivation(op, o->fused_activation_function());
                // Only the default weights layout is accepted.
                if (o->weights_format() != 0)
                    fail("unsupported weights format " + std::to_string(o->weights_format()));
                op.keepDims = o->keep_num_dims();
            }
            const int in = op.inputs[0], weights = op.inputs[1];
            requireFloat(in, "input");
            requireFloat(weights, "weights");
            requireConstant(weights, "weights");
            requireRank(weights, 2, "weights");
            // Weights are [outChannels, inChannels].
            const int outChannels = dims(weights)[0], inChannels = dims(weights)[1];
            checkBias(op, outChannels);
            // Without keepDims the input is flattened into rows of inChannels. Example: input
            // [1,7,7,64] and weights [10,3136] give 3136 / 3136 = 1 row, so output [1,10].
            if (dims(in).empty() || tensor(in).elements % std::size_t(inChannels) != 0)
                fail("input size is not a multiple of the weights' input size");
            std::vector<int> out;
            if (op.keepDims) {
                if (dims(in).back() != inChannels)
                    fail("input's last dimension does not match the weights");
                out = dims(in);
                out.back() = outChannels;
            } else {
                out = {int(tensor(in).elements / std::size_t(inChannels)), outChannels};
            }
            requireShape(op.outputs[0], out);
            break;
        }
        case fmt::BuiltinOperator::SOFTMAX: {
            op.kind = OpKind::Softmax;
            checkArity(op, 1, 1);
            if (const auto* o =
                    options<fmt::SoftmaxOptions>(source, fmt::BuiltinOptions::SoftmaxOptions))
                op.beta = o->beta();
            // beta keeps its Op default when there are no options; non-finite or non-positive
            // values are refused.
            if (!std::isfinite(op.beta) || op.beta <= 0.0f)
                fail("beta must be positive");
            requireUnaryShape(op);
            if (dims(op.inputs[0]).empty())
                fail("input has no dimensions");
            break;
        }
        case fmt::BuiltinOperator::PAD: {
            op.kind = OpKind::Pad;
            checkArity(op, 2, 2);
            const int in = op.inputs[0];
            requireFloat(in, "input");
            // Paddings hold a [before, after] pair for each input dimension.
            const std::vector<int> paddings = constantInts(op.inputs[1], "paddings");
            const auto& d = dims(in);
            if (paddings.size() != d.size() * 2 || d.size() > 4)
                fail("paddings do not match the input's rank");
            std::vector<int> out = d;
            for (std::size_t k = 0; k < d.size(); ++k) {
                const int before = paddings[2 * k], after = paddings[2 * k + 1];
                if (before < 0 || after < 0 || before > 65536 || after > 65536)
                    fail("padding out of range");
                op.padBefore.push_back(std::size_t(before));
                op.padAfter.push_back(std::size_t(after));
                // Example: [1,224,224,3] with pairs [0,0],[1,1],[1,1],[0,0] becomes [1,226,226,3].
                out[k] += before + after;
            }
            requireShape(op.outputs[0], out);
            op.inputs.resize(1);
            break;
        }
        case fmt::BuiltinOperator::MEAN: {
            op.kind = OpKind::Mean;
            checkArity(op, 2, 2);
            if (const auto* o =
                    options<fmt::ReducerOptions>(source, fmt::BuiltinOptions::ReducerOptions))
                op.keepDims = o->keep_dims();
            const int in = op.inputs[0];
            requireFloat(in, "input");
            requireRank(in, 4, "input");
            std::vector<int> axes = constantInts(op.inputs[1], "axes");
            // Negative axes count from the end of the rank-4 input: -3 becomes 1 and -2 becomes 2.
            for (int& a : axes)
                if (a < 0)
                    a += 4;
            std::sort(axes.begin(), axes.end());
            // After sorting only exactly {1,2} passes; a repeated axis such as {1,1} or an extra
            // axis fails.
            if (axes != std::vector<int>{1, 2})
                fail("only the mean over height and width (axes 1 and 2) is supported");
            const auto& d = dims(in);
            requireShape(op.outputs[0], op.keepDims ? std::vector<int>{d[0], 1, 1, d[3]}
                                                    : std::vector<int>{d[0], d[3]});
            op.inputs.resize(1);
            break;
        }
        case fmt::BuiltinOperator::RESIZE_BILINEAR: {
            op.kind = OpKind::ResizeBilinear;
            checkArity(op, 2, 2);
            if (const auto* o = options<fmt::ResizeBilinearOptions>(
                    source, fmt::BuiltinOptions::ResizeBilinearOptions)) {
                op.alignCorners = o->align_corners();
                op.halfPixelCenters = o->half_pixel_centers();
            }
            if (op.alignCorners && op.halfPixelCenters)
                fail("align_corners and half_pixel_centers cannot both be set");
            const int in = op.inputs[0];
            requireFloat(in, "input");
            requireRank(in, 4, "input");
            // size holds [new height, new width].
            const std::vector<int> size = constantInts(op.inputs[1], "size");
            if (size.size() != 2 || size[0] < 1 || size[1] < 1 || size[0] > 16384 ||
                size[1] > 16384)
                fail("size must be two positive values");
            op.newHeight = size[0];
            op.newWidth = size[1];
            const auto& d = dims(in);
            requireShape(op.outputs[0], {d[0], size[0], size[1], d[3]});
            op.inputs.resize(1);
            break;
        }
        case fmt::BuiltinOperator::DEQUANTIZE: {
            op.kind = OpKind::Dequantize;
            checkArity(op, 1, 1);
            const int in = op.inputs[0], out = op.outputs[0];
            const ElementType type = tensor(in).info.type;
            if (type != ElementType::Float16 && type != ElementType::Int8 &&
                type != ElementType::UInt8)
                fail("input must be float16, int8 or uint8");
            // Only one scale and zero point per tensor were kept, so per-channel data cannot be
            // dequantized here.
            if (type != ElementType::Float16 && perChannel_[in])
                fail("per-channel quantisation is not supported");
            if (type != ElementType::Float16) {
                const Tensor& q = tensor(in);
                // The zero point must fit the storage type: -128..127 for int8, 0..255 for uint8.
                const std::int64_t lo = type == ElementType::Int8 ? -128 : 0;
                if (!std::isfinite(q.scale) || q.scale <= 0.0f || q.zeroPoint < lo ||
                    q.zeroPoint > lo + 255)
                    fail("input has no valid quantisation (scale and zero point)");
            }
            requireFloat(out, "output");
            requireShape(out, dims(in));
            // A constant input is folded now: the output becomes a float constant and no Op is
            // stored. markOutputs runs first so a second writer of the same tensor is still
            // refused.
            if (tensor(in).constant) {
                markOutputs(op);
                fold(in, out);
                return;
            }
            break;
        }
        default:
            fail("unsupported operator");
        }
        // Outputs are marked before the Op is stored, so the next operator can read them and no
        // later one can write them again.
        markOutputs(op);
        graph_->ops.push_back(std::move(op));
    }

    /// A requested shape with at most one -1, which takes whatever size is left.
    std::vector<int> resolveShape(std::vector<int> shape, std::size_t elements) const {
        std::size_t known = 1;
        int unknown = -1;
        for (std::size_t k = 0; k < shape.size(); ++k) {
            // Only the first -1 is resolved; a second -1 reaches the <= 0 branch and fails.
            // Example: [-1,1024] against 2048 elements leaves known 1024 and resolves to [2,1024].
            if (shape[k] == -1 && unknown < 0)
                unknown = int(k);
            else if (shape[k] <= 0)
                fail("requested shape " + dimsText(shape) + " is not valid");
            else if ((known *= std::size_t(shape[k])) > kMaxElements)
                fail("requested shape is too large");
        }
        if (unknown >= 0) {
            if (elements % known != 0)
                fail("requested shape " + dimsText(shape) + " does not fit the input");
            shape[unknown] = int(elements / known);
        } else if (known != elements) {
            fail("requested shape " + dimsText(shape) + " differs from the input in size");
        }
        return shape;
    }

    void requireUnaryShape(const Op& op) const {
        requireFloat(op.inputs[0], "input");
        requireShape(op.outputs[0], dims(op.inputs[0]));
    }

    // The bias is optional; when present it must be a float32 constant of shape [outChannels].
    void checkBias(const Op& op, int outChannels) const {
        if (op.inputs.size() < 3 || op.inputs[2] < 0)
            return;
        const int bias = op.inputs[2];
        requireFloat(bias, "bias");
        requireConstant(bias, "bias");
        if (dims(bias) != std::vector<int>{outChannels})
            fail("bias shape " + dimsText(dims(bias)) + " does not match " +
                 std::to_string(outChannels) + " output channels");
    }

    // Convolution filters are [outChannels, kH, kW, inChannels per group] and depthwise filters
    // [1, kH, kW, outChannels]. For a convolution, input channels must be a multiple of the
    // filter's last dimension and that ratio must divide outChannels; the modulo test runs first,
    // so the ratio is at least 1 and the division is never by zero. Example: 32 input channels
    // with filter [64,3,3,16] gives ratio 2, and 64 % 2 is 0.
    void checkConvolution(const Op& op, bool depthwise) const {
        const int in = op.inputs[0], filter = op.inputs[1];
        requireFloat(in, "input");
        requireRank(in, 4, "input");
        requireFloat(filter, "filter");
        requireConstant(filter, "filter");
        requireRank(filter, 4, "filter");
        const auto& d = dims(in);
        const auto& f = dims(filter);
        const int outChannels = depthwise ? f[3] : f[0];
        if (depthwise) {
            // Depthwise outChannels must be a whole multiple of the input channels, e.g. 32 inputs
            // with 64 filter channels.
            if (f[0] != 1 || outChannels % d[3] != 0)
                fail("filter " + dimsText(f) + " does not fit input " + dimsText(d));
        } else if (d[3] % f[3] != 0 || outChannels % (d[3] / f[3]) != 0) {
            fail("filter " + dimsText(f) + " does not fit input " + dimsText(d));
        }
        checkBias(op, outChannels);
        requireShape(op.outputs[0],
                     {d[0], windowOutput(d[1], f[1], op.strideH, op.dilationH, op.padding),
                      windowOutput(d[2], f[2], op.strideW, op.dilationW, op.padding), outChannels});
    }

    // A tensor that is already available is a constant, a graph input or an earlier output, so
    // writing it again is refused.
    void markOutputs(const Op& op) {
        for (int t : op.outputs) {
            if (available_[t])
                fail("writes " + tensorName(t) +
                     ", which is a constant, a graph input or written before");
            available_[t] = true;
        }
    }

    // Dequantizes the quantized constant into new float storage owned by graph_->constants; the
    // source constant stays in the graph, and foldedOps counts the folds.
    void fold(int in, int out) {
        const Tensor& source = graph_->tensors[in];
        ConstantData data = allocateConstant(source.elements * sizeof(float));
        auto* values = reinterpret_cast<float*>(data.bytes.get());
        dequantize(source.constant, source.info.type, source.elements, source.scale,
                   source.zeroPoint, values);
        graph_->tensors[out].constant = data.bytes.get();
        graph_->constants.push_back(std::move(data));
        ++graph_->foldedOps;
    }

    // Referenced, not copied; valid only while load() runs inside fromBuffer.
    const std::vector<std::uint8_t>& bytes_;
    const fmt::Model* model_ = nullptr;
    const fmt::SubGraph* subgraph_ = nullptr;
    std::unique_ptr<Graph> graph_;
    // One flag per tensor: true once it may be read.
    std::vector<bool> available_;
    // One flag per tensor: true when its quantisation carries more than one scale.
    std::vector<bool> perChannel_;
    int opIndex_ = 0;
    std::string opName_;
};

} // namespace

Model::Model(std::unique_ptr<Graph> graph)
    : graph_(std::move(graph)) {}
Model::~Model() = default;

// The loader copies constants out, so the byte vector is released when this returns; Error from
// the loader passes through unchanged, while an allocation failure is reported as Error.
std::shared_ptr<const Model> Model::fromBuffer(std::vector<std::uint8_t> bytes) {
    try {
        auto graph = Loader(bytes).load();
        // The constructor is private, so the shared_ptr is built from new rather than make_shared.
        return std::shared_ptr<const Model>(new Model(std::move(graph)));
    } catch (const std::bad_alloc&) {
        throw Error("not enough memory for the model");
    }
}

std::shared_ptr<const Model> Model::fromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Error("cannot open model file " + path);
    // Reads the whole file; the extra parentheses keep this a variable definition rather than a
    // function declaration. Reaching end of file is normal, so only bad() is treated as a read
    // error.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (file.bad())
        throw Error("cannot read model file " + path);
    return fromBuffer(std::move(bytes));
}

int Model::inputCount() const {
    return int(graph_->inputs.size());
}
int Model::outputCount() const {
    return int(graph_->outputs.size());
}

// Indices are checked here, so a bad index throws Error instead of reading past the lists.
const TensorInfo& Model::input(int index) const {
    if (index < 0 || index >= inputCount())
        throw Error("no model input " + std::to_string(index));
    return graph_->tensors[graph_->inputs[index]].info;
}

const TensorInfo& Model::output(int index) const {
    if (index < 0 || index >= outputCount())
        throw Error("no model output " + std::to_string(index));
    return graph_->tensors[graph_->outputs[index]].info;
}

} // namespace ekyc::tflite
