// Decoding tables of every response model, one per family of service calls: wrong JSON types,
// required keys, null versus absent, empty payloads, lists of objects and of texts, decoding
// order. Each decoded model is described as JSON (its own toJson where it has one) and compared
// with the row's expectation, strictly by JSON type.

#include "apis/models/base_response_model.h"
#include "apis/models/response/capture_back_response_model.h"
#include "apis/models/response/capture_front_response_model.h"
#include "apis/models/response/capture_liveness_response_model.h"
#include "apis/models/response/card_info_response_model.h"
#include "apis/models/response/dao_response_model.h"
#include "apis/models/response/finish_response_model.h"
#include "apis/models/response/lead_info_response_model.h"
#include "apis/models/response/lead_info_response_model41.h"
#include "apis/models/response/province_response_model.h"
#include "apis/models/response/search_special_account_response_model.h"
#include "apis/models/response/select_account_response_model.h"
#include "apis/models/response/step_one_confirm_otp_response_model.h"
#include "apis/models/response/step_one_response_model.h"
#include "apis/models/response/step_two_un_select_special_account_response_modal.h"

#include "decode_table.h"

#include <QTest>

#include <functional>

using namespace ekyc;
using ekyc::test::checkDecoding;

namespace {

using Describe = std::function<Json(const Json&)>;

// Builds a describer that decodes with the model's fromJson and re-encodes with its own toJson.
// Any DecodeError from fromJson reaches checkDecoding, which matches it against a "fails at" row.
template <class Model> Describe viaToJson() {
    return [](const Json& json) { return Model::fromJson(json).toJson(); };
}

// The search answer has no toJson of its own: describe its groups through DataItem::toJson.
Json describeSearch(const Json& json) {
    // Decoding failures propagate as DecodeError, just as they do in viaToJson.
    const auto model = SearchSpecialAccountResponseModel::fromJson(json);
    // The qualified call writes only the envelope keys through BaseResponseModel's toJson, and the
    // groups are then added under "data".
    Json out = model.BaseResponseModel::toJson();
    const auto& d = model.data;
    // Index n - 3 maps the group number to this table: n = 3 gives vip3 at index 0, and n = 15
    // gives vip15 at index 12. Adding or reordering entries must keep that mapping.
    const QList<DataItem>* groups[] = {&d.vip3,  &d.vip4,  &d.vip5,  &d.vip6,  &d.vip7,
                                       &d.vip8,  &d.vip9,  &d.vip10, &d.vip11, &d.vip12,
                                       &d.vip13, &d.vip14, &d.vip15};
    // Every one of the thirteen groups is written, even when empty. The out["data"] access creates
    // the data object on first use.
    for (int n = 3; n <= 15; ++n)
        out["data"]["vip" + std::to_string(n)] = fields::write(*groups[n - 3]);
    return out;
}

// The final result is text whose "data" is JSON text in its turn.
Json describeFinish(const Json& json) {
    // toJsonString yields text whose "data" is itself a string. get<std::string> throws if it is
    // not, so the payload is parsed a second time to compare it key by key.
    Json out = Json::parse(FinishResponseModel::fromJson(json).toJsonString().toStdString());
    out["data"] = Json::parse(out["data"].get<std::string>());
    return out;
}

// Maps a row's model name to its describer. The table is built once on first call, and an unknown
// name stops the whole test run through qFatal rather than failing one row.
Describe describerOf(const QString& model) {
    static const QHash<QString, Describe> describers = {
        {"BaseResponseModel", viaToJson<BaseResponseModel>()},
        {"StepOneResponseModel", viaToJson<StepOneResponseModel>()},
        {"StepOneConfirmOTPResponseModel", viaToJson<StepOneConfirmOTPResponseModel>()},
        {"SearchSpecialAccountResponseModel", describeSearch},
        {"SelectAccountResponseModel", viaToJson<SelectAccountResponseModel>()},
        {"StepTwoUnSelectSpecialAccountResponseModal",
         viaToJson<StepTwoUnSelectSpecialAccountResponseModal>()},
        {"LeadInfoResponseModel41", viaToJson<LeadInfoResponseModel41>()},
        {"LeadInfoResponseModel", viaToJson<LeadInfoResponseModel>()},
        {"ProvinceResponseModel", viaToJson<ProvinceResponseModel>()},
        {"CardInfoResponseModel", viaToJson<CardInfoResponseModel>()},
        {"DAOResponseModel", viaToJson<DAOResponseModel>()},
        {"FinishResponseModel", describeFinish},
        {"CaptureFrontResponseModel", viaToJson<CaptureFrontResponseModel>()},
        {"CaptureBackResponseModel", viaToJson<CaptureBackResponseModel>()},
        {"CaptureLivenessResponseModel", viaToJson<CaptureLivenessResponseModel>()},
    };
    const auto it = describers.find(model);
    if (it == describers.end())
        qFatal("no describer for %s", qPrintable(model));
    return *it;
}

// These are the three columns every decoding table uses. run fetches them by exactly these names.
void addColumns() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
}

