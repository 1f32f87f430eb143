/*
 * Drives the StepOneApi, StepTwoApi and StepFourApi wrappers against the onboarding simulator. It
 * checks the bodies they send, the console lines they print, the toasts they raise and which error
 * type each failure takes. test::await runs a wrapper task to its result, and awaitFailure runs
 * one until it fails with the expected exception, which the test then inspects. sim::ScriptedReply
 * is set per path to force 404, 500, dropped and malformed answers. Wrappers that return different
 * models are turned into one Call type, so a single data table runs the same failure cases over
 * each of them.
 */
#include "apis/api_error.h"
#include "apis/step_four_api.h"
#include "apis/step_one_api.h"
#include "apis/step_two_api.h"
#include "helpers/app_data.h"
#include "service_fixture.h"
#include "test_module.h"

#include <QtTest>

using namespace ekyc;
using ekyc::test::await;
using ekyc::test::awaitFailure;

namespace {

const QString kPhone = QStringLiteral("0912345678");
const QString kPid = QStringLiteral("012345678901");
// The text the wrappers use for a failed call. It is compared both as the error message and as a
// toast.
const QString kGeneric = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");

// One wrapper operation, started fresh for each call.
using Call = std::function<QCoro::Task<bool>()>;

// The start function is copied into the lambda and called on every invocation, so each run of a
// Call sends a new request. co_await rethrows any failure of the task, and true is returned only
// on success.
template <class Model> Call callOf(std::function<QCoro::Task<Model>()> start) {
    return [start]() -> QCoro::Task<bool> {
        QCoro::Task<Model> task = start();
        co_await std::move(task);
        co_return true;
    };
}

} // namespace

// Needed so Call can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Call)

class TestStepApis : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;

    // Stores a fresh lead's token as "JWT" for the private wrappers. The lead's last step is
    // empty.
    void signIn() {
        AppData::instance().setValue(
            "JWT", m_service.sim().createLead({kPhone, kPid, "", "NORMAL", "LEAD-01"}));
    }

