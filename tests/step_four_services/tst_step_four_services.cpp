/*
 * Drives the step-four services flow against a simulated backend owned by a ServiceFixture: the
 * 4.1 and 4.2 page loads, card product choice, field validation, the referral lookup, the submit,
 * the final OTP and the success page. Most tests follow the same path. They build a TestModule,
 * store a simulator lead token under "JWT", script replies by path suffix, then call the
 * EKycStepFourNotifier taken from AppScope. They check its state, the requests the simulator
 * recorded, toasts, navigator entries and host calls. Coroutine tasks are run to their end by
 * pumping the Qt event loop in finish and waitFor. Held replies and module.advance let a test
 * decide when replies, debounce waits and timeouts happen.
 */
#include "../apis/service_fixture.h"
#include "apis/api_helper.h"
#include "four_point_two_request.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc_otp/ekyc_otp_page_state.h"
#include "helpers/app_data.h"
#include "main/app_scope.h"
#include "platform/page_stage.h"
#include "step_four/ekyc_step_four_confirm_state.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_two_store.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "success/ekyc_success_state.h"
#include "start_module.h"
#include "test_module.h"

#include <QtTest>

using namespace ekyc;
using ekyc::test::fillValidRequest;
using ekyc::test::describeToasts;

namespace {

const QString kLeadInfo = QStringLiteral("user-api/lead-auth/private/api/leadInfo");
const QString kLeadInfo41 = QStringLiteral("user-api/lead-auth/private/api/get-lead");
const QString kDaoInfo = QStringLiteral("user-api/lead-auth/private/api/daoInfo");
const QString kSubmit = QStringLiteral("user-api/lead-auth/private/api/stepFourSubmit");
const QString kRegisterOtp = QStringLiteral("user-api/lead-auth/private/api/registerOTP");
const QString kCardInfo = QStringLiteral("user-api/lead-auth/private/api/cardInfo");
const QString kProvinces = QStringLiteral("user-api/static/province/find-all");

// Looked up on every call rather than kept, because init resets AppScope before each test and the
// notifier must be the one of the current scope.
EKycStepFourNotifier* state() {
    return AppScope::instance().get<EKycStepFourNotifier>();
}

// Declared ahead because finish, defined first, waits with it.
bool waitFor(const std::function<bool()>& done);

// Runs a task of no value to its end.
void finish(QCoro::Task<> task) {
    // The flag lives in this frame and the runner writes it through a pointer once the wrapped
    // task has ended, whether it returned or threw.
    bool done = false;
    // An immediately invoked coroutine lambda with no captures: the task and the flag pointer are
    // parameters, so they are stored in the coroutine frame and outlive the lambda temporary. Any
    // exception from the task is swallowed, so a failing call still ends the wait, and tests judge
    // the outcome from state instead.
    auto runner = [](QCoro::Task<> t, bool* flag) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
        *flag = true;
    }(std::move(task), &done);
    // A timeout records a failure for the running test, but QVERIFY only returns from finish, so
    // the calling test goes on.
    QVERIFY(waitFor([&] { return done; }));
}

// Polls the predicate, letting the event loop run for at most 20 ms per pass, until it holds or 20
// s have passed. The predicate is asked once more at the end, so a condition met during the last
// pass still counts as done.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Gathers the query strings of every recorded request whose path ends with the suffix, in recorded
// order. Tests use the list size as a call count and its contents to check how parameters were
// encoded.
QList<QString> pathsReceived(test::ServiceFixture& f, const QString& path) {
    QList<QString> queries;
    for (const auto& request : f.sim().requests())
        if (request.path.endsWith(path))
            queries.append(request.query);
    return queries;
}

} // namespace

// QtTest runs each private slot as one test, and each slot with a _data twin once per row of that
// table. The fixture and its simulator are shared by every test, and init resets the per-test
// state.
class TestStepFourServices : public QObject {
    Q_OBJECT

    test::ServiceFixture m_fixture;

private slots:
    // The simulated backend is started once for the whole run and stopped after the last test.
    void initTestCase() { m_fixture.start(); }
    void cleanupTestCase() { m_fixture.stop(); }
    // Runs before every test. It resets the AppScope singletons, trusts the fixture again and
    // releases any reply a previous test left held, so no request stays pending into the next
    // test.
    void init() {
        AppScope::instance().reset();
        m_fixture.trust();
        m_fixture.sim().releaseHeld();
    }