// Each row carries a model name, the input (inline JSON or "@fixture") and the expectation ("fails
// at <path>" or JSON the decoded model must contain).
void row(const char* name, const char* model, const QByteArray& input, const QByteArray& expected) {
    QTest::newRow(name) << QString::fromLatin1(model) << input << expected;
}

} // namespace

// Each *_data slot fills a table, and its matching slot runs every row through run. The last three
// slots are standalone checks.
class TestResponseModels : public QObject {
    Q_OBJECT

private:
    // This is the shared body of the table-driven slots. It sits outside private slots so that
    // QTest never calls it as a test on its own.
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
    void stepOne_data();
    void stepOne() { run(); }
    void stepTwo_data();
    void stepTwo() { run(); }
    void leadRecords_data();
    void leadRecords() { run(); }
    void referenceData_data();
    void referenceData() { run(); }
    void finalResult_data();
    void finalResult() { run(); }
    void capture_data();
    void capture() { run(); }

    void encodingKeyOrder_data();
    void encodingKeyOrder();
    void finalResultText();
    void errorNamesKeyPathAndFault();
};

// Table for parseJsonObject. The error column holds a prefix that what() must start with, and an
// empty value means the body must parse.
void TestResponseModels::answerBody_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error"); // empty: the body parses

    // Whitespace around the object is accepted.
    QTest::newRow("object") << QByteArray(R"( {"status":"SUCCESS"} )") << QString();
    QTest::newRow("empty object") << QByteArray("{}") << QString();
    QTest::newRow("Vietnamese text") << QByteArray(R"({"message":"Đã có lỗi"})") << QString();
    // An empty body is rejected as non-JSON rather than treated as an empty object.
    QTest::newRow("empty body") << QByteArray() << "answer is not JSON";
    QTest::newRow("HTML error page")
        << QByteArray("<html><body>502 Bad Gateway</body></html>") << "answer is not JSON";
    // Valid JSON that is not an object is rejected with a message naming what it is: a list, a
    // text or null.
    QTest::newRow("list") << QByteArray(R"([{"status":"SUCCESS"}])") << "answer is a list";
    QTest::newRow("text") << QByteArray(R"("SUCCESS")") << "answer is a text";
    QTest::newRow("null") << QByteArray("null") << "answer is null";
    QTest::newRow("truncated") << QByteArray(R"({"status":"SUC)") << "answer is not JSON";
    QTest::newRow("trailing garbage")
        << QByteArray(R"({"status":"SUCCESS"}x)") << "answer is not JSON";
    // A lone byte that is not valid UTF-8 inside a text makes the whole body non-JSON, and so does
    // the overlong sequence in the next row.
    QTest::newRow("Latin-1 byte in a text")
        << QByteArray("{\"message\":\"caf\xe9\"}") << "answer is not JSON";
    QTest::newRow("overlong UTF-8")
        << QByteArray("{\"message\":\"\xc0\xaf\"}") << "answer is not JSON";
    // The brackets are both unclosed and too deep, and the expected error is the nesting one. So
    // the depth limit must fire before the parser reaches the end of the truncated input.
    QTest::newRow("deep nesting") << "{\"a\":" + QByteArray(100000, '[') << "answer nests deeper";
    // The same brackets inside a string must not count toward depth, so the nesting check has to
    // skip over texts.
    QTest::newRow("brackets inside texts do not nest")
        << R"({"a":")" + QByteArray(1000, '[') + R"("})" << QString();
}

// On success the row must expect no error. On failure the row must name a prefix of what(), and
// key() stays empty because the fault is in the whole body, not at a key.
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

