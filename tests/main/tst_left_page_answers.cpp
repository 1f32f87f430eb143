// The answer of a call whose page the customer has left (success, failure or time-out) shows
// nothing on the page they went to, and leaves no toast there to take their next tap; one
// console line says it was dropped. A page only covered meanwhile still hears of its failure.

#include "../step_four_services/four_point_two_request.h"
#include "apis/service_config.h"
#include "flow_test_support.h"
#include "helpers/app_data.h"
#include "main/flow_pages.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_one_store.h"
#include "step_four/ekyc_step_four_point_two_store.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_two/ekyc_step_two_notifier.h"

#include <QtTest>

#include <functional>

using namespace ekyc;
using namespace ekyc::test;

namespace {

// Service paths on which the simulator is scripted to hold each call's answer.
const QString kFinalConfirm = QStringLiteral("user-api/lead-auth/private/api/confirmOTP");
const QString kRegisterOtp = QStringLiteral("user-api/lead-auth/private/api/registerOTP");
const QString kSearch = QStringLiteral("user-api/lead-auth/private/api/search/special-account");
const QString kSelect = QStringLiteral("user-api/lead-auth/private/api/select/special-account");
const QString kDecline = QStringLiteral("user-api/lead-auth/private/api/un-selected/special-account");
const QString kFourPointOne = QStringLiteral("user-api/lead-auth/private/api/additional/information");
const QString kFourPointTwo = QStringLiteral("user-api/lead-auth/private/api/stepFourSubmit");
const QString kCardFront = QStringLiteral("user-api/lead-auth/private/api/pid/front");

// Short ways to reach the scoped step-two and step-four notifiers.
EKycStepTwoNotifier* stepTwo() {
    return AppScope::instance().get<EKycStepTwoNotifier>();
}
EKycStepFourNotifier* stepFour() {
    return AppScope::instance().get<EKycStepFourNotifier>();
}

// Puts one character of the simulator's test code into each OTP box, in order.
void typeRightCode() {
    const QString code = QString::fromLatin1(sim::OnboardingSimulator::testOtp);
    for (int box = 0; box < code.size(); ++box)
        otpState()->setOtp(box, code.mid(box, 1));
}

// What the page holds before its control is used, and the call the control sends.
struct Call {
    // The service path whose reply is held for this call.
    QString path;
    // Starts the call from the given page; the test finishes the returned task after the answer.
    std::function<QCoro::Task<>(NavigatorEntry* page)> send;
    // The answers that show a toast while the page is still there (only covered).
    QStringList shownWhenCovered{"refused", "no answer"};
    // How far the fake clock is advanced for the "time-out" row; the card upload uses the longer
    // upload time-out.
    int timeoutMs = ServiceConfig::jsonTimeoutMs();
};

// Maps a row's name to its call; an unknown name stops the run through qFatal, so every name in
// kCalls must be handled here.
Call callNamed(const QString& name) {
    if (name == "first OTP confirmation")
        return {kConfirmOtp, [](NavigatorEntry* page) {
                    typeRightCode();
                    return otpState()->stepOneConfirmOTP(page);
                }};
    if (name == "final OTP confirmation")
        return {kFinalConfirm, [](NavigatorEntry* page) {
                    typeRightCode();
                    return otpState()->stepFourConfirmOTP(page);
                }};
    // A resend that gets no answer shows nothing, whether its page is there or not.
    if (name == "OTP resend")
        return {kRegister, [](NavigatorEntry* page) { return stepOne()->resendOtp(page); },
                {"refused"}};
    if (name == "final OTP resend")
        return {kRegisterOtp,
                [](NavigatorEntry* page) { return stepOne()->resendOtpStepFour(page); },
                {"refused"}};
    // A refused picture shows its message under the camera window, not as a toast.
    if (name == "card upload")
        return {kCardFront,
                [](NavigatorEntry* page) {
                    // A small gray picture stands for the card's front; the remaining arguments
                    // are left empty.
                    QImage picture(64, 40, QImage::Format_RGB32);
                    picture.fill(Qt::gray);
                    return AppScope::instance().get<EKycStepThreeNotifier>()->uploadImageFront(
                        page, picture, {}, {});
                },
                {"500", "no answer"},
                ServiceConfig::uploadTimeoutMs()};
    // The step-two and step-four calls take no page argument.
    if (name == "step-two search")
        return {kSearch, [](NavigatorEntry*) {
                    stepTwo()->initTailNumberTypeDropDownButtonList();
                    stepTwo()->setSpecialNumberType(
                        QString::fromLatin1(EKycStepTwoNotifier::kTailNumberType));
                    // Sets the drop-down and a tail number before sending, so the search request
                    // is actually sent.
                    stepTwo()->onTailNumberChanged(QStringLiteral("686868"));
                    return stepTwo()->searchSpecialAccount();
                }};
    if (name == "special-number choice")
        return {kSelect, [](NavigatorEntry*) {
                    EKycAccountListModel item;
                    item.accountNumber = QStringLiteral("686868");
                    item.fee = QStringLiteral("0");
                    // The length matches the six digits of the chosen number.
                    item.accountLength = 6;
                    return stepTwo()->selectSpecialAccount(item);
                }};
    if (name == "no special number")
        return {kDecline, [](NavigatorEntry*) { return stepTwo()->uselectedSpecialAccount(); }};
    if (name == "step 4.1 submit")
        return {kFourPointOne, [](NavigatorEntry*) {
                    FourPointOneRequestModel& r = stepFour()->fourPointOneRequestModel();
                    r.gender = QStringLiteral("0");
                    r.isUseCurAddress = true;
                    r.residentialProvinceCode = QStringLiteral("01");
                    r.residentialDistrictCode = QStringLiteral("002");
                    r.residentialWardCode = QStringLiteral("00037");
                    stepFour()->setUsePermantAddressAsCurrentAddress(true);
                    // Fills the address and gender fields before submitting, so the request
                    // reaches the service.
                    return stepFour()->submitFourPointOne();
                }};
    if (name == "step 4.2 submit")
        return {kFourPointTwo, [](NavigatorEntry*) {
                    // Fills a full 4.2 request before submitting.
                    fillValidRequest(stepFour());
                    return stepFour()->submitFourPointTwo();
                }};
    if (name == "final OTP request")
        return {kRegisterOtp, [](NavigatorEntry*) { return stepFour()->registerOTPFinalStep(); }};
    // Reached only for a name the branches above do not know.
    qFatal("no call named %s", qPrintable(name));
}

// Each name here gets one data row per answer with the page left, plus its covered rows.
const QStringList kCalls{"first OTP confirmation", "final OTP confirmation", "OTP resend",
                         "final OTP resend",       "step-two search",        "special-number choice",
                         "no special number",      "step 4.1 submit",        "step 4.2 submit",
                         "final OTP request",      "card upload"};

} // namespace

