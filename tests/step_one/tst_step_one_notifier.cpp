#include "apis/api_helper.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc_otp/ekyc_otp_page_state.h"
#include "flow_test_support.h"
#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "main/app_scope.h"
#include "main/ekyc_module.h"
#include "main/flow_pages.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_one/ekyc_step_one_page_state.h"
#include "test_module.h"

#include <QSignalSpy>
#include <QtTest>

#include <nlohmann/json.hpp>

using namespace ekyc;
using namespace ekyc::test;

namespace {

const QString kUpdatePhone = QStringLiteral("user-api/lead-auth/public/api/update-phone");
const QString kGenericError = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
const QString kSubmitDropped =
    QStringLiteral("Step-one submit dropped: the module closed or started again");

void typeNumbers(const QString& phone, const QString& pid) {
    stepOne()->setPhoneNumber(phone);
    stepOne()->setIdNumber(pid);
}

// Step one opened while the host keeps its settings back, and a submit made there.
void submitWhileTheSettingsArePending(test::TestModule& module, EKycStepOnePageState& page) {
    module.host().neverAnswer("config", "set_config");
    page.setUp();
    typeNumbers(kPhone, kPid);
    stepOne()->onSubmit();
}

// The held answer has reached the module, or the call has ended without it, and all it led to
// has run.
void answerArrived(test::TestModule& module) {
    QTRY_COMPARE(ApiHelper::callsInFlight(), 0);
    module.advance(1000);
}

// An answer that hands out the token "eyJs3cr3t.t0ken", up to the token's last letter; and one
// whose key "jwt" is written with escapes.
const QByteArray kTokenAnswerHead =
    "{\"status\":\"SUCCESS\",\"code\":\"LEAD-00\",\"message\":\"\",\"data\":{\"jwt\":\"eyJs3cr3t.t0ken";
const QByteArray kEscapedKeyAnswer = "{\"status\":\"SUCCESS\",\"code\":\"LEAD-00\",\"message\":\"\","
                                     "\"data\":{\"\\u006a\\u0077t\":\"eyJs3cr3t.t0ken\"}}";

nlohmann::json bodyOf(const sim::ReceivedRequest& request) {
    return nlohmann::json::parse(request.body.toStdString());
}

} // namespace

class TestStepOneNotifier : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;