    // Loads the 4.2 page for a lead at step "4-1" whose record overrides four fields, then checks
    // the defaults the load derives from them.
    void loadPresetsTheRequestFromTheLead() {
        test::TestModule module;
        m_fixture.trust();
        // The simulator answers for the lead named by the token stored under "JWT". Every test
        // that talks to it sets this first.
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345678", .pid = "012345678901", .lastStep = "4-1"}));
        // Each entry of set is a JSON pointer and a value that overrides that field in the
        // simulator's reply for the scripted path.
        sim::ScriptedReply lead;
        lead.set = {{"/data/daoCode", "19655"},
                    {"/data/introducer", "12345"},
                    {"/data/isReceiveAtHome", false},
                    {"/data/isUseCurAddress", true}};
        m_fixture.sim().script(kLeadInfo, lead);

        // The load is run to its end so the checks below see its final state.
        finish(state()->loadLeadInfo42());
        QVERIFY(state()->isFourPointTwoLoaded());
        const FourPointTwoRequestModel& r = state()->fourPointTwoRequestModel();
        QCOMPARE(r.userNameRegisterQel, "0912345678"); // no user name on record: the phone
        QVERIFY(!state()->shouldEnableUserNameRegisterQel());
        // The referral number comes from the record's introducer, not from its daoCode. The
        // request's daoCode ends as "12345" too, after the lookup.
        QCOMPARE(state()->daoNumber(), "12345");
        // isReceiveAtHome false gives receiveCardAt 1, the branch option. Index 1 of
        // onDeliveryChoice in inputRefusedWhileSubmitting is named branch delivery.
        QCOMPARE(state()->receiveCardAt(), 1);
        QCOMPARE(r.receiveAtHomeDetail, "12 Phố Hàng Bạc"); // the permanent address
        QCOMPARE(r.receiveAtHomeWardsCode, "00037");
        // -1 means neither yes nor no has been chosen yet. singleCardProduct shows that choice 0
        // sets openPrimeCard to 0.
        QCOMPARE(state()->openPrimeCard(), -1);
        QCOMPARE(state()->openVirtualCard(), -1);
        // The email error is already set by the load, before any validation runs.
        QCOMPARE(state()->errorEmail(), "Vui lòng nhập địa chỉ email");
        QVERIFY(!state()->provinceInfos().isEmpty());
        QVERIFY(!state()->provinceInfosHasBrannch().isEmpty());
        // The referrer of the introducer code is looked up at once.
        QVERIFY(waitFor([] { return !state()->daoName().isEmpty(); }));
        QCOMPARE(state()->daoName(), "Trần Thị Bình");
        QCOMPARE(r.daoCode, "12345");
    }

    // What the lead record presets beyond the defaults: a user name on record, the current
    // address as the delivery address, a special account number, and the security question
    // the drop-down shows (its first one when the lead names none it offers).
    void leadPresets_data() {
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<bool>("userNameEditable");
        QTest::addColumn<QString>("homeDetail");
        QTest::addColumn<QString>("account");
        // The question the request keeps from the lead, and the one sent with a card: the
        // drop-down's first for a code it does not offer.
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("question");
        // The account text expected for every row whose lead is not of type SPECIAL.
        const QString phoneAccount =
            QStringLiteral("Số tài khoản sẽ gửi về số\nđiện thoại bạn đăng ký");
        QTest::newRow("user name on record")
            << R"({"/data/isDAXUserNamelExist": true, "/data/userNameRegisterQel": "an.nguyen88"})"
            << "an.nguyen88" << true << "" << phoneAccount << "SQM"
            << "SQM";
        QTest::newRow("current address for delivery")
            << R"({"/data/isUseCurAddress": false, "/data/currentAddress": "39 Lê Duẩn"})"
            << "0912345661" << false << "39 Lê Duẩn" << phoneAccount << "SQM"
            << "SQM";
        QTest::newRow("permanent address for delivery")
            << R"({"/data/isUseCurAddress": true, "/data/currentAddress": "39 Lê Duẩn"})"
            << "0912345661" << false << "12 Phố Hàng Bạc" << phoneAccount << "SQM"
            << "SQM";
        QTest::newRow("special number")
            << R"({"/data/type": "SPECIAL", "/data/accountNumber": "686868"})"
            << "0912345661" << false << ""
            << "686868"
            << "SQM"
            << "SQM";
        // An empty question on record stays empty in the request, yet the submit sends SQM, the
        // drop-down's first question.
        QTest::newRow("no question on record") << R"({"/data/secretQuestion": ""})"
                                               << "0912345661" << false << "" << phoneAccount << ""
                                               << "SQM";
        QTest::newRow("school question on record")
            << R"({"/data/secretQuestion": "SQS"})"
            << "0912345661" << false << "" << phoneAccount << "SQS"
            << "SQS";
        // An unknown code is kept in the request as SQX, but the submit sends SQM.
        QTest::newRow("question the drop-down lacks")
            << R"({"/data/secretQuestion": "SQX"})"
            << "0912345661" << false << "" << phoneAccount << "SQX"
            << "SQM";
    }

    void leadPresets() {
        QFETCH(QString, lead);
        QFETCH(QString, userName);
        QFETCH(bool, userNameEditable);
        QFETCH(QString, homeDetail);
        QFETCH(QString, account);
        QFETCH(QString, kept);
        QFETCH(QString, question);
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345661", .pid = "012345678661", .lastStep = "4-1"}));
        sim::ScriptedReply reply;
        // ordered_json keeps the keys in the order the row writes them, so the overrides are added
        // in that order.
        const auto fields = nlohmann::ordered_json::parse(lead.toStdString());
        for (auto it = fields.begin(); it != fields.end(); ++it)
            reply.set.emplace_back(it.key(), it.value());
        m_fixture.sim().script(kLeadInfo, reply);
        // The store is built before the load and reads the notifier's state, so accountText shows
        // what the load presets.
        EKycStepFourPointTwoStore store;

        finish(state()->loadLeadInfo42());
        QVERIFY(state()->isFourPointTwoLoaded());
        const FourPointTwoRequestModel& r = state()->fourPointTwoRequestModel();
        QCOMPARE(r.userNameRegisterQel, userName);
        QCOMPARE(state()->shouldEnableUserNameRegisterQel(), userNameEditable);
        QCOMPARE(r.receiveAtHomeDetail, homeDetail);
        QCOMPARE(store.accountText(), account);
        QCOMPARE(r.secretQuestion, kept);

        // The question shown is the question sent with the answer.
        fillValidRequest(state());
        finish(state()->submitFourPointTwo());
        // Only bodies sent to stepFourSubmit are kept, and exactly one submit must have gone out.
        QList<QByteArray> sent;
        for (const auto& request : m_fixture.sim().requests())
            if (request.path.endsWith(kSubmit))
                sent.append(request.body);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(nlohmann::json::parse(sent.first().toStdString())["secretQuestion"],
                 question.toStdString());
    }

