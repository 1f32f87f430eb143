#pragma once

// Writes small .tflite model files from a description: tensors, constants and operators.
// Tests use it to make models with chosen shapes and weights; the asset builders use it
// for the stand-in classifiers.

#include "tflite/model_format_generated.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ekyc::modeltools {

namespace format = ekyc::tflite::format;

class ModelWriter {
public:
    ModelWriter();
    /// Starts from an existing model (its first subgraph is the one edited).
    explicit ModelWriter(std::unique_ptr<format::ModelT> model);

    /// A tensor computed at run time.
    int tensor(const std::string& name, std::vector<int> dims,
               format::TensorType type = format::TensorType::FLOAT32);
    int constant(const std::string& name, std::vector<int> dims, const std::vector<float>& values);
    int constantInts(const std::string& name, std::vector<int> dims,
                     const std::vector<std::int32_t>& values);
    int constantBytes(const std::string& name, std::vector<int> dims, format::TensorType type,
                      std::vector<std::uint8_t> bytes);

    /// Appends an operator; `options` may be left empty for operators without any.
    void op(format::BuiltinOperator code, std::vector<int> inputs, std::vector<int> outputs,
            format::BuiltinOptionsUnion options = {});

    void setInputs(std::vector<int> inputs);
    void setOutputs(std::vector<int> outputs);

    format::ModelT& model() { return *model_; }
    format::SubGraphT& subgraph() { return *model_->subgraphs.front(); }

    std::vector<std::uint8_t> finish() const;

private:
    std::uint32_t addBuffer(std::vector<std::uint8_t> bytes);
    std::unique_ptr<format::ModelT> model_;
};

/// Options of an operator, ready for ModelWriter::op.
template <typename T> format::BuiltinOptionsUnion options(T value) {
    format::BuiltinOptionsUnion u;
    u.Set(std::move(value));
    return u;
}

std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace ekyc::modeltools
