// model_tools: builds the model assets and runs, inspects and times models.

#include "assets.h"
#include "model_writer.h"
#include "tflite/graph.h"
#include "tflite/interpreter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace ekyc;
using Clock = std::chrono::steady_clock;

int usage() {
    std::cerr << "usage:\n"
                 "  model_tools face-detector SOURCE.tflite OUT.tflite\n"
                 "  model_tools card-classifier OUT.tflite\n"
                 "  model_tools face-liveness OUT.tflite\n"
                 "  model_tools info MODEL\n"
                 "  model_tools run MODEL INPUT.f32 OUTDIR\n"
                 "  model_tools bench MODEL INPUT.f32 [--threads N] [--runs N] [--warmup N]\n";
    return 2;
}

// Renders dimensions as, for example, [1,224,224,3], with no spaces.
std::string dimsText(const std::vector<int>& dims) {
    std::string text = "[";
    for (std::size_t i = 0; i < dims.size(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(dims[i]);
    }
    return text + "]";
}

void printTensor(const char* role, int index, const tflite::TensorInfo& info) {
    std::cout << role << ' ' << index << " '" << info.name << "' "
              << tflite::elementTypeName(info.type) << ' ' << dimsText(info.dims) << ' '
              << info.byteSize << " bytes\n";
}

// The file's raw bytes are copied into input 0, so the file must already hold the tensor in its
// stored layout and type.
void loadInput(tflite::Interpreter& interpreter, const std::string& path) {
    const std::vector<std::uint8_t> input = modeltools::readFile(path);
    interpreter.copyToInput(0, input.data(), input.size());
}

int info(const std::string& path) {
    const auto model = tflite::Model::fromFile(path);
    const tflite::detail::Graph& graph = model->graph();
    for (int i = 0; i < model->inputCount(); ++i)
        printTensor("input", i, model->input(i));
    for (int i = 0; i < model->outputCount(); ++i)
        printTensor("output", i, model->output(i));
    std::cout << graph.tensors.size() << " tensors\n";
    for (std::size_t t = 0; t < graph.tensors.size(); ++t) {
        const auto& tensor = graph.tensors[t];
        std::cout << "  " << t << " '" << tensor.info.name << "' "
                  << tflite::elementTypeName(tensor.info.type) << ' ' << dimsText(tensor.info.dims)
                  << (tensor.constant ? " constant" : "") << '\n';
    }
    // The count of folded dequantizations comes from the runtime's loader, separate from the
    // folding that buildFaceDetector does.
    std::cout << graph.ops.size() << " operators (" << graph.foldedOps
              << " constant dequantizations folded at load)\n";
    for (std::size_t i = 0; i < graph.ops.size(); ++i) {
        const auto& op = graph.ops[i];
        std::cout << "  " << i << ' ' << tflite::detail::opKindName(op.kind)
                  << (tflite::detail::runsOnXnnpack(op) ? "" : " (plain kernel)") << " in";
        for (int t : op.inputs)
            std::cout << ' ' << t;
        std::cout << " out";
        for (int t : op.outputs)
            std::cout << ' ' << t << ' ' << dimsText(graph.tensors[t].info.dims);
        std::cout << '\n';
    }
    return 0;
}

int run(const std::string& modelPath, const std::string& inputPath, const std::string& outDir) {
    tflite::Interpreter interpreter(tflite::Model::fromFile(modelPath));
    loadInput(interpreter, inputPath);
    interpreter.invoke();
    std::filesystem::create_directories(outDir);
    for (int i = 0; i < interpreter.outputCount(); ++i) {
        const auto& info = interpreter.output(i);
        std::vector<std::uint8_t> bytes(info.byteSize);
        interpreter.copyFromOutput(i, bytes.data(), bytes.size());
        // Each output is written as raw bytes to OUTDIR/<index>.f32, whatever its element type is.
        modeltools::writeFile(outDir + "/" + std::to_string(i) + ".f32", bytes);
        printTensor("output", i, info);
    }
    return 0;
}

// args holds MODEL, INPUT and then flag-and-value pairs; dispatch has already checked that their
// count is even, so the loop from index 2 pairs each flag with its value.
int bench(const std::vector<std::string>& args) {
    int threads = 1, runs = 200, warmup = 20;
    for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
        // std::stoi throws on a value that is not a number, and main turns that into exit code 1.
        const int value = std::stoi(args[i + 1]);
        if (args[i] == "--threads")
            threads = value;
        else if (args[i] == "--runs")
            runs = std::max(1, value);
        else if (args[i] == "--warmup")
            warmup = std::max(0, value);
        else
            return usage();
    }
    // The build time covers both loading the model file and building the interpreter.
    const auto start = Clock::now();
    tflite::Interpreter interpreter(tflite::Model::fromFile(args[0]), {threads});
    const double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    loadInput(interpreter, args[1]);
    // Warm-up invocations are not timed, so one-time costs on the first runs stay out of the
    // statistics.
    for (int i = 0; i < warmup; ++i)
        interpreter.invoke();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        interpreter.invoke();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("threads %d runs %d warmup %d\n", threads, runs, warmup);
    std::printf("build_ms %.3f\n", buildMs);
    std::printf("min_ms %.4f\n", times.front());
    // After sorting, the index size / 2 gives the middle run; for an even count it is the upper of
    // the two middle values.
    std::printf("median_ms %.4f\n", times[times.size() / 2]);
    return 0;
}

// Each command needs an exact number of arguments (bench needs an even count of at least 2), and
// any other form prints the usage and returns 2.
int dispatch(const std::vector<std::string>& args) {
    if (args.empty())
        return usage();
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "face-detector" && rest.size() == 2) {
        modeltools::writeFile(rest[1],
                              modeltools::buildFaceDetector(modeltools::readFile(rest[0])));
        return 0;
    }
    if (command == "card-classifier" && rest.size() == 1) {
        modeltools::writeFile(rest[0], modeltools::buildCardClassifier());
        return 0;
    }
    if (command == "face-liveness" && rest.size() == 1) {
        modeltools::writeFile(rest[0], modeltools::buildFaceLivenessClassifier());
        return 0;
    }
    if (command == "info" && rest.size() == 1)
        return info(rest[0]);
    if (command == "run" && rest.size() == 3)
        return run(rest[0], rest[1], rest[2]);
    if (command == "bench" && rest.size() >= 2 && rest.size() % 2 == 0)
        return bench(rest);
    return usage();
}

} // namespace

// Any std::exception from a command, such as a rejected source model, an unreadable file or a bad
// number, is reported on stderr and gives exit code 1.
int main(int argc, char** argv) {
    try {
        return dispatch(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "model_tools: " << e.what() << '\n';
        return 1;
    }
}