    // Every way a load of the page can fail leaves the page not ready with the generic text
    // and a retry that loads what failed; a load of a page closed meanwhile is forgotten.
    // One card product: "Có" takes it, "Không" empties the choice, and a wanted card never asks
    // which product (there is nothing to choose).
    void singleCardProduct() {
        // Presets the 4.2 request straight from models, with an empty lead and a single product,
        // without any network call.
        test::TestModule module;
        EKycCard only;
        only.cardType = "DEBIT_CLASSIC";
        only.title = "Thẻ ghi nợ Classic";
        LeadInfoResponseModel lead;
        state()->presetFourPointTwo(lead, {}, {}, {only});
        EKycStepFourPointTwoStore store;
        QCOMPARE(store.cardTiles().size(), 1);
        FourPointTwoRequestModel& r = state()->fourPointTwoRequestModel();
        // Cleared so the "Có" choice below visibly sets the only product.
        r.cardRegister.clear();

        // Index 0 is "Có" and index 1 is "Không", and openPrimeCard follows the index.
        store.onCardChoice(0);
        QCOMPARE(r.cardRegister, "DEBIT_CLASSIC");
        QCOMPARE(r.isRegisterCard, std::optional<bool>(true));
        QCOMPARE(state()->openPrimeCard(), 0);
        store.onCardChoice(1);
        QCOMPARE(r.cardRegister, "");
        QCOMPARE(r.isRegisterCard, std::optional<bool>(false));

        // Wanted with no product chosen: the other checks speak, no choose-card dialog.
        r.isRegisterCard = true;
        QVERIFY(!state()->validateFourPointTwo());
        QVERIFY(module.entriesOf("EKycChooseCardDialog").isEmpty());
        // With two products the same request asks which one.
        EKycCard second = only;
        second.cardType = "DEBIT_PLATINUM";
        // The request is put back in the same state as above after the preset, now with two
        // products. Validation then opens exactly one choose-card dialog.
        state()->presetFourPointTwo(lead, {}, {}, {only, second});
        state()->fourPointTwoRequestModel().isRegisterCard = true;
        state()->fourPointTwoRequestModel().cardRegister.clear();
        QVERIFY(!state()->validateFourPointTwo());
        QCOMPARE(module.entriesOf("EKycChooseCardDialog").size(), 1);
    }

