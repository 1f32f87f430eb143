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
    void longSecretsAreMasked_data();
    void longSecretsAreMasked();
    void escapedSecretKeysAreMasked_data();
    void escapedSecretKeysAreMasked();
};

void TestSecretMask::masksSecretsKeepsTheRest_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("masked");
    // Nothing here is secret, so the line must come back unchanged, phone included.
    QTest::newRow("nothing secret") << R"(API_RESPONSE: {"status":"SUCCESS","phone":"0912345678"})"
                                    << R"(API_RESPONSE: {"status":"SUCCESS","phone":"0912345678"})";
    QTest::newRow("token in an answer")
        << R"(API_RESPONSE: {"data":{"jwt":"eyJhbGciOi.x-y_z","phoneT24":"0912"}})"
        << R"(API_RESPONSE: {"data":{"jwt":"***","phoneT24":"0912"}})";
    // Empty values are masked too, so the output does not show whether a secret was empty.
    QTest::newRow("empty token stays empty-looking") << R"({"jwt":"","otp":""})"
                                                     << R"({"jwt":"***","otp":"***"})";
    QTest::newRow("OTP request")
        << R"(API_REQUEST: {"sessionToConfirmed":"abc123","otp":"123456","partnerCode":"P"})"
        << R"(API_REQUEST: {"sessionToConfirmed":"***","otp":"***","partnerCode":"P"})";
    QTest::newRow("blanks around the colon") << R"({ "otp" : "123456" , "x": 1})"
                                             << R"({ "otp" : "***" , "x": 1})";
    // An unquoted number is replaced without adding quotes.
    QTest::newRow("numeric OTP") << R"({"otp":123456})"
                                 << R"({"otp":***})";
    // The value holds escaped quotes, so masking has to run to the closing unescaped quote and not
    // stop at the first \".
    QTest::newRow("security answer")
        << R"({"answerQuestion":"Tên mẹ \"Lan\"","secretQuestion":"SQM"})"
        << R"({"answerQuestion":"***","secretQuestion":"SQM"})";
    // At one level of escaping, keys and quotes appear as \" and are still found. fee is not a
    // secret and keeps its value.
    QTest::newRow("escaped inside a JSON string")
        << R"({"data":"{\"sessionId\":\"1\",\"jwt\":\"abc.def\",\"fee\":\"0\"}"})"
        << R"({"data":"{\"sessionId\":\"***\",\"jwt\":\"***\",\"fee\":\"0\"}"})";
    QTest::newRow("session of the final OTP confirmation")
        << R"(API_RESPONSE: {"status":"SUCCESS","data":{"accountNumber":"0912","sessionId":"f-93a1"}})"
        << R"(API_RESPONSE: {"status":"SUCCESS","data":{"accountNumber":"0912","sessionId":"***"}})";
    QTest::newRow("session of the card front")
        << R"(API_RESPONSE: {"data":{"name":"NGUYEN VAN AN","sessionId":"c-77","pid":"0791"}})"
        << R"(API_RESPONSE: {"data":{"name":"NGUYEN VAN AN","sessionId":"***","pid":"0791"}})";
    // In JSON the whole "Bearer abc.def" value is replaced, while the plain header form keeps the
    // word Bearer and masks only the token after it.
    QTest::newRow("authorization header")
        << R"(headers: {"Authorization": "Bearer abc.def"}, Authorization: Bearer abc.def)"
        << R"(headers: {"Authorization": "***"}, Authorization: Bearer ***)";
    QTest::newRow("contract address") << "https://host/contract?token=abc.def-ghi"
                                      << "https://host/contract?token=***";
    // Unlike an empty JSON value, an empty token parameter stays as it is.
    QTest::newRow("contract address without token") << "https://host/contract?token="
                                                    << "https://host/contract?token=";
    // Keys are matched whole: otpType and jwtExpiry contain secret names but keep their values.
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
    // module.lines() holds what Console::print wrote while the module lives, so the masked text
    // checked is what reached the console.
    test::TestModule module;
    Console::print(R"(API_RESPONSE: {"jwt":"secret-token"})");
    QCOMPARE(module.lines(), QStringList{R"(API_RESPONSE: {"jwt":"***"})"});
}

