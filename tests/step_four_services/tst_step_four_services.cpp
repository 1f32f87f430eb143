#include "../apis/service_fixture.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc_otp/ekyc_otp_page_state.h"
#include "helpers/app_data.h"
#include "main/app_scope.h"
#include "step_four/ekyc_step_four_confirm_state.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_two_store.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "success/ekyc_success_state.h"
#include "test_module.h"

#include <QtTest>

using namespace ekyc;
using ekyc::test::describeToasts;

namespace {

const QString kLeadInfo = QStringLiteral("user-api/lead-auth/private/api/leadInfo");
const QString kDaoInfo = QStringLiteral("user-api/lead-auth/private/api/daoInfo");
const QString kSubmit = QStringLiteral("user-api/lead-auth/private/api/stepFourSubmit");
const QString kRegisterOtp = QStringLiteral("user-api/lead-auth/private/api/registerOTP");

EKycStepFourNotifier* state() {
    return AppScope::instance().get<EKycStepFourNotifier>();
}

// A request that passes every check: card wanted, delivered at home, branch chosen.
void fillValidRequest(EKycStepFourNotifier* s) {
    FourPointTwoRequestModel& r = s->fourPointTwoRequestModel();
    r.userNameRegisterQel = "nguyenvanan";
    r.email = "an.nguyen@mail.vn";
    r.isRegisterCard = true;
    r.cardRegister = "DEBIT_CLASSIC";
    r.answerQuestion = "Lan";
    r.receiveAtHomeProvinceCode = "01";
    r.receiveAtHomeDistrictCode = "002";
    r.receiveAtHomeWardsCode = "00037";
    r.receiveAtHomeDetail = "12 Phố Hàng Bạc";
    r.receiveCardBranchCode = "VN0010002";
    s->setOpenPrimeCard(0);
    s->setOpenVirtualCard(1);
    s->setReceiveCardAt(0);
}

bool waitFor(const std::function<bool()>& done);

// Runs a task of no value to its end.
void finish(QCoro::Task<> task) {
    bool done = false;
    auto runner = [](QCoro::Task<> t, bool* flag) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
        *flag = true;
    }(std::move(task), &done);
    QVERIFY(waitFor([&] { return done; }));
}

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QList<QString> pathsReceived(test::ServiceFixture& f, const QString& path) {
    QList<QString> queries;
    for (const auto& request : f.sim().requests())
        if (request.path.endsWith(path))
            queries.append(request.query);
    return queries;
}

} // namespace

class TestStepFourServices : public QObject {
    Q_OBJECT

    test::ServiceFixture m_fixture;

private slots:
    void initTestCase() { m_fixture.start(); }
    void cleanupTestCase() { m_fixture.stop(); }
    void init() {
        AppScope::instance().reset();
        m_fixture.trust();
    }

    void loadPresetsTheRequestFromTheLead() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345678", .pid = "012345678901", .lastStep = "4-1"}));
        sim::ScriptedReply lead;
        lead.set = {{"/data/daoCode", "19655"},
                    {"/data/introducer", "12345"},
                    {"/data/isReceiveAtHome", false},
                    {"/data/isUseCurAddress", true}};
        m_fixture.sim().script(kLeadInfo, lead);

