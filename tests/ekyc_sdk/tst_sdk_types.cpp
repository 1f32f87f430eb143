/*
 * Checks the SDK's small value types against fixed expectations: the name, message and printed
 * form of every card and face validation class, the range guard on card class lookup, the
 * throttler's timing under an injected clock, and the text formatNumber gives for doubles. The
 * card and face cases are data-driven: each _data function builds one row per class, and the
 * matching test function fetches the row and compares the SDK's texts to it. No test needs an
 * event loop, so the runner starts without an application object.
 */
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
    // Row order is the class order, because a row's index becomes the position passed to
    // cardValidationClassAt. Inserting or reordering a class therefore means editing this list at
    // the same spot. Many rows share place or glare, so changing one of those texts affects all of
    // them.
    const QList<std::pair<const char*, QString>> rows = {
        {"invalid_background", place},
        {"valid_front_CCCD", "Mặt trước CCCD hợp lệ"},
        {"valid_back_CCCD", "Mặt sau CCCD hợp lệ"},
        {"valid_front_CMND", "Mặt trước CMND hợp lệ"},
        {"valid_back_CMND", "Mặt sau CMND hợp lệ"},
        {"invalid_hand_cover_CCCD_front", glare},
        {"invalid_hand_cover_CCCD_back", glare},
        {"invalid_cut_edge_CCCD_front", place},
        {"invalid_cut_edge_CCCD_back", place},
        {"invalid_spotlight_CCCD_front", glare},
        {"invalid_spotlight_CCCD_back", glare},
        {"invalid_hand_cover_CMND_front", glare},
        {"invalid_hand_cover_CMND_back", glare},
        {"invalid_cut_edge_CMND_front", place},
        {"invalid_cut_edge_CMND_back", place},
        {"invalid_spotlight_CMND_front", glare},
        {"invalid_spotlight_CMND_back", glare},
        {"valid_front_chip", "Mặt trước CCCD găn chíp hợp lệ"},
        {"valid_back_chip", "Mặt sau CCCD găn chíp hợp lệ"},
        {"invalid_spotlight_CHIP_front", glare},
        {"invalid_spotlight_CHIP_back", glare},
        {"invalid_hand_cover_CHIP_front", glare},
        {"invalid_hand_cover_CHIP_back", glare},
        {"invalid_cut_edge_CHIP_front", place},
        {"invalid_cut_edge_CHIP_back", place},
        {"valid_PASSPORT", "Hộ chiếu hợp lệ"},
        {"invalid_SIDE", "Hãy sử dụng đúng mặt thẻ"},
    };
    // The table must cover every card class: 27 rows for positions 0 to 26. Adding a class without
    // a row fails here before any row runs.
    QCOMPARE(rows.size(), cardValidationClassCount);
    for (int position = 0; position < rows.size(); ++position) {
        QTest::newRow(rows[position].first)
            << position << QString(rows[position].first) << rows[position].second;
    }
}

void TestSdkTypes::cardTexts() {
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, message);
    // Three texts are checked per class: the bare name, the user message, and toString, which
    // prefixes the name with the type name and a dot.
    const CardValidationClass value = cardValidationClassAt(position);
    QCOMPARE(QString::fromUtf8(ekyc::sdk::name(value)), name);
    QCOMPARE(QString::fromUtf8(CardValidationClassExt::message(value)), message);
    QCOMPARE(QString::fromStdString(toString(value)), "CardValidationClass." + name);
}

