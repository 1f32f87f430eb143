// The runtime on real model files: the face detector against the reference runtime's
// outputs, the stand-in classifiers' colour contract, refusal of malformed files, and an
// interpreter adopted by another thread.

#include "assets.h"
#include "model_writer.h"
#include "standin_palette.h"
#include "tflite/interpreter.h"

#include <QImage>
#include <QtTest>

#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

using namespace ekyc;
using namespace ekyc::modeltools;

namespace {

// The paths join build-time macros with literals, so those macros must expand to string literals.
const std::string kFixtures = EKYC_SOURCE_DIR "/tests/fixtures/face_detector/";
const std::string kModels = EKYC_MODELS_DIR "/";
const std::string kFaceDetectionSource = EKYC_FACE_DETECTION_SOURCE;
// This asset may be absent; tests that need it check faceDetectorMissing or
// std::filesystem::exists first.
const std::string kFaceDetector = kModels + "face_detection_back.tflite";
const std::string kCardClassifier =
    kModels + "cardliveness_mymodel_12_mobilenetv2_26classes_finger_spotlight_04042022_1553.tflite";
const std::string kFaceLiveness =
    kModels + "Faceliveness_mobilenetv2_0.25_mymodel_3_train_01042022_export_01042022.tflite";

std::vector<float> readFloats(const std::string& path) {
    const auto bytes = readFile(path);
    // Raw native-order float32. Integer division drops trailing bytes that do not fill a float.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

// actual must hold at least expected.size() values. scale lets one fixture check an output whose
// values are a multiple of it.
float maxDifference(const float* actual, const std::vector<float>& expected, float scale) {
    float worst = 0;
    for (std::size_t k = 0; k < expected.size(); ++k)
        worst = std::max(worst, std::abs(actual[k] - scale * expected[k]));
    return worst;
}

/// An RGB picture as the classifiers take it: channel values 0..255, nearest-neighbour resize.
std::vector<float> pictureTensor(const QImage& image, int size) {
    // RGB888 gives three bytes per pixel in R, G, B order, which the indexing below assumes.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<float> tensor;
    tensor.reserve(std::size_t(size * size * 3));
    for (int y = 0; y < size; ++y) {
        // Nearest neighbour rounds down: from a 260-row picture at size 128, row 127 reads source
        // row 127 * 260 / 128 = 257.
        const uchar* row = rgb.constScanLine(y * rgb.height() / size);
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 3; ++c)
                tensor.push_back(float(row[(x * rgb.width() / size) * 3 + c]));
    }
    return tensor;
}

QImage filled(const unsigned char (&rgb)[3], int size) {
    QImage image(size, size, QImage::Format_RGB888);
    image.fill(QColor(rgb[0], rgb[1], rgb[2]));
    return image;
}

QImage painted(const QImage& image, const QRect& area, const unsigned char (&rgb)[3]) {
    // Draws on a copy; the area's bounds are inclusive.
    QImage result = image.copy();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            result.setPixelColor(x, y, QColor(rgb[0], rgb[1], rgb[2]));
    return result;
}

QImage astronautFace() {
    QImage photo(QString::fromStdString(kFixtures + "astronaut.png"));
    // A 260 x 260 square starting at column 100 of the fixture photo.
    return photo.copy(100, 0, 260, 260);
}

int classify(tflite::Interpreter& interpreter, const std::vector<float>& input) {
    // The input must match the input tensor's byte size; badCallsAreErrors shows that a mismatch
    // throws.
    interpreter.copyToInput(0, input.data(), input.size() * sizeof(float));
    interpreter.invoke();
    const float* scores = interpreter.outputFloats(0);
    const int n = interpreter.output(0).dims.back();
    // The highest score over the last dimension; a tie goes to the lower index.
    return int(std::max_element(scores, scores + n) - scores);
}

/// A model of one operator from "in" to "out", to be broken on purpose.
struct OneOp {
    // The writer is declared before in and out, so it is built first and tensor() can run in the
    // initialiser list. Reordering the members would call an unbuilt writer.
    ModelWriter w;
    int in, out;
    OneOp(std::vector<int> inDims, std::vector<int> outDims)
        : in(w.tensor("in", std::move(inDims)))
        , out(w.tensor("out", std::move(outDims))) {
        w.setInputs({in});
        w.setOutputs({out});
    }
    QByteArray bytes() const {
        const auto v = w.finish();
        return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    }
};

// Why the face-detector tests cannot run, naming the missing file; empty when they can. The
// asset is built only when the npm package was installed before the build was configured.
QString faceDetectorMissing() {
    // The source is checked first, so when both are missing the message names it.
    for (const std::string& path : {kFaceDetectionSource, kFaceDetector}) {
        if (!std::filesystem::exists(path))
            return QString::fromStdString(path) +
                   " is missing (npm @mediapipe/face_detection, installed by scripts/install-deps)";
    }
    return {};
}

} // namespace