private slots:
    void initTestCase() { m_service.start(); }
    void init() {
        m_service.trust();
        AppScope::instance().reset();
    }
    void cleanup() { AppScope::instance().reset(); }
    void cleanupTestCase() { m_service.stop(); }

    void phoneNumberRules_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0 then 9") << "0912345678" << true;
        QTest::newRow("0 then 1") << "0112345678" << true;
        QTest::newRow("begins 00") << "0012345678" << false;
        QTest::newRow("begins 1") << "1912345678" << false;
        QTest::newRow("nine digits") << "091234567" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letter inside") << "09123a5678" << false;
    }
    // Checked on focus loss and on submit; the identity-card number is left too short, so a
    // valid phone number ends at the identity-card check instead of a service call.
    void phoneNumberRules() {
        QFETCH(QString, phone);
        QFETCH(bool, valid);
        test::TestModule module;
        const QString phoneError = EKycStepOneNotifier::kPhoneError;
        typeNumbers(phone, "1234567890");
        stepOne()->validatePhoneNumber();
        QCOMPARE(stepOne()->phoneNumberError(), valid ? QString() : phoneError);
        stepOne()->onSubmit();
        QCOMPARE(stepOne()->phoneNumberError(), valid ? QString() : phoneError);
        QCOMPARE(stepOne()->idNumberError(),
                 valid ? EKycStepOneNotifier::kIdNumberError : QString());
        QVERIFY(!stepOne()->isLoading());
    }

    void identityCardRules_data() {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("9 digits") << "012345678" << true;
        QTest::newRow("12 digits") << "012345678901" << true;
        QTest::newRow("10 digits") << "0123456789" << false;
        QTest::newRow("11 digits") << "01234567890" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("9 characters, not digits") << "A1234567B" << true;
    }
    void identityCardRules() {
        QFETCH(QString, pid);
        QFETCH(bool, accepted);
        test::TestModule module;
        typeNumbers(kPhone, pid);
        stepOne()->onSubmit();
        QCOMPARE(stepOne()->idNumberError(),
                 accepted ? QString() : EKycStepOneNotifier::kIdNumberError);
        // An accepted number starts the submit at once.
        QCOMPARE(stepOne()->isLoading(), accepted);
        QTRY_VERIFY(!stepOne()->isLoading());
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), accepted ? 1 : 0);
    }

    void settersNotifyAtFullLength() {
        test::TestModule module;
        QSignalSpy changed(stepOne(), &EKycStepOneNotifier::changed);
        stepOne()->validatePhoneNumber();
        QCOMPARE(changed.size(), 1);
        stepOne()->setPhoneNumber("091234567");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(stepOne()->phoneNumberError(), EKycStepOneNotifier::kPhoneError);
        stepOne()->setPhoneNumber(kPhone);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(stepOne()->phoneNumberError(), QString());
        stepOne()->setPhoneNumber(kPhone + "9");
        QCOMPARE(stepOne()->phoneNumber(), kPhone);

        stepOne()->setIdNumber("0123");
        stepOne()->onSubmit();
        QCOMPARE(changed.size(), 3);
        stepOne()->setIdNumber("012345678");
        QCOMPARE(changed.size(), 3); // nine characters: no notification
        QCOMPARE(stepOne()->idNumberError(), QString());
        stepOne()->setIdNumber(kPid);
        QCOMPARE(changed.size(), 4);
        stepOne()->setIdNumber(kPid + "5");
        QCOMPARE(stepOne()->idNumber(), kPid);
    }

    void leadCodes_data() {
        QTest::addColumn<QString>("registerCode");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("tokenStored");
        QTest::newRow("LEAD-01") << "LEAD-01"
                                 << "ekyc_otp/EKycOtp" << false;
        QTest::newRow("LEAD-09") << "LEAD-09"
                                 << "ekyc_otp/EKycOtp" << false;
        QTest::newRow("other code with a token") << "LEAD-00"
                                                 << "step_two/EKycStepTwo" << true;
    }
    void leadCodes() {
        QFETCH(QString, registerCode);
        QFETCH(QString, page);
        QFETCH(bool, tokenStored);
        test::TestModule module;
        m_service.sim().presetLead({kPhone, kPid, "", "NORMAL", registerCode});
        typeNumbers(kPhone, kPid);
        finish(stepOne()->callStepOne(false));

        QCOMPARE(eventsSent(module), QStringList{"REGISTER_eKYC_ACCOUNT_INPUT"});
        const auto opened = module.entriesOf(page);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(module.navigator().top(), opened.first());
        const StepOneResponseModel& answer = stepOne()->stepOneResponseModel();
        QCOMPARE(answer.code, registerCode);
        QVERIFY(!stepOne()->sessionToConfirmed().isEmpty());
        QCOMPARE(stepOne()->sessionToConfirmed(), answer.data.sessionToConfirmed);
        QCOMPARE(AppData::instance().getValue("JWT").has_value(), tokenStored);
        if (tokenStored) {
            QCOMPARE(*AppData::instance().getValue("JWT"), answer.data.jwt);
            QCOMPARE(opened.first()->component(), flowPageUrl(FlowPage::StepTwo));
        } else {
            QCOMPARE(opened.first()->properties().value("otpType").toString(), "OTP_STEP_ONE");
            QCOMPARE(opened.first()->properties().value("leadCode").toString(), registerCode);
        }
        QVERIFY(!stepOne()->isLoading());
        QVERIFY(module.toasts().isEmpty());

        // The request: the typed numbers, the platform's channel and the partner code.
        const auto sent = requestsTo(m_service.sim(), kRegister);
        QCOMPARE(sent.size(), 1);
        const nlohmann::json body = bodyOf(sent.first());
        QCOMPARE(body["phone"], kPhone.toStdString());
        QCOMPARE(body["pid"], kPid.toStdString());
        QCOMPARE(body["channel"], "MOBILE_DAX/android");
        QCOMPARE(body["partnerCode"], "");
    }

    void otherCodeWithoutTokenOnlySendsTheEvent() {
        test::TestModule module;
        sim::ScriptedReply reply;
        reply.code = "LEAD-07";
        reply.set = {{"/data/jwt", ""}};
        m_service.sim().script(kRegister, reply);
        typeNumbers(kPhone, kPid);
        const int before = module.navigator().count();
        finish(stepOne()->callStepOne(false));
        QCOMPARE(eventsSent(module), QStringList{"REGISTER_eKYC_ACCOUNT_INPUT"});
        QCOMPARE(module.navigator().count(), before);
        QVERIFY(!AppData::instance().getValue("JWT"));
        QVERIFY(stepOne()->stepOneResponseModel().code.isEmpty());
    }

    void existingLeadDialog_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("Sử dụng SĐT mới") << 0;
        QTest::newRow("Tiếp tục sử dụng SĐT cũ") << 1;
    }
    void existingLeadDialog() {
        QFETCH(int, button);
        test::TestModule module;
        // The identity card is already on record with another phone number.
        const QString pid = QStringLiteral("55555555550%1").arg(button);
        const QString phone = QStringLiteral("091111111%1").arg(button);
        m_service.sim().presetLead({"0987654321", pid, "", "NORMAL", "LEAD-01"});
        m_service.sim().presetLead({phone, pid, "", "NORMAL", "LEAD-01"});
        typeNumbers("0987654321", pid);
        finish(stepOne()->callStepOne(false));
        module.navigator().remove(module.entriesOf("ekyc_otp/EKycOtp").value(0));
        typeNumbers(phone, pid);
        const int pagesBefore = module.navigator().count();
        finish(stepOne()->callStepOne(false));

        const auto dialogs = module.entriesOf("step_one/EKycNoticeDialog");
        QCOMPARE(dialogs.size(), 1);
        NavigatorEntry* dialog = dialogs.first();
        QCOMPARE(dialog->kind(), NavigatorEntry::Dialog);
        const QVariantMap shown = dialog->properties();
        QCOMPARE(shown.value("dialogKey").toString(), "alert_dialog_lead_02");
        QCOMPARE(shown.value("title").toString(), "Thông báo");
        QCOMPARE(shown.value("paragraphs").toStringList(),
                 QStringList{"Quý khách đã có bản ghi trước đó với số điện thoại 0987654321, quý "
                             "khách có chắc muốn thay đổi số điện thoại không?"});
        QCOMPARE(shown.value("buttons").toStringList(),
                 (QStringList{"Sử dụng SĐT mới", "Tiếp tục sử dụng SĐT cũ"}));
        QVERIFY(!stepOne()->isLoading());
        // Neither the back action nor anything else but a button closes it.
        QVERIFY(!module.navigator().back());

        QSignalSpy loading(stepOne(), &EKycStepOneNotifier::changed);
        module.navigator().pop(dialog, button);
        if (button == 0) {
            QVERIFY(stepOne()->isLoading());
            QTRY_VERIFY(!stepOne()->isLoading());
            const auto sent = requestsTo(m_service.sim(), kUpdatePhone);
            QCOMPARE(sent.size(), 1);
            QCOMPARE(bodyOf(sent.first())["phone"], phone.toStdString());
            QCOMPARE(bodyOf(sent.first())["pid"], pid.toStdString());
            QCOMPARE(module.entriesOf("ekyc_otp/EKycOtp").size(), 1);
        } else {
            module.advance(0);
            QVERIFY(requestsTo(m_service.sim(), kUpdatePhone).isEmpty());
            QCOMPARE(module.navigator().count(), pagesBefore);
            QCOMPARE(loading.size(), 0);
        }
    }

    void failAnswerIsToastedTwice() {
        test::TestModule module;
        sim::ScriptedReply reply;
        reply.failMessage = "Số điện thoại không hợp lệ";
        m_service.sim().script(kRegister, reply);
        typeNumbers(kPhone, kPid);
        finish(stepOne()->callStepOne(false));
        QCOMPARE(module.toasts(),
                 (QList<QPair<QString, bool>>{{"Số điện thoại không hợp lệ", true},
                                              {"Số điện thoại không hợp lệ", true}}));
        QVERIFY(eventsSent(module).isEmpty());
        QVERIFY(!stepOne()->isLoading());
    }

    void brokenAnswersClearTheLoadingFlag_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("status 502 with an envelope")
            << 502 << false << QByteArray() << QStringList{"red", "normal"};
        QTest::newRow("dropped connection") << 200 << true << QByteArray() << QStringList{};
        QTest::newRow("HTML error page")
            << 200 << false << QByteArray("<html>Bad gateway</html>") << QStringList{};
    }
    void brokenAnswersClearTheLoadingFlag() {
        QFETCH(int, status);
        QFETCH(bool, drop);
        QFETCH(QByteArray, raw);
        QFETCH(QStringList, toasts);
        test::TestModule module;
        sim::ScriptedReply reply;
        reply.httpStatus = status;
        reply.dropConnection = drop;
        if (!raw.isEmpty())
            reply.rawBody = raw;
        m_service.sim().script(kRegister, reply);
        typeNumbers(kPhone, kPid);
        const int before = module.navigator().count();
        finish(stepOne()->callStepOne(false));
        QVERIFY(!stepOne()->isLoading());
        QStringList shown;
        for (const auto& [message, error] : module.toasts()) {
            QCOMPARE(message, kGenericError);
            shown.append(error ? "red" : "normal");
        }
        QCOMPARE(shown, toasts);
        QCOMPARE(module.navigator().count() - int(module.toasts().size()), before);
        // The error is printed, after the request and answer lines of the service client.
        QVERIFY(!module.lines().isEmpty());
        if (status != 200)
            QCOMPARE(module.lines().last(), kGenericError);
        else
            QVERIFY(!module.lines().last().startsWith("API_"));
    }

    // The token never reaches the console: not through the text of a parser that stops inside
    // it (that text quotes the last token it read), nor under a key written with escapes.
    void tokenIsNeverPrinted_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("readable");
        const QByteArray head = kTokenAnswerHead;
        QTest::newRow("control character") << head + "\x01\"}}" << false;
        QTest::newRow("tab") << head + "\t\"}}" << false;
        QTest::newRow("malformed escape") << head + "\\q\"}}" << false;
        QTest::newRow("cut off") << head << false;
        QTest::newRow("not UTF-8") << head + "\xc3\x28\"}}" << false;
        QTest::newRow("key written with escapes") << kEscapedKeyAnswer << true;
    }
    void tokenIsNeverPrinted() {
        QFETCH(QByteArray, raw);
        QFETCH(bool, readable);
        test::TestModule module;
        sim::ScriptedReply reply;
        reply.rawBody = raw;
        reply.contentType = "application/json";
        m_service.sim().script(kRegister, reply);
        typeNumbers(kPhone, kPid);
        finish(stepOne()->callStepOne(false));

        const QString all = module.lines().join('\n');
        QVERIFY2(!all.contains("s3cr3t"), qPrintable(all));
        QCOMPARE(AppData::instance().getValue("JWT").has_value(), readable);
        if (!readable)
            QVERIFY2(module.lines().last().contains("at byte "), qPrintable(module.lines().last()));
        QVERIFY(!stepOne()->isLoading());
    }

    // A submit made before the host's settings arrive waits for them, spinner on.
    void submitWaitsForTheHostSettings() {
        test::TestModule module;
        EKycStepOnePageState page;
        submitWhileTheSettingsArePending(module, page);
        QVERIFY(stepOne()->isLoading());
        module.advance(0);
        QVERIFY(requestsTo(m_service.sim(), kRegister).isEmpty());

        module.host().releasePending(
            QStringLiteral("{\"partner_code\": \"PARTNER9\", \"env\": \"dev\"}"));
        QTRY_VERIFY(!stepOne()->isLoading());
        const auto sent = requestsTo(m_service.sim(), kRegister);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(bodyOf(sent.first())["partnerCode"], "PARTNER9");
        QCOMPARE(sent.first().header("partnerCode"), "PARTNER9");
    }

    // While the submit waits for the settings, the page's numbers and button are refused,
    // whatever brought them: the submit sends the numbers it was made with, once.
    void inputRefusedWhileSubmitting() {
        test::TestModule module;
        EKycStepOnePageState page;
        submitWhileTheSettingsArePending(module, page);
        QVERIFY(stepOne()->isLoading());
        stepOne()->onPhoneNumberChanged(QStringLiteral("0987654321"));
        stepOne()->onIdNumberChanged(QStringLiteral("098765432109"));
        stepOne()->onSubmit();
        QCOMPARE(stepOne()->phoneNumber(), kPhone);
        QCOMPARE(stepOne()->idNumber(), kPid);

        module.host().releasePending(
            QStringLiteral("{\"partner_code\": \"PARTNER9\", \"env\": \"dev\"}"));
        QTRY_VERIFY(!stepOne()->isLoading());
        const auto sent = requestsTo(m_service.sim(), kRegister);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(bodyOf(sent.first())["phone"], kPhone.toStdString());
    }

    void silentHostDelaysTheSubmitOnlySoLong() {
        test::TestModule module;
        EKycStepOnePageState page;
        submitWhileTheSettingsArePending(module, page);
        module.advance(EKycStepOneNotifier::kSettingsWaitMs - 1);
        QVERIFY(requestsTo(m_service.sim(), kRegister).isEmpty());
        QVERIFY(stepOne()->isLoading());
        module.advance(1);
        QTRY_VERIFY(!stepOne()->isLoading());
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 1);
        QCOMPARE(bodyOf(requestsTo(m_service.sim(), kRegister).first())["partnerCode"], "");

        // The host had its one chance: later submits (and the change-phone re-submit) go at once.
        for (const bool changePhone : {false, true}) {
            bool done = false;
            auto again = [](QCoro::Task<> submit, bool* flag) -> QCoro::Task<> {
                co_await std::move(submit);
                *flag = true;
            }(stepOne()->callStepOne(changePhone), &done);
            QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        }
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 2);
        QCOMPARE(requestsTo(m_service.sim(), kUpdatePhone).size(), 1);

        // Settings the host sends late still apply to what comes after them.
        module.host().releasePending(QStringLiteral("{\"partner_code\": \"LATE7\"}"));
        QTRY_COMPARE(stepOne()->partnerCode(), "LATE7");
    }

    // The wait's time running out and the host's late settings in the same turn of the event
    // loop (or two waits' times, after a module started again): the waiting submits go on once
    // each, and nothing wakes a wait that has already ended.
    void settingsSettledTwiceInOneTurn() {
        test::TestModule module;
        EKycStepOnePageState page;
        submitWhileTheSettingsArePending(module, page);
        module.advance(0);
        QSignalSpy settled(stepOne(), &EKycStepOneNotifier::settingsSettled);
        module.timers().advance(EKycStepOneNotifier::kSettingsWaitMs);
        module.host().releasePending(QStringLiteral("{\"partner_code\": \"LATE7\"}"));
        stepOne()->setSettingsPending(false);
        QCOMPARE(settled.size(), 1);
        QTRY_VERIFY(!stepOne()->isLoading());
        module.advance(1000);
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 1);
    }

    // The settings settle, a new fetch starts and they settle again, all in one turn of the
    // event loop: the waiting submit goes on once, with one request.
    void settingsSettleAroundANewFetchInOneTurn() {
        test::TestModule module;
        m_service.sim().presetLead({kPhone, kPid, "", "NORMAL", "LEAD-01"});
        EKycStepOnePageState page;
        submitWhileTheSettingsArePending(module, page);
        module.advance(0);
        stepOne()->setSettingsPending(false);
        stepOne()->setSettingsPending(true);
        stepOne()->setSettingsPending(false);
        QTRY_VERIFY(!stepOne()->isLoading());
        module.advance(1000);
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 1);
        QCOMPARE(module.entriesOf("ekyc_otp/EKycOtp").size(), 1);
    }

    // A submit that waits for the host's settings when the module closes sends nothing: its
    // answer would open the OTP page of a customer who has left, or of the next one once the
    // module starts again.
    void submitWaitingForTheSettingsEndsWithTheModule() {
        test::TestModule module;
        EKycStepOnePageState page;
        submitWhileTheSettingsArePending(module, page);
        module.advance(0);
        QVERIFY(stepOne()->isLoading());
        EKycModule::instance().closeView();
        module.host().releasePending(QStringLiteral("{\"partner_code\": \"PARTNER9\"}"));
        QTRY_VERIFY(!stepOne()->isLoading());
        module.advance(1000);
        QVERIFY(requestsTo(m_service.sim(), kRegister).isEmpty());
        QVERIFY(module.entriesOf("ekyc_otp/EKycOtp").isEmpty());
    }

    // A module closed and started again while a submit waited for the settings starts idle: its
    // step one takes taps at once, and the old wait, when it ends, does not end the new page's
    // own submit.
    void moduleStartedAgainStartsIdle() {
        test::TestModule module;
        {
            EKycStepOnePageState page;
            submitWhileTheSettingsArePending(module, page);
            module.advance(5000);
            QVERIFY(stepOne()->isLoading());
            EKycModule::instance().closeView();
        }
        startModule();
        QVERIFY(!stepOne()->isLoading());

        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script(kRegister, held);
        EKycStepOnePageState again;
        again.setUp();
        typeNumbers(kPhone, kPid);
        stepOne()->onSubmit();
        QVERIFY(stepOne()->isLoading());
        // The new submit waits for the settings its own page asked for, a whole wait: the old
        // wait ended with the old run and its time counts for nobody.
        module.advance(EKycStepOneNotifier::kSettingsWaitMs - 1);
        QCOMPARE(m_service.sim().heldCount(), 0);
        module.advance(1);
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        QVERIFY(module.printed(kSubmitDropped));
        QVERIFY(stepOne()->isLoading());
        m_service.sim().releaseHeld();
        QTRY_VERIFY(!stepOne()->isLoading());
    }

    // Step one's submit of one customer is held while the host opens the module again for the
    // next customer, after the module's own close or without it. The new run cancels the call,
    // so its answer never arrives, whatever it would have been: the cancel itself reaches nobody,
    // and neither does the answer the service sends once it is released.
    void earlierRunsSubmitIsCancelled_data() {
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("started again") << false;
        QTest::newRow("closed, then started again") << true;
    }
    void earlierRunsSubmitIsCancelled() {
        QFETCH(bool, closedFirst);
        test::TestModule module;
        startModule();
        sim::ScriptedReply reply;
        reply.hold = true;
        m_service.sim().presetLead({kPhone, kPid, "", "NORMAL", "LEAD-01"});
        m_service.sim().script(kRegister, reply);
        typeNumbers(kPhone, kPid);
        stepOne()->onSubmit();
        QTRY_COMPARE(m_service.sim().heldCount(), 1);

        if (closedFirst)
            EKycModule::instance().closeView();
        startModule();
        QCOMPARE(ApiHelper::callsInFlight(), 0);
        m_service.sim().releaseHeld();
        answerArrived(module);

        QCOMPARE(module.navigator().count(), 1);
        QVERIFY(module.toasts().isEmpty());
        QVERIFY(!stepOne()->isLoading());
        QVERIFY(!AppData::instance().getValue("JWT"));
        QCOMPARE(stepOne()->phoneT24(), QString());
        QCOMPARE(stepOne()->sessionToConfirmed(), QString());
        QVERIFY(!eventsSent(module).contains("REGISTER_eKYC_ACCOUNT_INPUT"));
        // The numbers typed stay: they are the device's, not the run's.
        QCOMPARE(stepOne()->phoneNumber(), kPhone);
    }

    // The next customer reaches their own OTP page while the first customer's answer is still
    // out: that answer opens nothing and leaves the new page's phone and session alone.
    void newCustomerKeepsTheirOwnOtpPage() {
        test::TestModule module;
        startModule();
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script(kRegister, held);
        typeNumbers(kPhone, kPid);
        stepOne()->onSubmit();
        QTRY_COMPARE(m_service.sim().heldCount(), 1);

        startModule();
        const QString phoneB = QStringLiteral("0933333333");
        typeNumbers(phoneB, QStringLiteral("098765432109"));
        stepOne()->onSubmit();
        QTRY_COMPARE(module.entriesOf("ekyc_otp/EKycOtp").size(), 1);
        const QString session = stepOne()->sessionToConfirmed();
        QVERIFY(!session.isEmpty());

        m_service.sim().releaseHeld();
        answerArrived(module);
        QCOMPARE(module.entriesOf("ekyc_otp/EKycOtp").size(), 1);
        QCOMPARE(module.navigator().count(), 2);
        QCOMPARE(stepOne()->phoneT24(), phoneB);
        QCOMPARE(stepOne()->sessionToConfirmed(), session);
    }

    // A submit still waiting for the host's settings when the module is opened again (without
    // its close) sends nothing: only the next customer's own submit goes out, with their numbers.
    void submitWaitingForTheSettingsEndsWithTheRun() {
        test::TestModule module;
        startModule();
        {
            EKycStepOnePageState page;
            submitWhileTheSettingsArePending(module, page);
            module.advance(1000);
        }
        startModule();
        QVERIFY(!stepOne()->isLoading());
        module.host().answer("config", "set_config", "{}");
        EKycStepOnePageState again;
        again.setUp();
        const QString phoneB = QStringLiteral("0933333334");
        typeNumbers(phoneB, QStringLiteral("098765432134"));
        stepOne()->onSubmit();
        QTRY_VERIFY(!stepOne()->isLoading());
        // Past the time the first submit's wait would have taken.
        module.advance(EKycStepOneNotifier::kSettingsWaitMs);
        module.advance(1000);
        const auto sent = requestsTo(m_service.sim(), kRegister);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(bodyOf(sent.first())["phone"], phoneB.toStdString());
        QCOMPARE(module.entriesOf("ekyc_otp/EKycOtp").size(), 1);
        QVERIFY(module.printed(kSubmitDropped));

        // The first customer's host answers at last: nothing of it applies to the new run.
        module.host().releasePending(QStringLiteral("{\"partner_code\": \"EARLIER\"}"));
        module.advance(1000);
        QCOMPARE(stepOne()->partnerCode(), QString());
    }

    // The host keeps the module's view and starts the module again while its answer to the
    // earlier run's question is still out: the kept step one asks for the new run's settings,
    // the late answer applies nothing, and the new customer's submit waits for the new answer
    // and carries it.
    // The earlier run's answer, early or late, never stands in for the new run's: the submit
    // waits for the new answer and sends its partner code.
    void keptStepOneAsksForTheNewRunsSettings_data() {
        QTest::addColumn<bool>("earlierAnswersFirst");
        QTest::newRow("earlier run answers first") << true;
        QTest::newRow("earlier run answers last") << false;
    }
    void keptStepOneAsksForTheNewRunsSettings() {
        QFETCH(bool, earlierAnswersFirst);
        test::TestModule module;
        startModule();
        m_service.sim().presetLead({kPhone, kPid, "", "NORMAL", "LEAD-01"});
        module.host().neverAnswer("config", "set_config");
        EKycStepOnePageState page;
        page.setUp();
        module.advance(0);
        QCOMPARE(module.host().callsOn("config").size(), 1);

        startModule();
        module.advance(0);
        QCOMPARE(module.host().callsOn("config").size(), 2);
        QCOMPARE(stepOne()->cameras(), EKycModule::instance().cameras());
        typeNumbers(kPhone, kPid);
        stepOne()->onSubmit();
        module.advance(1000);
        QVERIFY(stepOne()->isLoading());
        QVERIFY(requestsTo(m_service.sim(), kRegister).isEmpty());

        const QVariant earlier = QStringLiteral("{\"partner_code\": \"PARTNER_BEFORE\"}");
        const QVariant current = QStringLiteral("{\"partner_code\": \"PARTNER9\"}");
        if (earlierAnswersFirst) {
            QVERIFY(module.host().releaseOne(0, earlier));
            module.advance(1000);
            QVERIFY(stepOne()->isLoading());
            QVERIFY(requestsTo(m_service.sim(), kRegister).isEmpty());
            QVERIFY(module.host().releaseOne(0, current));
        } else {
            QVERIFY(module.host().releaseOne(1, current));
            QVERIFY(module.host().releaseOne(0, earlier));
        }
        QTRY_VERIFY(!stepOne()->isLoading());
        const auto sent = requestsTo(m_service.sim(), kRegister);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(bodyOf(sent.first())["partnerCode"], "PARTNER9");
        QCOMPARE(stepOne()->partnerCode(), QStringLiteral("PARTNER9"));
        QCOMPARE(module.lines().filter("SET-CONFIG result dropped").size(), 1);
        QCOMPARE(module.entriesOf("ekyc_otp/EKycOtp").size(), 1);

        // A page asks once per run, however often it is set up.
        page.setUp();
        module.advance(0);
        QCOMPARE(module.host().callsOn("config").size(), 2);
    }

    void stepOneResendKeepsTheNewSession() {
        test::TestModule module;
        m_service.sim().presetLead({kPhone, kPid, "", "NORMAL", "LEAD-01"});
        typeNumbers(kPhone, kPid);
        finish(stepOne()->callStepOne(false));
        const QString first = stepOne()->sessionToConfirmed();
        NavigatorEntry* otpPage = module.entriesOf("ekyc_otp/EKycOtp").value(0);
        QVERIFY(otpPage);

        finish(stepOne()->resendOtp(otpPage));
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 2);
        QVERIFY(!stepOne()->sessionToConfirmed().isEmpty());
        QVERIFY(stepOne()->sessionToConfirmed() != first);
        QCOMPARE(stepOne()->stepOneResponseModel().data.sessionToConfirmed, first);
        QVERIFY(module.toasts().isEmpty());
        QVERIFY(module.navigator().contains(otpPage));
        QCOMPARE(otpState()->resendOtpCount(), 1);

        sim::ScriptedReply reply;
        reply.failMessage = "Quá nhiều yêu cầu";
        m_service.sim().script(kRegister, reply);
        const QString current = stepOne()->sessionToConfirmed();
        finish(stepOne()->resendOtp(otpPage));
        QCOMPARE(stepOne()->sessionToConfirmed(), current);
        QCOMPARE(module.toasts().size(), 2);
    }

    void fourthResendClosesTheOtpPage() {
        test::TestModule module;
        m_service.sim().presetLead({kPhone, kPid, "", "NORMAL", "LEAD-01"});
        typeNumbers(kPhone, kPid);
        finish(stepOne()->callStepOne(false));
        NavigatorEntry* otpPage = module.entriesOf("ekyc_otp/EKycOtp").value(0);
        for (int i = 0; i < 3; ++i)
            finish(stepOne()->resendOtp(otpPage));
        QVERIFY(module.navigator().contains(otpPage));
        QVERIFY(module.toasts().isEmpty());

        finish(stepOne()->resendOtp(otpPage));
        QVERIFY(!module.navigator().contains(otpPage));
        QCOMPARE(module.toasts(),
                 (QList<QPair<QString, bool>>{{EKycOTPNotifier::kLimitText, true}}));
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 4); // the submit and three resends
        QCOMPARE(otpState()->resendOtpCount(), 4);

        // Until "Quay lại" resets the counters, the next OTP page refuses its first resend.
        NavigatorEntry* next =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_ONE", "LEAD-01");
        finish(stepOne()->resendOtp(next));
        QVERIFY(!module.navigator().contains(next));
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 4);
    }

    // A resend answered after the customer left its OTP page (the platform's back action) and
    // reached a new one: the new page's session stays, so that its code confirms.
    void resendAnsweredAfterThePageWasLeft_data() {
        QTest::addColumn<bool>("stepFour");
        QTest::newRow("step one") << false;
        QTest::newRow("step four") << true;
    }
    void resendAnsweredAfterThePageWasLeft() {
        QFETCH(bool, stepFour);
        test::TestModule module;
        module.navigator().push(NavigatorEntry::Page, "home");
        const QString mode = stepFour ? "OTP_STEP_FOUR" : "OTP_STEP_ONE";
        const auto openOtpPage = [&]() -> NavigatorEntry* {
            if (!stepFour) {
                finish(stepOne()->callStepOne(false));
                return module.navigator().top();
            }
            stepOne()->setSessionToConfirmed("fresh");
            return EKycOtpPageState::open(module.navigator(), mode, "LEAD-01");
        };
        if (stepFour)
            AppData::instance().setValue("JWT", m_service.sim().createLead({kPhone, kPid, "4-2"}));
        else
            m_service.sim().presetLead({kPhone, kPid, "", "NORMAL", "LEAD-01"});
        typeNumbers(kPhone, kPid);
        NavigatorEntry* otpPage = openOtpPage();
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script(stepFour ? "user-api/lead-auth/private/api/registerOTP" : kRegister,
                               held);
        QCoro::Task<> resending =
            stepFour ? stepOne()->resendOtpStepFour(otpPage) : stepOne()->resendOtp(otpPage);
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        QVERIFY(module.navigator().back());

        NavigatorEntry* fresh = openOtpPage();
        QVERIFY(fresh != otpPage);
        const QString session = stepOne()->sessionToConfirmed();
        m_service.sim().releaseHeld();
        finish(std::move(resending));
        QCOMPARE(stepOne()->sessionToConfirmed(), session);
        QVERIFY(!eventsSent(module).contains("REGISTER_eKYC_CONFIRM_OTP_RESEND"));
        QCOMPARE(module.lines().filter("dropped").size(), 1);
    }

    void stepFourResendReplacesTheSession() {
        test::TestModule module;
        AppData::instance().setValue("JWT", m_service.sim().createLead({kPhone, kPid, "4-2"}));
        stepOne()->setSessionToConfirmed("earlier");
        NavigatorEntry* otpPage =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_FOUR", "LEAD-01");
        finish(stepOne()->resendOtpStepFour(otpPage));
        QVERIFY(!stepOne()->sessionToConfirmed().isEmpty());
        QVERIFY(stepOne()->sessionToConfirmed() != "earlier");
        QCOMPARE(eventsSent(module), QStringList{"REGISTER_eKYC_CONFIRM_OTP_RESEND"});
        QVERIFY(module.toasts().isEmpty());
    }
};

QTEST_MAIN(TestStepOneNotifier)
#include "tst_step_one_notifier.moc"
