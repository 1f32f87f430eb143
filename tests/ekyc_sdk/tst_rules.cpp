/*
 * Checks the SDK's pure decision rules with data-driven rows. It covers the card verdict chosen
 * from 27 class scores for the front or back step, the first-maximum search behind it, the
 * triangle measure and head-turn percent built on face keypoints, and the verdicts for face
 * detection and liveness. Helpers build score vectors with chosen peaks and detections whose
 * keypoints give known measures, so every expected value can be worked out by hand. Verdicts are
 * compared through their printed names, and the last test installs a log sink to pin the two lines
 * the liveness rule writes.
 */
#include "ekyc_sdk/card_validation/card_rules.h"
#include "ekyc_sdk/face_validation/face_rules.h"
#include "ekyc_sdk/utils/sdk_log.h"

#include <QtTest>
#include <cmath>

using namespace ekyc::sdk;

// These registrations let QTest::addColumn and QFETCH carry the SDK's enum types in data rows.
Q_DECLARE_METATYPE(ekyc::sdk::ValidationStep)
Q_DECLARE_METATYPE(ekyc::sdk::CardValidationClass)
Q_DECLARE_METATYPE(ekyc::sdk::CameraLensDirection)
Q_DECLARE_METATYPE(ekyc::sdk::Platform)
Q_DECLARE_METATYPE(ekyc::sdk::FaceValidationClass)

namespace {

// Comparing the toString text makes a failing QCOMPARE show enum names instead of bare numbers.
template <class Enum> QString printed(Enum value) {
    return QString::fromStdString(toString(value));
}

// Every score starts at 0.01 and each listed position gets 0.9. Positions must lie below count,
// since operator[] does not check them.
std::vector<float> scoresPeakingAt(std::initializer_list<int> positions, int count = 27) {
    std::vector<float> scores(count, 0.01f);
    for (int p : positions) {
        scores[p] = 0.9f;
    }
    return scores;
}

// A face whose keypoints 0, 1, 3, 4, 5 give the two measures a1 and a2 (a right triangle with
// legs 1 and 2·a: its box minus the three half-products is a).
Detection faceWithMeasures(double a1, double a2, double width = 0.5, double height = 0.5) {
    // Keypoints 0 and 1 share (1, 0) and keypoint 3 is the origin, so the two triangles differ
    // only in the height 2·a. With a1 = 0.2 the box is 1 × 0.4 = 0.4, minus the half-product 0.2,
    // giving 0.2.
    std::vector<Landmark> lm(6);
    lm[3] = {0, 0};
    lm[0] = {1, 0};
    lm[4] = {0, 2 * a1};
    lm[1] = {1, 0};
    lm[5] = {0, 2 * a2};
    // The liveness rule reads width × height as the face area, as the log test shows with 0.5 ×
    // 0.625 = 0.3125.
    return Detection{0.9, 0.2, 0.2, width, height, lm};
}

} // namespace

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void cardSideRule_data();
    void cardSideRule();
    void cardMaximumTakesTheFirstAndSkipsNaN();
    void triangleArea_data();
    void triangleArea();
    void headTurnPercent_data();
    void headTurnPercent();
    void detectionVerdict_data();
    void detectionVerdict();
    void livenessVerdict_data();
    void livenessVerdict();
    void livenessPrintsTheAreaAndThreshold();
};