class TestTfliteModels : public QObject {
    Q_OBJECT

private slots:
    void faceDetectorMatchesReference_data() {
        // Skipped here, the test is skipped once rather than once per row.
        if (const QString missing = faceDetectorMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("picture");
        // The asset's regressors are compared at twice the fixture values, and the tolerance is
        // scaled alike: 1e-4 becomes 2e-4.
        QTest::addColumn<float>("regressorScale");
        QTest::addColumn<int>("threads");
        for (const char* picture : {"astronaut", "coffee"}) {
            QTest::addRow("package model, %s", picture)
                << QString::fromStdString(kFaceDetectionSource) << picture << 1.0f << 1;
            QTest::addRow("asset, %s", picture)
                << QString::fromStdString(kFaceDetector) << picture << 2.0f << 1;
            // A four-thread row checks that the answer does not depend on the thread count.
            QTest::addRow("asset, %s, 4 threads", picture)
                << QString::fromStdString(kFaceDetector) << picture << 2.0f << 4;
        }
    }

    void faceDetectorMatchesReference() {
        QFETCH(QString, model);
        QFETCH(QString, picture);
        QFETCH(float, regressorScale);
        QFETCH(int, threads);
        tflite::Interpreter interpreter(tflite::Model::fromFile(model.toStdString()), {threads});
        // Shapes are compared before the fixture is copied, so a wrong model fails on a readable
        // comparison.
        QCOMPARE(interpreter.input(0).dims, (std::vector<int>{1, 128, 128, 3}));
        QCOMPARE(interpreter.output(0).dims, (std::vector<int>{1, 896, 16}));
        QCOMPARE(interpreter.output(1).dims, (std::vector<int>{1, 896, 1}));
        const auto input = readFloats(kFixtures + picture.toStdString() + ".input.f32");
        interpreter.copyToInput(0, input.data(), input.size() * sizeof(float));
        const auto regressors = readFloats(kFixtures + picture.toStdString() + ".regressors.f32");
        const auto scores = readFloats(kFixtures + picture.toStdString() + ".scores.f32");
        for (int run = 0; run < 2; ++run) { // a second invoke must give the same answer
            interpreter.invoke();
            QVERIFY(maxDifference(interpreter.outputFloats(0), regressors, regressorScale) <=
                    1e-4f * regressorScale);
            QVERIFY(maxDifference(interpreter.outputFloats(1), scores, 1.0f) <= 1e-3f);
        }
    }

    void faceDetectorAssetIsRefusedFromAnotherSource() {
        if (const QString missing = faceDetectorMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        auto bytes = readFile(kFaceDetectionSource);
        // Flips one bit in the middle of the source file; building from it must throw
        // tflite::Error.
        bytes[bytes.size() / 2] ^= 1;
        QVERIFY_THROWS_EXCEPTION(tflite::Error, buildFaceDetector(bytes));
    }

    void cardClassifierFollowsMeanColour_data() {
        QTest::addColumn<int>("code");
        // 27 rows, one per score in the output of width 27.
        for (int i = 0; i < 27; ++i)
            QTest::addRow("class %d", i) << i;
    }

    void cardClassifierFollowsMeanColour() {
        QFETCH(int, code);
        tflite::Interpreter interpreter(tflite::Model::fromFile(kCardClassifier));
        QCOMPARE(interpreter.input(0).dims, (std::vector<int>{1, 224, 224, 3}));
        QCOMPARE(interpreter.output(0).dims, (std::vector<int>{1, 27}));
        QCOMPARE(classify(interpreter,
                          pictureTensor(filled(standin::kCardClassColours[code], 224), 224)),
                 code);
        // A picture mostly, not entirely, of the colour: its mean is still nearest to it.
        QImage image = filled(standin::kCardClassColours[code], 224);
        // Grey over the top 30 of 224 rows, about 13 % of the picture.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 224; ++x)
                image.setPixelColor(x, y, QColor(128, 128, 128));
        QCOMPARE(classify(interpreter, pictureTensor(image, 224)), code);
    }

    void cardClassifierCallsAPhotographBackground() {
        tflite::Interpreter interpreter(tflite::Model::fromFile(kCardClassifier));
        QImage photo(QString::fromStdString(kFixtures + "astronaut.png"));
        // A photograph must get class 0.
        QCOMPARE(classify(interpreter, pictureTensor(photo, 224)), 0);
    }

    void faceLivenessFollowsCodeColours_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("faceVisible");
        const QImage face = astronautFace();
        const int w = face.width(), h = face.height();
        // The columns: the picture, the class expected, and whether the face detector must still
        // find a face.
        QTest::newRow("face photograph") << face << 0 << true;
        QTest::newRow("plain skin tone")
            << filled(standin::kFaceLivenessColours[0], 128) << 0 << false;
        for (int k = 1; k <= 5; ++k) {
            const auto& colour = standin::kFaceLivenessColours[k];
            // Over the lower half of the face, as a mask or a hand would be.
            QTest::addRow("lower half in code %d", k)
                << painted(face, QRect(0, h / 2, w, h - h / 2), colour) << k << false;
            // Beside the face, which stays whole, so the face detector still finds it.
            QTest::addRow("band of 40 %% in code %d", k)
                << painted(face, QRect(0, 0, w * 2 / 5, h), colour) << k << true;
            // A small patch of the colour does not count.
            QTest::addRow("a fifth in code %d", k)
                << painted(face, QRect(0, 0, w, h / 5), colour) << 0 << false;
        }
    }

    void faceLivenessFollowsCodeColours() {
        QFETCH(QImage, picture);
        QFETCH(int, expected);
        QFETCH(bool, faceVisible);
        tflite::Interpreter interpreter(tflite::Model::fromFile(kFaceLiveness));
        QCOMPARE(interpreter.input(0).dims, (std::vector<int>{1, 128, 128, 3}));
        QCOMPARE(interpreter.output(0).dims, (std::vector<int>{1, 6}));
        QCOMPARE(classify(interpreter, pictureTensor(picture, 128)), expected);
        // The detector check is made only when the asset exists.
        if (faceVisible && std::filesystem::exists(kFaceDetector)) {
            tflite::Interpreter detector(tflite::Model::fromFile(kFaceDetector));
            std::vector<float> input = pictureTensor(picture, 128);
            for (float& v : input)
                v = (v - 127.5f) / 127.5f;
            detector.copyToInput(0, input.data(), input.size() * sizeof(float));
            detector.invoke();
            // Output 1 holds 896 logits. A sigmoid of at least 0.8 needs a logit of at least ln 4,
            // about 1.39.
            const float* logits = detector.outputFloats(1);
            const float best = *std::max_element(logits, logits + 896);
            QVERIFY2(1.0f / (1.0f + std::exp(-best)) >= 0.8f, "the face detector misses the face");
        }
    }

    void malformedFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Every row below is this valid classifier cut or changed, or a one-operator model.
        const auto valid = buildCardClassifier();
        const QByteArray good(reinterpret_cast<const char*>(valid.data()), qsizetype(valid.size()));
        QTest::newRow("empty") << QByteArray() << "too short";
        QTest::newRow("truncated") << good.left(good.size() / 2) << "malformed";
        // The first 12 bytes: the header alone.
        QTest::newRow("cut after the header") << good.left(12) << "malformed";
        QByteArray identifier = good;
        // Bytes 4 to 7 hold the identifier, as the row that writes TFL3 there shows.
        identifier[4] = 'X';
        QTest::newRow("wrong identifier") << identifier << "identifier";
        // The fixed seed gives the same noise on every run.
        std::mt19937 engine(7);
        QByteArray noise(4096, 0);
        for (char& b : noise)
            b = char(engine());
        QTest::newRow("random bytes") << noise << "identifier";
        noise.replace(4, 4, "TFL3");
        QTest::newRow("random bytes with the identifier") << noise << "malformed";

        using Op = format::BuiltinOperator;
        {
            OneOp m({1, 4}, {1, 4});
            m.w.op(Op::RELU, {m.in}, {m.out});
            // Buffer 99 lies past the buffers the writer made.
            m.w.subgraph().tensors[m.in]->buffer = 99;
            QTest::newRow("tensor pointing at a missing buffer")
                << m.bytes() << "missing buffer 99";
        }
        {
            OneOp m({1, 4}, {1, 4});
            m.w.op(static_cast<Op>(28), {m.in}, {m.out}); // TANH
            QTest::newRow("unsupported operator") << m.bytes() << "unsupported operator";
        }
        {
            OneOp m({1, 4, 4, 2}, {1, 4, 4, 2});
            format::Conv2DOptionsT o;
            o.stride_w = o.stride_h = 1;
            o.fused_activation_function = format::ActivationFunctionType::TANH;
            m.w.op(Op::CONV_2D, {m.in, m.w.constant("f", {2, 1, 1, 2}, std::vector<float>(4, 1))},
                   {m.out}, options(o));
            QTest::newRow("unsupported fused activation") << m.bytes() << "fused activation";
        }
        {
            OneOp m({1, 4, 4, 2}, {1, 3, 3, 2}); // SAME padding keeps 4 x 4
            format::Conv2DOptionsT o;
            o.stride_w = o.stride_h = 1;
            m.w.op(Op::CONV_2D, {m.in, m.w.constant("f", {2, 3, 3, 2}, std::vector<float>(36, 1))},
                   {m.out}, options(o));
            QTest::newRow("output shape that the operator does not give") << m.bytes() << "shape";
        }
        {
            OneOp m({1, 4}, {1, 4});
            // Two floats declared with shape {4}.
            m.w.op(Op::ADD, {m.in, m.w.constant("short", {4}, {1.0f, 2.0f})}, {m.out});
            QTest::newRow("constant of the wrong size") << m.bytes() << "bytes of data";
        }
        {
            OneOp m({1, 4}, {1, 4});
            const int mid = m.w.tensor("mid", {1, 4});
            m.w.op(Op::RELU, {mid}, {m.out});
            // Operators run in listed order, so mid is read by the first before the second writes
            // it.
            m.w.op(Op::RELU, {m.in}, {mid});
            QTest::newRow("operators out of order") << m.bytes() << "before anything computes it";
        }
        {
            OneOp m({1, 4}, {1, 4});
            m.w.op(Op::RELU, {m.in}, {m.out});
            // 42 lies past the tensors the model has.
            m.w.setOutputs({m.out, 42});
            QTest::newRow("output index out of range") << m.bytes() << "missing tensor 42";
        }
        {
            OneOp m({1, 4, 4, 2}, {1, 2});
            // Axis 3 is the channel axis; the message names the only axes allowed.
            m.w.op(Op::MEAN, {m.in, m.w.constantInts("axes", {1}, {3})}, {m.out},
                   options(format::ReducerOptionsT{}));
            QTest::newRow("mean over channels") << m.bytes() << "axes 1 and 2";
        }
        {
            OneOp m({1, 4}, {1, 4});
            m.w.op(Op::RELU, {m.in}, {m.out});
            m.w.op(Op::RELU, {m.in}, {m.out});
            QTest::newRow("tensor written twice") << m.bytes() << "written before";
        }
        {
            OneOp m({1, 4}, {1, 4});
            // -1 leaves ADD's second operand out.
            m.w.op(Op::ADD, {m.in, -1}, {m.out});
            QTest::newRow("absent operand") << m.bytes() << "lacks input 1";
        }
        {
            OneOp m({1, 4}, {1, 4});
            m.w.op(Op::RELU, {m.in}, {m.out});
            // Only the input is marked sparse.
            m.w.subgraph().tensors[m.in]->sparsity =
                std::make_unique<format::SparsityParametersT>();
            QTest::newRow("sparse tensor") << m.bytes() << "sparse";
        }
        {
            OneOp m({1, 4}, {1, 4});
            m.w.subgraph().tensors[m.in]->type = format::TensorType::INT8;
            m.w.op(Op::DEQUANTIZE, {m.in}, {m.out});
            QTest::newRow("int8 without quantisation") << m.bytes() << "no valid quantisation";
        }
        {
            OneOp m({1, 6}, {2, 3});
            // {3, -1} over 6 values gives [3, 2], not the declared [2, 3].
            m.w.op(Op::RESHAPE, {m.in, m.w.constantInts("shape", {2}, {3, -1})}, {m.out});
            QTest::newRow("reshape to another shape than declared") << m.bytes() << "shape";
        }
    }

