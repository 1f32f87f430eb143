/*
 * Executes a validated Graph by splitting its operators into runs: consecutive operators that
 * XNNPACK can run become one XNNPACK runtime, and each other operator becomes a plain kernel step.
 * build decides which tensors need a buffer of their own and lays them out in one 64-byte-aligned
 * arena. It then creates the runtimes bound to those buffers and records the steps in graph order.
 * invoke walks the steps in that order, so kernels read buffers that earlier runtimes wrote.
 * Callers fill inputs through copyToInput or inputFloats before invoke and read outputs
 * afterwards; nativeHandle and adopt pass an interpreter through an integer.
 */
#include "tflite/graph.h"
#include "tflite/kernels.h"

#include <pthreadpool.h>
#include <xnnpack.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace ekyc::tflite {

using namespace detail;

namespace {

// adopt accepts a handle only when this value sits in magic_; the destructor sets magic_ to 0, so
// a destroyed interpreter no longer matches.
constexpr std::uint32_t kMagic = 0x45544c49; // guards adopt() against stray handles

// XNNPACK is initialised once per process. The outcome is kept in a static, so every later call on
// any thread throws the same failure instead of retrying.
void initializeXnnpack() {
    static std::once_flag once;
    static xnn_status status = xnn_status_uninitialized;
    std::call_once(once, [] { status = xnn_initialize(nullptr); });
    if (status != xnn_status_success)
        throw Error("the XNNPACK engine cannot run on this processor");
}

// Each interpreter with several threads has a pool of its own. A pool runs one parallel job
// at a time: shared between interpreters on different threads, one interpreter's invoke would
// wait behind another's parallel parts, and on a busy machine a pool whose threads are not
// scheduled holds every interpreter that shares it.
struct PoolDeleter {
    void operator()(pthreadpool_t pool) const { pthreadpool_destroy(pool); }
};
using OwnedPool = std::unique_ptr<std::remove_pointer_t<pthreadpool_t>, PoolDeleter>;

// A null result from pthreadpool_create becomes an Error instead of a runtime left without its
// pool.
OwnedPool createThreadPool(int threads) {
    OwnedPool pool(pthreadpool_create(std::size_t(threads)));
    if (!pool)
        throw Error("cannot create the thread pool");
    return pool;
}

// Turns an XNNPACK status into text for error messages; any value outside the listed ones gives
// "unknown status".
const char* statusName(xnn_status status) {
    switch (status) {
    case xnn_status_success:
        return "success";
    case xnn_status_uninitialized:
        return "uninitialized";
    case xnn_status_invalid_parameter:
        return "invalid parameter";
    case xnn_status_invalid_state:
        return "invalid state";
    case xnn_status_unsupported_parameter:
        return "unsupported parameter";
    case xnn_status_unsupported_hardware:
        return "unsupported hardware";
    case xnn_status_out_of_memory:
        return "out of memory";
    }
    return "unknown status";
}

// Deleter matching the aligned array new in allocate: memory taken with align_val_t(64) is freed
// with the same alignment.
struct Aligned {
    void operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t(64)); }
};

} // namespace

namespace detail {

// Decides where the groups in build are split: an operator for which this returns false forms a
// step of its own.
bool runsOnXnnpack(const Op& op) {
    switch (op.kind) {
    case OpKind::Concatenation: // no such node in this XNNPACK version
    case OpKind::Dequantize:    // only left when its input is computed at run time
        return false;
    case OpKind::MaxPool2D:
    case OpKind::AveragePool2D: // XNNPACK refuses a 1 x 1 window
        // A 2 x 2 window gives 4 and goes to XNNPACK; a 1 x 1 window gives 1 and runs as the
        // subsample kernel.
        return op.filterH * op.filterW > 1;
    default:
        return true;
    }
}

} // namespace detail

// Private state behind Interpreter. It holds only a reference to the model's graph, so the model
// kept by the Interpreter has to outlive it.
struct Interpreter::Impl {
    // One unit of invoke: either an XNNPACK runtime covering a run of operators, or a single
    // operator run by runKernel.
    struct Step {
        xnn_runtime_t runtime = nullptr; // null: a plain kernel
        const Op* op = nullptr;
        std::vector<ConcatInput> parts; // a concatenation's inputs, resolved once
    };

