// Every request model encodes to compact JSON text with exactly its keys, in its order, texts as
// strings and booleans as JSON booleans (null when a nullable one was never chosen).

#include "apis/models/json_fields.h"
#include "apis/models/request/four_point_one_request_model.h"
#include "apis/models/request/four_point_two_request_model.h"
#include "apis/models/request/search_special_account_request_model.h"
#include "apis/models/request/select_special_account_request_model.h"
#include "apis/models/request/step_four_otp_confirm_request_model.h"
#include "apis/models/request/step_one_confirm_otp_request_model.h"
#include "apis/models/request/step_one_request_model.h"

#include <QTest>

using namespace ekyc;

namespace {

// Fills every field of the personal-information request. The residential names carry Vietnamese
// letters, so the exact comparison checks that they are written as raw UTF-8 and not escaped. The
// current-address fields get short placeholders that make each key easy to find in the expected
// text.
FourPointOneRequestModel personalInformation() {
    FourPointOneRequestModel m;
    m.gender = "1";
    m.isUSCitizen = false;
    m.residentialProvince = "Thành phố Hà Nội";
    m.residentialProvinceCode = "01";
    m.residentialDistrict = "Quận Ba Đình";
    m.residentialDistrictCode = "001";
    m.residentialWard = "Phường Phúc Xá";
    m.residentialWardCode = "00001";
    m.residentialAddress = "12 Phó Đức Chính";
    m.isUseCurAddress = true;
    m.currentProvince = "P";
    m.currentDistrict = "D";
    m.currentWard = "W";
    m.currentProvinceCode = "pc";
    m.currentDistrictCode = "dc";
    m.currentWardCode = "wc";
    m.currentAddress = "A";
    m.uses = "SALARY";
    return m;
}

// Sets every services field but the virtual-card flag, so the expected text must show that
// nullable flag as null. Email is an empty text, which shows that an empty value is still written
// as "" and never dropped.
FourPointTwoRequestModel services() {
    FourPointTwoRequestModel m;
    m.answerQuestion = "Mèo";
    m.cardRegister = "VISA_DEBIT";
    m.daoCode = "19655";
    m.email = "";
    m.emailRegisterQel = "an@example.com";
    m.isReceiveAtHome = true;
    m.isRegisterCard = false;
    // isRegisterCardVirtual never chosen
    m.receiveAtHomeDetail = "1";
    m.receiveAtHomeDistrict = "2";
    m.receiveAtHomeDistrictCode = "3";
    m.receiveAtHomeProvince = "4";
    m.receiveAtHomeProvinceCode = "5";
    m.receiveAtHomeWards = "6";
    m.receiveAtHomeWardsCode = "7";
    m.receiveCardBranchCode = "8";
    m.secretQuestion = "SQM";
    m.userNameRegisterQel = "nguyenvanan";
    m.receiveCardBranchAddress = "a";
    m.receiveCardBranchProvince = "b";
    m.receiveCardBranchProvinceCode = "c";
    m.receiveCardBranchDistrict = "d";
    m.receiveCardBranchDistrictCode = "e";
    m.receiveCardBranchName = "f";
    return m;
}

} // namespace

// Data-driven test: encode_data computes each model's text and pairs it with the exact text
// expected, and encode checks both the text and that it reads back unchanged.
class TestRequestModels : public QObject {
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
};