// A secret of any length is hidden, and the line around it is kept; a value cut off before its
// end hides the rest of the line.
void TestSecretMask::longSecretsAreMasked_data() {
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("masked");
    // Three sizes, 1000, 100,000 and 4,000,000 characters, and each size is used for all five row
    // kinds.
    for (const qsizetype size : {qsizetype(1000), qsizetype(100'000), qsizetype(4'000'000)}) {
        QString token(size, u'x');
        // Every seventh character becomes a letter cycling through the alphabet: position 0 is
        // 'a', 7 is 'h' and 14 is 'o'. The token is therefore not a single repeated character.
        for (qsizetype i = 0; i < size; i += 7)
            token[i] = QChar(char16_t(u'a' + i % 26));
        // The numeric rows use a run of sevens of the same length.
        const QString digits(size, u'7');
        const QByteArray kind = QByteArray::number(size);
        QTest::newRow(kind + " quoted")
            << token << R"(API_RESPONSE: {"data":{"jwt":")" + token + R"(","type":"NORMAL"}})"
            << R"(API_RESPONSE: {"data":{"jwt":"***","type":"NORMAL"}})";
        QTest::newRow(kind + " escaped")
            << token << R"({"data":"{\"jwt\":\")" + token + R"(\",\"fee\":\"0\"}"})"
            << R"({"data":"{\"jwt\":\"***\",\"fee\":\"0\"}"})";
        QTest::newRow(kind + " numeric") << digits << R"({"otp":)" + digits + R"(,"x":1})"
                                         << R"({"otp":***,"x":1})";
        QTest::newRow(kind + " header") << token << "Authorization: Bearer " + token + " end"
                                        << "Authorization: Bearer *** end";
        // The line ends inside the value, with an escaped quote and no closing quote. Everything
        // after the value's opening quote becomes *** and nothing follows it.
        QTest::newRow(kind + " cut off") << token << R"({"sessionToConfirmed":")" + token + R"(\")"
                                         << R"({"sessionToConfirmed":"***)";
    }
}
void TestSecretMask::longSecretsAreMasked() {
    QFETCH(QString, secret);
    QFETCH(QString, line);
    QFETCH(QString, masked);
    test::TestModule module;
    Console::print(line);
    // Exactly one console line is written per print, however long the secret.
    QCOMPARE(module.lines().size(), 1);
    // Apart from the full comparison, the first 64 characters of the secret must not appear in the
    // line.
    QVERIFY(!module.lines().first().contains(secret.left(64)));
    QCOMPARE(module.lines().first(), masked);
}

namespace {
// `key` with the characters at the given positions written as JSON escapes.
QString escaped(const QString& key, const QList<qsizetype>& positions, bool upperHex) {
    QString result;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (!positions.contains(i)) {
            result += key[i];
            continue;
        }
        // The code unit is written as four hex digits: 'n' (0x6e) becomes 006e, or 006E when
        // upperHex is set.
        QString hex = QString::number(key[i].unicode(), 16).rightJustified(4, u'0');
        result += QStringLiteral("\\u") + (upperHex ? hex.toUpper() : hex);
    }
    return result;
}
} // namespace

// The service may write a key with escapes: the parser reads "\u006awt" as "jwt" and takes
// its value as the token, so the console hides it too, at any level of escaping.
void TestSecretMask::escapedSecretKeysAreMasked_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("masked");
    for (const QString key :
         {"jwt", "otp", "sessionToConfirmed", "answerQuestion", "Authorization"}) {
        // Positions 0 to key.size() - 1, for the form that escapes every letter.
        QList<qsizetype> every;
        for (qsizetype i = 0; i < key.size(); ++i)
            every.append(i);
        // Three spellings per key: a lower-case escape on the first letter, an upper-case escape
        // on the last letter, and upper-case escapes on all letters.
        const QList<QPair<const char*, QString>> forms{
            {"first letter", escaped(key, {0}, false)},
            {"last letter", escaped(key, {key.size() - 1}, true)},
            {"every letter", escaped(key, every, true)}};
        for (const auto& [form, written] : forms) {
            const QByteArray row = key.toUtf8() + ", " + form;
            QTest::newRow(row + ", quoted")
                << R"({"data":{")" + written + R"(":"s3cr3t v@lue","type":"x"}})"
                << R"({"data":{")" + written + R"(":"***","type":"x"}})";
            // The escaped key with blanks around the colon and a numeric value.
            QTest::newRow(row + ", numeric") << R"({")" + written + R"(" : 987654, "n":1})"
                                              << R"({")" + written + R"(" : ***, "n":1})";
            QString inner = written;
            inner.replace(u'\\', QStringLiteral("\\\\"));
            QTest::newRow(row + ", inside a JSON string")
                << R"({"body":"{\")" + inner + R"(\":\"s3cr3t v@lue\",\"fee\":\"0\"}"})"
                << R"({"body":"{\")" + inner + R"(\":\"***\",\"fee\":\"0\"}"})";
        }
    }
    // Unescaped, these keys read otpType and jwt2, which are not secret keys, so nothing changes.
    QTest::newRow("escaped key that is no secret")
        << R"({"\u006ftpType":"OTP_STEP_ONE","\u006Awt2":"1"})"
        << R"({"\u006ftpType":"OTP_STEP_ONE","\u006Awt2":"1"})";
    QTest::newRow("malformed escape")
        << R"({"\u06awt":"1","x\q":"2"})" << R"({"\u06awt":"1","x\q":"2"})";
}
void TestSecretMask::escapedSecretKeysAreMasked() {
    QFETCH(QString, line);
    QFETCH(QString, masked);
    QCOMPARE(maskSecrets(line), masked);
}

QTEST_GUILESS_MAIN(TestSecretMask)
#include "tst_secret_mask.moc"