    // Points into the model owned by Interpreter::model_; data and each step's op and parts hold
    // pointers into it as well.
    const Graph& graph;
    OwnedPool pool; // none with one thread; outlives the runtimes, deleted in ~Impl
    // One block holding every tensor that needs a buffer, each slot rounded to 64 bytes.
    std::unique_ptr<std::byte[], Aligned> arena;
    std::vector<std::byte*> data; // per tensor: its constant, its arena slot, or null
    std::vector<Step> steps;
    std::vector<ConstantData> extraConstants; // zero biases and softmax scales
    std::vector<TensorInfo> inputs, outputs;

    explicit Impl(const Graph& g)
        : graph(g) {}

    // The runtimes are deleted in the destructor body, before any member is destroyed, so the pool
    // and arena they use are still alive.
    ~Impl() {
        for (Step& step : steps)
            if (step.runtime)
                xnn_delete_runtime(step.runtime);
    }

    // Groups the operators, marks the tensors that need buffers, allocates, then creates one step
    // per group. allocate has to come first because the runtimes and the kernel steps both take
    // pointers from data.
    void build(int threads) {
        if (threads < 1 || threads > 64)
            throw Error("thread count must be between 1 and 64");
        initializeXnnpack();
        // With one thread no pool is made, and the runtimes get a null pool and run on the calling
        // thread.
        if (threads > 1)
            pool = createThreadPool(threads);
        std::vector<std::pair<std::size_t, std::size_t>> groups; // [first, last) op ranges
        // Greedy grouping: an XNNPACK operator extends its group over the XNNPACK operators after
        // it, and any other operator forms a group of one. Kinds X X K X give [0,2), [2,3) and
        // [3,4).
        for (std::size_t i = 0; i < graph.ops.size();) {
            std::size_t j = i + 1;
            if (runsOnXnnpack(graph.ops[i]))
                while (j < graph.ops.size() && runsOnXnnpack(graph.ops[j]))
                    ++j;
            groups.emplace_back(i, j);
            i = j;
        }
        // A tensor needs a buffer of ours when it crosses a step boundary or the graph's edge.
        const std::size_t n = graph.tensors.size();
        // producer[t] is the group that writes tensor t, or -1 for graph inputs and constants.
        std::vector<int> producer(n, -1);
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t i = groups[g].first; i < groups[g].second; ++i)
                for (int t : graph.ops[i].outputs)
                    producer[t] = int(g);
        std::vector<bool> needsBuffer(n, false);
        // Graph inputs and outputs are copied in and out by the public methods, so they always
        // need a slot.
        for (int t : graph.inputs)
            needsBuffer[t] = true;
        for (int t : graph.outputs)
            needsBuffer[t] = true;
        // XNNPACK gives no memory to a value that nothing reads, yet a node still writes it.
        std::vector<bool> read(n, false);
        for (const Op& op : graph.ops)
            for (int t : op.inputs)
                if (t >= 0)
                    read[t] = true;
        for (const Op& op : graph.ops)
            for (int t : op.outputs)
                if (!read[t])
                    needsBuffer[t] = true;
        // Inputs of a plain kernel, and inputs that an XNNPACK group takes from another group,
        // cross a step boundary. Kernel outputs always get a slot because the kernels write
        // straight into data. Constants marked here are still skipped by allocate.
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t i = groups[g].first; i < groups[g].second; ++i) {
                const bool xnn = runsOnXnnpack(graph.ops[i]);
                for (int t : graph.ops[i].inputs)
                    if (t >= 0 && (!xnn || producer[t] != int(g)))
                        needsBuffer[t] = true;
                if (!xnn)
                    for (int t : graph.ops[i].outputs)
                        needsBuffer[t] = true;
            }
        allocate(needsBuffer);
        // Groups keep their order, so the steps run the operators in the graph's execution order.
        // A group's first operator tells its kind because groups never mix the two kinds.
        for (auto [first, last] : groups) {
            if (runsOnXnnpack(graph.ops[first]))
                steps.push_back({createRuntime(first, last, needsBuffer), nullptr, {}});
            else
                steps.push_back(kernelStep(graph.ops[first]));
        }
        // Copied in the graph's order, which is the index order used by input() and output().
        for (int t : graph.inputs)
            inputs.push_back(graph.tensors[t].info);
        for (int t : graph.outputs)
            outputs.push_back(graph.tensors[t].info);
    }

    // Resolves a concatenation's input pointers now, which works only because allocate has already
    // filled data; other kinds need nothing beyond the op.
    Step kernelStep(const Op& op) {
        Step step{nullptr, &op, {}};
        if (op.kind == OpKind::Concatenation)
            for (int t : op.inputs)
                step.parts.push_back(
                    {reinterpret_cast<const float*>(data[t]), &graph.tensors[t].info.dims});
        return step;
    }

    // Two passes: the first gives each buffered non-constant tensor an offset, and the second
    // turns the offsets into pointers once the arena exists.
    void allocate(const std::vector<bool>& needsBuffer) {
        const std::size_t n = graph.tensors.size();
        data.assign(n, nullptr);
        std::vector<std::size_t> offsets(n, 0);
        std::size_t total = 0;
        for (std::size_t t = 0; t < n; ++t) {
            if (graph.tensors[t].constant || !needsBuffer[t])
                continue;
            offsets[t] = total;
            // Each slot adds XNNPACK's read slack and rounds up to 64: a tensor whose size plus
            // slack is 100 bytes takes 128.
            total += (graph.tensors[t].info.byteSize + XNN_EXTRA_BYTES + 63) / 64 * 64;
        }
        // The extra 64 bytes keep the allocation non-empty even when no tensor needs a slot.
        arena.reset(static_cast<std::byte*>(::operator new[](total + 64, std::align_val_t(64))));
        // Zeroed so every slot has defined contents before the first input is copied.
        std::memset(arena.get(), 0, total + 64);
        for (std::size_t t = 0; t < n; ++t) {
            if (graph.tensors[t].constant)
                data[t] = const_cast<std::byte*>(graph.tensors[t].constant);
            else if (needsBuffer[t])
                data[t] = arena.get() + offsets[t];
        }
    }

    // Turns a failed define call into an Error naming what was defined, the operator kind and the
    // status.
    void check(xnn_status status, const Op& op, const char* what) {
        if (status != xnn_status_success)
            throw Error(std::string("XNNPACK refused ") + what + " for " + opKindName(op.kind) +
                        ": " + statusName(status));
    }

    // Makes a float constant owned by this Impl and filled with value. The bytes stay where they
    // are when the ConstantData moves into extraConstants, so the returned pointer stays valid for
    // the runtimes.
    const float* extraConstant(std::size_t count, float value) {
        ConstantData c = allocateConstant(count * sizeof(float));
        auto* values = reinterpret_cast<float*>(c.bytes.get());
        std::fill(values, values + count, value);
        extraConstants.push_back(std::move(c));
        return values;
    }

    // Builds one subgraph for ops [first, last) and turns it into a runtime bound to arena slots;
    // the owner deletes the subgraph on every exit.
    xnn_runtime_t createRuntime(std::size_t first, std::size_t last,
                                const std::vector<bool>& needsBuffer) {
        const std::size_t n = graph.tensors.size();
        xnn_subgraph_t subgraph = nullptr;
        // One external id is reserved per graph tensor, so each tensor's own index serves as its
        // external id.
        if (xnn_create_subgraph(std::uint32_t(n), 0, &subgraph) != xnn_status_success)
            throw Error("cannot create an XNNPACK subgraph");
        std::unique_ptr<xnn_subgraph, decltype(&xnn_delete_subgraph)> owner(subgraph,
                                                                            xnn_delete_subgraph);
        // A buffered tensor written inside this group becomes an external output; any other
        // buffered tensor becomes an external input.
        std::vector<bool> producedHere(n, false);
        for (std::size_t i = first; i < last; ++i)
            for (int t : graph.ops[i].outputs)
                producedHere[t] = true;
        std::vector<std::uint32_t> ids(n, XNN_INVALID_VALUE_ID);
        std::vector<xnn_external_value> externals;

        // Defines a graph tensor once per subgraph and reuses its id. Buffered non-constant
        // tensors become externals bound to their arena slot, and constants are handed over with
        // their data. The rest are internal values that XNNPACK places itself.
        auto define = [&](int t, const Op& op) -> std::uint32_t {
            if (ids[t] != XNN_INVALID_VALUE_ID)
                return ids[t];
            const Tensor& tensor = graph.tensors[t];
            std::vector<std::size_t> dims(tensor.info.dims.begin(), tensor.info.dims.end());
            std::uint32_t external = XNN_INVALID_VALUE_ID, flags = 0;
            const void* constant = tensor.constant;
            if (!constant && needsBuffer[t]) {
                external = std::uint32_t(t);
                flags = producedHere[t] ? XNN_VALUE_FLAG_EXTERNAL_OUTPUT
                                        : XNN_VALUE_FLAG_EXTERNAL_INPUT;
                externals.push_back({std::uint32_t(t), data[t]});
            }
            check(xnn_define_tensor_value(subgraph, xnn_datatype_fp32, dims.size(), dims.data(),
                                          constant, external, flags, &ids[t]),
                  op, "a tensor");
            return ids[t];
        };
        // A value with no graph tensor behind it, used for helper constants and intermediate
        // results.
        auto internal = [&](std::vector<std::size_t> dims, const void* constant,
                            const Op& op) -> std::uint32_t {
            std::uint32_t id = XNN_INVALID_VALUE_ID;
            check(xnn_define_tensor_value(subgraph, xnn_datatype_fp32, dims.size(), dims.data(),
                                          constant, XNN_INVALID_VALUE_ID, 0, &id),
                  op, "a tensor");
            return id;
        };

        for (std::size_t i = first; i < last; ++i) {
            const Op& op = graph.ops[i];
            const std::uint32_t in = define(op.inputs[0], op);
            const std::uint32_t out = define(op.outputs[0], op);
            const auto& inDims = graph.tensors[op.inputs[0]].info.dims;
            const auto& outDims = graph.tensors[op.outputs[0]].info.dims;
            const std::uint32_t sameFlag =
                op.padding == Padding::Same ? XNN_FLAG_TENSORFLOW_SAME_PADDING : 0;
            // The bias is the op's third input when present; otherwise it is a zero vector of
            // outChannels floats.
            auto bias = [&](int outChannels) {
                if (op.inputs.size() > 2 && op.inputs[2] >= 0)
                    return define(op.inputs[2], op);
                return internal({std::size_t(outChannels)},
                                extraConstant(std::size_t(outChannels), 0.0f), op);
            };
            xnn_status status = xnn_status_success;
            switch (op.kind) {
            case OpKind::Conv2D: {
                const auto& f = graph.tensors[op.inputs[1]].info.dims;
                // Filters are [out, h, w, in per group], so the group count is input channels
                // divided by filter channels. For example, 32 input channels and a 1-channel
                // filter give 32 groups, each with f[0] / 32 outputs.
                const std::uint32_t groups = std::uint32_t(inDims[3] / f[3]);
                const std::uint32_t filter = define(op.inputs[1], op);
                // The explicit paddings stay 0; SAME padding comes only from the flag.
                status = xnn_define_convolution_2d(
                    subgraph, 0, 0, 0, 0, f[1], f[2], op.strideH, op.strideW, op.dilationH,
                    op.dilationW, groups, std::size_t(f[3]), std::size_t(f[0]) / groups,
                    op.outputMin, op.outputMax, in, filter, bias(f[0]), out, sameFlag);
                break;
            }
            case OpKind::DepthwiseConv2D: {
                const auto& f = graph.tensors[op.inputs[1]].info.dims;
                const std::uint32_t filter = define(op.inputs[1], op);
                // Depthwise filters are [1, h, w, channels x multiplier]; the multiplier is f[3]
                // divided by the input channels, for example 64 / 32 = 2.
                status = xnn_define_depthwise_convolution_2d(
                    subgraph, 0, 0, 0, 0, f[1], f[2], op.strideH, op.strideW, op.dilationH,
                    op.dilationW, std::uint32_t(f[3] / inDims[3]), std::size_t(inDims[3]),
                    op.outputMin, op.outputMax, in, filter, bias(f[3]), out, sameFlag);
                break;
            }
            case OpKind::MaxPool2D:
                // Dilation is fixed at 1 x 1 for pooling.
                status = xnn_define_max_pooling_2d(subgraph, 0, 0, 0, 0, op.filterH, op.filterW,
                                                   op.strideH, op.strideW, 1, 1, op.outputMin,
                                                   op.outputMax, in, out, sameFlag);
                break;
            case OpKind::AveragePool2D:
                status = xnn_define_average_pooling_2d(subgraph, 0, 0, 0, 0, op.filterH, op.filterW,
                                                       op.strideH, op.strideW, op.outputMin,
                                                       op.outputMax, in, out, sameFlag);
                break;
            case OpKind::Add:
                status = xnn_define_add2(subgraph, op.outputMin, op.outputMax, in,
                                         define(op.inputs[1], op), out, 0);
                break;
            case OpKind::Mul:
                status = xnn_define_multiply2(subgraph, op.outputMin, op.outputMax, in,
                                              define(op.inputs[1], op), out, 0);
                break;
            case OpKind::Relu:
                // Relu is a clamp to [0, +inf]; Relu6 below clamps to [0, 6].
                status = xnn_define_clamp(subgraph, 0.0f, std::numeric_limits<float>::infinity(),
                                          in, out, 0);
                break;
            case OpKind::Relu6:
                status = xnn_define_clamp(subgraph, 0.0f, 6.0f, in, out, 0);
                break;
            case OpKind::Logistic:
                status = xnn_define_sigmoid(subgraph, in, out, 0);
                break;
            case OpKind::HardSwish:
                status = xnn_define_hardswish(subgraph, in, out, 0);
                break;
            case OpKind::PRelu: {
                // XNNPACK wants the slope as a plain [channels] vector.
                const std::size_t channels = std::size_t(inDims[3]);
                // Defined as an internal value over the slope tensor's constant bytes rather than
                // through define, so its graph shape is not used.
                const std::uint32_t slope =
                    internal({channels}, graph.tensors[op.inputs[1]].constant, op);
                status = xnn_define_prelu(subgraph, in, slope, out, 0);
                break;
            }
            case OpKind::Reshape: {
                // The target shape is the output tensor's dims.
                std::vector<std::size_t> shape(outDims.begin(), outDims.end());
                status =
                    xnn_define_static_reshape(subgraph, shape.size(), shape.data(), in, out, 0);
                break;
            }
            case OpKind::Pad:
                // Pads with 0.0, using one before-count and one after-count per dimension.
                status = xnn_define_static_constant_pad(subgraph, op.padBefore.data(),
                                                        op.padAfter.data(), 0.0f, in, out, 0);
                break;
            case OpKind::FullyConnected: {
                const std::uint32_t weights = define(op.inputs[1], op);
                // The bias is optional here; XNN_INVALID_VALUE_ID passes none.
                const std::uint32_t b = op.inputs.size() > 2 && op.inputs[2] >= 0
                                            ? define(op.inputs[2], op)
                                            : XNN_INVALID_VALUE_ID;
                status = xnn_define_fully_connected(
                    subgraph, op.outputMin, op.outputMax, in, weights, b, out,
                    op.keepDims ? 0 : XNN_FLAG_TENSORFLOW_RESHAPE_2D);
                break;
            }
            case OpKind::Softmax: {
                std::uint32_t source = in;
                if (op.beta != 1.0f) { // the softmax node has no temperature: scale first
                    std::vector<std::size_t> dims(inDims.begin(), inDims.end());
                    // With beta 2, the logits x become 2x in an internal value that feeds the
                    // softmax; this multiply has no clamp.
                    const std::uint32_t beta = internal({1}, extraConstant(1, op.beta), op);
                    source = internal(dims, nullptr, op);
                    check(xnn_define_multiply2(subgraph, -std::numeric_limits<float>::infinity(),
                                               std::numeric_limits<float>::infinity(), in, beta,
                                               source, 0),
                          op, "the temperature");
                }
                status = xnn_define_softmax(subgraph, source, out, 0);
                break;
            }
            case OpKind::Mean: {
                // With keepDims, the global pool's [N,1,1,C] result is already the output.
                if (op.keepDims) {
                    status = xnn_define_global_average_pooling_2d(subgraph, op.outputMin,
                                                                  op.outputMax, in, out, 0);
                    break;
                }
                // Otherwise the input pools into an internal [N,1,1,C] value, which is then
                // reshaped to the output dims: [1,7,7,64] pools to [1,1,1,64] and becomes [1,64].
                // The activation clamp is applied only on the keepDims path.
                const std::uint32_t pooled =
                    internal({std::size_t(inDims[0]), 1, 1, std::size_t(inDims[3])}, nullptr, op);
                check(xnn_define_global_average_pooling_2d(
                          subgraph, -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::infinity(), in, pooled, 0),
                      op, "the pooling");
                std::vector<std::size_t> shape(outDims.begin(), outDims.end());
                status =
                    xnn_define_static_reshape(subgraph, shape.size(), shape.data(), pooled, out, 0);
                break;
            }
            case OpKind::ResizeBilinear: {
                // Align-corners takes precedence. With neither option set the TensorFlow legacy
                // mode is used, and half-pixel centres alone use no flag.
                std::uint32_t flags = 0;
                if (op.alignCorners)
                    flags = XNN_FLAG_ALIGN_CORNERS;
                else if (!op.halfPixelCenters)
                    flags = XNN_FLAG_TENSORFLOW_LEGACY_MODE;
                status = xnn_define_static_resize_bilinear_2d(
                    subgraph, std::size_t(op.newHeight), std::size_t(op.newWidth), in, out, flags);
                break;
            }
            case OpKind::Concatenation:
            case OpKind::Dequantize:
                break; // never reach XNNPACK
            }
            check(status, op, "the operator");
        }

        xnn_runtime_t runtime = nullptr;
        // The runtime uses this Impl's pool, which is null with one thread.
        const xnn_status created = xnn_create_runtime_v2(subgraph, pool.get(), 0, &runtime);
        if (created != xnn_status_success)
            throw Error(std::string("XNNPACK cannot build the model: ") + statusName(created));
        // Binds every external to its arena slot once. The arena never moves, so invoke needs no
        // further setup.
        const xnn_status setUp = xnn_setup_runtime(runtime, externals.size(), externals.data());
        if (setUp != xnn_status_success) {
            xnn_delete_runtime(runtime);
            throw Error(std::string("XNNPACK cannot set up the model: ") + statusName(setUp));
        }
        return runtime;
    }

    // Runs one non-XNNPACK operator into its output's arena slot. After concatenation and pooling
    // the fused activation is applied as a separate clamp.
    void runKernel(const Step& step) {
        const Op& op = *step.op;
        const Tensor& out = graph.tensors[op.outputs[0]];
        auto* output = reinterpret_cast<float*>(data[op.outputs[0]]);
        switch (op.kind) {
        case OpKind::Concatenation: {
            concatenate(step.parts.data(), step.parts.size(), op.axis, out.info.dims, output);
            clamp(output, out.elements, op.outputMin, op.outputMax);
            break;
        }
        case OpKind::MaxPool2D:
        case OpKind::AveragePool2D:
            // A 1 x 1 window takes one element per stride position, so both pooling kinds reduce
            // to subsampling by the strides.
            subsample(reinterpret_cast<const float*>(data[op.inputs[0]]),
                      graph.tensors[op.inputs[0]].info.dims, op.strideH, op.strideW, out.info.dims,
                      output);
            clamp(output, out.elements, op.outputMin, op.outputMax);
            break;
        case OpKind::Dequantize: {
            const Tensor& in = graph.tensors[op.inputs[0]];
            // Converts the input's integer values to floats using that tensor's scale and zero
            // point.
            dequantize(data[op.inputs[0]], in.info.type, in.elements, in.scale, in.zeroPoint,
                       output);
            break;
        }
        default:
            break;
        }
    }
};

