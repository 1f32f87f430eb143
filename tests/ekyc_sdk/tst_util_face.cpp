/*
 * Tests the face detector's post-processing: anchor generation, score and box decoding in process
 * and decodeBox, non-maximum suppression in origNms, and removeInCorrectIndex, which drops a known
 * stray box. Small synthetic inputs pin exact numbers. Two recorded model outputs, read from
 * shared fixtures as raw floats, check the whole chain: process turns 896 scores and 896 × 16
 * regressors into detections, origNms thins them in pixel space, and removeInCorrectIndex runs
 * last.
 */
#include "fixtures.h"

#include "ekyc_sdk/utils/util_face.h"

#include <QFile>
#include <QtTest>
#include <cmath>

using namespace ekyc::sdk;

namespace {

// Default options shared by every test; the thresholds and scales behind the worked numbers below
// come from these defaults.
const OptionsFace kOptions;

// Reads the file as packed 4-byte floats in host byte order. Trailing bytes short of a full float
// are ignored. An unreadable fixture aborts the whole run through qFatal instead of failing one
// test.
std::vector<double> readFloats(const QString& name, double scale = 1.0) {
    QFile file(testing::sharedFixture(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(name));
    }
    const QByteArray bytes = file.readAll();
    std::vector<double> values(bytes.size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        float value;
        std::memcpy(&value, bytes.constData() + 4 * i, 4);
        values[i] = value * scale;
    }
    return values;
}

// Six landmarks, matching the six keypoints in each anchor's 16 regressor values (4 box values
// plus 6 × 2). The suppression and stray-box tests only look at score and box.
Detection box(double score, double xMin, double yMin, double width, double height) {
    return Detection{score, xMin, yMin, width, height, std::vector<Landmark>(6)};
}

} // namespace

class TestUtilFace : public QObject {
    Q_OBJECT
private slots:
    void anchorPositionsAndCount();
    void anchorsNeedOneStridePerLayer();
    void scoresAreClippedAndThresholded_data();
    void scoresAreClippedAndThresholded();
    void zeroBoxDecodesToTheAnchorCentre();
    void shortOutputsAreRefused();
    void nms_data();
    void nms();
    void spuriousBox_data();
    void spuriousBox();
    void referenceOutputsFindTheAstronautsFace();
    void referenceOutputsOfAPictureWithoutFace();
};

void TestUtilFace::anchorPositionsAndCount() {
    // The layout is pinned as two layers. The first has 512 anchors, two per cell of a 16 × 16
    // grid centred at (i + 0.5) / 16, so index 2 is the next cell at 0.09375 and 511 is the last
    // cell at 15.5 / 16. The second has 384 anchors, six per cell of an 8 × 8 grid centred at (i +
    // 0.5) / 8, so 518 starts the second cell at 0.1875. 512 + 384 = 896.
    const auto anchors = getAnchors(AnchorOption{});
    QCOMPARE(anchors.size(), std::size_t{896});
    auto centre = [&](int i) { return QPointF(anchors[i].xCenter, anchors[i].yCenter); };
    QCOMPARE(centre(0), QPointF(0.03125, 0.03125));
    QCOMPARE(centre(1), QPointF(0.03125, 0.03125));
    QCOMPARE(centre(2), QPointF(0.09375, 0.03125));
    QCOMPARE(centre(511), QPointF(0.96875, 0.96875));
    for (int i = 512; i <= 517; ++i) {
        QCOMPARE(centre(i), QPointF(0.0625, 0.0625));
    }
    QCOMPARE(centre(518), QPointF(0.1875, 0.0625));
    QCOMPARE(centre(895), QPointF(0.9375, 0.9375));
    for (const Anchor& a : anchors) {
        QCOMPARE(a.w, 1.0);
        QCOMPARE(a.h, 1.0);
    }
}

void TestUtilFace::anchorsNeedOneStridePerLayer() {
    AnchorOption option;
    // A strides list that does not give one stride per layer yields no anchors at all rather than
    // throwing.
    option.strides = {16, 32, 32};
    QVERIFY(getAnchors(option).empty());
}

void TestUtilFace::scoresAreClippedAndThresholded_data() {
    QTest::addColumn<double>("raw");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<double>("score");
    QTest::newRow("100") << 100.0 << true << 1.0;
    QTest::newRow("above the clip") << 1e6 << true << 1.0;
    // Scores pass through a sigmoid, so log(4) gives 1 / (1 + 1/4) = 0.8 and is kept, while 0
    // gives 0.5 and is not: the threshold lies between them. Very large inputs saturate to exactly
    // 1.0, and NaN is never kept.
    QTest::newRow("threshold passes") << std::log(4.0) << true << 0.8;
    QTest::newRow("zero") << 0.0 << false << 0.5;
    QTest::newRow("below the clip") << -1e6 << false << 0.0;
    QTest::newRow("not a number") << std::nan("") << false << 0.0;
}

