// Model load and invoke times of the three model assets, and a check that invoke() does not
// allocate.
//
//   build/bench/tflite/bench_tflite [--benchmark_filter=FaceDetector]

#include "tflite/interpreter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Every heap allocation of the process, including those inside XNNPACK and pthreadpool,
// passes through these, so an allocation during invoke() shows up in the counter.
extern "C" {
// glibc's own allocators, which the replacements below forward to, because calling malloc from
// inside the replacement malloc would recurse into itself.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {
// One counter for the whole process. Relaxed ordering is enough because it is read only as a
// total, before and after the timed loop. free is not replaced, so this counts allocations made,
// not memory still held.
std::atomic<long> allocations{0};
}

extern "C" {
// Every call counts once, whatever the size and whether or not the allocation succeeds.
void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
// realloc counts even when it only shrinks or moves a block, or when p is null.
void* realloc(void* p, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12; // ENOMEM
}
// aligned_alloc is served by the same memalign path as memalign and posix_memalign.
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
}

namespace {

using ekyc::tflite::Interpreter;
using ekyc::tflite::InterpreterOptions;
using ekyc::tflite::Model;

const std::string kModels = EKYC_MODELS_DIR "/";
const std::string kFaceDetector = kModels + "face_detection_back.tflite";
const std::string kCardClassifier =
    kModels + "cardliveness_mymodel_12_mobilenetv2_26classes_finger_spotlight_04042022_1553.tflite";
const std::string kFaceLiveness =
    kModels + "Faceliveness_mobilenetv2_0.25_mymodel_3_train_01042022_export_01042022.tflite";

// A missing or unreadable file yields an empty vector, not an error. For the model, that empty
// buffer goes on to fromBuffer; for an input file, it fails the size check.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Parse, fold, translate, create the runtimes and the thread pool, set up: all of it.
/// Tearing the interpreter down is not part of building it and is left out of the time.
void buildInterpreter(benchmark::State& state, const std::string& path) {
    // The file is read once, outside the timed loop, so disk reads are not part of the measured
    // build time.
    const auto bytes = readBytes(path);
    for (auto _ : state) {
        auto interpreter = std::make_unique<Interpreter>(Model::fromBuffer(bytes),
                                                         InterpreterOptions{int(state.range(0))});
        benchmark::DoNotOptimize(interpreter.get());
        state.PauseTiming();
        interpreter.reset();
        state.ResumeTiming();
    }
}

void invoke(benchmark::State& state, const std::string& path, const std::string& inputPath) {
    Interpreter interpreter(Model::fromFile(path), {int(state.range(0))});
    // With no input file, a zero-filled buffer of exactly the input's byte size is used, so only a
    // file can fail the size check.
    std::vector<std::uint8_t> input = inputPath.empty()
                                          ? std::vector<std::uint8_t>(interpreter.input(0).byteSize)
                                          : readBytes(inputPath);
    if (input.size() != interpreter.input(0).byteSize) {
        state.SkipWithError("input file does not fit the model");
        return;
    }
    interpreter.copyToInput(0, input.data(), input.size());
    // Allocations made by the first invoke happen before the snapshot and are not counted.
    interpreter.invoke(); // warm up
    // Allocations by any thread count here, including those of the benchmark library during the
    // loop.
    const long before = allocations.load();
    for (auto _ : state)
        interpreter.invoke();
    // This is the total over all iterations, not a per-invoke figure: one allocation per invoke
    // over 500 iterations reports 500.
    const long during = allocations.load() - before;
    state.counters["allocations"] = double(during);
    if (during != 0)
        state.SkipWithError("invoke() allocated");
}

// Only the face detector is fed real data; the other two models get zeros.
const std::string kAstronaut = EKYC_FIXTURES_DIR "/astronaut.input.f32";

void BM_FaceDetectorBuild(benchmark::State& s) {
    buildInterpreter(s, kFaceDetector);
}
void BM_FaceDetectorInvoke(benchmark::State& s) {
    invoke(s, kFaceDetector, kAstronaut);
}
void BM_CardClassifierBuild(benchmark::State& s) {
    buildInterpreter(s, kCardClassifier);
}
void BM_CardClassifierInvoke(benchmark::State& s) {
    invoke(s, kCardClassifier, {});
}
void BM_FaceLivenessBuild(benchmark::State& s) {
    buildInterpreter(s, kFaceLiveness);
}
void BM_FaceLivenessInvoke(benchmark::State& s) {
    invoke(s, kFaceLiveness, {});
}

} // namespace

BENCHMARK(BM_FaceDetectorBuild)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
// Each FaceDetectorInvoke run lasts at least one second of measured time.
BENCHMARK(BM_FaceDetectorInvoke)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CardClassifierBuild)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardClassifierInvoke)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceLivenessBuild)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceLivenessInvoke)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