void TestRules::cardSideRule_data() {
    QTest::addColumn<ValidationStep>("step");
    QTest::addColumn<int>("peak");
    QTest::addColumn<CardValidationClass>("result");
    QTest::addColumn<bool>("valid");
    using C = CardValidationClass;
    const auto front = ValidationStep::CARDFRONT;
    const auto back = ValidationStep::CARDBACK;
    // Passport (position 25) is valid on either step, while side-specific classes turn into
    // invalid_SIDE on the wrong step.
    QTest::newRow("passport, back") << back << 25 << C::valid_PASSPORT << true;
    QTest::newRow("passport, front") << front << 25 << C::valid_PASSPORT << true;
    QTest::newRow("front CCCD, front") << front << 1 << C::valid_front_CCCD << true;
    QTest::newRow("front CMND, front") << front << 3 << C::valid_front_CMND << true;
    QTest::newRow("front chip, front") << front << 17 << C::valid_front_chip << true;
    QTest::newRow("back CCCD, back") << back << 2 << C::valid_back_CCCD << true;
    QTest::newRow("back CMND, back") << back << 4 << C::valid_back_CMND << true;
    QTest::newRow("back chip, back") << back << 18 << C::valid_back_chip << true;
    QTest::newRow("back CMND, front") << front << 4 << C::invalid_SIDE << false;
    QTest::newRow("back chip, front") << front << 18 << C::invalid_SIDE << false;
    QTest::newRow("front CCCD, back") << back << 1 << C::invalid_SIDE << false;
    QTest::newRow("front chip, back") << back << 17 << C::invalid_SIDE << false;
    QTest::newRow("spotlight, front") << front << 9 << C::invalid_spotlight_CCCD_front << false;
    QTest::newRow("background, back") << back << 0 << C::invalid_background << false;
    QTest::newRow("classifier says wrong side") << front << 26 << C::invalid_SIDE << false;
    // 1003 is not a position but a marker for equal peaks at 1 and 3. The first maximum wins, so
    // position 1 decides.
    QTest::newRow("tie of 1 and 3") << front << 1003 << C::valid_front_CCCD << true;
}

void TestRules::cardSideRule() {
    QFETCH(ValidationStep, step);
    QFETCH(int, peak);
    QFETCH(CardValidationClass, result);
    QFETCH(bool, valid);
    const auto scores = peak == 1003 ? scoresPeakingAt({1, 3}) : scoresPeakingAt({peak});
    const CardVerdict verdict = judgeCard(scores, step);
    QCOMPARE(printed(verdict.result), printed(result));
    QCOMPARE(verdict.isValid, valid);
}

void TestRules::cardMaximumTakesTheFirstAndSkipsNaN() {
    // Of equal maxima the earlier index wins: 0.5 at both 1 and 2 gives 1.
    QCOMPARE(getMaxIndex({0.2f, 0.5f, 0.5f}), 1);
    QCOMPARE(getMaxIndex({std::nanf(""), 0.1f, 0.3f}), 0); // NaN at the start is never beaten
    // A NaN later in the list is passed over because comparisons with NaN are false, so 0.3 at
    // index 2 wins. An empty list gives 0.
    QCOMPARE(getMaxIndex({0.1f, std::nanf(""), 0.3f}), 2);
    QCOMPARE(getMaxIndex({}), 0);
    // With 28 scores peaking at position 27, past the last card class, judgeCard throws
    // std::out_of_range instead of choosing a class.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             judgeCard(scoresPeakingAt({27}, 28), ValidationStep::CARDFRONT));
}

void TestRules::triangleArea_data() {
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<QPointF>("p3");
    QTest::addColumn<double>("area");
    QTest::newRow("right triangle") << QPointF(0, 0) << QPointF(1, 0) << QPointF(0, 1) << 0.5;
    // triangleArea subtracts three corner half-products from the bounding box, giving 4 − 2 − 0.75
    // − 0.25 = 1.0 here, while the enclosed area is 0.5. The two agree for the right triangle
    // above.
    QTest::newRow("not the true area") << QPointF(0, 0) << QPointF(2, 2) << QPointF(1, 0.5) << 1.0;
}

void TestRules::triangleArea() {
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(QPointF, p3);
    QFETCH(double, area);
    QCOMPARE(ekyc::sdk::triangleArea({p1.x(), p1.y()}, {p2.x(), p2.y()}, {p3.x(), p3.y()}), area);
}

