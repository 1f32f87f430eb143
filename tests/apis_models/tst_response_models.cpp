// Decoding tables of every response model, one per family of service calls: wrong JSON types,
// required keys, null versus absent, empty payloads, lists of objects and of texts, decoding
// order. Each decoded model is described as JSON (its own toJson where it has one) and compared
// with the row's expectation, strictly by JSON type.

#include "apis/models/base_response_model.h"

#include "decode_table.h"

#include <QTest>

#include <functional>

using namespace ekyc;
using ekyc::test::checkDecoding;

namespace {

using Describe = std::function<Json(const Json&)>;

template <class Model> Describe viaToJson() {
    return [](const Json& json) { return Model::fromJson(json).toJson(); };
}

Describe describerOf(const QString& model) {
    static const QHash<QString, Describe> describers = {
        {"BaseResponseModel", viaToJson<BaseResponseModel>()},
    };
    const auto it = describers.find(model);
    if (it == describers.end())
        qFatal("no describer for %s", qPrintable(model));
    return *it;
}

void addColumns() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
}

void row(const char* name, const char* model, const QByteArray& input, const QByteArray& expected) {
    QTest::newRow(name) << QString::fromLatin1(model) << input << expected;
}

} // namespace

class TestResponseModels : public QObject {
    Q_OBJECT

private:
    void run() {
        QFETCH(QString, model);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        checkDecoding(describerOf(model), input, expected);
    }

private slots:
    void answerBody_data();
    void answerBody();
    void envelope_data();
    void envelope() { run(); }
};

void TestResponseModels::answerBody_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error"); // empty: the body parses

    QTest::newRow("object") << QByteArray(R"( {"status":"SUCCESS"} )") << QString();
    QTest::newRow("empty object") << QByteArray("{}") << QString();
    QTest::newRow("Vietnamese text") << QByteArray(R"({"message":"Đã có lỗi"})") << QString();
    QTest::newRow("empty body") << QByteArray() << "answer is not JSON";
    QTest::newRow("HTML error page")
        << QByteArray("<html><body>502 Bad Gateway</body></html>") << "answer is not JSON";
    QTest::newRow("list") << QByteArray(R"([{"status":"SUCCESS"}])") << "answer is a list";
    QTest::newRow("text") << QByteArray(R"("SUCCESS")") << "answer is a text";
    QTest::newRow("null") << QByteArray("null") << "answer is null";
    QTest::newRow("truncated") << QByteArray(R"({"status":"SUC)") << "answer is not JSON";
    QTest::newRow("trailing garbage")
        << QByteArray(R"({"status":"SUCCESS"}x)") << "answer is not JSON";
    QTest::newRow("Latin-1 byte in a text")
        << QByteArray("{\"message\":\"caf\xe9\"}") << "answer is not JSON";
    QTest::newRow("overlong UTF-8")
        << QByteArray("{\"message\":\"\xc0\xaf\"}") << "answer is not JSON";
    QTest::newRow("deep nesting") << "{\"a\":" + QByteArray(100000, '[') << "answer nests deeper";
    QTest::newRow("brackets inside texts do not nest")
        << R"({"a":")" + QByteArray(1000, '[') + R"("})" << QString();
}

void TestResponseModels::answerBody() {
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    try {
        const Json json = parseJsonObject(body);
        QVERIFY2(error.isEmpty(), "parsed a body that should fail");
        QVERIFY(json.is_object());
    } catch (const DecodeError& e) {
        QVERIFY2(!error.isEmpty(), e.what());
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(error), e.what());
        QVERIFY(e.key().empty());
    }
}

void TestResponseModels::envelope_data() {
    addColumns();
    row("status only", "BaseResponseModel", R"({"status":"SUCCESS"})",
        R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":""})");
    row("empty object", "BaseResponseModel", "{}",
        R"({"status":"","code":"","message":"","path":"","requestId":""})");
    row("nulls are absent", "BaseResponseModel",
        R"({"status":null,"code":null,"message":null,"path":null,"requestId":null})",
        R"({"status":"","code":"","message":"","path":"","requestId":""})");
    row("all keys", "BaseResponseModel", "@envelope_fail.json",
        R"({"status":"FAIL","code":"LEAD-02","message":"Số điện thoại đã được đăng ký",
            "path":"/user-api/lead-auth/public/api/register","requestId":"a1b2"})");
    row("numeric code", "BaseResponseModel", R"({"status":"FAIL","code":500})", "fails at code");
    row("keys are case-sensitive", "BaseResponseModel", R"({"Status":"FAIL","STATUS":1})",
        R"({"status":""})");
    row("unknown keys ignored", "BaseResponseModel",
        R"({"status":"SUCCESS","data":[1,2],"extra":{"x":1}})", R"({"status":"SUCCESS"})");
    row("boolean status", "BaseResponseModel", R"({"status":true})", "fails at status");
    row("first failure wins", "BaseResponseModel", R"({"requestId":1,"message":2})",
        "fails at message");
    row("not an object", "BaseResponseModel", "[]", "fails at ");
}

QTEST_APPLESS_MAIN(TestResponseModels)
#include "tst_response_models.moc"