// BaseResponseModel treats every key as optional and null as absent, so both become "". A value of
// the wrong type fails and names its key.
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
    // Only the exact lower-case key is read, so "Status" and the integer under "STATUS" are both
    // ignored and status stays empty.
    row("keys are case-sensitive", "BaseResponseModel", R"({"Status":"FAIL","STATUS":1})",
        R"({"status":""})");
    row("unknown keys ignored", "BaseResponseModel",
        R"({"status":"SUCCESS","data":[1,2],"extra":{"x":1}})", R"({"status":"SUCCESS"})");
    row("boolean status", "BaseResponseModel", R"({"status":true})", "fails at status");
    // requestId comes first in the text, yet message is reported. Keys are decoded in the model's
    // fixed order, not in input order.
    row("first failure wins", "BaseResponseModel", R"({"requestId":1,"message":2})",
        "fails at message");
    // Input that is not an object fails with an empty key path, which matches "fails at " followed
    // by nothing.
    row("not an object", "BaseResponseModel", "[]", "fails at ");
}

// StepOneResponseModel requires status, code, message and an object under data. Unlike the bare
// envelope, a null value here counts as a failure, not as absent.
void TestResponseModels::stepOne_data() {
    addColumns();
    const char* reg = "StepOneResponseModel";
    // Payload keys missing from data default to "" and false.
    row("register: payload with only the OTP session", reg,
        R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"s-9"}})",
        R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"jwt":"",
            "sessionToConfirmed":"s-9","phoneInput":"","phoneDB":"","phoneT24":"","lastStep":"",
            "type":"","showData":false}})");
    row("register: no message", reg, R"({"status":"SUCCESS","code":"LEAD-01","data":{}})",
        "fails at message");
    row("register: null status", reg, R"({"status":null,"code":"","message":"","data":{}})",
        "fails at status");
    row("register: no data", reg, R"({"status":"FAIL","code":"LEAD-05","message":"Lỗi"})",
        "fails at data");
    row("register: null data", reg, R"({"status":"FAIL","code":"","message":"","data":null})",
        "fails at data");
    row("register: data is a list", reg, R"({"status":"FAIL","code":"","message":"","data":[]})",
        "fails at data");
    row("register: showData as text", reg,
        R"({"status":"SUCCESS","code":"","message":"","data":{"showData":"true"}})",
        "fails at data.showData");
    // data is an integer and message is missing, but message is reported, so message is decoded
    // before data.
    row("register: message is read before data", reg, R"({"status":"","code":"","data":5})",
        "fails at message");
    // path and requestId hold values of wrong types without failing, because this model neither
    // reads nor writes them, as encodingKeyOrder also checks.
    row("register: path and requestId ignored", reg,
        R"({"status":"SUCCESS","code":"LEAD-00","message":"","path":1,"requestId":[],
            "data":{"jwt":"token","showData":true}})",
        R"({"status":"SUCCESS","code":"LEAD-00","data":{"jwt":"token","showData":true}})");

    // The confirm model requires path and nothing else. Its payload id must be a JSON integer.
    const char* otp = "StepOneConfirmOTPResponseModel";
    // The same fixture serves as input and as expectation, so every key it holds must come back
    // with the same value and the same JSON kind.
    row("confirm: every key", otp, "@step_one_confirm_otp.json", "@step_one_confirm_otp.json");
    row("confirm: no data", otp, R"({"status":"SUCCESS","path":"/p"})",
        R"({"status":"SUCCESS","code":"","message":"","path":"/p","requestId":"","data":{"id":0,
            "jwt":"","sessionToConfirmed":"","phoneInput":"","phoneDB":"","phoneT24":"",
            "lastStep":"","type":"","showData":false}})");
    row("confirm: id as text", otp, R"({"path":"/p","data":{"id":"1024"}})", "fails at data.id");
    // A whole number written with a fraction is a real, and the strict type check rejects it.
    row("confirm: id with a fraction", otp, R"({"path":"/p","data":{"id":1024.0}})",
        "fails at data.id");
    row("confirm: negative id", otp, R"({"path":"/p","data":{"id":-7}})", R"({"data":{"id":-7}})");
    // The largest unsigned 64-bit value is rejected while a negative id is accepted.
    row("confirm: id beyond 64 bits", otp, R"({"path":"/p","data":{"id":18446744073709551615}})",
        "fails at data.id");
    row("confirm: no path", otp, R"({"status":"SUCCESS","data":{"jwt":"t"}})", "fails at path");
    row("confirm: null path", otp, R"({"status":"SUCCESS","path":null})", "fails at path");
    // Both status and data.type are wrong, and data.type is reported, so this model decodes its
    // payload before its envelope, the reverse of StepOneResponseModel.
    row("confirm: data is read first", otp, R"({"status":1,"data":{"type":2}})",
        "fails at data.type");
}