void TestUtilFace::scoresAreClippedAndThresholded() {
    QFETCH(double, raw);
    QFETCH(bool, kept);
    QFETCH(double, score);
    // Every other anchor gets −1000, far below the threshold, so only anchor 7 can produce a
    // detection. The regressors are all zero, so only the score varies between rows.
    std::vector<double> scores(896, -1000.0);
    scores[7] = raw;
    const auto detections =
        process(kOptions, scores, std::vector<double>(896 * 16, 0.0), getAnchors(AnchorOption{}));
    QCOMPARE(detections.size(), std::size_t(kept ? 1 : 0));
    if (kept) {
        QCOMPARE(detections[0].score, score);
    }
}

void TestUtilFace::zeroBoxDecodesToTheAnchorCentre() {
    const auto anchors = getAnchors(AnchorOption{});
    // With zero offsets every value, box corners and keypoints alike, collapses onto anchor 0's
    // centre, 0.03125.
    const auto decoded = decodeBox(std::vector<double>(896 * 16, 0.0), 0, anchors, kOptions);
    for (double value : decoded) {
        QCOMPARE(value, 0.03125);
    }
    std::vector<double> raw(896 * 16, 0.0);
    raw[0] = 64;   // x centre moves a quarter of the input
    raw[3] = 128;  // height: half of it
    raw[15] = -32; // last keypoint's y
    // Offsets are divided by 256 and anchors have unit size. The first four outputs are yMin,
    // xMin, yMax, xMax. The width stays 0, so both x values are 0.03125 + 0.25 = 0.28125, while a
    // height of 0.5 spans y from 0.03125 − 0.25 to 0.03125 + 0.25. Keypoints are the anchor centre
    // plus the offset, so −32 gives −0.125.
    const auto moved = decodeBox(raw, 0, anchors, kOptions);
    QCOMPARE(moved[1], 0.28125);
    QCOMPARE(moved[3], 0.28125);
    QCOMPARE(moved[0], 0.03125 - 0.25);
    QCOMPARE(moved[2], 0.03125 + 0.25);
    QCOMPARE(moved[15], 0.03125 - 0.125);
}

void TestUtilFace::shortOutputsAreRefused() {
    const auto anchors = getAnchors(AnchorOption{});
    // process checks both lengths against the anchor count and throws std::invalid_argument when
    // either is one value short.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             process(kOptions, std::vector<double>(895, 0.0),
                                     std::vector<double>(896 * 16, 0.0), anchors));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             process(kOptions, std::vector<double>(896, 0.0),
                                     std::vector<double>(896 * 16 - 1, 0.0), anchors));
}

void TestUtilFace::nms_data() {
    QTest::addColumn<QList<Detection>>("detections");
    QTest::addColumn<QList<int>>("kept");
    // Boxes in a 100 x 100 pixel image.
    QTest::newRow("empty") << QList<Detection>{} << QList<int>{};
    // Two 10 × 10 pixel boxes offset by 5 pixels share 50 of 150 pixels, an overlap of one third.
    // The lower-scored box 0 is suppressed, leaving only box 1.
    QTest::newRow("overlap above 0.3")
        << QList<Detection>{box(0.85, 0.0, 0.0, 0.1, 0.1), box(0.9, 0.05, 0.0, 0.1, 0.1)}
        << QList<int>{1};
    // 81.25 x 12.5 pixel boxes sharing a 37.5 pixel strip: 468.75 / 1562.5 is exactly 0.3.
    QTest::newRow("overlap of exactly 0.3")
        << QList<Detection>{box(0.85, 0.0, 0.0, 0.8125, 0.125),
                            box(0.9, 0.4375, 0.0, 0.8125, 0.125)}
        << QList<int>{1, 0};
    // Output is ordered by descending score, whatever the input order.
    QTest::newRow("apart, highest first")
        << QList<Detection>{box(0.81, 0.0, 0.0, 0.1, 0.1), box(0.95, 0.5, 0.5, 0.1, 0.1),
                            box(0.9, 0.8, 0.0, 0.1, 0.1)}
        << QList<int>{1, 2, 0};
    // A box whose score equals that of an already kept box is dropped even when the two do not
    // overlap. The next row shows this also drops the second 0.9 box with a lower one between
    // them, while the 0.85 box is kept.
    QTest::newRow("equal scores, apart: only the first survives")
        << QList<Detection>{box(1.0, 0.0, 0.0, 0.1, 0.1), box(1.0, 0.5, 0.5, 0.1, 0.1)}
        << QList<int>{0};
    QTest::newRow("equal scores with a lower one between")
        << QList<Detection>{box(0.9, 0.0, 0.0, 0.1, 0.1), box(0.85, 0.3, 0.0, 0.1, 0.1),
                            box(0.9, 0.6, 0.0, 0.1, 0.1)}
        << QList<int>{0, 1};
}