void TestSdkTypes::faceTexts_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("vn");
    const QString covered = "Make sure your face is unobstructed";
    const QString coveredVn = "Đảm bảo khuôn mặt không bị che khuất "; // the final blank belongs
    // Positions here are written out and cast straight to the enum in faceTexts, so they must
    // equal the enumerators' values. Unlike the card table there is no count check, so a new face
    // class without a row goes unnoticed.
    const struct {
        int position;
        const char* name;
        QString en;
        QString vn;
    } rows[] = {
        {0, "VALID", "Valid Face", "Khuôn mặt hợp lệ"},
        {1, "HAND", covered, coveredVn},
        {2, "MASK", covered, coveredVn},
        {3, "SUNGLASSES", covered, coveredVn},
        {4, "COVER", covered, coveredVn},
        {5, "INVALID", "InValid Face", "Không tồn tại"},
        {6, "NO_FACE", "No face detected", "Không xác định được khuôn mặt"},
        {7, "SMALL_FACE", "Please move your face closer to the oval", "Đưa mặt lại gần khung chụp"},
        {8, "BIG_FACE", "Please move your face further from the oval", "Đưa mặt ra xa khung chụp"},
        {9, "TWO_FACE", "Make sure there is only 1 face in the frame",
         "Đảm bảo chỉ có 1 khuôn mặt trong khung hình"},
        {10, "NO_FACE_FRONT", "Keep your face traight", "Giữ thẳng khuôn mặt"},
        {11, "NO_FACE_RIGHT", "Turn right", "Quay phải"},
        {12, "NO_FACE_LEFT", "Turn left", "Quay trái"},
        {13, "MISS_TRACKING_FACE", "Please keep your face within the oval",
         "Giữ khuôn mặt trong khung chụp"},
        {14, "DEEPFAKE", "Invalid Face", "Khuôn mặt không hợp lệ"},
        {15, "CLOSE_EYES", "Invalid Face", "Khuôn mặt không hợp lệ"},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.position << QString(row.name) << row.en << row.vn;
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
    QCOMPARE(QString::fromStdString(toString(value)), "FaceValidationClass." + name);
}

void TestSdkTypes::printedNames() {
    QCOMPARE(QString::fromStdString(toString(CardValidationClass::valid_PASSPORT)),
             "CardValidationClass.valid_PASSPORT");
    QCOMPARE(QString::fromStdString(toString(FaceValidationClass::NO_FACE_FRONT)),
             "FaceValidationClass.NO_FACE_FRONT");
    QCOMPARE(QString::fromStdString(toString(ValidationStep::CARDBACK)), "ValidationStep.CARDBACK");
}

void TestSdkTypes::cardClassOutOfRange() {
    // Valid positions run from 0 to 26. Both the first position past the end and a negative one
    // must throw std::out_of_range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, cardValidationClassAt(27));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, cardValidationClassAt(-1));
}

void TestSdkTypes::throttlerDropsCallsInsideTheWindow() {
    std::chrono::milliseconds now{0};
    // The clock is a lambda reading now by reference, so assigning now moves time before each
    // call. 300 is the window in milliseconds.
    Throttler throttler(300, [&] { return now; });
    QList<int> ran;
    // Trace: 0 runs and opens a window; 100, 250 and 299 are dropped. 300 runs, so a call exactly
    // one window later is accepted and opens a new window. 310 and 599 are dropped, and 600 runs.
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
    // The call at 10 ms runs, proving the failed action opened no window, and it opens one itself.
    // So the call at 20 ms is dropped and runs ends at 1.
    now = 10ms;
    int runs = 0;
    throttler.run([&] { ++runs; });
    now = 20ms;
    throttler.run([&] { ++runs; });
    QCOMPARE(runs, 1);
}

void TestSdkTypes::numbersPrintLikeTheConsole() {
    // Whole numbers keep a trailing .0. Other values print the shortest digits that read back to
    // the same double, which for 0.1 + 0.2 shows the rounding error in full.
    QCOMPARE(formatNumber(0.25), "0.25");
    QCOMPARE(formatNumber(0.0), "0.0");
    QCOMPARE(formatNumber(3.0), "3.0");
    QCOMPARE(formatNumber(0.1 + 0.2), "0.30000000000000004");
}

QTEST_APPLESS_MAIN(TestSdkTypes)
#include "tst_sdk_types.moc"