void TestResponseModels::stepTwo_data() {
    addColumns();
    const char* search = "SearchSpecialAccountResponseModel";
    // The envelope keys are kept without braces so that rows can splice extra keys after them.
    const QByteArray envelope =
        R"("status":"SUCCESS","code":"00","message":"","path":"/p","requestId":"r")";
    row("search: groups of offered numbers", search, "@search_special_account.json",
        R"({"status":"SUCCESS","requestId":"c0ffee","data":{
            "vip3":[{"account":"1900123888","onlineFeeAmount":"0","offlineFeeAmount":"500000",
                     "feeCurrency":"VND","vatAmount":0.0,"vipCode":"VIP3"},
                    {"account":"1900456888","vatAmount":100000.0}],
            "vip4":[],"vip5":[],"vip6":[],
            "vip7":[{"account":"1234567888","onlineFeeAmount":"","vatAmount":0.0,"vipCode":""}],
            "vip8":[],"vip14":[],
            "vip15":[{"account":"","onlineFeeAmount":"","offlineFeeAmount":"","feeCurrency":"",
                      "vatAmount":0.0,"vipCode":""}]}})");
    // Each of the five envelope keys is removed in turn, which shows that the search model
    // requires all of them.
    for (const char* key : {"status", "code", "message", "path", "requestId"}) {
        // The answer is parsed afresh on each pass, so exactly one key is missing per row.
        Json answer = Json::parse(QByteArray("{" + envelope + "}").toStdString());
        answer.erase(key);
        QTest::addRow("search: no %s", key)
            << QString::fromLatin1(search) << QByteArray::fromStdString(answer.dump())
            << "fails at " + QByteArray(key);
    }
    row("search: null requestId", search, "{" + envelope + R"(,"requestId":null})",
        "fails at requestId");
    // With no data every group is an empty list. The expectation names three of them, but
    // describeSearch writes all thirteen.
    row("search: no data", search, "{" + envelope + "}",
        R"({"data":{"vip3":[],"vip7":[],"vip15":[]}})");
    row("search: vip7 as text", search, "{" + envelope + R"(,"data":{"vip7":"none"}})",
        "fails at data.vip7");
    // The first element's 0.0 passes but the second's integer 0 fails, and the key path carries
    // the element index [1].
    row("search: vatAmount written as 0", search,
        "{" + envelope + R"(,"data":{"vip9":[{"vatAmount":0.0},{"vatAmount":0}]}})",
        "fails at data.vip9[1].vatAmount");
    // 1e1 parses as a real, so it passes the real-number check and is written back as 10.0.
    row("search: vatAmount with an exponent", search,
        "{" + envelope + R"(,"data":{"vip9":[{"vatAmount":1e1}]}})",
        R"({"data":{"vip9":[{"vatAmount":10.0}]}})");
    row("search: null offered number", search, "{" + envelope + R"(,"data":{"vip3":[null]}})",
        "fails at data.vip3[0]");
    // A FAIL status still decodes normally, because the status text is not interpreted.
    row("search: FAIL status decodes", search,
        R"({"status":"FAIL","code":"E1","message":"Không tìm thấy","path":"/p","requestId":"r"})",
        R"({"status":"FAIL","message":"Không tìm thấy"})");

    // Here the envelope keys are optional, while the payload id must be an integer and its status
    // a text.
    const char* select = "SelectAccountResponseModel";
    row("select: envelope keys optional", select,
        R"({"data":{"id":7,"accountNumber":"0912345678"}})",
        R"({"status":"","code":"","message":"","path":"","requestId":"","data":{"id":7,
            "accountNumber":"0912345678","status":"","createdDate":"","updatedDate":"","alCode":""}})");
    row("select: id with a fraction", select, R"({"data":{"id":1.5}})", "fails at data.id");
    row("select: payload status as number", select, R"({"data":{"status":1}})",
        "fails at data.status");

    const char* decline = "StepTwoUnSelectSpecialAccountResponseModal";
    row("decline: bare envelope", decline, R"({"status":"SUCCESS"})",
        R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":""})");
    // The decline model never reads data, so even a text there cannot fail the decode.
    row("decline: data is never read", decline, R"({"status":"SUCCESS","data":"text"})",
        R"({"status":"SUCCESS"})");
    row("decline: message as number", decline, R"({"message":404})", "fails at message");
}