        finish(state()->loadLeadInfo42());
        QVERIFY(state()->isFourPointTwoLoaded());
        const FourPointTwoRequestModel& r = state()->fourPointTwoRequestModel();
        QCOMPARE(r.userNameRegisterQel, "0912345678"); // no user name on record: the phone
        QVERIFY(!state()->shouldEnableUserNameRegisterQel());
        QCOMPARE(state()->daoNumber(), "12345");
        QCOMPARE(state()->receiveCardAt(), 1);
        QCOMPARE(r.receiveAtHomeDetail, "12 Phố Hàng Bạc"); // the permanent address
        QCOMPARE(r.receiveAtHomeWardsCode, "00037");
        QCOMPARE(state()->openPrimeCard(), -1);
        QCOMPARE(state()->openVirtualCard(), -1);
        QCOMPARE(state()->errorEmail(), "Vui lòng nhập địa chỉ email");
        QVERIFY(!state()->provinceInfos().isEmpty());
        QVERIFY(!state()->provinceInfosHasBrannch().isEmpty());
        // The referrer of the introducer code is looked up at once.
        QVERIFY(waitFor([] { return !state()->daoName().isEmpty(); }));
        QCOMPARE(state()->daoName(), "Trần Thị Bình");
        QCOMPARE(r.daoCode, "12345");
    }

    void failedLoadStaysNotReady() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345670", .pid = "012345678900", .lastStep = "4-1"}));
        sim::ScriptedReply broken;
        broken.httpStatus = 500;
        m_fixture.sim().script(kLeadInfo, broken);
        finish(state()->loadLeadInfo42());
        QVERIFY(!state()->isFourPointTwoLoaded());
        QCOMPARE(describeToasts(module.toasts()),
                 QStringList{"normal: Đã có lỗi xảy ra vui lòng thử lại sau"});
    }

    void cardPreselection_data() {
        QTest::addColumn<QString>("leadCard");
        QTest::addColumn<bool>("cardsFirst");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("lead's offered card, lead first")
            << "DEBIT_PLATINUM" << false << "DEBIT_PLATINUM";
        QTest::newRow("lead's offered card, cards first")
            << "DEBIT_PLATINUM" << true << "DEBIT_PLATINUM";
        QTest::newRow("no card on the lead, lead first") << "" << false << "DEBIT_CLASSIC";
        QTest::newRow("no card on the lead, cards first") << "" << true << "DEBIT_CLASSIC";
        QTest::newRow("withdrawn card, lead first") << "DEBIT_GOLD" << false << "DEBIT_CLASSIC";
        QTest::newRow("withdrawn card, cards first") << "DEBIT_GOLD" << true << "DEBIT_CLASSIC";
    }

    void cardPreselection() {
        QFETCH(QString, leadCard);
        QFETCH(bool, cardsFirst);
        QFETCH(QString, chosen);
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345671", .pid = "012345678911", .lastStep = "4-1"}));
        sim::ScriptedReply lead;
        lead.set = {{"/data/cardRegister", leadCard.toStdString()}};
        m_fixture.sim().script(kLeadInfo, lead);
        if (cardsFirst) {
            finish(state()->getListCards());
            finish(state()->loadLeadInfo42());
        } else {
            finish(state()->loadLeadInfo42());
            finish(state()->getListCards());
        }
        QCOMPARE(state()->cards().size(), 2);
        QCOMPARE(state()->fourPointTwoRequestModel().cardRegister, chosen);
    }

    void validation_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("errorUserName");
        QTest::addColumn<QString>("errorEmail");

        const QString format = "Vui lòng nhập đúng định dạng và từ 6 đến 50 ký tự";
        const QString badEmail = "Địa chỉ email không hợp lệ";
        QTest::newRow("valid") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("no user name") << "userNameRegisterQel"
                                      << ""
                                      << "Vui lòng nhập tên đăng nhập"
                                      << "";
        QTest::newRow("five characters") << "userNameRegisterQel"
                                         << "abcde" << format << "";
        QTest::newRow("blank inside") << "userNameRegisterQel"
                                      << "nguyen an" << format << "";
        QTest::newRow("name with @._-") << "userNameRegisterQel"
                                        << "an@q_l.e-k"
                                        << ""
                                        << "";
        QTest::newRow("no e-mail") << "email"
                                   << ""
                                   << ""
                                   << "Vui lòng nhập địa chỉ email";
        QTest::newRow("capital") << "email"
                                 << "An.nguyen@mail.vn"
                                 << "" << badEmail;
        QTest::newRow("four before @") << "email"
                                       << "anng@mail.vn"
                                       << "" << badEmail;
        QTest::newRow("five-letter suffix") << "email"
                                            << "annguyen@mail.vnabc"
                                            << "" << badEmail;
        QTest::newRow("two suffixes") << "email"
                                      << "annguyen@mail.com.vn"
                                      << ""
                                      << "";
        QTest::newRow("three suffixes") << "email"
                                        << "annguyen@mail.co.com.vn"
                                        << "" << badEmail;
    }

    void validation() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, errorUserName);
        QFETCH(QString, errorEmail);
        test::TestModule module;
        fillValidRequest(state());
        if (!field.isEmpty())
            state()->setFourPointTwoValue(field, value);
        const bool valid = errorUserName.isEmpty() && errorEmail.isEmpty();
        QCOMPARE(state()->validateFourPointTwo(), valid);
        QCOMPARE(state()->errorUserName(), errorUserName);
        QCOMPARE(state()->errorEmail(), errorEmail);
        const QStringList toasts =
            valid ? QStringList{} : QStringList{"normal: Vui lòng kiểm tra lại thông tin đã nhập"};
        QCOMPARE(describeToasts(module.toasts()), toasts);
    }

    void choicesAreChecked() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345677", .pid = "012345678977", .lastStep = "4-1"}));
        fillValidRequest(state());
        // Card wanted, two products, none chosen; virtual card and answer missing; no branch.
        finish(state()->getListCards());
        FourPointTwoRequestModel& r = state()->fourPointTwoRequestModel();
        r.cardRegister.clear();
        r.answerQuestion.clear();
        r.receiveAtHomeDetail.clear();
        r.receiveCardBranchCode.clear();
        state()->setOpenVirtualCard(-1);
        QVERIFY(!state()->validateFourPointTwo());
        QCOMPARE(module.entriesOf("EKycChooseCardDialog").size(), 1);
        QCOMPARE(state()->errorVirtualCard(),
                 "Quý khách vui lòng lựa chọn mở thẻ phi vật lý (Thẻ ảo) hoặc không");
        QCOMPARE(state()->errorAnswer(), "Vui lòng nhập câu trả lời");
        QVERIFY(state()->isReceiveAtCurrentAddressAddressError());
        QVERIFY(!state()->isReceiveAtCurrentAddressWardError());
        QVERIFY(state()->errorReceiveCardBrannchCode());

        // No choice at all about the card.
        state()->setOpenPrimeCard(-1);
        state()->validateFourPointTwo();
        QCOMPARE(state()->errCardRegister(), "Quý khách vui lòng lựa chọn mở thẻ hoặc không");

        // Choosing clears what was wrong; the branch alone is still required without a card.
        state()->setOpenPrimeCard(1);
        r.isRegisterCard = false;
        r.receiveCardBranchCode = "VN0010002";
        QVERIFY(state()->validateFourPointTwo());
        QVERIFY(!state()->errorReceiveCardBrannchCode());
    }

    void referralLookupIsDebouncedAndEncoded() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345672", .pid = "012345678922", .lastStep = "4-1"}));
        EKycStepFourPointTwoStore store;
        store.onReferralChanged("99&x=1");
        store.onReferralFocusLost();
        module.advance(600);
        store.onReferralFocusLost(); // a second focus loss restarts the wait
        module.advance(600);
        QVERIFY(pathsReceived(m_fixture, kDaoInfo).isEmpty());
        module.advance(100);
        QVERIFY(waitFor([] { return !state()->errorDao().isEmpty(); }));
        QCOMPARE(pathsReceived(m_fixture, kDaoInfo), QList<QString>{"daoNumber=99%26x%3D1"});
        QCOMPARE(state()->errorDao(), "Mã DAO Không chính xác");
        QCOMPARE(state()->fourPointTwoRequestModel().daoCode, "99&x=1");

        // Too short or too long: no lookup, no text, the code is still taken.
        store.onReferralChanged("123");
        store.onReferralFocusLost();
        module.advance(700);
        QCOMPARE(pathsReceived(m_fixture, kDaoInfo).size(), 1);
        QCOMPARE(state()->errorDao(), "");
        QCOMPARE(state()->fourPointTwoRequestModel().daoCode, "123");
    }

    void olderLookupNeverOverwritesANewerOne() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345673", .pid = "012345678933", .lastStep = "4-1"}));
        sim::ScriptedReply held;
        held.hold = true;
        m_fixture.sim().script(kDaoInfo, held);
        state()->setDaoNumber("99999");
        QCoro::Task<> older = state()->getDAO();
        QVERIFY(waitFor([this] { return m_fixture.sim().heldCount() == 1; }));
        state()->setDaoNumber("12345");
        finish(state()->getDAO());
        QCOMPARE(state()->daoName(), "Trần Thị Bình");
        m_fixture.sim().releaseHeld();
        finish(std::move(older));
        QCOMPARE(state()->daoName(), "Trần Thị Bình");
        QCOMPARE(state()->errorDao(), "");
        QCOMPARE(state()->fourPointTwoRequestModel().daoCode, "12345");
    }

    void submitWithoutCardSendsNoCardData() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345674", .pid = "012345678944", .lastStep = "4-1"}));
        fillValidRequest(state());
        state()->setOpenPrimeCard(1);
        state()->fourPointTwoRequestModel().isRegisterCard = false;
        state()->setDaoNumber("12345");
        finish(state()->submitFourPointTwo());

        QCOMPARE(m_fixture.sim().leadLastStep("0912345674"), "4-2");
        const auto sent =
            nlohmann::json::parse(m_fixture.sim().requests().last().body.toStdString());
        QCOMPARE(sent["email"], "");
        QCOMPARE(sent["emailRegisterQel"], "an.nguyen@mail.vn");
        QCOMPARE(sent["cardRegister"], "");
        QCOMPARE(sent["answerQuestion"], "");
        QCOMPARE(sent["receiveAtHomeDetail"], "");
        QCOMPARE(sent["isReceiveAtHome"], false);
        QCOMPARE(sent["isRegisterCardVirtual"], false);
        QCOMPARE(sent["daoCode"], "12345");
        QCOMPARE(sent["receiveCardBranchCode"], "VN0010002");
        // The request keeps what the customer entered.
        QCOMPARE(state()->fourPointTwoRequestModel().cardRegister, "DEBIT_CLASSIC");
        QCOMPARE(state()->fourPointTwoRequestModel().email, "an.nguyen@mail.vn");
        const auto events = module.host().callsOn("event");
        QCOMPARE(events.size(), 2);
        QVERIFY(events[0].argument.toString().contains("No"));
        QVERIFY(!state()->isLoading());
        QCOMPARE(module.entriesOf("step_four/EKycStepFourConfirm").size(), 1);
        QCOMPARE(module.navigator().top()->kind(), NavigatorEntry::FullScreenDialog);
    }

    void rejectedOrFailedSubmitStaysAndLowersLoading_data() {
        QTest::addColumn<bool>("transportFailure");
        QTest::newRow("FAIL answer") << false;
        QTest::newRow("dropped connection") << true;
    }

    void rejectedOrFailedSubmitStaysAndLowersLoading() {
        QFETCH(bool, transportFailure);
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345675", .pid = "012345678955", .lastStep = "4-1"}));
        fillValidRequest(state());
        sim::ScriptedReply reply;
        if (transportFailure)
            reply.dropConnection = true;
        else
            reply.failMessage = "Không thể đăng ký dịch vụ";
        m_fixture.sim().script(kSubmit, reply);
        finish(state()->submitFourPointTwo());
        QVERIFY(!state()->isLoading());
        QVERIFY(module.entriesOf("EKycStepFourConfirm").isEmpty());
        if (transportFailure)
            QVERIFY(describeToasts(module.toasts())
                        .contains("normal: Đã có lỗi xảy ra vui lòng thử lại sau"));
    }

    void confirmationLinksAndCancel() {
        test::TestModule module;
        module.platform().setIOS(false);
        EKycStepFourConfirmState::open(module.navigator());
        auto* confirm = qobject_cast<EKycStepFourConfirmState*>(module.navigator().top()->state());
        confirm->onTermsTapped();
        module.platform().setIOS(true);
        confirm->onTermsTapped();
        QCOMPARE(module.urls().launched(),
                 (QList<QUrl>{QUrl(EKycStepFourConfirmState::kViewerUrl +
                                   EKycStepFourConfirmState::kTermsUrl),
                              QUrl(EKycStepFourConfirmState::kTermsUrl)}));

        AppData::instance().setValue("JWT", "secret-token");
        confirm->onContractTapped();
        auto* contract = qobject_cast<EKycContractState*>(module.navigator().top()->state());
        QVERIFY(contract);
        QCOMPARE(module.navigator().top()->kind(), NavigatorEntry::Page);
        QCOMPARE(contract->contractUrl(), m_fixture.base() + "contract?token=secret-token");
        contract->logBuild();
        QVERIFY(module.printed("AAAA: " + m_fixture.base() + "contract?token=***"));
        QVERIFY(!module.lines().join('\n').contains("secret-token"));

        module.navigator().remove(module.navigator().top());
        NavigatorEntry* page = module.navigator().top();
        confirm->onCancel(page);
        QVERIFY(module.entriesOf("EKycStepFourConfirm").isEmpty());
    }

    void confirmRequestsTheFinalOtp() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345676", .pid = "012345678966", .lastStep = "4-2"}));
        EKycStepFourConfirmState confirm;
        confirm.onConfirm();
        QVERIFY(state()->isRegisteringOtp());
        confirm.onConfirm(); // ignored while the request runs
        QVERIFY(waitFor([] { return !state()->isRegisteringOtp(); }));
        QCOMPARE(pathsReceived(m_fixture, kRegisterOtp).size(), 1);
        QCOMPARE(module.host().callsOn("event").size(), 1);

        // The OTP page in its step-four mode, with the session kept by the step-one state.
        auto* otpPage = qobject_cast<EKycOtpPageState*>(module.navigator().top()->state());
        QVERIFY(otpPage);
        QCOMPARE(otpPage->otpType(), "OTP_STEP_FOUR");
        QCOMPARE(otpPage->leadCode(), "LEAD-01");
        QVERIFY(!AppScope::instance().get<EKycStepOneNotifier>()->sessionToConfirmed().isEmpty());

        // The confirmed code opens the success page with the final answer.
        auto* otp = AppScope::instance().get<EKycOTPNotifier>();
        for (int box = 0; box < 6; ++box)
            otp->setOtp(box, QString(QLatin1Char(sim::OnboardingSimulator::testOtp[box])));
        finish(otp->stepFourConfirmOTP(module.navigator().top()));
        auto* success = qobject_cast<EKycSuccessState*>(module.navigator().top()->state());
        QVERIFY(success);
        QCOMPARE(success->finishResponse().data.fullName, "NGUYỄN VĂN AN");

        // The host gets {"data": text}, the text being the envelope with the result as JSON text.
        module.host().clear();
        success->successReturn();
        success->successReturn();
        const auto calls = module.host().callsOn("success");
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].method, "success");
        const QVariantMap argument = calls[0].argument.toMap();
        QCOMPARE(argument.keys(), QStringList{"data"});
        QCOMPARE(calls[1].argument, calls[0].argument);
        const auto envelope = nlohmann::json::parse(argument["data"].toString().toStdString());
        for (const char* key : {"status", "code", "message", "path", "requestId", "data"})
            QVERIFY2(envelope.contains(key), key);
        QCOMPARE(envelope["status"], "SUCCESS");
        const auto result = nlohmann::json::parse(envelope["data"].get<std::string>());
        QCOMPARE(result.size(), 21u);
        QCOMPARE(result["fullName"], "NGUYỄN VĂN AN");
        QCOMPARE(module.navigator().top()->state(), success); // the page stays
    }

    void failedFinalOtpRequestLowersTheFlag() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345678", .pid = "012345678988", .lastStep = "4-2"}));
        sim::ScriptedReply reply;
        reply.dropConnection = true;
        m_fixture.sim().script(kRegisterOtp, reply);
        finish(state()->registerOTPFinalStep());
        QVERIFY(!state()->isRegisteringOtp());
        QVERIFY(module.entriesOf("EKycOtp").isEmpty());
        QCOMPARE(describeToasts(module.toasts()),
                 QStringList{"normal: Đã có lỗi xảy ra vui lòng thử lại sau"});
    }
};

QTEST_MAIN(TestStepFourServices)
#include "tst_step_four_services.moc"