// Takes shared ownership of the model, so the graph that Impl refers to lives as long as the
// interpreter.
Interpreter::Interpreter(std::shared_ptr<const Model> model, InterpreterOptions options)
    : magic_(kMagic)
    , model_(std::move(model)) {
    if (!model_)
        throw Error("no model given to the interpreter");
    // Any allocation failure during the build becomes an Error; other Errors pass through
    // unchanged.
    try {
        impl_ = std::make_unique<Impl>(model_->graph());
        impl_->build(options.threads);
    } catch (const std::bad_alloc&) {
        throw Error("not enough memory for the interpreter's buffers");
    }
}

Interpreter::~Interpreter() {
    // Clearing the magic makes adopt reject this address from now on.
    magic_ = 0;
}

int Interpreter::inputCount() const {
    return int(impl_->inputs.size());
}
int Interpreter::outputCount() const {
    return int(impl_->outputs.size());
}

const TensorInfo& Interpreter::input(int index) const {
    if (index < 0 || index >= inputCount())
        throw Error("no input " + std::to_string(index) + " (the model has " +
                    std::to_string(inputCount()) + ")");
    return impl_->inputs[index];
}

const TensorInfo& Interpreter::output(int index) const {
    if (index < 0 || index >= outputCount())
        throw Error("no output " + std::to_string(index) + " (the model has " +
                    std::to_string(outputCount()) + ")");
    return impl_->outputs[index];
}