// Lead records of steps 4.1 and 4.2 differ in their defaults and in the type of id.
void TestResponseModels::leadRecords_data() {
    addColumns();
    const char* l41 = "LeadInfoResponseModel41";
    const char* l42 = "LeadInfoResponseModel";
    row("4.1: every key", l41, "@lead_info_41.json", "@lead_info_41.json");
    row("4.2: every key", l42, "@lead_info_42.json", "@lead_info_42.json");
    // When absent, isRegisterCard and isRegisterCardVirtual stay unchosen (null), while
    // isReceiveAtHome defaults to true.
    row("4.2: unchosen card booleans", l42, R"({"data":{}})",
        R"({"data":{"isRegisterCard":null,"isReceiveAtHome":true,"isRegisterCardVirtual":null}})");
    // A null isReceiveAtHome becomes true, like an absent one, and an explicit false on the
    // virtual-card flag is kept.
    row("4.2: null card booleans", l42,
        R"({"data":{"isRegisterCard":null,"isReceiveAtHome":null,"isRegisterCardVirtual":false}})",
        R"({"data":{"isRegisterCard":null,"isReceiveAtHome":true,"isRegisterCardVirtual":false}})");
    row("4.2: isRegisterCard as text", l42, R"({"data":{"isRegisterCard":"true"}})",
        "fails at data.isRegisterCard");
    // The two models default isUseCurAddress differently: true for 4.1 and false for 4.2.
    row("4.1: no isUseCurAddress", l41, R"({"data":{}})", R"({"data":{"isUseCurAddress":true}})");
    row("4.2: no isUseCurAddress", l42, R"({"data":{}})", R"({"data":{"isUseCurAddress":false}})");
    // A null secretQuestion falls back to "SQM", but an empty text is kept as given.
    row("4.2: no secretQuestion", l42, R"({"data":{"secretQuestion":null}})",
        R"({"data":{"secretQuestion":"SQM"}})");
    row("4.2: empty secretQuestion", l42, R"({"data":{"secretQuestion":""}})",
        R"({"data":{"secretQuestion":""}})");
    row("4.2: isDAXEmailExist as boolean", l42, R"({"data":{"isDAXEmailExist":true}})",
        "fails at data.isDAXEmailExist");
    row("4.2: isDAXUserNamelExist as text", l42, R"({"data":{"isDAXUserNamelExist":"true"}})",
        "fails at data.isDAXUserNamelExist");
    // id is an integer in 4.1 and a text in 4.2, and each model rejects the other's kind.
    row("4.1: integer id", l41, R"({"data":{"id":5}})", R"({"data":{"id":5}})");
    row("4.2: integer id", l42, R"({"data":{"id":5}})", "fails at data.id");
    row("4.1: text id", l41, R"({"data":{"id":"5"}})", "fails at data.id");
    row("4.2: text id", l42, R"({"data":{"id":"5"}})", R"({"data":{"id":"5"}})");
    // A null id becomes 0, and the unsent isEtb defaults to "".
    row("4.1: null id", l41, R"({"data":{"id":null}})", R"({"data":{"id":0,"isEtb":""}})");
    // gender is reported even though isUseCurAddress, also faulty, comes first in the text,
    // because keys are decoded in the model's own table order.
    row("4.1: first faulty key in table order wins", l41,
        R"({"data":{"isUseCurAddress":"yes","gender":1}})", "fails at data.gender");
    row("4.2: data as text", l42, R"({"status":"SUCCESS","data":"x"})", "fails at data");
}