// toJson runs while the table is built, so each row holds finished text and encode compares plain
// strings. The column names here must match the QFETCH names in encode.
void TestRequestModels::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The braced initialiser fills the fields in declaration order: phone, pid, channel,
    // partnerCode. The expected keys follow that same order, and the empty partnerCode is still
    // written.
    QTest::newRow("StepOneRequestModel")
        << StepOneRequestModel{"0912345678", "001090000001", "MOBILE_DAX/android", ""}.toJson()
        << R"({"phone":"0912345678","pid":"001090000001","channel":"MOBILE_DAX/android","partnerCode":""})";
    // The quote, backslash, newline and tab must come out as JSON escapes, while the Vietnamese
    // letters and the tab's neighbours stay as raw text.
    QTest::newRow("StepOneRequestModel: characters JSON escapes")
        << StepOneRequestModel{"a\"b", "c\\d", "e\nf", "Đối tác\t1"}.toJson()
        << R"({"phone":"a\"b","pid":"c\\d","channel":"e\nf","partnerCode":"Đối tác\t1"})";
    QTest::newRow("StepOneConfirmOTPRequestModel")
        << StepOneConfirmOTPRequestModel{"0912345678", "001090000001", "MOBILE_DAX/ios",
                                         "s-1",        "123456",       "TVK"}
               .toJson()
        << R"({"phone":"0912345678","pid":"001090000001","channel":"MOBILE_DAX/ios",)"
           R"("sessionToConfirmed":"s-1","otp":"123456","partnerCode":"TVK"})";
    // The boolean must be the JSON literal false, not the text "false".
    QTest::newRow("SearchSpecialAccountRequestModel")
        << SearchSpecialAccountRequestModel{"7-9", "8888", false}.toJson()
        << R"({"range":"7-9","suffix":"8888","isPhone":false})";
    QTest::newRow("SelectSpecialAccountRequestModel")
        << SelectSpecialAccountRequestModel{"0912345678", true}.toJson()
        << R"({"accountNumber":"0912345678","isPhone":true})";
    // Key order comes from the model's toJson, so moving one assignment in the encoder breaks this
    // row even if the object is otherwise the same.
    QTest::newRow("FourPointOneRequestModel")
        << personalInformation().toJson()
        << R"({"gender":"1","isUSCitizen":false,"residentialProvince":"Thành phố Hà Nội",)"
           R"("residentialProvinceCode":"01","residentialDistrict":"Quận Ba Đình",)"
           R"("residentialDistrictCode":"001","residentialWard":"Phường Phúc Xá",)"
           R"("residentialWardCode":"00001","residentialAddress":"12 Phó Đức Chính",)"
           R"("isUseCurAddress":true,"currentProvince":"P","currentDistrict":"D",)"
           R"("currentWard":"W","currentProvinceCode":"pc","currentDistrictCode":"dc",)"
           R"("currentWardCode":"wc","currentAddress":"A","uses":"SALARY"})";
    QTest::newRow("FourPointTwoRequestModel")
        << services().toJson()
        << R"({"answerQuestion":"Mèo","cardRegister":"VISA_DEBIT","daoCode":"19655","email":"",)"
           R"("emailRegisterQel":"an@example.com","isReceiveAtHome":true,"isRegisterCard":false,)"
           R"("isRegisterCardVirtual":null,"receiveAtHomeDetail":"1","receiveAtHomeDistrict":"2",)"
           R"("receiveAtHomeDistrictCode":"3","receiveAtHomeProvince":"4",)"
           R"("receiveAtHomeProvinceCode":"5","receiveAtHomeWards":"6",)"
           R"("receiveAtHomeWardsCode":"7","receiveCardBranchCode":"8","secretQuestion":"SQM",)"
           R"("userNameRegisterQel":"nguyenvanan","receiveCardBranchAddress":"a",)"
           R"("receiveCardBranchProvince":"b","receiveCardBranchProvinceCode":"c",)"
           R"("receiveCardBranchDistrict":"d","receiveCardBranchDistrictCode":"e",)"
           R"("receiveCardBranchName":"f"})";
    QTest::newRow("StepFourOTPConfirmRequestModel")
        << StepFourOTPConfirmRequestModel{"s-final", "654321"}.toJson()
        << R"({"sessionToConfirmed":"s-final","otp":"654321"})";
}

// The exact text comparison catches key order, spacing and escaping at once. The round trip below
// then checks that the text is a JSON object.
void TestRequestModels::encode() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
    // The text reads back as the same object, keys in the same order.
    const Json parsed = Json::parse(text.toStdString());
    QVERIFY(parsed.is_object());
    // Re-dumping only gives the original back when the text is compact and in exactly the form
    // Json itself writes, keys included in their order.
    QCOMPARE(QString::fromStdString(parsed.dump()), text);
}

// Builds a main that runs the slots without creating an application object. The moc include
// supplies the meta-object code for the Q_OBJECT class declared in this file.
QTEST_APPLESS_MAIN(TestRequestModels)
#include "tst_request_models.moc"