private slots:
    void initTestCase() { m_service.start(); }
    void init() { m_service.trust(); }
    void cleanupTestCase() { m_service.stop(); }

    void stepOneRegistersAndConfirms() {
        test::TestModule module;
        // With the iOS flag set, the register body's channel reads "MOBILE_DAX/ios".
        module.platform().setIOS(true);
        const StepOneResponseModel registered =
            await(StepOneApi().stepOneSubmit(kPhone, kPid, QStringLiteral("PARTNER")));
        QCOMPARE(registered.status, "SUCCESS");
        QCOMPARE(registered.code, "LEAD-01");
        QCOMPARE(registered.data.phoneT24, kPhone);
        QVERIFY(!registered.data.sessionToConfirmed.isEmpty());
        // Raw bytes are compared, so key order and the absence of blanks are part of what is
        // checked.
        QCOMPARE(m_service.sim().requests().last().body,
                 QByteArray(R"({"phone":"0912345678","pid":"012345678901",)"
                            R"("channel":"MOBILE_DAX/ios","partnerCode":"PARTNER"})"));

        // Clearing first makes lines().first() the confirm request's own address line.
        module.clearLines();
        const StepOneConfirmOTPResponseModel confirmed = await(StepOneApi().stepOneConfirmOtp(
            kPhone, kPid, registered.data.sessionToConfirmed,
            QString::fromLatin1(sim::OnboardingSimulator::testOtp), QStringLiteral("PARTNER")));
        QCOMPARE(confirmed.status, "SUCCESS");
        QVERIFY(!confirmed.data.jwt.isEmpty());
        QVERIFY(confirmed.data.id > 0);
        QCOMPARE(module.lines().first(),
                 "API_REQUEST: " + m_service.base() + "/user-api/lead-auth/public/api/confirmOTP");
        QCOMPARE(QString::fromUtf8(m_service.sim().requests().last().body),
                 R"({"phone":"0912345678","pid":"012345678901","channel":"MOBILE_DAX/ios",)"
                 R"("sessionToConfirmed":")" +
                     registered.data.sessionToConfirmed +
                     R"(","otp":"123456","partnerCode":"PARTNER"})");

        // The lead's step and type as the service keeps them.
        m_service.sim().setLeadState(kPhone, "3-3", "SPECIAL");
        // After setLeadState, register reports the step and type set there instead of the values
        // the lead was created with.
        const auto again = await(StepOneApi().stepOneSubmit(kPhone, kPid, {}));
        QCOMPARE(again.data.lastStep, "3-3");
        QCOMPARE(again.data.type, "SPECIAL");
        // A new phone with a pid that a lead already holds is answered with LEAD-02, and phoneDB
        // gives the phone on record.
        const auto moved =
            await(StepOneApi().stepOneSubmit(QStringLiteral("0987654321"), kPid, {}));
        QCOMPARE(moved.code, "LEAD-02");
        QCOMPARE(moved.data.phoneDB, kPhone);
        // The change-phone call with the same new phone is accepted as LEAD-01 and returns the new
        // phone in phoneT24.
        const auto changed = await(
            StepOneApi().stepOneSubmitChangePhoneNumber(QStringLiteral("0987654321"), kPid, {}));
        QCOMPARE(changed.code, "LEAD-01");
        QCOMPARE(changed.data.phoneT24, "0987654321");
    }

    // State objects await the wrappers directly, on temporaries that are gone once the call
    // suspends: the wrappers keep their own copies.
    void callersMayAwaitOnTemporaries() {
        test::TestModule module;
        // The phone is built by concatenation, so it exists only as a temporary. The confirm step
        // then depends on the session taken from the first answer.
        auto flow = []() -> QCoro::Task<QString> {
            const auto registered = co_await StepOneApi().stepOneSubmit(
                QStringLiteral("091111") + QStringLiteral("1111"), QStringLiteral("111111111"),
                QString());
            const auto confirmed = co_await StepOneApi().stepOneConfirmOtp(
                QStringLiteral("0911111111"), QStringLiteral("111111111"),
                registered.data.sessionToConfirmed,
                QString::fromLatin1(sim::OnboardingSimulator::testOtp), {});
            co_return confirmed.status;
        };
        QCOMPARE(await(flow()), QStringLiteral("SUCCESS"));
    }

    void wrongOtpIsReturnedNotFailed() {
        test::TestModule module;
        const auto registered = await(StepOneApi().stepOneSubmit(kPhone, kPid, {}));
        // A wrong OTP is an ordinary FAIL answer, not an exception, and its message appears as one
        // red toast.
        const auto confirmed = await(StepOneApi().stepOneConfirmOtp(
            kPhone, kPid, registered.data.sessionToConfirmed, "000000", {}));
        QCOMPARE(confirmed.status, "FAIL");
        QCOMPARE(test::describeToasts(module.toasts()), QStringList{"red: " + confirmed.message});
    }

    // Every wrapper: a status other than 200 with a JSON body shows the client's toast, then the
    // same generic text as a normal toast, and fails with it; an HTML page fails silently.
    void failingAnswers_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("clientToast");
        // Each row holds the call, the path to script and the toast the client raises first.
        QTest::newRow("register") << callOf<StepOneResponseModel>([] {
            return StepOneApi().stepOneSubmit(kPhone, kPid, {});
        }) << "user-api/lead-auth/public/api/register"
                                  << "red: " + kGeneric;
        QTest::newRow("search") << callOf<SearchSpecialAccountResponseModel>([] {
            return StepTwoApi().searchSpecialAccount({"3-6", "6868", false});
        }) << "user-api/lead-auth/private/api/search/special-account"
                                << "red: " + kGeneric;
        QTest::newRow("decline") << callOf<StepTwoUnSelectSpecialAccountResponseModal>([] {
            return StepTwoApi().uselectedSpecialAccount();
        }) << "user-api/lead-auth/private/api/un-selected/special-account"
                                 << "red: " + kGeneric;
        // Reads do not look at the status: their toast is the envelope's FAIL message.
        QTest::newRow("lead record")
            << callOf<LeadInfoResponseModel41>([] { return StepFourApi().getLeadInfo41(); })
            << "user-api/lead-auth/private/api/get-lead"
            << "red: Không tìm thấy hồ sơ";
        QTest::newRow("provinces")
            << callOf<ProvinceResponseModel>([] { return StepFourApi().getProvinceHasBranch(); })
            << "user-api/static/province/find-all"
            << "red: Không tìm thấy hồ sơ";
        // The final OTP confirmation fails like the other writes, with the generic client toast.
        QTest::newRow("final OTP") << callOf<FinishResponseModel>([] {
            return StepFourApi().stepFourConfirmOtp("s", "123456");
        }) << "user-api/lead-auth/private/api/confirmOTP"
                                   << "red: " + kGeneric;
    }
    void failingAnswers() {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QString, clientToast);
        {
            // Each case gets its own module and a new signIn, so the toasts checked belong to that
            // case only.
            test::TestModule module;
            signIn();
            sim::ScriptedReply reply;
            // A 404 whose JSON body carries a FAIL message. The wrapper throws ServiceCallError
            // with the generic text and the status, after the client toast and one normal toast
            // with the same generic text.
            reply.httpStatus = 404;
            reply.failMessage = QStringLiteral("Không tìm thấy hồ sơ");
            m_service.sim().script(path, reply);
            const auto error = awaitFailure<ServiceCallError>(call());
            QCOMPARE(error.message(), kGeneric);
            QCOMPARE(error.statusCode(), 404);
            QCOMPARE(test::describeToasts(module.toasts()),
                     (QStringList{clientToast, "normal: " + kGeneric}));
        }
        {
            test::TestModule module;
            signIn();
            sim::ScriptedReply reply;
            reply.httpStatus = 500;
            // An HTML body cannot decode as JSON, so a 500 page fails as a DecodeError and raises
            // no toast.
            reply.rawBody = "<html><body>Internal error</body></html>";
            m_service.sim().script(path, reply);
            awaitFailure<DecodeError>(call());
            QVERIFY(module.toasts().isEmpty());
        }
        {
            test::TestModule module;
            signIn();
            sim::ScriptedReply reply;
            // Closing the connection without an answer gives a TransportError, also without a
            // toast.
            reply.dropConnection = true;
            m_service.sim().script(path, reply);
            awaitFailure<TransportError>(call());
            QVERIFY(module.toasts().isEmpty());
        }
    }

    void modelDecodeFailurePassesThrough() {
        test::TestModule module;
        sim::ScriptedReply reply;
        // The answer is the normal one without its message field. The decode error names the
        // missing key, and nothing is shown.
        reply.remove = {"/message"}; // a register answer needs its message
        m_service.sim().script("user-api/lead-auth/public/api/register", reply);
        const auto error = awaitFailure<DecodeError>(StepOneApi().stepOneSubmit(kPhone, kPid, {}));
        QCOMPARE(error.key(), std::string("message"));
        QVERIFY(module.toasts().isEmpty());
    }

    void stepTwoCalls() {
        test::TestModule module;
        signIn();
        // Range "3-6" with suffix "6868" gives two VIP-4 matches ending in the suffix and no VIP-7
        // matches.
        const auto found = await(StepTwoApi().searchSpecialAccount({"3-6", "6868", false}));
        QCOMPARE(found.status, "SUCCESS");
        QCOMPARE(found.data.vip4.size(), 2);
        QVERIFY(found.data.vip4.first().account.endsWith("6868"));
        QVERIFY(found.data.vip7.isEmpty());
        QCOMPARE(m_service.sim().requests().last().body,
                 QByteArray(R"({"range":"3-6","suffix":"6868","isPhone":false})"));

        const QString account = found.data.vip4.first().account;
        // The first search result is selected, sent with isPhone true.
        const auto selected = await(StepTwoApi().selectSpecialAccount(account, true));
        QCOMPARE(selected.data.accountNumber, account);
        QCOMPARE(m_service.sim().requests().last().body,
                 QByteArray(R"({"accountNumber":")" + account.toUtf8() + R"(","isPhone":true})"));

        module.clearLines();
        // Declining sends an empty body and leaves the lead at step "2-0".
        const auto declined = await(StepTwoApi().uselectedSpecialAccount());
        QCOMPARE(declined.status, "SUCCESS");
        QVERIFY(m_service.sim().requests().last().body.isEmpty());
        QCOMPARE(module.lines().size(), 3); // address, answer, message: no body line
        QCOMPARE(m_service.sim().leadLastStep(kPhone), "2-0");
    }

    void searchFailIsReturnedDecoded() {
        test::TestModule module;
        signIn();
        sim::ScriptedReply reply;
        // Only a FAIL message is scripted. The search returns the decoded FAIL and raises its
        // message as a red toast instead of throwing.
        reply.failMessage = QStringLiteral("Không tìm thấy số phù hợp");
        m_service.sim().script("user-api/lead-auth/private/api/search/special-account", reply);
        const auto found = await(StepTwoApi().searchSpecialAccount({"7-9", "123", false}));
        QCOMPARE(found.status, "FAIL");
        QCOMPARE(test::describeToasts(module.toasts()),
                 QStringList{"red: Không tìm thấy số phù hợp"});
    }

    void stepFourReads() {
        test::TestModule module;
        signIn();
        // The 4-1 and 4-2 lead records both carry the signed-in phone, and the 4-2 record also
        // holds the secret question SQM.
        const auto lead41 = await(StepFourApi().getLeadInfo41());
        QCOMPARE(lead41.data.phone, kPhone);
        const auto lead42 = await(StepFourApi().getLeadInfo42());
        QCOMPARE(lead42.data.phone, kPhone);
        QCOMPARE(lead42.data.secretQuestion, "SQM");
        const auto cards = await(StepFourApi().getListCards());
        QCOMPARE(cards.data.lstCard.size(), 2);
        QCOMPARE(cards.data.lstCard.first().cardType, "DEBIT_CLASSIC");

        // After clearing, the two province reads leave only their request lines, which differ only
        // in the hasBranch query.
        module.clearLines();
        const auto withBranches = await(StepFourApi().getProvinceHasBranch());
        const auto all = await(StepFourApi().getProvinceNotHasBranch());
        // Fewer provinces have a branch than there are provinces in all.
        QVERIFY(withBranches.data.provinceInfos.size() < all.data.provinceInfos.size());
        QCOMPARE(module.lines(),
                 (QStringList{"API_REQUEST: " + m_service.base() +
                                  "user-api/static/province/find-all?hasBranch=true",
                              "API_REQUEST: " + m_service.base() +
                                  "user-api/static/province/find-all?hasBranch=false"}));
    }

    void referralLookupPrintsTheName_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("printed");
        // A known code prints the referrer's name after "AAAA: "; an unknown or empty code prints
        // nothing after it.
        QTest::newRow("known") << "12345"
                               << "AAAA: Trần Thị Bình";
        QTest::newRow("unknown") << "99999"
                                 << "AAAA: ";
        QTest::newRow("empty") << ""
                               << "AAAA: ";
    }
    void referralLookupPrintsTheName() {
        QFETCH(QString, code);
        QFETCH(QString, printed);
        test::TestModule module;
        signIn();
        await(StepFourApi().getDAO(code));
        QCOMPARE(module.lines().last(), printed);
        // The code goes into the query even when it is empty, giving "daoNumber=".
        QCOMPARE(m_service.sim().requests().last().query, "daoNumber=" + code);
        QCOMPARE(module.lines().first(),
                 "API_REQUEST: " + m_service.base() +
                     "user-api/lead-auth/private/api/daoInfo?daoNumber=" + code);
    }

    void stepFourSubmitsAndFinalOtp() {
        test::TestModule module;
        signIn();
        // Only a few fields are set, and the submit still answers SUCCESS with the others left at
        // their defaults.
        FourPointOneRequestModel personal;
        personal.gender = "1";
        personal.residentialAddress = "12 Phố Hàng Bạc";
        personal.uses = "SALARY";
        QCOMPARE(await(StepFourApi().submitFourPointOne(personal)).status, "SUCCESS");
        FourPointTwoRequestModel services;
        services.userNameRegisterQel = "nguyenvanan";
        services.answerQuestion = "Lan";
        services.isRegisterCard = true;
        services.cardRegister = "DEBIT_CLASSIC";
        QCOMPARE(await(StepFourApi().submitFourPointTwo(services)).status, "SUCCESS");
        // After both submits the lead is at step "4-2".
        QCOMPARE(m_service.sim().leadLastStep(kPhone), "4-2");
        // The security answer must not reach the console, because answerQuestion values are
        // masked.
        QVERIFY(!module.lines().join('\n').contains("\"Lan\""));

        // The final OTP request sends an empty body and is answered with LEAD-01 and a session to
        // confirm.
        const auto otp = await(StepFourApi().registerOTPFinalStep());
        QCOMPARE(otp.code, "LEAD-01");
        QVERIFY(m_service.sim().requests().last().body.isEmpty());

        module.clearLines();
        const auto finish = await(StepFourApi().stepFourConfirmOtp(
            otp.data.sessionToConfirmed, QString::fromLatin1(sim::OnboardingSimulator::testOtp)));
        QCOMPARE(finish.status, "SUCCESS");
        // The user name submitted with 4-2 comes back in the finish answer.
        QCOMPARE(finish.data.vazUserName, "nguyenvanan");
        // The card by the name the customer knows it by, as the service's card list gives it.
        QCOMPARE(finish.data.cardName, "Thẻ ghi nợ Classic");
        QVERIFY(!finish.path.isEmpty());
        QCOMPARE(module.lines().first(),
                 "API_REQUEST: " + m_service.base() + "/user-api/lead-auth/private/api/confirmOTP");
        // Only the session and the OTP are sent; unlike the step-one confirmation, the body has no
        // phone or pid.
        QCOMPARE(m_service.sim().requests().last().body,
                 QByteArray(R"({"sessionToConfirmed":")" + otp.data.sessionToConfirmed.toUtf8() +
                            R"(","otp":"123456"})"));
    }
};

QTEST_GUILESS_MAIN(TestStepApis)
#include "tst_step_apis.moc"
