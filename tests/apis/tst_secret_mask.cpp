#include "helpers/console.h"
#include "helpers/secret_mask.h"
#include "test_module.h"

#include <QtTest>

using namespace ekyc;

// The slots are defined below the class: moc misreads raw string literals holding escaped
// quotes, so none may come before the class is declared.
class TestSecretMask : public QObject {
    Q_OBJECT

private slots:
    void masksSecretsKeepsTheRest_data();
    void masksSecretsKeepsTheRest();
    void everyConsoleLineIsMasked();
};

void TestSecretMask::masksSecretsKeepsTheRest_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("masked");
    QTest::newRow("nothing secret") << R"(API_RESPONSE: {"status":"SUCCESS","phone":"0912345678"})"
                                    << R"(API_RESPONSE: {"status":"SUCCESS","phone":"0912345678"})";
    QTest::newRow("token in an answer")
        << R"(API_RESPONSE: {"data":{"jwt":"eyJhbGciOi.x-y_z","phoneT24":"0912"}})"
        << R"(API_RESPONSE: {"data":{"jwt":"***","phoneT24":"0912"}})";
    QTest::newRow("empty token stays empty-looking") << R"({"jwt":"","otp":""})"
                                                     << R"({"jwt":"***","otp":"***"})";
    QTest::newRow("OTP request")
        << R"(API_REQUEST: {"sessionToConfirmed":"abc123","otp":"123456","partnerCode":"P"})"
        << R"(API_REQUEST: {"sessionToConfirmed":"***","otp":"***","partnerCode":"P"})";
    QTest::newRow("blanks around the colon") << R"({ "otp" : "123456" , "x": 1})"
                                             << R"({ "otp" : "***" , "x": 1})";
    QTest::newRow("numeric OTP") << R"({"otp":123456})"
                                 << R"({"otp":***})";
    QTest::newRow("security answer")
        << R"({"answerQuestion":"Tên mẹ \"Lan\"","secretQuestion":"SQM"})"
        << R"({"answerQuestion":"***","secretQuestion":"SQM"})";
    QTest::newRow("escaped inside a JSON string")
        << R"({"data":"{\"sessionId\":\"1\",\"jwt\":\"abc.def\",\"fee\":\"0\"}"})"
        << R"({"data":"{\"sessionId\":\"1\",\"jwt\":\"***\",\"fee\":\"0\"}"})";
    QTest::newRow("authorization header")
        << R"(headers: {"Authorization": "Bearer abc.def"}, Authorization: Bearer abc.def)"
        << R"(headers: {"Authorization": "***"}, Authorization: Bearer ***)";
    QTest::newRow("contract address") << "https://host/contract?token=abc.def-ghi"
                                      << "https://host/contract?token=***";
    QTest::newRow("contract address without token") << "https://host/contract?token="
                                                    << "https://host/contract?token=";
    QTest::newRow("key that only contains a secret name")
        << R"({"otpType":"OTP_STEP_ONE","jwtExpiry":"1"})"
        << R"({"otpType":"OTP_STEP_ONE","jwtExpiry":"1"})";
}
void TestSecretMask::masksSecretsKeepsTheRest() {
    QFETCH(QString, line);
    QFETCH(QString, masked);
    QCOMPARE(maskSecrets(line), masked);
}

void TestSecretMask::everyConsoleLineIsMasked() {
    test::TestModule module;
    Console::print(R"(API_RESPONSE: {"jwt":"secret-token"})");
    QCOMPARE(module.lines(), QStringList{R"(API_RESPONSE: {"jwt":"***"})"});
}

QTEST_GUILESS_MAIN(TestSecretMask)
#include "tst_secret_mask.moc"