    // Three reads of the 4.2 open times five ways to fail. Only an HTTP 500 adds the generic
    // toast; the other kinds fail with no toast, showing only the page's failure text.
    void failedLoadsSayItAndRetry_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("toasts");
        const QStringList none;
        const QStringList generic{"normal: Đã có lỗi xảy ra vui lòng thử lại sau"};
        for (const QString& path : {kLeadInfo, kProvinces, kCardInfo}) {
            QTest::addRow("%s 500", qPrintable(path)) << path << "500" << generic;
            QTest::addRow("%s dropped", qPrintable(path)) << path << "dropped" << none;
            QTest::addRow("%s HTML", qPrintable(path)) << path << "html" << none;
            QTest::addRow("%s held", qPrintable(path)) << path << "held" << none;
            QTest::addRow("%s wrong type", qPrintable(path)) << path << "type" << none;
        }
    }

    void failedLoadsSayItAndRetry() {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QStringList, toasts);
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345670", .pid = "012345678900", .lastStep = "4-1"}));
        // Maps the kind to a reply: status 500, a dropped connection, an HTML body that is not
        // JSON, a reply held until the timeout, or a data field of the wrong JSON type.
        sim::ScriptedReply broken;
        if (kind == "500")
            broken.httpStatus = 500;
        else if (kind == "dropped")
            broken.dropConnection = true;
        else if (kind == "html")
            broken.rawBody = "<html><body>Bad gateway</body></html>";
        else if (kind == "held")
            broken.hold = true;
        else
            broken.set = {{"/data", "not an object"}};
        m_fixture.sim().script(path, broken);
        // The open starts its loads without being awaited, so their ends are watched with waitFor.
        state()->openFourPointTwo();
        // A held read is first seen held by the simulator. When the held read is cardInfo, the
        // lead still loads and the page is ready. No failure shows until the module clock passes
        // the JSON timeout.
        if (kind == "held") {
            QVERIFY(waitFor([&] { return m_fixture.sim().heldCount() == 1; }));
            // Only the held read may run out of time.
            if (path == kCardInfo)
                QVERIFY(waitFor([] { return state()->isFourPointTwoLoaded(); }));
            QVERIFY(state()->fourPointTwoFailure().isEmpty());
            module.advance(ServiceConfig::jsonTimeoutMs());
        }
        // The products fail beside a lead that loads; the lead's failures leave it not ready.
        const bool leadLoads = path == kCardInfo;
        QVERIFY(waitFor([&] {
            return !state()->fourPointTwoFailure().isEmpty() &&
                   (!leadLoads || state()->isFourPointTwoLoaded());
        }));
        QCOMPARE(state()->fourPointTwoFailure(), "Đã có lỗi xảy ra vui lòng thử lại sau");
        QCOMPARE(state()->isFourPointTwoLoaded(), leadLoads);
        QCOMPARE(describeToasts(module.toasts()), toasts);

        // With scripts cleared and held replies released, the retry gets the simulator's default
        // replies. The retry clears the failure text at once, and the default card list has two
        // products.
        m_fixture.sim().clearScripts();
        m_fixture.sim().releaseHeld();
        state()->retryFourPointTwo();
        QVERIFY(state()->fourPointTwoFailure().isEmpty());
        QVERIFY(waitFor(
            [] { return state()->isFourPointTwoLoaded() && state()->cards().size() == 2; }));
        QVERIFY(state()->fourPointTwoFailure().isEmpty());
    }

    // A page closed while its load waited, then opened again: the first load's late end
    // neither shows a failure nor replaces the data of the second.
    void lateLoadOfAClosedPageIsForgotten() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345669", .pid = "012345678669", .lastStep = "4-1"}));
        sim::ScriptedReply held;
        held.hold = true;
        // The third argument limits the script to one request: only the open's lead read is held,
        // and the awaited load below gets the default reply.
        m_fixture.sim().script(kLeadInfo, held, 1);
        state()->openFourPointTwo();
        QVERIFY(waitFor([&] { return m_fixture.sim().heldCount() == 1; }));
        finish(state()->loadLeadInfo42());
        QVERIFY(state()->isFourPointTwoLoaded());
        // The card products, loaded beside the first load, have come: only the held lead record
        // is still out when its time runs out.
        QVERIFY(waitFor([] { return state()->cards().size() == 2; }));
        // Advancing by the JSON timeout makes the held first read time out. The checks then
        // require that its end set no failure text and left the page loaded.
        module.advance(ServiceConfig::jsonTimeoutMs());
        // No call may still be out before the checks, so the timed-out read has surely ended.
        QVERIFY(waitFor([] { return ApiHelper::callsInFlight() == 0; }));
        QVERIFY(state()->fourPointTwoFailure().isEmpty());
        QVERIFY(state()->isFourPointTwoLoaded());
    }

    // A load still out when the module closes or starts again is cancelled with the earlier
    // customer's run. The cancel writes nothing into the state the next customer's pages read:
    // no failure text, no notification.
    void loadOfAnEndedRunWritesNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fourPointOne");
        QTest::addColumn<bool>("closedFirst");
        for (const bool closedFirst : {false, true}) {
            const char* how = closedFirst ? ", closed first" : "";
            QTest::addRow("4.1 lead%s", how) << kLeadInfo41 << true << closedFirst;
            QTest::addRow("4.1 provinces%s", how) << kProvinces << true << closedFirst;
            QTest::addRow("4.2 lead%s", how) << kLeadInfo << false << closedFirst;
            QTest::addRow("4.2 provinces%s", how) << kProvinces << false << closedFirst;
            QTest::addRow("card products%s", how) << kCardInfo << false << closedFirst;
        }
    }
    void loadOfAnEndedRunWritesNothing() {
        QFETCH(QString, path);
        QFETCH(bool, fourPointOne);
        QFETCH(bool, closedFirst);
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345668", .pid = "012345678668", .lastStep = "4-1"}));
        sim::ScriptedReply held;
        held.hold = true;
        m_fixture.sim().script(path, held);
        if (fourPointOne)
            state()->openFourPointOne();
        else
            state()->openFourPointTwo();
        QVERIFY(waitFor([&] { return m_fixture.sim().heldCount() == 1; }));
        // Only the held call is still out.
        QVERIFY(waitFor([&] { return ApiHelper::callsInFlight() == 1; }));
        // Lets work already due on the module clock run before the spy below starts counting.
        module.advance(0);
        // Counts changed signals only from here on, after the earlier run's own changes.
        QSignalSpy changed(state(), &EKycStepFourNotifier::changed);

        // With closedFirst the view is closed before the restart; otherwise the restart alone ends
        // the run.
        if (closedFirst)
            EKycModule::instance().closeView();
        test::startModule();
        // The held reply is released only after the restart, and the clock is then moved past the
        // timeout. Neither the late reply nor a timeout may set failure text or emit changed.
        m_fixture.sim().releaseHeld();
        QVERIFY(waitFor([] { return ApiHelper::callsInFlight() == 0; }));
        module.advance(ServiceConfig::jsonTimeoutMs());
        QVERIFY(state()->fourPointOneFailure().isEmpty());
        QVERIFY(state()->fourPointTwoFailure().isEmpty());
        QCOMPARE(changed.size(), 0);
    }

    // The lead's card is kept only when the product list offers it. An empty card or DEBIT_GOLD
    // falls back to DEBIT_CLASSIC, the first default product. Every case runs with the lead read
    // first and with the card list read first.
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
        // Each load ends before the next starts, so the preselection must come out the same
        // whichever of the two ends last.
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

    // An empty field means the valid request is left unchanged. User names must be 6 to 50
    // characters with no blank, and @ . _ - are allowed. Emails are refused with a capital, with
    // four characters before @, with a five-letter suffix, or with three dotted parts after the
    // domain, while mail.com.vn passes.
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
        // Values are set by field name, the same entry point the page's inputs use.
        if (!field.isEmpty())
            state()->setFourPointTwoValue(field, value);
        // The request is valid only when both expected errors are empty. A refused request also
        // shows exactly one toast asking the customer to check the input.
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
        // Only the home address detail is cleared, so the address error is raised and the ward
        // error is not.
        r.receiveAtHomeDetail.clear();
        r.receiveCardBranchCode.clear();
        // -1 leaves the virtual card unanswered, which gives the virtual card error above.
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
        // A value holding & and = checks that the lookup's query is percent-encoded.
        store.onReferralChanged("99&x=1");
        store.onReferralFocusLost();
        // The first wait is 600 ms in when focus is lost again, and that restarts it. After
        // another 600 ms there is still no request. After 100 ms more, 700 ms after the second
        // loss, the request is sent. So the wait is over 600 ms and at most 700 ms.
        module.advance(600);
        store.onReferralFocusLost(); // a second focus loss restarts the wait
        module.advance(600);
        QVERIFY(pathsReceived(m_fixture, kDaoInfo).isEmpty());
        module.advance(100);
        QVERIFY(waitFor([] { return !state()->errorDao().isEmpty(); }));
        // & becomes %26 and = becomes %3D. The simulator knows no such code, which gives the DAO
        // error text.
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

    // The customer leaves the referral field, then the services page leaves the stack before the
    // lookup's wait is over (its back arrow, the module's start), while a view still draws it
    // on its way out: the lookup goes with the page.
    void leftPageTakesItsLookupWithIt() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345667", .pid = "012345678667", .lastStep = "4-1"}));
        Navigator& stack = module.navigator();
        // A home page stays under the services page, so removing services leaves the stack
        // non-empty.
        stack.push(NavigatorEntry::Page, QStringLiteral("home"));
        // attach, entered, left and detach stand for a view drawing the page and then letting it
        // go.
        stack.stage()->attach();
        // The store is handed to the pushed entry, and the test never deletes it.
        auto* store = new EKycStepFourPointTwoStore;
        QPointer<NavigatorEntry> page =
            stack.push(NavigatorEntry::Page, QStringLiteral("services"), {}, store);
        stack.stage()->entered(page);
        store->onReferralChanged("12345");
        store->onReferralFocusLost();
        // The lookup's wait is 300 ms in when the page is removed. The next 1000 ms pass the whole
        // wait, yet no request is sent and none is in flight.
        module.advance(300);
        stack.remove(page);
        module.advance(1000);
        // The entry still exists because the stage has not left it yet.
        QVERIFY(page);
        QCOMPARE(ApiHelper::callsInFlight(), 0);
        QVERIFY(pathsReceived(m_fixture, kDaoInfo).isEmpty());
        stack.stage()->left(page);
        stack.stage()->detach();
        // QTRY_VERIFY keeps running the event loop until the entry has been deleted, once the
        // stage has left and detached.
        QTRY_VERIFY(!page);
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
        // The older lookup is kept without being awaited, and its request is held by the
        // simulator.
        QCoro::Task<> older = state()->getDAO();
        QVERIFY(waitFor([this] { return m_fixture.sim().heldCount() == 1; }));
        state()->setDaoNumber("12345");
        // The newer lookup gets the default reply and ends first.
        finish(state()->getDAO());
        QCOMPARE(state()->daoName(), "Trần Thị Bình");
        m_fixture.sim().releaseHeld();
        // The older reply ends last, and the name, error and daoCode must still be those of the
        // newer lookup.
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
        // Choice 1 is "no card", and isRegisterCard is lowered to match.
        state()->setOpenPrimeCard(1);
        state()->fourPointTwoRequestModel().isRegisterCard = false;
        state()->setDaoNumber("12345");
        finish(state()->submitFourPointTwo());

        // A successful submit moves the simulator's lead to step "4-2".
        QCOMPARE(m_fixture.sim().leadLastStep("0912345674"), "4-2");
        const auto sent =
            nlohmann::json::parse(m_fixture.sim().requests().last().body.toStdString());
        // The body sends email empty while emailRegisterQel carries the address, and the card and
        // home-delivery fields are blank because no card was chosen.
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
        // Two host events are sent, the first of which names the "No" choice.
        const auto events = module.host().callsOn("event");
        QCOMPARE(events.size(), 2);
        QVERIFY(events[0].argument.toString().contains("No"));
        QVERIFY(!state()->isLoading());
        // Success opens the confirmation page as a full-screen dialog on top of the navigator.
        QCOMPARE(module.entriesOf("step_four/EKycStepFourConfirm").size(), 1);
        QCOMPARE(module.navigator().top()->kind(), NavigatorEntry::FullScreenDialog);
    }

    // While the submit runs the services page's state refuses every input, whatever brought it
    // (two fingers lifted in one touch event, a list left open over the page): what the page
    // shows stays what was sent, and no second submit starts.
    void inputRefusedWhileSubmitting_data() {
        QTest::addColumn<QString>("input");
        for (const char* input : {"card no", "branch delivery", "card product", "virtual card",
                                  "question", "email", "home province", "branch", "referral",
                                  "submit"})
            QTest::newRow(input) << input;
    }
    void inputRefusedWhileSubmitting() {
        QFETCH(QString, input);
        test::TestModule module;
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345676", .pid = "012345678966", .lastStep = "4-1"}));
        fillValidRequest(state());
        sim::ScriptedReply held;
        held.hold = true;
        m_fixture.sim().script(kSubmit, held);
        // Starts the submit without awaiting it. The held reply keeps isLoading raised for the
        // inputs below.
        state()->startSubmitFourPointTwo();
        QVERIFY(waitFor([] { return state()->isLoading(); }));
        QVERIFY(waitFor([this] { return m_fixture.sim().heldCount() == 1; }));
        // A snapshot of every value the listed inputs could change.
        const auto shown = [] {
            const FourPointTwoRequestModel& request = state()->fourPointTwoRequestModel();
            return QStringList{QString::number(state()->openPrimeCard()),
                               QString::number(state()->receiveCardAt()),
                               QString::number(state()->openVirtualCard()),
                               request.cardRegister, request.secretQuestion, request.email,
                               request.receiveAtHomeProvinceCode, request.receiveCardBranchCode,
                               state()->daoNumber()};
        };
        const QStringList before = shown();
        EKycStepFourPointTwoStore store;
        // The same list entry is used for the home province pick and the branch pick.
        const auto pick = EKycSearchableListModel::make("79", "Hồ Chí Minh");
        if (input == "card no")
            store.onCardChoice(1);
        else if (input == "branch delivery")
            store.onDeliveryChoice(1);
        else if (input == "card product")
            store.onCardTapped("DEBIT_PLATINUM");
        else if (input == "virtual card")
            state()->chooseOpenVirtualCard(1);
        else if (input == "question")
            state()->chooseFourPointTwoValue("secretQuestion", "SQS");
        else if (input == "email")
            state()->setFourPointTwoValue("email", "khac@mail.vn");
        else if (input == "home province")
            store.pickHomeProvince(pick);
        else if (input == "branch")
            store.pickBranch(pick, "1 Lê Lợi", "Chi nhánh 1");
        else if (input == "referral")
            store.onReferralChanged("99999");
        else
            state()->startSubmitFourPointTwo();
        // No input changed anything while loading.
        QCOMPARE(shown(), before);
        m_fixture.sim().releaseHeld();
        QVERIFY(waitFor([] { return !state()->isLoading(); }));
        // After the held reply ends, exactly one submit reached the simulator, even in the
        // "submit" row.
        QCOMPARE(pathsReceived(m_fixture, kSubmit).size(), 1);
    }

    void rejectedOrFailedSubmitStaysAndLowersLoading_data() {
        QTest::addColumn<bool>("transportFailure");
        QTest::newRow("FAIL answer") << false;
        QTest::newRow("dropped connection") << true;
    }

    // A FAIL answer is scripted with failMessage, and a transport failure with a dropped
    // connection. Both must lower isLoading and open no confirmation page, and only the transport
    // failure is checked for the generic toast.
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

    // "REGISTER_eKYC_SUCCESS": whether the customer is new to the bank, what kind of account the
    // step-two choice gave (the phone number, a special number, none) and the transaction.
    void successEventPairs_data() {
        QTest::addColumn<QString>("isEtb");
        QTest::addColumn<QString>("accountNumber");
        QTest::addColumn<QString>("pairs");
        QTest::newRow("new customer, phone number")
            << "false"
            << "0912345678"
            << R"([{"cus_type":"yes"},{"account_type":"phonenumber"},{"transactionid":"FT1"}])";
        QTest::newRow("existing customer, special number")
            << "TRUE"
            << "686868"
            << R"([{"cus_type":"no"},{"account_type":"esodep"},{"transactionid":"FT1"}])";
        QTest::newRow("no answer on the lead, nine digits")
            << ""
            << "091234567"
            << R"([{"cus_type":"yes"},{"account_type":"esodep"},{"transactionid":"FT1"}])";
        QTest::newRow("ten digits not starting with 0")
            << "true"
            << "1912345678"
            << R"([{"cus_type":"no"},{"account_type":"esodep"},{"transactionid":"FT1"}])";
        QTest::newRow("no special number")
            << "false"
            << ""
            << R"([{"cus_type":"yes"},{"account_type":"esothuong"},{"transactionid":"FT1"}])";
    }

    void successEventPairs() {
        QFETCH(QString, isEtb);
        QFETCH(QString, accountNumber);
        QFETCH(QString, pairs);
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345665", .pid = "012345678665", .lastStep = "5-0"}));
        sim::ScriptedReply lead;
        lead.set = {{"/data/isEtb", isEtb.toStdString()}};
        // The same get-lead path as kLeadInfo41, which the success page reads to fill the event.
        m_fixture.sim().script("user-api/lead-auth/private/api/get-lead", lead);
        FinishResponseModel answer;
        answer.data.accountNumber = accountNumber;
        answer.data.accountNumberTransactionId = "FT1";
        // Building the success state is enough to start the lead read and send the event.
        EKycSuccessState success(answer);
        QVERIFY(waitFor([&] { return !module.host().callsOn("event").isEmpty(); }));
        const auto events = module.host().callsOn("event");
        // Exactly one event is sent for a success page.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].method, "REGISTER_eKYC_SUCCESS");
        const auto sent = nlohmann::json::parse(events[0].argument.toString().toStdString());
        QCOMPARE(sent["dataArray"], nlohmann::json::parse(pairs.toStdString()));
    }

    // When the lead read fails with 500, a toast shows and no success event is sent. Waiting for
    // no calls in flight makes sure a late event could not still come.
    void noSuccessEventWithoutTheLead() {
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345664", .pid = "012345678664", .lastStep = "5-0"}));
        sim::ScriptedReply broken;
        broken.httpStatus = 500;
        m_fixture.sim().script("user-api/lead-auth/private/api/get-lead", broken);
        EKycSuccessState success(FinishResponseModel{});
        QVERIFY(waitFor([&] { return !module.toasts().isEmpty(); }));
        QVERIFY(waitFor([] { return ApiHelper::callsInFlight() == 0; }));
        QVERIFY(module.host().callsOn("event").isEmpty());
    }

    // The result card's rows as "label: value (colour)", separators as "--", a kept gap as "gap".
    void successRows_data() {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("cardName");
        QTest::addColumn<QString>("addressReceiveCard");
        QTest::addColumn<QString>("addressBranch");
        QTest::addColumn<QStringList>("rows");
        const QString name = "Họ và tên: NGUYỄN VĂN AN (dark)";
        const QString account = "Số tài khoản: 686868 (dark)";
        const QString user = "Tên đăng nhập TalvikQel: an.nguyen88 (dark)";
        const QString limit = "Hạn mức giao dịch: 100.000.000 VND/Tháng (dark)";
        QTest::newRow("card at home, another branch")
            << "50.000"
            << "Thẻ ghi nợ Classic"
            << "12 Phố Hàng Bạc"
            << "39 Lê Duẩn"
            << QStringList{name,
                           account,
                           "Phí mở tài khoản: 50.000 VND (theme)",
                           "--",
                           user,
                           limit,
                           "Thẻ đăng ký: Thẻ ghi nợ Classic (dark)",
                           "--",
                           "Địa chỉ nhận thẻ: 12 Phố Hàng Bạc (dark)",
                           "Chi nhánh giao dịch: 39 Lê Duẩn (dark)"};
        QTest::newRow("no card, no fee")
            << ""
            << ""
            << "12 Phố Hàng Bạc"
            << "39 Lê Duẩn" << QStringList{name,  account,
                                           "--",  user,
                                           limit, "Thẻ đăng ký: Không đăng ký (dark)",
                                           "--",  "Chi nhánh giao dịch: 39 Lê Duẩn (dark)"};
        QTest::newRow("no branch") << "0"
                                   << "Thẻ ghi nợ Classic"
                                   << "12 Phố Hàng Bạc"
                                   << ""
                                   << QStringList{name,
                                                  account,
                                                  "Phí mở tài khoản: 0 VND (theme)",
                                                  "--",
                                                  user,
                                                  limit,
                                                  "Thẻ đăng ký: Thẻ ghi nợ Classic (dark)",
                                                  "--",
                                                  "Địa chỉ nhận thẻ: 12 Phố Hàng Bạc (dark)"};
        QTest::newRow("card picked up at the branch")
            << ""
            << "Thẻ ghi nợ Classic"
            << "39 LÊ DUẨN"
            << "39 lê duẩn" << QStringList{name,  account,
                                           "--",  user,
                                           limit, "Thẻ đăng ký: Thẻ ghi nợ Classic (dark)",
                                           "--",  "Địa chỉ nhận thẻ: 39 LÊ DUẨN (dark)",
                                           "gap"};
    }

    void successRows() {
        QFETCH(QString, fee);
        QFETCH(QString, cardName);
        QFETCH(QString, addressReceiveCard);
        QFETCH(QString, addressBranch);
        QFETCH(QStringList, rows);
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345663", .pid = "012345678663", .lastStep = "5-0"}));
        FinishResponseModel answer;
        answer.data.fullName = "NGUYỄN VĂN AN";
        answer.data.accountNumber = "686868";
        answer.data.vazUserName = "an.nguyen88";
        answer.data.fee = fee;
        answer.data.cardName = cardName;
        answer.data.addressReceiveCard = addressReceiveCard;
        answer.data.addressBranch = addressBranch;
        EKycSuccessState success(answer);
        QStringList shown;
        // Each row is a map holding either a separator flag, a gapOnly flag, or a label, value and
        // colour.
        for (const QVariant& row : success.rows()) {
            const QVariantMap map = row.toMap();
            if (map.value("separator").toBool())
                shown.append("--");
            else if (map.value("gapOnly").toBool())
                shown.append("gap");
            else
                shown.append(QStringLiteral("%1: %2 (%3)")
                                 .arg(map.value("label").toString(), map.value("value").toString(),
                                      map.value("color").toString()));
        }
        QCOMPARE(shown, rows);
        // The success event's lead read ends inside this test.
        QVERIFY(waitFor([&] { return !module.host().callsOn("event").isEmpty(); }));
    }

    void confirmationLinksAndCancel() {
        test::TestModule module;
        // Off iOS the terms URL is opened through the viewer URL, and on iOS it is opened as is.
        // The launch list records both, in that order.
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

        // The contract URL carries the stored token as a query parameter.
        AppData::instance().setValue("JWT", "secret-token");
        confirm->onContractTapped();
        auto* contract = qobject_cast<EKycContractState*>(module.navigator().top()->state());
        QVERIFY(contract);
        QCOMPARE(module.navigator().top()->kind(), NavigatorEntry::Page);
        QCOMPARE(contract->contractUrl(), m_fixture.base() + "contract?token=secret-token");
        // logBuild prints the URL with the token masked as ***, and no printed line may contain
        // the token.
        contract->logBuild();
        QVERIFY(module.printed("AAAA: " + m_fixture.base() + "contract?token=***"));
        QVERIFY(!module.lines().join('\n').contains("secret-token"));

        // Removing the contract page brings the page below it back to the top. onCancel then
        // removes the confirmation entry.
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
        // The first confirm raises isRegisteringOtp at once. The second is ignored, so only one
        // registerOTP request and one host event follow.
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
        // Fills the six boxes one by one with the simulator's test OTP.
        for (int box = 0; box < 6; ++box)
            otp->setOtp(box, QString(QLatin1Char(sim::OnboardingSimulator::testOtp[box])));
        // Confirming the code replaces the top with the success page carrying the final answer.
        finish(otp->stepFourConfirmOTP(module.navigator().top()));
        auto* success = qobject_cast<EKycSuccessState*>(module.navigator().top()->state());
        QVERIFY(success);
        QCOMPARE(success->finishResponse().data.fullName, "NGUYỄN VĂN AN");

        // The host gets {"data": text}, the text being the envelope with the result as JSON text.
        module.host().clear();
        // Each return sends one identical "success" call, and the success page stays on top.
        success->successReturn();
        success->successReturn();
        const auto calls = module.host().callsOn("success");
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].method, "success");
        const QVariantMap argument = calls[0].argument.toMap();
        QCOMPARE(argument.keys(), QStringList{"data"});
        QCOMPARE(calls[1].argument, calls[0].argument);
        // The envelope's data is itself JSON text, so it is parsed a second time, and the result
        // must have 21 fields.
        const auto envelope = nlohmann::json::parse(argument["data"].toString().toStdString());
        for (const char* key : {"status", "code", "message", "path", "requestId", "data"})
            QVERIFY2(envelope.contains(key), key);
        QCOMPARE(envelope["status"], "SUCCESS");
        const auto result = nlohmann::json::parse(envelope["data"].get<std::string>());
        QCOMPARE(result.size(), 21u);
        QCOMPARE(result["fullName"], "NGUYỄN VĂN AN");
        QCOMPARE(module.navigator().top()->state(), success); // the page stays
    }

    // The contract page opened over the confirmation page while the final OTP is requested:
    // the customer never left the confirmation page, so the answer closes the contract page
    // and opens the OTP page over it. "Hủy" instead takes the spinner along: a confirmation
    // page opened afresh asks at once, and the first answer opens no OTP page.
    void finalOtpAnsweredOverTheContractOrAfterCancel_data() {
        // Runs once with the contract page opened over the waiting confirmation page, and once
        // with that page cancelled and opened afresh.
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("the contract over the page") << false;
        QTest::newRow("the page left by \"Hủy\"") << true;
    }
    void finalOtpAnsweredOverTheContractOrAfterCancel() {
        QFETCH(bool, cancelled);
        test::TestModule module;
        m_fixture.trust();
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345679", .pid = "012345678979", .lastStep = "4-2"}));
        // A services page is kept under the confirmation page so its place in the stack can be
        // checked at the end.
        NavigatorEntry* services = module.navigator().push(NavigatorEntry::Page, "services");
        NavigatorEntry* page = EKycStepFourConfirmState::open(module.navigator());
        auto* confirm = qobject_cast<EKycStepFourConfirmState*>(page->state());
        sim::ScriptedReply held;
        held.hold = true;
        m_fixture.sim().script(kRegisterOtp, held);
        // The held registerOTP reply keeps the request waiting while the contract page is opened
        // or the page is cancelled.
        confirm->onConfirm();
        QVERIFY(waitFor([this] { return m_fixture.sim().heldCount() == 1; }));
        QVERIFY(state()->isRegisteringOtp());

        if (!cancelled) {
            confirm->onContractTapped();
            NavigatorEntry* contract = module.navigator().top();
            QVERIFY(qobject_cast<EKycContractState*>(contract->state()));
            m_fixture.sim().releaseHeld();
            QVERIFY(waitFor([] { return !state()->isRegisteringOtp(); }));
            QVERIFY(!module.navigator().contains(contract));
            QVERIFY(qobject_cast<EKycOtpPageState*>(module.navigator().top()->state()));
            // The answer removes the contract page and puts the OTP page right above the
            // confirmation page, second from the top.
            QCOMPARE(module.navigator().indexOf(page), module.navigator().count() - 2);
            return;
        }

        // Cancelling lowers isRegisteringOtp at once. The fresh page asks again, and its reply is
        // delayed by 1000 ms.
        confirm->onCancel(page);
        QVERIFY(!state()->isRegisteringOtp());
        NavigatorEntry* fresh = EKycStepFourConfirmState::open(module.navigator());
        auto* again = qobject_cast<EKycStepFourConfirmState*>(fresh->state());
        sim::ScriptedReply late;
        late.delayMs = 1000;
        m_fixture.sim().script(kRegisterOtp, late);
        again->onConfirm();
        QVERIFY(state()->isRegisteringOtp());
        QVERIFY(waitFor([this] { return pathsReceived(m_fixture, kRegisterOtp).size() == 2; }));
        // Releasing the first, held reply makes it end first. It is only logged as dropped: the
        // fresh page stays on top and the flag stays up.
        m_fixture.sim().releaseHeld();
        QVERIFY(waitFor([&] { return !module.lines().filter("dropped").isEmpty(); }));
        QCOMPARE(module.navigator().top(), fresh);
        QVERIFY(state()->isRegisteringOtp());
        // The delayed second reply opens exactly one OTP page, leaving services three from the top
        // under the fresh page and the OTP page.
        QVERIFY(waitFor([] { return !state()->isRegisteringOtp(); }));
        QVERIFY(qobject_cast<EKycOtpPageState*>(module.navigator().top()->state()));
        QCOMPARE(module.entriesOf("EKycOtp").size(), 1);
        QCOMPARE(module.navigator().indexOf(services), module.navigator().count() - 3);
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
        // A dropped registerOTP connection lowers the flag, opens no OTP page and shows exactly
        // the generic toast.
        finish(state()->registerOTPFinalStep());
        QVERIFY(!state()->isRegisteringOtp());
        QVERIFY(module.entriesOf("EKycOtp").isEmpty());
        QCOMPARE(describeToasts(module.toasts()),
                 QStringList{"normal: Đã có lỗi xảy ra vui lòng thử lại sau"});
    }
};

// QTEST_MAIN supplies main with the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestStepFourServices)
#include "tst_step_four_services.moc"