void TestResponseModels::referenceData_data() {
    addColumns();
    const char* province = "ProvinceResponseModel";
    // Keys absent from the tree come back as "" and lists as [], at every level of province,
    // district, ward and branch.
    row("province: tree", province, "@province_tree.json",
        R"({"status":"SUCCESS","data":{"provinceInfos":[
            {"provinceName":"Thành phố Hà Nội","provinceCode":"01","districtsInfos":[
                {"districtCode":"001","wardsInfos":[
                    {"wardName":"Phường Phúc Xá","wardCode":"00001","wardType":"Phường","wardId":"1"},
                    {"wardName":"Phường Trúc Bạch","wardCode":"00004","wardType":"","wardId":""}],
                 "branchInfos":[{"branchName":"Chi nhánh Ba Đình","branchCode":"VN0010001",
                                 "branchType":"CN","branchAddress":"12 Điện Biên Phủ"}]},
                {"districtName":"Quận Hoàn Kiếm","districtType":"","wardsInfos":[],"branchInfos":[]}],
             "branchInfos":[{"branchName":"Hội sở","branchType":""}]},
            {"provinceName":"Tỉnh Hà Giang","provinceType":"","districtsInfos":[],"branchInfos":[]}]}})");
    // The province model writes status, code, message and data but no path or requestId.
    row("province: no data", province, R"({"status":"SUCCESS"})",
        R"({"status":"SUCCESS","code":"","message":"","data":{"provinceInfos":[]}})");
    row("province: data as list", province, R"({"data":[]})", "fails at data");
    // The error path indexes every list on the way down to the faulty ward.
    row("province: ward that is a number", province,
        R"({"data":{"provinceInfos":[{"districtsInfos":[{"wardsInfos":[{},3]}]}]}})",
        "fails at data.provinceInfos[0].districtsInfos[0].wardsInfos[1]");
    row("province: wards as a number", province,
        R"({"data":{"provinceInfos":[{"districtsInfos":[{"wardsInfos":3}]}]}})",
        "fails at data.provinceInfos[0].districtsInfos[0].wardsInfos");
    row("province: envelope is read before data", province, R"({"message":1,"data":[]})",
        "fails at message");

    const char* card = "CardInfoResponseModel";
    // Card entries decode leniently, so faults inside an entry fall back to defaults instead of
    // failing the answer. The description list is kept with its mixed values as they are.
    row("cards: faulty keys end only their own entry", card, "@card_info.json",
        R"({"data":{"cards":[
            {"descriptionNew":[
                {"title":"Ưu đãi","content":["Miễn phí thường niên","Hoàn tiền 1%"]},
                {"title":"","content":[]},
                {"title":"","content":[]}],
             "cardType":"VISA_DEBIT","title":"Thẻ ghi nợ quốc tế","urlImg":"visa.png",
             "description":["text",1,2.5,true,null,{"k":"v"},[1]],
             "instructionLink":"https://example.invalid/guide"},
            {"descriptionNew":[],"cardType":"NAPAS_DEBIT","title":"","subTitle":"","urlImg":"",
             "description":[]},
            {"descriptionNew":[],"cardType":""}]}})");
    row("cards: no cards", card, R"({"data":{}})", R"({"data":{"cards":[]}})");
    // Leniency stops at the card list itself: an element of cards that is not an object fails the
    // whole decode.
    row("cards: entry that is not an object", card, R"({"data":{"cards":[{},"VISA"]}})",
        "fails at data.cards[1]");
    // The non-text element empties both title and content of that item, even the valid "T", while
    // the card and its cardType survive.
    row("cards: content element not a text", card,
        R"({"data":{"cards":[{"descriptionNew":[{"content":["a",1],"title":"T"}],"cardType":"C"}]}})",
        R"({"data":{"cards":[{"descriptionNew":[{"title":"","content":[]}],"cardType":"C"}]}})");
    // The description that is not a list becomes [], and the instructionLink after it falls back
    // to "", while the urlImg before it keeps "u".
    row("cards: description not a list", card,
        R"({"data":{"cards":[{"cardType":"C","urlImg":"u","description":{},"instructionLink":"i"}]}})",
        R"({"data":{"cards":[{"cardType":"C","urlImg":"u","description":[],"instructionLink":""}]}})");
    row("cards: data as text", card, R"({"data":"cards"})", "fails at data");

    const char* dao = "DAOResponseModel";
    row("referral: holder", dao,
        R"({"status":"SUCCESS","data":{"id":19655,"name":"Trần Thị B","HHCompany":"TVK",
            "HHBName":"HN","LDCoCode":"VN001"}})",
        R"({"data":{"id":19655,"name":"Trần Thị B","area":"","HHCompany":"TVK","HHBName":"HN",
            "LDCoCode":"VN001"}})");
    // Without an id the referral holder gets 0. A real id such as 12.5 fails.
    row("referral: no id", dao, R"({"data":{"name":""}})", R"({"data":{"id":0,"name":""}})");
    row("referral: id with a fraction", dao, R"({"data":{"id":12.5}})", "fails at data.id");
}