void TestUtilFace::nms() {
    QFETCH(QList<Detection>, detections);
    QFETCH(QList<int>, kept);
    // origNms takes normalised boxes plus the image width and height in pixels. The result is
    // compared element by element, so both membership and order matter.
    const std::vector<Detection> input(detections.begin(), detections.end());
    const auto result = origNms(input, 100, 100);
    QCOMPARE(result.size(), std::size_t(kept.size()));
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(result[i], input[kept[i]]);
    }
}

void TestUtilFace::spuriousBox_data() {
    QTest::addColumn<QList<Detection>>("detections");
    QTest::addColumn<QList<int>>("kept");
    const Detection spurious = box(0.9, 0.885, 0.024, 0.094, 0.086);
    // near differs from the stray box by a fraction of a percent in position and size, and its row
    // shows such a box is left alone.
    const Detection near = box(0.9, 0.884, 0.02, 0.09, 0.09);
    const Detection face = box(0.95, 0.3, 0.3, 0.4, 0.4);
    QTest::newRow("removed") << QList<Detection>{face, spurious} << QList<int>{0};
    QTest::newRow("88.4 rounds to 88") << QList<Detection>{near, face} << QList<int>{0, 1};
    // With two copies, only the later one is removed; the first stays ahead of the face.
    QTest::newRow("only the later of two")
        << QList<Detection>{spurious, face, spurious} << QList<int>{0, 1};
    QTest::newRow("nothing to remove") << QList<Detection>{face} << QList<int>{0};
}

void TestUtilFace::spuriousBox() {
    QFETCH(QList<Detection>, detections);
    QFETCH(QList<int>, kept);
    const std::vector<Detection> input(detections.begin(), detections.end());
    const auto result = removeInCorrectIndex(input);
    QCOMPARE(result.size(), std::size_t(kept.size()));
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(result[i], input[kept[i]]);
    }
}

// The reference outputs come from the raw model, whose box units are half those the decoding
// expects (the bundled asset rescales them); doubling them here gives what the asset outputs.
void TestUtilFace::referenceOutputsFindTheAstronautsFace() {
    const auto detections =
        process(kOptions, readFloats("astronaut.scores.f32"),
                readFloats("astronaut.regressors.f32", 2.0), getAnchors(AnchorOption{}));
    // Six raw detections clear the threshold. Suppression at the 512 × 512 input size and the
    // stray-box pass then leave one face, scored about 0.92174.
    QCOMPARE(detections.size(), std::size_t{6});
    const auto faces = removeInCorrectIndex(origNms(detections, 512, 512));
    QCOMPARE(faces.size(), std::size_t{1});
    const Detection& face = faces.front();
    QVERIFY(std::abs(face.score - 0.92174) < 1e-4);
    // The face lies in the upper middle of the portrait.
    QVERIFY2(face.xMin > 0.3 && face.xMin + face.width < 0.7,
             qPrintable(QString::number(face.xMin)));
    QVERIFY2(face.yMin > 0.05 && face.yMin + face.height < 0.5,
             qPrintable(QString::number(face.yMin)));
    QVERIFY(face.width > 0.1 && face.height > 0.1);
    // Eyes above the mouth, right eye (keypoint 0) left of the left eye in the picture.
    QVERIFY(face.landmarks[0].x < face.landmarks[1].x);
    QVERIFY(face.landmarks[0].y < face.landmarks[3].y);
}

void TestUtilFace::referenceOutputsOfAPictureWithoutFace() {
    // A picture without a face yields no detection above the threshold, so the list is already
    // empty before any suppression.
    QVERIFY(process(kOptions, readFloats("coffee.scores.f32"),
                    readFloats("coffee.regressors.f32", 2.0), getAnchors(AnchorOption{}))
                .empty());
}

QTEST_APPLESS_MAIN(TestUtilFace)
#include "tst_util_face.moc"