void TestRules::headTurnPercent_data() {
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("a2");
    QTest::addColumn<CameraLensDirection>("lens");
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<double>("percent");
    const auto front = CameraLensDirection::front;
    const auto back = CameraLensDirection::back;
    // With a1 = 0.2 and a2 = 0.1 the share a1 / (a1 + a2) is 2/3, so t = (2/3 − 0.5) / 0.3 ≈ 0.556
    // and the percent is about 55.6.
    const double t = (2.0 / 3.0 - 0.5) / 0.3 * 100;
    QTest::newRow("symmetric") << 0.1 << 0.1 << front << Platform::ios << 0.0;
    // Only a front or external lens on iOS keeps the sign. Android front and any back lens negate
    // it.
    QTest::newRow("a1 = 2 a2, iOS front") << 0.2 << 0.1 << front << Platform::ios << t;
    QTest::newRow("a1 = 2 a2, Android front") << 0.2 << 0.1 << front << Platform::android << -t;
    QTest::newRow("a1 = 2 a2, iOS back") << 0.2 << 0.1 << back << Platform::ios << -t;
    QTest::newRow("a1 = 2 a2, Android back") << 0.2 << 0.1 << back << Platform::android << -t;
    QTest::newRow("external lens counts as front")
        << 0.2 << 0.1 << CameraLensDirection::external << Platform::ios << t;
    // a1 / (a1 + a2) = 0.86 gives t = 1.2.
    QTest::newRow("t of 1.2, iOS front") << 0.86 << 0.14 << front << Platform::ios << 100.0;
    // 0.1 / (0.1 + 0.9) = 0.1 gives t ≈ −1.33, clamped to −100 just as 1.2 is clamped to 100.
    QTest::newRow("t below -1, iOS front") << 0.1 << 0.9 << front << Platform::ios << -100.0;
}

void TestRules::headTurnPercent() {
    QFETCH(double, a1);
    QFETCH(double, a2);
    QFETCH(CameraLensDirection, lens);
    QFETCH(Platform, platform);
    QFETCH(double, percent);
    QCOMPARE(computePercent(a1, a2, lens, platform), percent);
}

void TestRules::detectionVerdict_data() {
    QTest::addColumn<int>("fullFaces");
    QTest::addColumn<int>("cropFaces");
    QTest::addColumn<FaceValidationClass>("result");
    QTest::addColumn<bool>("valid");
    // More than one face in the full frame rejects as TWO_FACE whatever the crop holds. An empty
    // frame with one face in the crop still passes.
    QTest::newRow("two in the frame, two in the crop")
        << 2 << 2 << FaceValidationClass::TWO_FACE << false;
    QTest::newRow("two in the frame, one in the crop")
        << 2 << 1 << FaceValidationClass::TWO_FACE << false;
    QTest::newRow("one in the frame, none in the crop")
        << 1 << 0 << FaceValidationClass::NO_FACE << false;
    QTest::newRow("none in the frame, one in the crop")
        << 0 << 1 << FaceValidationClass::VALID << true;
    QTest::newRow("one and one") << 1 << 1 << FaceValidationClass::VALID << true;
}

void TestRules::detectionVerdict() {
    QFETCH(int, fullFaces);
    QFETCH(int, cropFaces);
    QFETCH(FaceValidationClass, result);
    QFETCH(bool, valid);
    const std::vector<Detection> full(fullFaces, faceWithMeasures(0.2, 0.1));
    const std::vector<Detection> crop(cropFaces, faceWithMeasures(0.2, 0.1));
    const FaceDetectVerdict verdict =
        judgeDetection(full, crop, CameraLensDirection::front, Platform::ios);
    QCOMPARE(printed(verdict.result), printed(result));
    QCOMPARE(verdict.isValid, valid);
    // All faces use measures 0.2 and 0.1, so a valid verdict carries the iOS front percent worked
    // out for headTurnPercent, and a rejected one carries 0.
    QCOMPARE(verdict.percent, valid ? (2.0 / 3.0 - 0.5) / 0.3 * 100 : 0.0);
}