class TestLeftPageAnswers : public QObject {
    Q_OBJECT

    ServiceFixture m_service;

private slots:
    // The simulated service is started once for all tests and stopped at the end.
    void initTestCase() { m_service.start(); }
    void init() {
        m_service.trust();
        // Resets the scoped objects before each test, so state from the previous one does not
        // carry over.
        AppScope::instance().reset();
    }
    void cleanup() {
        // Releases any reply still held, so a failed test leaves no request waiting for the next
        // one.
        m_service.sim().releaseHeld();
        AppScope::instance().reset();
    }
    void cleanupTestCase() { m_service.stop(); }

    // For example, "OTP resend" gets five rows with its page left and one covered row, for
    // "refused".
    void answerOfTheSendingPage_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("left");
        for (const QString& call : kCalls) {
            for (const char* answer : {"refused", "500", "no answer", "time-out", "success"})
                QTest::addRow("%s, %s, page left", qPrintable(call), answer)
                    << call << QString::fromLatin1(answer) << true;
            for (const QString& answer : callNamed(call).shownWhenCovered)
                QTest::addRow("%s, %s, page covered", qPrintable(call), qPrintable(answer))
                    << call << answer << false;
        }
    }
    void answerOfTheSendingPage() {
        QFETCH(QString, call);
        QFETCH(QString, answer);
        QFETCH(bool, left);
        TestModule module;
        // A lead at step 4-2 for the test phone and id number, with its token stored as the JWT.
        AppData::instance().setValue("JWT", m_service.sim().createLead({kPhone, kPid, "4-2"}));
        stepOne()->setPhoneNumber(kPhone);
        stepOne()->setIdNumber(kPid);
        stepOne()->setSessionToConfirmed(QStringLiteral("session"));
        // Two pages, so removing the sending one leaves "below" on top.
        NavigatorEntry* below = module.navigator().push(NavigatorEntry::Page, "below");
        NavigatorEntry* page = module.navigator().push(NavigatorEntry::Page, "sending");

        const Call sent = callNamed(call);
        // hold keeps the reply back until it is released or the call times out; "success" and
        // "time-out" use the default reply.
        sim::ScriptedReply held;
        held.hold = true;
        if (answer == "refused")
            held.failMessage = QStringLiteral("Mã OTP không chính xác");
        else if (answer == "500")
            held.httpStatus = 500;
        else if (answer == "no answer")
            held.dropConnection = true;
        m_service.sim().script(sent.path, held);
        // The page is left or covered only after the simulator holds the request, so the answer
        // always arrives afterwards.
        QCoro::Task<> sending = sent.send(page);
        QTRY_COMPARE(m_service.sim().heldCount(), 1);

        if (left)
            module.navigator().remove(page);
        else
            module.navigator().push(NavigatorEntry::SeeThrough, "cover");
        // Clears the lines so that only those written for the answer are counted.
        module.clearLines();
        // For a time-out the reply stays held while the fake clock passes the call's time-out.
        if (answer == "time-out")
            module.advance(sent.timeoutMs);
        else
            m_service.sim().releaseHeld();
        // Runs the call's task to its end.
        finish(std::move(sending));

        // Only covered: a toast shows, nothing is dropped, and the page is still on the stack.
        if (!left) {
            QVERIFY(!module.toasts().isEmpty());
            QVERIFY(module.lines().filter("dropped").isEmpty());
            QVERIFY(module.navigator().contains(page));
            return;
        }
        // Left: no toast at all and exactly one "dropped" line.
        QCOMPARE(describeToasts(module.toasts()), QStringList());
        QCOMPARE(module.lines().filter("dropped").size(), 1);
        // Nothing lies over the page the customer went to: their next tap reaches it.
        QCOMPARE(module.navigator().top(), below);
    }

    // The page's state sends its first calls while the page is being opened, before it is on
    // the stack: they belong to that page, not to the one it replaces (the OTP page of a lead
    // that resumes at step 4.2) nor to the one below it.
    void callsOfAPageBeingOpenedBelongToIt_data() {
        // replacing opens the page in the place of "below"; left removes it while its first call
        // is held.
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<bool>("left");
        QTest::newRow("in the place of the OTP page") << true << false;
        QTest::newRow("over step 4.1") << false << false;
        QTest::newRow("in the place of the OTP page, then left") << true << true;
        QTest::newRow("over step 4.1, then left") << false << true;
    }
    void callsOfAPageBeingOpenedBelongToIt() {
        QFETCH(bool, replacing);
        QFETCH(bool, left);
        TestModule module;
        AppData::instance().setValue("JWT", m_service.sim().createLead({kPhone, kPid, "4-2"}));
        NavigatorEntry* below = module.navigator().push(NavigatorEntry::Page, "below");
        sim::ScriptedReply refused;
        refused.hold = true;
        refused.failMessage = QStringLiteral("Không tìm thấy khách hàng");
        // The page's first call, leadInfo, is held and then refused.
        m_service.sim().script(QStringLiteral("user-api/lead-auth/private/api/leadInfo"), refused);

        // Passing "below" makes the new page replace it; nullptr pushes the page on top of it.
        NavigatorEntry* page = openFlowPage(module.navigator(), FlowPage::StepFourPointTwo, {},
                                            replacing ? below : nullptr);
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        if (left)
            module.navigator().remove(page);
        m_service.sim().releaseHeld();
        // Waits until the page's state has either loaded or recorded the failure.
        QTRY_VERIFY(stepFour()->isFourPointTwoLoaded() || !stepFour()->fourPointTwoFailure().isEmpty());
        // Extra time lets any delayed toast appear before the checks.
        module.advance(100);
        if (left) {
            QCOMPARE(describeToasts(module.toasts()), QStringList());
            // A page that replaced "below" and was then left leaves no page at all; otherwise
            // "below" is on top again.
            QCOMPARE(module.navigator().topPage(), replacing ? nullptr : below);
            return;
        }
        // The page still there hears of its refusal as a red toast.
        QCOMPARE(describeToasts(module.toasts()), QStringList{"red: Không tìm thấy khách hàng"});
        QCOMPARE(module.navigator().topPage(), page);
    }

    // A page's load is a chain of calls, each sent once the one before has answered: the later
    // ones are the page's too, even when the customer has left it by the time they go.
    void laterCallsOfALoadBelongToItsPage_data() {
        // 41 and 42 pick the page and the lead path its load starts with.
        QTest::addColumn<int>("step");
        QTest::newRow("step 4.1") << 41;
        QTest::newRow("step 4.2") << 42;
    }
    void laterCallsOfALoadBelongToItsPage() {
        QFETCH(int, step);
        TestModule module;
        AppData::instance().setValue("JWT", m_service.sim().createLead({kPhone, kPid, "4-2"}));
        NavigatorEntry* below = module.navigator().push(NavigatorEntry::Page, "below");
        // Step 4.1 starts its load with get-lead, step 4.2 with leadInfo.
        const QString leadPath = step == 41
                                     ? QStringLiteral("user-api/lead-auth/private/api/get-lead")
                                     : QStringLiteral("user-api/lead-auth/private/api/leadInfo");
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script(leadPath, held);
        sim::ScriptedReply refused;
        refused.failMessage = QStringLiteral("Không tải được danh sách tỉnh");
        // The province list is refused.
        m_service.sim().script(QStringLiteral("user-api/static/province/find-all"), refused, 0);

        NavigatorEntry* page = openFlowPage(
            module.navigator(), step == 41 ? FlowPage::StepFourPointOne : FlowPage::StepFourPointTwo);
        // The step 4.1 store starts its load only on open(); step 4.2 starts as it is opened.
        if (step == 41)
            qobject_cast<EKycStepFourPointOneStore*>(page->state())->open();
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        // The page goes while its first call is held, so the later calls of the chain are sent
        // after it has gone.
        module.navigator().remove(page);
        m_service.sim().releaseHeld();
        QTRY_VERIFY(step == 41 ? stepFour()->isFourPointOneLoaded()
                               : stepFour()->isFourPointTwoLoaded());
        // Two province requests are made after the page was left, and their refusal shows nothing.
        QCOMPARE(requestsTo(m_service.sim(), QStringLiteral("province/find-all")).size(), 2);
        module.advance(100);
        QCOMPARE(describeToasts(module.toasts()), QStringList());
        QCOMPARE(module.navigator().top(), below);
    }

    // The referral lookup runs a while after its field lost focus, when the customer may have
    // opened a picker over step 4.2: it is still the page's lookup, and its refusal shows once
    // the picker has closed again.
    void laterLookupOfAPageBelongsToIt() {
        TestModule module;
        AppData::instance().setValue("JWT", m_service.sim().createLead({kPhone, kPid, "4-2"}));
        module.navigator().push(NavigatorEntry::Page, "below");
        NavigatorEntry* page = openFlowPage(module.navigator(), FlowPage::StepFourPointTwo);
        QTRY_VERIFY(stepFour()->isFourPointTwoLoaded());
        auto* store = qobject_cast<EKycStepFourPointTwoStore*>(page->state());
        QVERIFY(store);
        sim::ScriptedReply refused;
        refused.hold = true;
        refused.failMessage = QStringLiteral("Mã giới thiệu không tồn tại");
        m_service.sim().script(QStringLiteral("user-api/lead-auth/private/api/daoInfo"), refused);

        // The referral is typed and its field loses focus; the lookup waits before it is sent.
        store->onReferralChanged(QStringLiteral("1234"));
        store->onReferralFocusLost();
        // The picker is on top before the lookup goes out.
        NavigatorEntry* picker = module.navigator().push(NavigatorEntry::FullScreenDialog, "picker");
        // Passes the lookup's wait, so the held daoInfo request appears.
        module.advance(1000);
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        // The picker closes before the refusal arrives, so the refusal shows as a toast over the
        // page.
        module.navigator().remove(picker);
        m_service.sim().releaseHeld();
        QTRY_COMPARE(describeToasts(module.toasts()),
                     QStringList{"red: Mã giới thiệu không tồn tại"});
        QCOMPARE(module.navigator().topPage(), page);
    }
};

QTEST_MAIN(TestLeftPageAnswers)
#include "tst_left_page_answers.moc"
