/*
 * Builds a model as a flatbuffer object tree and turns it into bytes. Tensors, buffers and
 * operators are appended to the first subgraph, and each adding method returns an index that later
 * calls refer to. Tensor indices feed op, setInputs and setOutputs. Constants get a buffer of
 * their own, while run-time tensors share the empty buffer 0, and each operator code is stored
 * once and shared by index. finish packs the tree into bytes, and readFile and writeFile move such
 * bytes to and from disk.
 */
#include "model_writer.h"

#include "tflite/interpreter.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace ekyc::modeltools {

// A fresh model has one subgraph, which subgraph() and every adding method edit, and an empty
// buffers[0], which tensor() gives to run-time tensors.
ModelWriter::ModelWriter()
    : model_(std::make_unique<format::ModelT>()) {
    model_->version = 3;
    model_->subgraphs.push_back(std::make_unique<format::SubGraphT>());
    model_->buffers.push_back(std::make_unique<format::BufferT>()); // the empty buffer 0
}

// An existing model is kept as it is, except that an empty subgraph list or buffer list gets one
// new entry, so that subgraph() and buffer index 0 exist.
ModelWriter::ModelWriter(std::unique_ptr<format::ModelT> model)
    : model_(std::move(model)) {
    if (model_->subgraphs.empty())
        model_->subgraphs.push_back(std::make_unique<format::SubGraphT>());
    if (model_->buffers.empty())
        model_->buffers.push_back(std::make_unique<format::BufferT>());
}

// Appends after every existing buffer and returns the new one's index; in a fresh writer the first
// call returns 1.
std::uint32_t ModelWriter::addBuffer(std::vector<std::uint8_t> bytes) {
    auto buffer = std::make_unique<format::BufferT>();
    buffer->data = std::move(bytes);
    model_->buffers.push_back(std::move(buffer));
    return std::uint32_t(model_->buffers.size() - 1);
}

// Returns the tensor's position in the first subgraph's list, which is the number op, setInputs
// and setOutputs take; buffer 0 marks it as having no stored data.
int ModelWriter::tensor(const std::string& name, std::vector<int> dims, format::TensorType type) {
    auto t = std::make_unique<format::TensorT>();
    t->name = name;
    t->shape = std::move(dims);
    t->type = type;
    t->buffer = 0;
    subgraph().tensors.push_back(std::move(t));
    return int(subgraph().tensors.size() - 1);
}

// Adds the tensor first and then points it at a new buffer holding the bytes, so constants and
// run-time tensors share one index space.
int ModelWriter::constantBytes(const std::string& name, std::vector<int> dims,
                               format::TensorType type, std::vector<std::uint8_t> bytes) {
    const int index = tensor(name, std::move(dims), type);
    subgraph().tensors[index]->buffer = addBuffer(std::move(bytes));
    return index;
}

int ModelWriter::constant(const std::string& name, std::vector<int> dims,
                          const std::vector<float>& values) {
    // Copies the floats in the machine's byte order, so three values give 12 bytes.
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return constantBytes(name, std::move(dims), format::TensorType::FLOAT32, std::move(bytes));
}

int ModelWriter::constantInts(const std::string& name, std::vector<int> dims,
                              const std::vector<std::int32_t>& values) {
    std::vector<std::uint8_t> bytes(values.size() * sizeof(std::int32_t));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return constantBytes(name, std::move(dims), format::TensorType::INT32, std::move(bytes));
}

void ModelWriter::op(format::BuiltinOperator code, std::vector<int> inputs,
                     std::vector<int> outputs, format::BuiltinOptionsUnion options) {
    std::uint32_t codeIndex = 0;
    for (; codeIndex < model_->operator_codes.size(); ++codeIndex) {
        const auto& c = *model_->operator_codes[codeIndex];
        // An entry matches when the larger of its two code fields equals code, so entries filled
        // in only one of the two fields are still found.
        if (std::max<int>(c.deprecated_builtin_code, int(c.builtin_code)) == int(code))
            break;
    }
    // On no match, the new entry is appended at codeIndex, which the loop left equal to the old
    // size; a code of 150 stores 127 in the one-byte field.
    if (codeIndex == model_->operator_codes.size()) {
        auto c = std::make_unique<format::OperatorCodeT>();
        c->builtin_code = code;
        // Readers of older files only look at the one-byte code.
        c->deprecated_builtin_code = std::int8_t(std::min(int(code), 127));
        c->version = 1;
        model_->operator_codes.push_back(std::move(c));
    }
    auto o = std::make_unique<format::OperatorT>();
    o->opcode_index = codeIndex;
    o->inputs = std::move(inputs);
    o->outputs = std::move(outputs);
    o->builtin_options = std::move(options);
    subgraph().operators.push_back(std::move(o));
}

void ModelWriter::setInputs(std::vector<int> inputs) {
    subgraph().inputs = std::move(inputs);
}
void ModelWriter::setOutputs(std::vector<int> outputs) {
    subgraph().outputs = std::move(outputs);
}

// Packs the tree into a fresh builder and copies the bytes out, because the builder's memory ends
// with it; the writer is left unchanged, so finish can be called again after more edits.
std::vector<std::uint8_t> ModelWriter::finish() const {
    flatbuffers::FlatBufferBuilder builder;
    format::FinishModelBuffer(builder, format::Model::Pack(builder, model_.get()));
    return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

// Reads the whole file as raw bytes; a path that cannot be opened throws tflite::Error, and an
// empty file gives an empty vector.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw tflite::Error("cannot open " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The check comes after the write, so a file that could not be opened also throws, because
    // writing to a failed stream leaves it failed.
    if (!file)
        throw tflite::Error("cannot write " + path);
}

} // namespace ekyc::modeltools