// The size must match exactly. The bytes go straight into the input's arena slot and are used by
// the next invoke.
void Interpreter::copyToInput(int index, const void* data, std::size_t bytes) {
    const TensorInfo& info = input(index);
    if (bytes != info.byteSize)
        throw Error("input " + std::to_string(index) + " takes " + std::to_string(info.byteSize) +
                    " bytes, " + std::to_string(bytes) + " given");
    // A null pointer is accepted only for an empty copy.
    if (bytes > 0 && !data)
        throw Error("no data given for input " + std::to_string(index));
    std::memcpy(impl_->data[impl_->graph.inputs[index]], data, bytes);
}

// Hands out the slot itself for writing in place, and only for float32 inputs.
float* Interpreter::inputFloats(int index) {
    if (input(index).type != ElementType::Float32)
        throw Error("input " + std::to_string(index) + " is not float32");
    return reinterpret_cast<float*>(impl_->data[impl_->graph.inputs[index]]);
}

// Steps run in order on the calling thread, and a runtime spreads its work over the pool. A
// failing runtime throws, and the steps after it do not run.
void Interpreter::invoke() {
    for (const Impl::Step& step : impl_->steps) {
        if (step.runtime) {
            const xnn_status status = xnn_invoke_runtime(step.runtime);
            if (status != xnn_status_success)
                throw Error(std::string("inference failed: ") + statusName(status));
        } else {
            impl_->runKernel(step);
        }
    }
}