    void malformedFilesAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            // fromBuffer must throw. The message must contain the row's text, and on failure the
            // actual message is printed.
            tflite::Model::fromBuffer(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            QFAIL("the model was accepted");
        } catch (const tflite::Error& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }

    void badCallsAreErrors() {
        QVERIFY_THROWS_EXCEPTION(tflite::Error,
                                 tflite::Model::fromFile(kModels + "no-such-model.tflite"));
        tflite::Interpreter interpreter(tflite::Model::fromFile(kCardClassifier));
        // The classifier has one input, so index 1 is out of range.
        QVERIFY_THROWS_EXCEPTION(tflite::Error, interpreter.input(1));
        QVERIFY_THROWS_EXCEPTION(tflite::Error, interpreter.output(-1));
        std::vector<float> small(10);
        // 40 bytes against an input of 224 * 224 * 3 * 4 = 602112 bytes.
        QVERIFY_THROWS_EXCEPTION(tflite::Error, interpreter.copyToInput(0, small.data(), 40));
        QVERIFY_THROWS_EXCEPTION(tflite::Error, interpreter.copyFromOutput(0, small.data(), 40));
        // Handle 0 and a thread count of 0 are both refused.
        QVERIFY_THROWS_EXCEPTION(tflite::Error, tflite::Interpreter::adopt(0));
        QVERIFY_THROWS_EXCEPTION(
            tflite::Error, tflite::Interpreter(tflite::Model::fromFile(kCardClassifier), {0}));
        QCOMPARE(interpreter.input(0).byteSize, std::size_t(224 * 224 * 3 * 4));
        QCOMPARE(interpreter.input(0).type, tflite::ElementType::Float32);
    }