void TestResponseModels::finalResult_data() {
    addColumns();
    const char* finish = "FinishResponseModel";
    row("every key", finish, "@finish.json", "@finish.json");
    // With data absent, every payload field is written as "", and path is required even when the
    // status is SUCCESS.
    row("no data", finish, R"({"status":"SUCCESS","path":"/p"})",
        R"({"status":"SUCCESS","code":"","message":"","path":"/p","requestId":"","data":{
            "code":"","message":"","status":"","cif":"","accountNumber":"","debitCardNumber":"",
            "vazUserName":"","vazReason":"","fee":"","registerFATCAStatus":"","updateCifStatus":"",
            "vazStatus":"","van":"","holdStatus":"","timeOfHolding":"",
            "accountNumberTransactionId":"","sessionId":"","fullName":"","cardName":"",
            "addressBranch":"","addressReceiveCard":""}})");
    row("no path, even on SUCCESS", finish, R"({"status":"SUCCESS","data":{}})", "fails at path");
    row("fee as number", finish, R"({"path":"/p","data":{"fee":0}})", "fails at data.fee");
}

// The three capture models share the envelope rules but differ in how they handle data.
void TestResponseModels::capture_data() {
    addColumns();
    const char* front = "CaptureFrontResponseModel";
    const char* back = "CaptureBackResponseModel";
    const char* liveness = "CaptureLivenessResponseModel";
    row("front: every key", front, "@capture_front.json", "@capture_front.json");
    row("front: only pid and name", front, R"({"data":{"pid":"001090000001","name":"AN"}})",
        R"({"data":{"pid":"001090000001","name":"AN","dob":"","doe":"","code":0}})");
    row("front: code 7", front, R"({"data":{"code":7}})", R"({"data":{"code":7}})");
    row("front: code 1.5", front, R"({"data":{"code":1.5}})", "fails at data.code");
    row("front: code as text", front, R"({"data":{"code":"7"}})", "fails at data.code");
    row("front: sex as number", front, R"({"data":{"sex":1}})", "fails at data.sex");
    row("front: message as number", front, R"({"message":1,"data":{}})", "fails at message");
    // The back side treats a null data like an absent one and writes its defaults.
    row("back: null data", back, R"({"status":"SUCCESS","data":null})",
        R"({"status":"SUCCESS","data":{"issueDate":"","issueLoc":"","type":""}})");
    row("back: old back side", back,
        R"({"data":{"issueDate":"01/01/2020","issueLoc":"Cục Cảnh sát","type":"old_back"}})",
        R"({"data":{"issueDate":"01/01/2020","issueLoc":"Cục Cảnh sát","type":"old_back"}})");
    row("back: message as number", back, R"({"message":1})", "fails at message");
    // Liveness rejects data that is a list but writes defaults when data is absent.
    row("liveness: data as list", liveness, R"({"status":"SUCCESS","data":[]})", "fails at data");
    row("liveness: envelope only", liveness, R"({"status":"FAIL","message":"Không hợp lệ"})",
        R"({"status":"FAIL","message":"Không hợp lệ","data":{"issueDate":"","issueLoc":""}})");
    row("liveness: message as number", liveness, R"({"message":1})", "fails at message");
}

// The keys column lists the top-level keys in order, then the marker "data/" and the payload keys,
// all flattened into one list.
void TestResponseModels::encodingKeyOrder_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("keys"); // the top-level keys, then "data/" and its keys

    const QStringList envelope{"status", "code", "message", "path", "requestId", "data"};
    auto add = [](const char* model, const QByteArray& input, const QStringList& keys) {
        QTest::newRow(model) << QString::fromLatin1(model) << input << keys;
    };
    // The input keys come in a different order, and some are missing. The output follows the
    // model's fixed order and leaves data out entirely.
    add("BaseResponseModel", R"({"requestId":"r","data":{},"status":"S"})",
        {"status", "code", "message", "path", "requestId"});
    // StepOneResponseModel writes no path or requestId, matching what its decoding ignores.
    add("StepOneResponseModel", R"({"data":{},"message":"","code":"","status":""})",
        QStringList{"status", "code", "message", "data", "data/"} +
            QStringList{"jwt", "sessionToConfirmed", "phoneInput", "phoneDB", "phoneT24",
                        "lastStep", "type", "showData"});
    add("StepOneConfirmOTPResponseModel", R"({"path":""})",
        envelope + QStringList{"data/", "id", "jwt", "sessionToConfirmed", "phoneInput", "phoneDB",
                               "phoneT24", "lastStep", "type", "showData"});
    add("SelectAccountResponseModel", "{}",
        envelope + QStringList{"data/", "id", "accountNumber", "status", "createdDate",
                               "updatedDate", "alCode"});
    add("ProvinceResponseModel", R"({"requestId":"r","path":"p"})",
        {"status", "code", "message", "data", "data/", "provinceInfos"});
    add("DAOResponseModel", "{}",
        envelope + QStringList{"data/", "id", "name", "area", "deliveryPoint", "deptLevel",
                               "deptParent", "misId", "HHCompany", "HHBName", "LDCoCode"});
    add("CardInfoResponseModel", "{}", envelope + QStringList{"data/", "cards"});
    add("CaptureBackResponseModel", "{}",
        envelope + QStringList{"data/", "issueDate", "issueLoc", "type"});
}

