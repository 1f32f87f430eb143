#include "ekyc_sdk/card_validation/card_validation_class.h"
#include "ekyc_sdk/face_validation/face_validation_class.h"
#include "ekyc_sdk/utils/sdk_config.h"
#include "ekyc_sdk/utils/sdk_log.h"
#include "ekyc_sdk/utils/throttler.h"

#include <QtTest>

using namespace ekyc::sdk;
using namespace std::chrono_literals;

class TestSdkTypes : public QObject {
    Q_OBJECT
private slots:
    void cardTexts_data();
    void cardTexts();
    void faceTexts_data();
    void faceTexts();
    void printedNames();
    void cardClassOutOfRange();
    void throttlerDropsCallsInsideTheWindow();
    void throttlerOpensNoWindowWhenTheActionFails();
    void numbersPrintLikeTheConsole();
};

void TestSdkTypes::cardTexts_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString place = "Hãy đặt thẻ bên trong khung chụp";
    const QString glare = "Tránh để thẻ bị chói sáng hoặc che khuất thông tin";
    QTest::newRow("0") << 0 << "invalid_background" << place;
    QTest::newRow("1") << 1 << "valid_front_CCCD"
                       << "Mặt trước CCCD hợp lệ";
    QTest::newRow("4") << 4 << "valid_back_CMND"
                       << "Mặt sau CMND hợp lệ";
    QTest::newRow("5") << 5 << "invalid_hand_cover_CCCD_front" << glare;
    QTest::newRow("8") << 8 << "invalid_cut_edge_CCCD_back" << place;
    QTest::newRow("16") << 16 << "invalid_spotlight_CMND_back" << glare;
    QTest::newRow("17") << 17 << "valid_front_chip"
                        << "Mặt trước CCCD găn chíp hợp lệ";
    QTest::newRow("18") << 18 << "valid_back_chip"
                        << "Mặt sau CCCD găn chíp hợp lệ";
    QTest::newRow("22") << 22 << "invalid_hand_cover_CHIP_back" << glare;
    QTest::newRow("24") << 24 << "invalid_cut_edge_CHIP_back" << place;
    QTest::newRow("25") << 25 << "valid_PASSPORT"
                        << "Hộ chiếu hợp lệ";
    QTest::newRow("26") << 26 << "invalid_SIDE"
                        << "Hãy sử dụng đúng mặt thẻ";
}

void TestSdkTypes::cardTexts() {
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const CardValidationClass value = cardValidationClassAt(position);
    QCOMPARE(QString::fromUtf8(ekyc::sdk::name(value)), name);
    QCOMPARE(QString::fromUtf8(CardValidationClassExt::message(value)), message);
}

void TestSdkTypes::faceTexts_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("vn");
    QTest::newRow("VALID") << 0 << "VALID"
                           << "Valid Face"
                           << "Khuôn mặt hợp lệ";
    QTest::newRow("COVER") << 4 << "COVER"
                           << "Make sure your face is unobstructed"
                           << "Đảm bảo khuôn mặt không bị che khuất ";
    QTest::newRow("fallback") << 5 << "INVALID"
                              << "InValid Face"
                              << "Không tồn tại";
    QTest::newRow("NO_FACE") << 6 << "NO_FACE"
                             << "No face detected"
                             << "Không xác định được khuôn mặt";
    QTest::newRow("SMALL_FACE") << 7 << "SMALL_FACE"
                                << "Please move your face closer to the oval"
                                << "Đưa mặt lại gần khung chụp";
    QTest::newRow("TWO_FACE") << 9 << "TWO_FACE"
                              << "Make sure there is only 1 face in the frame"
                              << "Đảm bảo chỉ có 1 khuôn mặt trong khung hình";
    QTest::newRow("NO_FACE_FRONT") << 10 << "NO_FACE_FRONT"
                                   << "Keep your face traight"
                                   << "Giữ thẳng khuôn mặt";
    QTest::newRow("CLOSE_EYES") << 15 << "CLOSE_EYES"
                                << "Invalid Face"
                                << "Khuôn mặt không hợp lệ";
}

void TestSdkTypes::faceTexts() {
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, en);
    QFETCH(QString, vn);
    const auto value = static_cast<FaceValidationClass>(position);
    QCOMPARE(QString::fromUtf8(FaceValidationClassExt::name(value)), name);
    QCOMPARE(QString::fromUtf8(FaceValidationClassExt::enMessage(value)), en);
    QCOMPARE(QString::fromUtf8(FaceValidationClassExt::vnMessage(value)), vn);
}

void TestSdkTypes::printedNames() {
    QCOMPARE(QString::fromStdString(toString(CardValidationClass::valid_PASSPORT)),
             "CardValidationClass.valid_PASSPORT");
    QCOMPARE(QString::fromStdString(toString(FaceValidationClass::NO_FACE_FRONT)),
             "FaceValidationClass.NO_FACE_FRONT");
    QCOMPARE(QString::fromStdString(toString(ValidationStep::CARDBACK)), "ValidationStep.CARDBACK");
}

void TestSdkTypes::cardClassOutOfRange() {
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, cardValidationClassAt(27));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, cardValidationClassAt(-1));
}

void TestSdkTypes::throttlerDropsCallsInsideTheWindow() {
    std::chrono::milliseconds now{0};
    Throttler throttler(300, [&] { return now; });
    QList<int> ran;
    for (int at : {0, 100, 250, 299, 300, 310, 599, 600}) {
        now = std::chrono::milliseconds(at);
        throttler.run([&] { ran << at; });
    }
    QCOMPARE(ran, (QList<int>{0, 300, 600}));
}

void TestSdkTypes::throttlerOpensNoWindowWhenTheActionFails() {
    std::chrono::milliseconds now{0};
    Throttler throttler(300, [&] { return now; });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             throttler.run([] { throw std::runtime_error("broken"); }));
    now = 10ms;
    int runs = 0;
    throttler.run([&] { ++runs; });
    now = 20ms;
    throttler.run([&] { ++runs; });
    QCOMPARE(runs, 1);
}

void TestSdkTypes::numbersPrintLikeTheConsole() {
    QCOMPARE(formatNumber(0.25), "0.25");
    QCOMPARE(formatNumber(0.0), "0.0");
    QCOMPARE(formatNumber(3.0), "3.0");
    QCOMPARE(formatNumber(0.1 + 0.2), "0.30000000000000004");
}

QTEST_APPLESS_MAIN(TestSdkTypes)
#include "tst_sdk_types.moc"