    void adoptedInterpreterGivesTheSameOutputs() {
        // Uses the face detector when its asset exists, and the face liveness model otherwise.
        const std::string path =
            std::filesystem::exists(kFaceDetector) ? kFaceDetector : kFaceLiveness;
        const auto model = tflite::Model::fromFile(path);
        tflite::Interpreter owner(model);
        std::vector<float> input(owner.input(0).byteSize / sizeof(float));
        for (std::size_t k = 0; k < input.size(); ++k)
            input[k] = float(k % 251) / 125.0f - 1.0f;
        owner.copyToInput(0, input.data(), owner.input(0).byteSize);
        owner.invoke();
        std::vector<float> expected(owner.output(0).byteSize / sizeof(float));
        owner.copyFromOutput(0, expected.data(), owner.output(0).byteSize);

        // adopt() on another thread must turn the handle back into this same object.
        const std::uintptr_t handle = owner.nativeHandle();
        std::vector<float> adopted(expected.size());
        bool same = false;
        std::thread worker([&] {
            tflite::Interpreter& interpreter = tflite::Interpreter::adopt(handle);
            same = &interpreter == &owner;
            std::fill(adopted.begin(), adopted.end(), 0.0f);
            interpreter.copyToInput(0, input.data(), interpreter.input(0).byteSize);
            interpreter.invoke();
            interpreter.copyFromOutput(0, adopted.data(), adopted.size() * sizeof(float));
        });
        worker.join();
        // Checked after join: the worker only records, and the test thread verifies.
        QVERIFY(same);
        QCOMPARE(adopted, expected);
        // Interpreters of the one shared model, built and run on several threads at once.
        std::vector<std::vector<float>> results(4, std::vector<float>(expected.size()));
        std::vector<std::thread> workers;
        for (std::size_t w = 0; w < results.size(); ++w)
            workers.emplace_back([&, w] {
                // Four interpreters of one Model alternate between 1 and 2 threads. Each invokes
                // three times and must stay within 1e-5 of the single-thread answer.
                tflite::Interpreter interpreter(model, {int(w % 2) + 1});
                interpreter.copyToInput(0, input.data(), interpreter.input(0).byteSize);
                for (int run = 0; run < 3; ++run)
                    interpreter.invoke();
                interpreter.copyFromOutput(0, results[w].data(), results[w].size() * sizeof(float));
            });
        for (auto& worker : workers)
            worker.join();
        for (const auto& result : results)
            QVERIFY(maxDifference(result.data(), expected, 1.0f) <= 1e-5f);
    }
};

QTEST_GUILESS_MAIN(TestTfliteModels)
#include "tst_tflite_models.moc"