// The mirror of copyToInput: the size must match exactly and the bytes come straight from the
// output's slot.
void Interpreter::copyFromOutput(int index, void* data, std::size_t bytes) const {
    const TensorInfo& info = output(index);
    if (bytes != info.byteSize)
        throw Error("output " + std::to_string(index) + " holds " + std::to_string(info.byteSize) +
                    " bytes, " + std::to_string(bytes) + " requested");
    if (bytes > 0 && !data)
        throw Error("no destination given for output " + std::to_string(index));
    std::memcpy(data, impl_->data[impl_->graph.outputs[index]], bytes);
}

// The pointer is into the arena, so its contents change with the next invoke.
const float* Interpreter::outputFloats(int index) const {
    if (output(index).type != ElementType::Float32)
        throw Error("output " + std::to_string(index) + " is not float32");
    return reinterpret_cast<const float*>(impl_->data[impl_->graph.outputs[index]]);
}

// The handle is the object's address.
std::uintptr_t Interpreter::nativeHandle() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

// Rejects zero and misaligned values before reading magic_ through the pointer.
Interpreter& Interpreter::adopt(std::uintptr_t handle) {
    if (handle == 0 || handle % alignof(Interpreter) != 0)
        throw Error("not an interpreter handle");
    auto* interpreter = reinterpret_cast<Interpreter*>(handle);
    if (interpreter->magic_ != kMagic)
        throw Error("not an interpreter handle");
    return *interpreter;
}

} // namespace ekyc::tflite
