#pragma once

// The model runtime: reads .tflite model files and runs them on the CPU through XNNPACK.
//
// A Model is parsed, validated and has its constant weights prepared once; it is immutable
// afterwards and can be shared by any number of interpreters on any threads. An Interpreter
// owns everything one inference needs (buffers, the XNNPACK runtimes and, with several threads,
// its own thread pool); it is built once, and then runs invoke() without allocating. One interpreter is used by one thread at a time; its
// native handle lets a worker thread use an interpreter that another thread created.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ekyc::tflite {

enum class ElementType { Float32, Float16, Int32, UInt8, Int8 };

/// Every failure of this library: a malformed or unsupported model, a bad index, a size
/// mismatch. The message names what was wrong.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TensorInfo {
    std::string name;
    ElementType type;
    std::vector<int> dims;
    std::size_t byteSize;
};

const char* elementTypeName(ElementType type);
std::size_t elementSize(ElementType type);

namespace detail {
struct Graph;
}

class Model {
public:
    /// Parses and validates a model file's bytes; refuses any file this runtime cannot run
    /// exactly (malformed, unknown operator, unsupported option).
    static std::shared_ptr<const Model> fromBuffer(std::vector<std::uint8_t> bytes);
    static std::shared_ptr<const Model> fromFile(const std::string& path);

    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    int inputCount() const;
    int outputCount() const;
    const TensorInfo& input(int index) const;
    const TensorInfo& output(int index) const;

    /// The validated graph, for the interpreter and the model tools.
    const detail::Graph& graph() const { return *graph_; }

private:
    explicit Model(std::unique_ptr<detail::Graph> graph);
    std::unique_ptr<detail::Graph> graph_;
};

struct InterpreterOptions {
    int threads = 1;
};

class Interpreter {
public:
    /// Builds the execution plan and allocates every buffer; invoke() can run right away.
    explicit Interpreter(std::shared_ptr<const Model> model, InterpreterOptions options = {});
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    int inputCount() const;
    int outputCount() const;
    const TensorInfo& input(int index) const;
    const TensorInfo& output(int index) const;

    void copyToInput(int index, const void* data, std::size_t bytes);
    void invoke();
    void copyFromOutput(int index, void* data, std::size_t bytes) const;
    /// The output's elements after invoke(); valid until the next invoke() or the
    /// interpreter's end. Throws if the output is not float32.
    const float* outputFloats(int index) const;
    /// Writable view of a float32 input, to fill it in place instead of copying.
    float* inputFloats(int index);

    const Model& model() const { return *model_; }

    std::uintptr_t nativeHandle() const;
    /// The interpreter whose nativeHandle() gave `handle`. The caller guarantees that it is
    /// still alive and that one thread at a time uses it.
    static Interpreter& adopt(std::uintptr_t handle);

private:
    struct Impl;
    std::uint32_t magic_;
    std::shared_ptr<const Model> model_;
    std::unique_ptr<Impl> impl_;
};

} // namespace ekyc::tflite