void TestRules::livenessVerdict_data() {
    QTest::addColumn<int>("peak");
    QTest::addColumn<double>("area");
    QTest::addColumn<int>("cropFaces");
    QTest::addColumn<int>("fullFaces");
    QTest::addColumn<FaceValidationClass>("result");
    QTest::addColumn<bool>("valid");
    using F = FaceValidationClass;
    QTest::newRow("mask") << 2 << 0.3 << 1 << 1 << F::MASK << false;
    // A small face is reported before the classifier's mask: area 0.2 is below the 0.25 threshold,
    // while exactly 0.25 is not.
    QTest::newRow("mask on a small face") << 2 << 0.2 << 1 << 1 << F::SMALL_FACE << false;
    QTest::newRow("valid at exactly 0.25") << 0 << 0.25 << 1 << 1 << F::VALID << true;
    QTest::newRow("hand") << 1 << 0.5 << 1 << 1 << F::HAND << false;
    QTest::newRow("sunglasses") << 3 << 0.5 << 1 << 1 << F::SUNGLASSES << false;
    QTest::newRow("cover") << 4 << 0.5 << 1 << 1 << F::COVER << false;
    // Classifier positions 0 to 4 give VALID, HAND, MASK, SUNGLASSES and COVER, while 5 and 6 both
    // reject as NO_FACE.
    QTest::newRow("position 5") << 5 << 0.5 << 1 << 1 << F::NO_FACE << false;
    QTest::newRow("position 6") << 6 << 0.5 << 1 << 1 << F::NO_FACE << false;
    // With no scores the face counts still decide, and two faces in the frame give TWO_FACE.
    QTest::newRow("no scores, two in the frame") << -1 << 0.5 << 1 << 2 << F::TWO_FACE << false;
    QTest::newRow("two in the crop") << 0 << 0.5 << 2 << 2 << F::TWO_FACE << false;
    QTest::newRow("none in the crop") << 0 << 0.5 << 0 << 1 << F::NO_FACE << false;
}

void TestRules::livenessVerdict() {
    QFETCH(int, peak);
    QFETCH(double, area);
    QFETCH(int, cropFaces);
    QFETCH(int, fullFaces);
    QFETCH(FaceValidationClass, result);
    QFETCH(bool, valid);
    std::optional<std::vector<double>> scores;
    // Peak −1 leaves the scores as nullopt. Otherwise seven scores of 0.1 get 0.7 at the peak.
    if (peak >= 0) {
        scores = std::vector<double>(7, 0.1);
        (*scores)[peak] = 0.7;
    }
    // Width is the row's area and height is 1.0, so the crop face's area equals the row value.
    const std::vector<Detection> crop(cropFaces, faceWithMeasures(0.1, 0.1, area, 1.0));
    const std::vector<Detection> full(fullFaces, faceWithMeasures(0.1, 0.1));
    const FaceLivenessVerdict verdict = judgeLiveness(scores, full, crop, 0.25);
    QCOMPARE(printed(verdict.result), printed(result));
    QCOMPARE(verdict.isValid, valid);
}

void TestRules::livenessPrintsTheAreaAndThreshold() {
    QStringList lines;
    setLogSink([&](const std::string& line) { lines << QString::fromStdString(line); });
    judgeLiveness(std::vector<double>{0.9, 0.1}, {}, {faceWithMeasures(0.1, 0.1, 0.5, 0.625)},
                  0.25);
    judgeLiveness(std::nullopt, {}, {faceWithMeasures(0.1, 0.1)}, 0.25);
    // The sink's lambda refers to the local list, so it is removed before the list goes out of
    // scope.
    setLogSink(nullptr);
    // The two calls together log exactly these lines in this order, with the area 0.5 × 0.625 =
    // 0.3125.
    QCOMPARE(lines, (QStringList{"livess check small face = 0.3125",
                                 "liveness smallFaceThreshold = 0.25"}));
}

QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