// Describes the model and flattens its key order into the same form as the keys column. The exact
// QStringList comparison then catches a missing, extra or moved key.
void TestResponseModels::encodingKeyOrder() {
    QFETCH(QString, model);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, keys);
    const Json json = describerOf(model)(Json::parse(input.toStdString()));
    QStringList actual;
    for (const auto& [key, value] : json.items())
        actual << QString::fromStdString(key);
    // Payload keys are listed only when data is an object, after the "data/" marker.
    if (json.contains("data") && json["data"].is_object()) {
        actual << "data/";
        for (const auto& [key, value] : json["data"].items())
            actual << QString::fromStdString(key);
    }
    QCOMPARE(actual, keys);
}

void TestResponseModels::finalResultText() {
    // The host decodes the result, then its "data" text: quotes and backslashes of the payload
    // are escaped twice, Vietnamese letters never.
    const auto model = FinishResponseModel::fromJson(Json::parse(R"({
        "status":"SUCCESS","code":"LEAD-00","message":"Thành công","path":"/p","requestId":"r",
        "data":{"fullName":"Nguyễn \"An\"","cardName":"C:\\card","fee":"0"}})"));
    // In the payload alone, the quote around An and the backslash are escaped once.
    const QString payload =
        R"({"code":"","message":"","status":"","cif":"","accountNumber":"","debitCardNumber":"",)"
        R"("vazUserName":"","vazReason":"","fee":"0","registerFATCAStatus":"","updateCifStatus":"",)"
        R"("vazStatus":"","van":"","holdStatus":"","timeOfHolding":"",)"
        R"("accountNumberTransactionId":"","sessionId":"","fullName":"Nguyễn \"An\"",)"
        R"("cardName":"C:\\card","addressBranch":"","addressReceiveCard":""})";
    QCOMPARE(model.data.toJsonString(), payload);
    QCOMPARE(model.toJsonString(),
             QString(R"({"status":"SUCCESS","code":"LEAD-00","message":"Thành công","path":"/p",)"
                     R"("requestId":"r","data":"{\"code\":\"\",\"message\":\"\",\"status\":\"\",)"
                     R"(\"cif\":\"\",\"accountNumber\":\"\",\"debitCardNumber\":\"\",)"
                     R"(\"vazUserName\":\"\",\"vazReason\":\"\",\"fee\":\"0\",)"
                     R"(\"registerFATCAStatus\":\"\",\"updateCifStatus\":\"\",\"vazStatus\":\"\",)"
                     R"(\"van\":\"\",\"holdStatus\":\"\",\"timeOfHolding\":\"\",)"
                     R"(\"accountNumberTransactionId\":\"\",\"sessionId\":\"\",)"
                     R"(\"fullName\":\"Nguyễn \\\"An\\\"\",\"cardName\":\"C:\\\\card\",)"
                     R"(\"addressBranch\":\"\",\"addressReceiveCard\":\"\"}"})"));
}

// decodeAnswer takes the raw answer text. The empty first element passes because vatAmount is
// optional, and the integer in the second element fails.
void TestResponseModels::errorNamesKeyPathAndFault() {
    try {
        decodeAnswer<SearchSpecialAccountResponseModel>(
            R"({"status":"S","code":"","message":"","path":"","requestId":"",)"
            R"("data":{"vip9":[{},{"vatAmount":0}]}})");
        QFAIL("decoded a vatAmount written as 0");
    } catch (const DecodeError& error) {
        // what() joins the quoted key path and the reason with a colon, while reason() returns the
        // reason alone.
        QCOMPARE(QString::fromUtf8(error.what()),
                 R"("data.vip9[1].vatAmount": expected a real number, found an integer)");
        QCOMPARE(error.reason(), "expected a real number, found an integer");
    }
}

// Builds a main that runs the slots without an application object. The moc include supplies the
// meta-object code for the Q_OBJECT class in this file.
QTEST_APPLESS_MAIN(TestResponseModels)
#include "tst_response_models.moc"
