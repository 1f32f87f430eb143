/*
 * Drives the OTP page state and the shared OTP notifier through a test module whose `advance`
 * moves virtual time, a navigator stack, and an onboarding simulator. Each test builds its own
 * TestModule, while `init` and `cleanup` reset AppScope so that codes and counters never carry
 * from one test into the next. Pages are opened either through step one's call, as `registerLead`
 * does, or directly with `EKycOtpPageState::open` in OTP_STEP_ONE or OTP_STEP_FOUR mode. Codes are
 * typed box by box with `typeCode` and confirmations are awaited with `finish`. Outcomes are then
 * read from the navigator, the toasts, the sent events and the simulator's request log. A scripted
 * reply (hold, delay, dropped connection, HTTP status, overridden fields) must be registered on a
 * path before the call it is meant to shape.
 */
#include "apis/step_four_api.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc_otp/ekyc_otp_page_state.h"
#include "flow_test_support.h"
#include "helpers/app_data.h"
#include "helpers/module_run.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "test_module.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace ekyc;
using namespace ekyc::test;

namespace {

// The step-one confirmation path, used as the key for scripted replies and for request counts.
// `kFinalConfirm` is the path that step-four confirmations reach.
const QString kConfirm = QStringLiteral("user-api/lead-auth/public/api/confirmOTP");
const QString kFinalConfirm = QStringLiteral("user-api/lead-auth/private/api/confirmOTP");
// A code the simulator refuses: each time it is confirmed, `wrongOtpCount` rises by one.
const QString kWrongCode = QStringLiteral("111111");
// The simulator's accepted code, so typing it leads down the success path unless a scripted reply
// overrides the answer.
const QString kRightCode = QString::fromLatin1(sim::OnboardingSimulator::testOtp);

using Toasts = QList<QPair<QString, bool>>;

// `qobject_cast` yields null when the state is not an `EKycOtpPageState`, and callers dereference
// the result, so only OTP pages may be passed in.
EKycOtpPageState* stateOf(NavigatorEntry* page) {
    return qobject_cast<EKycOtpPageState*>(page->state());
}

// Fills box i with character i, one call per character. For example, "123456" becomes
// `onBoxChanged(0,"1")` through `onBoxChanged(5,"6")`, the same order a user typing left to right
// produces.
void typeCode(NavigatorEntry* page, const QString& code) {
    for (int box = 0; box < code.size(); ++box)
        stateOf(page)->onBoxChanged(box, code.mid(box, 1));
}

} // namespace

// The simulated service is started once for the whole class and shared by every test; per-test
// state lives in each TestModule and in AppScope.
class TestEKycOtp : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;

    // Registers the lead as step one does and returns the OTP page it opens.
    NavigatorEntry* registerLead(test::TestModule& module, const QString& registerCode = "LEAD-01",
                                 const QString& lastStep = {}, const QString& type = "NORMAL") {
        // The preset lead supplies the phone, ID, last step, type and register code that step
        // one's call answers with; the last step and type later decide where a confirmed code
        // resumes.
        m_service.sim().presetLead({kPhone, kPid, lastStep, type, registerCode});
        stepOne()->setPhoneNumber(kPhone);
        stepOne()->setIdNumber(kPid);
        // The call is finished before the lookup, so `value(0)` yields null when no OTP page was
        // opened; callers check this with QVERIFY.
        finish(stepOne()->callStepOne(false));
        return module.entriesOf("ekyc_otp/EKycOtp").value(0);
    }

    // The step-one OTP page for the step-one numbers, opened without a call.
    static NavigatorEntry* openStepOnePage(test::TestModule& module) {
        stepOne()->setPhoneNumber(kPhone);
        stepOne()->setIdNumber(kPid);
        // No service call is made here, so no new session exists yet; the countdown test obtains
        // one through a resend.
        return EKycOtpPageState::open(module.navigator(), "OTP_STEP_ONE", "LEAD-01");
    }

private slots:
    // The service runs for the whole class and is stopped only in `cleanupTestCase`.
    void initTestCase() { m_service.start(); }
    void init() {
        m_service.trust();
        // The notifier's counters outlive individual pages, so resetting AppScope on both sides of
        // each test is what keeps tests independent.
        AppScope::instance().reset();
    }
    void cleanup() { AppScope::instance().reset(); }
    void cleanupTestCase() { m_service.stop(); }

    // The code is what the boxes show, in box order, whatever order they were typed in.
    void codeFollowsTheBoxes() {
        test::TestModule module;
        NavigatorEntry* page =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_ONE", "LEAD-01");
        EKycOtpPageState* state = stateOf(page);
        // `onBoxChanged` returns the box that should take focus: filling box 0 moves the focus to
        // box 1.
        QCOMPARE(state->onBoxChanged(0, "1"), 1);
        QCOMPARE(otpState()->firstOtpDigit(), "1");
        for (int box = 1; box < 6; ++box)
            state->onBoxChanged(box, QString::number(box + 1));
        QCOMPARE(otpState()->otp(), "123456");
        QVERIFY(otpState()->isOtpComplete());

        // Emptying the third box moves the focus back and leaves a five-digit code.
        QCOMPARE(state->onBoxChanged(2, ""), 1);
        // The code joins only non-empty boxes, so the gap disappears: "12" + "" + "456" gives
        // "12456".
        QCOMPARE(otpState()->otp(), "12456");
        QVERIFY(!otpState()->isOtpComplete());
        // Refilling box 2 moves the focus forward to box 3, and the six boxes are complete again.
        QCOMPARE(state->onBoxChanged(2, "9"), 3);
        QCOMPARE(otpState()->otp(), "129456");
        QCOMPARE(otpState()->otpDigits(), (QStringList{"1", "2", "9", "4", "5", "6"}));
        QVERIFY(otpState()->isOtpComplete());

        // Box 6 keeps the focus when it fills, box 1 when it empties.
        QCOMPARE(state->onBoxChanged(5, "7"), 5);
        // Box 0 has no box before it, so it keeps the focus when emptied.
        QCOMPARE(state->onBoxChanged(0, ""), 0);
        // Only a box's first character counts.
        state->onBoxChanged(0, "85");
        // Only "8" of "85" is kept, so the boxes read 8, 2, 9, 4, 5, 7.
        QCOMPARE(otpState()->otp(), "829457");
    }

    // A new page starts from empty boxes and an empty code; the counters carry on.
    void openingAPageEmptiesTheCode() {
        test::TestModule module;
        NavigatorEntry* first =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_ONE", "LEAD-01");
        typeCode(first, "123456");
        // Both counters are raised on the first page to show that they survive the page's removal.
        otpState()->increaseWrongOtpCount(first);
        // `increaseResendOtpCount` returns true while under the limit; three calls in a row
        // succeed in `fourthResendRestartsTheCountdownThenClosesThePage`.
        QVERIFY(otpState()->increaseResendOtpCount());
        module.navigator().remove(first);

        NavigatorEntry* next =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_FOUR", "LEAD-01");
        // Opening a page clears the code and the digits, but leaves the wrong and resend counts at
        // 1.
        QCOMPARE(otpState()->otp(), QString());
        QCOMPARE(otpState()->firstOtpDigit(), QString());
        QVERIFY(!otpState()->isOtpComplete());
        QCOMPARE(otpState()->wrongOtpCount(), 1);
        QCOMPARE(otpState()->resendOtpCount(), 1);

        // "Quay lại" resets everything and closes the page; the system back action resets nothing.
        stateOf(next)->onBack();
        // `onBack` removes the page itself, as well as zeroing both counters.
        QVERIFY(!module.navigator().contains(next));
        QCOMPARE(otpState()->wrongOtpCount(), 0);
        QCOMPARE(otpState()->resendOtpCount(), 0);
        NavigatorEntry* third =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_ONE", "LEAD-01");
        otpState()->increaseWrongOtpCount(third);
        // A second page is stacked on the third, so that `back()` has something to pop; the wrong
        // count of 1 survives the pop.
        EKycOtpPageState::open(module.navigator(), "OTP_STEP_ONE", "LEAD-01");
        QVERIFY(module.navigator().back());
        QCOMPARE(otpState()->wrongOtpCount(), 1);
    }

    void countdownRunsInVirtualTime() {
        test::TestModule module;
        NavigatorEntry* page = openStepOnePage(module);
        EKycOtpPageState* state = stateOf(page);
        // The countdown starts at 180 seconds and falls by one on each 1000 ms tick.
        QCOMPARE(state->secondsLeft(), 180);
        QVERIFY(!state->isExpired());
        module.advance(1000);
        QCOMPARE(state->secondsLeft(), 179);
        // After 1000 + 179000 = 180000 ms the display shows 0, but the page is not yet expired;
        // expiry arrives on the next tick, at 181000 ms.
        module.advance(179000);
        QCOMPARE(state->secondsLeft(), 0);
        QVERIFY(!state->isExpired());

        // The resend link is inert until the tick after the one that showed 0.
        state->onResend();
        // A resend before expiry is ignored: the count stays 0 and no request is made.
        QCOMPARE(otpState()->resendOtpCount(), 0);
        module.advance(1000);
        QVERIFY(state->isExpired());
        // Further ticks leave the display at 0 rather than going negative.
        module.advance(5000);
        QCOMPARE(state->secondsLeft(), 0);

        // A resend after expiry restarts the countdown at 180, raises the count, and asks the
        // service for a new code.
        state->onResend();
        QCOMPARE(state->secondsLeft(), 180);
        QVERIFY(!state->isExpired());
        QCOMPARE(otpState()->resendOtpCount(), 1);
        // The resend's request runs asynchronously, so the new session is awaited with QTRY before
        // the register requests are counted.
        QTRY_VERIFY(!stepOne()->sessionToConfirmed().isEmpty());
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 1);
        module.advance(1000);
        QCOMPARE(state->secondsLeft(), 179);

        // The countdown ends with its page.
        const int timersBefore = module.timers().pendingCount();
        QPointer<EKycOtpPageState> gone = state;
        module.navigator().remove(page);
        // The state is destroyed through a deferred delete, so posted DeferredDelete events are
        // flushed before the QPointer can read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
        QCOMPARE(module.timers().pendingCount(), timersBefore - 1);
    }

    // A page of the customer before, still drawn leaving after the module closed or started
    // again, neither counts down nor offers its resend to the next customer.
    void countdownStopsWithItsRun() {
        test::TestModule module;
        EKycOtpPageState* state = stateOf(openStepOnePage(module));
        module.advance(1000);
        QCOMPARE(state->secondsLeft(), 179);

        // Ending the run stops the countdown: 200000 ms later the display still shows 179 and the
        // page never expires.
        ModuleRun::instance().end();
        module.advance(200000);
        QCOMPARE(state->secondsLeft(), 179);
        QVERIFY(!state->isExpired());
    }

    void fourthResendRestartsTheCountdownThenClosesThePage() {
        test::TestModule module;
        NavigatorEntry* page =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_FOUR", "LEAD-01");
        // Three resends use up the allowance, so the next resend is the fourth.
        for (int i = 0; i < 3; ++i)
            QVERIFY(otpState()->increaseResendOtpCount());
        QSignalSpy countdown(stateOf(page), &EKycOtpPageState::countdownChanged);
        // 181000 ms expires the countdown so that the resend link is live; the spy is then cleared
        // to count only what the resend emits.
        module.advance(181000);
        countdown.clear();
        stateOf(page)->onResend();
        // One `countdownChanged` is emitted for the restart before the page closes with the limit
        // toast, and no registerOTP request is sent.
        QCOMPARE(countdown.size(), 1);
        QVERIFY(!module.navigator().contains(page));
        QCOMPARE(module.toasts(), (Toasts{{EKycOTPNotifier::kLimitText, true}}));
        QCOMPARE(requestsTo(m_service.sim(), "registerOTP").size(), 0);
    }

    // Maps a last step and a lead type to the page that resumes the flow, where an empty optional
    // means the OTP page stays. In NORMAL rows, empty, "1-1", "1-9" and "10" go to StepTwo. "2-0",
    // "2-7" and "3-0" to "3-2" go to StepThree. "3-3" goes to StepFourPointOne, and "4-1" and
    // "4-2" go to StepFourPointTwo. "3-4", "3", "4-3", "4", "5", a letter and "3-3 " with a
    // trailing blank all stay. Any SPECIAL type, matched regardless of case and surrounding
    // blanks, goes to StepTwo and carries the last step as its argument.
    void resumeTable_data() {
        QTest::addColumn<QString>("lastStep");
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<FlowPage>>("target");
        QTest::addColumn<QString>("argument");
        using P = std::optional<FlowPage>;
        QTest::newRow("empty") << ""
                               << "NORMAL" << P(FlowPage::StepTwo) << "";
        QTest::newRow("1-1") << "1-1"
                             << "NORMAL" << P(FlowPage::StepTwo) << "";
        QTest::newRow("10") << "10"
                            << "NORMAL" << P(FlowPage::StepTwo) << "";
        QTest::newRow("1-9") << "1-9"
                             << "NORMAL" << P(FlowPage::StepTwo) << "";
        QTest::newRow("2-0") << "2-0"
                             << "NORMAL" << P(FlowPage::StepThree) << "";
        QTest::newRow("2-7") << "2-7"
                             << "NORMAL" << P(FlowPage::StepThree) << "";
        QTest::newRow("3-0") << "3-0"
                             << "NORMAL" << P(FlowPage::StepThree) << "";
        QTest::newRow("3-1") << "3-1"
                             << "NORMAL" << P(FlowPage::StepThree) << "";
        QTest::newRow("3-2") << "3-2"
                             << "NORMAL" << P(FlowPage::StepThree) << "";
        QTest::newRow("3-3") << "3-3"
                             << "NORMAL" << P(FlowPage::StepFourPointOne) << "";
        QTest::newRow("3-4") << "3-4"
                             << "NORMAL" << P() << "";
        QTest::newRow("3") << "3"
                           << "NORMAL" << P() << "";
        QTest::newRow("4-1") << "4-1"
                             << "NORMAL" << P(FlowPage::StepFourPointTwo) << "";
        QTest::newRow("4-2") << "4-2"
                             << "NORMAL" << P(FlowPage::StepFourPointTwo) << "";
        QTest::newRow("4-3") << "4-3"
                             << "NORMAL" << P() << "";
        QTest::newRow("4") << "4"
                           << "NORMAL" << P() << "";
        QTest::newRow("5") << "5"
                           << "NORMAL" << P() << "";
        QTest::newRow("letter") << "a"
                                << "NORMAL" << P() << "";
        QTest::newRow("3-3 with a blank") << "3-3 "
                                          << "NORMAL" << P() << "";
        QTest::newRow("special") << "3-3"
                                 << "SPECIAL" << P(FlowPage::StepTwo) << "3-3";
        QTest::newRow("special, lower case, blanks")
            << "3-3"
            << "  special " << P(FlowPage::StepTwo) << "3-3";
        QTest::newRow("special with empty step") << ""
                                                 << "Special" << P(FlowPage::StepTwo) << "";
        QTest::newRow("special, letter step") << "x"
                                              << "SPECIAL" << P(FlowPage::StepTwo) << "x";
    }
    void resumeTable() {
        QFETCH(QString, lastStep);
        QFETCH(QString, type);
        QFETCH(std::optional<FlowPage>, target);
        QFETCH(QString, argument);
        test::TestModule module;
        // A page below the OTP page lets the test tell a replacement apart from a push.
        NavigatorEntry* home = module.navigator().push(NavigatorEntry::Page, "home");
        NavigatorEntry* page =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_ONE", "LEAD-01");
        // The navigator is passed the OTP page so that the target can take its place.
        otpState()->navigateLastStep(page, lastStep, type);
        if (!target) {
            // When there is no target, nothing is pushed or removed.
            QCOMPARE(module.navigator().top(), page);
            return;
        }
        // The OTP page is replaced, in its place above the page below it.
        QCOMPARE(module.navigator().entries().size(), 2);
        QCOMPARE(module.navigator().entries().first(), home);
        NavigatorEntry* opened = module.navigator().top();
        // `flowPageUrl` gives the component expected for each target; placeholder pages
        // additionally carry the target's title.
        QCOMPARE(opened->component(), flowPageUrl(*target));
        if (opened->component() == Navigator::qmlUrl("main/EKycPlaceholderPage"))
            QCOMPARE(opened->properties().value("title").toString(), flowPageTitle(*target));
        // The services page loads as it opens; here the lead and the cards are both refused
        // (no token: the expired-session and generic texts each), before the next test starts.
        if (*target == FlowPage::StepFourPointTwo)
            QTRY_COMPARE(module.toasts().size(), 4);
        if (*target == FlowPage::StepTwo)
            QCOMPARE(flowPageArguments(opened).value("lastStep").toString(), argument);
    }

    // Rejected codes count across both modes of the page; a success resets nothing.
    void wrongCodesCountAcrossBothModes() {
        test::TestModule module;
        NavigatorEntry* page = registerLead(module);
        QVERIFY(page);
        // Each wrong code raises the count by one: 1, then 2.
        for (int i = 1; i <= 2; ++i) {
            typeCode(page, kWrongCode);
            finish(otpState()->stepOneConfirmOTP(page));
            QCOMPARE(otpState()->wrongOtpCount(), i);
            // The code is emptied after every answer, the boxes with it, and the page's
            // button no longer offers to confirm.
            QCOMPARE(otpState()->otp(), QString());
            // `QStringList(6)` is six empty strings, one for each cleared box.
            QCOMPARE(otpState()->otpDigits(), QStringList(6));
            QVERIFY(!otpState()->isOtpComplete());
        }
        QCOMPARE(module.toasts().size(), 2); // the service client's toasts
        // The first toast's flag is true.
        QVERIFY(module.toasts().first().second);

        // A confirmation with an empty code is still refused with the length toast.
        finish(otpState()->stepOneConfirmOTP(page));
        QCOMPARE(module.toasts().last(),
                 (QPair<QString, bool>{EKycOTPNotifier::kLengthText, true}));
        // Still two requests: the empty code was refused before reaching the service.
        QCOMPARE(requestsTo(m_service.sim(), kConfirm).size(), 2);

        typeCode(page, kRightCode);
        // The accepted code replaces the OTP page with StepTwo, stores the JWT and sends the
        // event. The wrong count stays at 2, because success resets nothing.
        finish(otpState()->stepOneConfirmOTP(page));
        QVERIFY(!module.navigator().contains(page));
        QCOMPARE(module.entriesOf(flowPageUrl(FlowPage::StepTwo)).size(), 1);
        QVERIFY(AppData::instance().getValue("JWT"));
        QCOMPARE(eventsSent(module).last(), "REGISTER_eKYC_OTP");
        QCOMPARE(otpState()->wrongOtpCount(), 2);
        QVERIFY(!otpState()->isLoading());

        // Step four asks for the final code and opens the page in its own mode.
        const StepOneResponseModel final = await(StepFourApi().registerOTPFinalStep());
        stepOne()->setSessionToConfirmed(final.data.sessionToConfirmed);
        NavigatorEntry* finalPage =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_FOUR", "LEAD-01");
        typeCode(finalPage, kWrongCode);
        finish(otpState()->stepFourConfirmOTP(finalPage));
        // The count continues from step one's 2, reaching 3.
        QCOMPARE(otpState()->wrongOtpCount(), 3);
        QVERIFY(module.navigator().contains(finalPage));
        // In this mode the rejected code stays, ready to be sent again.
        QCOMPARE(otpState()->otp(), kWrongCode);

        module.clearLines();
        // Re-sending the kept wrong code is the fourth rejection overall. It closes the page,
        // zeroes the count and shows the limit toast.
        stateOf(finalPage)->onConfirm();
        // The first logged line names the call that `onConfirm` started in this mode.
        QCOMPARE(module.lines().value(0), "Step four confirm OTP");
        QTRY_VERIFY(!otpState()->isLoading());
        QVERIFY(!module.navigator().contains(finalPage));
        QCOMPARE(otpState()->wrongOtpCount(), 0);
        QCOMPARE(module.toasts().last(), (QPair<QString, bool>{EKycOTPNotifier::kLimitText, true}));
    }

    void confirmedFinalCodeOpensTheSuccessPage() {
        test::TestModule module;
        // A lead created at step "4-2" provides the JWT that the final register call needs.
        AppData::instance().setValue("JWT", m_service.sim().createLead({kPhone, kPid, "4-2"}));
        const StepOneResponseModel final = await(StepFourApi().registerOTPFinalStep());
        stepOne()->setSessionToConfirmed(final.data.sessionToConfirmed);
        NavigatorEntry* page =
            EKycOtpPageState::open(module.navigator(), "OTP_STEP_FOUR", "LEAD-01");
        typeCode(page, kRightCode);
        finish(otpState()->stepFourConfirmOTP(page));
        // Only the confirm event is sent in this mode.
        QCOMPARE(eventsSent(module), QStringList{"REGISTER_eKYC_CONFIRM_OTP"});
        NavigatorEntry* success = module.navigator().top();
        QCOMPARE(success->component(), flowPageUrl(FlowPage::Success));
        // The success page is pushed over the OTP page rather than replacing it, so two entries
        // remain.
        QCOMPARE(module.navigator().entries().size(), 2); // on top of the OTP page
        QVERIFY(!otpState()->isLoading());
    }

    void resumeAfterTheStepOneCode() {
        test::TestModule module;
        // The preset last step "3-3" and the type " special" take the special row of the resume
        // table once the code is confirmed.
        NavigatorEntry* page = registerLead(module, "LEAD-09", "3-3", " special");
        typeCode(page, kRightCode);
        finish(otpState()->stepOneConfirmOTP(page));
        NavigatorEntry* opened = module.navigator().top();
        QCOMPARE(opened->component(), flowPageUrl(FlowPage::StepTwo));
        // The step is passed to StepTwo unchanged.
        QCOMPARE(flowPageArguments(opened).value("lastStep").toString(), "3-3");
    }

    // "LEAD-04" and "LEAD-05": a dialog instead of the resume, no event, no token, no count.
    void existingCustomerDialogs_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("canLaunch");
        QTest::newRow("LEAD-04") << "LEAD-04" << true;
        QTest::newRow("LEAD-05, link opens") << "LEAD-05" << true;
        QTest::newRow("LEAD-05, no app for the link") << "LEAD-05" << false;
    }
    void existingCustomerDialogs() {
        QFETCH(QString, code);
        QFETCH(bool, canLaunch);
        test::TestModule module;
        module.urls().setCanLaunch(canLaunch);
        NavigatorEntry* page = registerLead(module);
        // The host is cleared after registration, before the checks that follow.
        module.host().clear();
        sim::ScriptedReply reply;
        reply.code = code;
        // Only the reply's message field is overridden. The code field selects the dialog case.
        reply.set = {{"/message", "Quý khách đã có tài khoản, vui lòng tải ứng dụng"}};
        m_service.sim().script(kConfirm, reply);
        typeCode(page, kRightCode);
        finish(otpState()->stepOneConfirmOTP(page));

        // The page stays, with no event, no JWT and no wrong count, because the dialog takes the
        // place of the resume.
        QVERIFY(module.navigator().contains(page));
        QVERIFY(eventsSent(module).isEmpty());
        QVERIFY(!AppData::instance().getValue("JWT"));
        QCOMPARE(otpState()->wrongOtpCount(), 0);
        const auto dialogs = module.entriesOf("step_one/EKycNoticeDialog");
        QCOMPARE(dialogs.size(), 1);
        const QVariantMap shown = dialogs.first()->properties();
        QCOMPARE(shown.value("title").toString(), "Thông báo");
        QCOMPARE(shown.value("buttons").toStringList(), QStringList{"Đồng ý"});
        // LEAD-04 shows fixed paragraphs that include the notifier's hotline and ignores the
        // service message; LEAD-05 shows the service message as its only paragraph.
        if (code == "LEAD-04") {
            QCOMPARE(shown.value("paragraphs").toStringList(),
                     (QStringList{"Quý khách đã sở hữu tài khoản Talvik Qel, vui lòng đăng nhập "
                                  "Talvik Qel để thực hiện mở tài khoản mới.",
                                  "Trường hợp quên thông tin, Quý khách vui lòng liên hệ hotline " +
                                      EKycOTPNotifier::hotline() +
                                      " hoặc ra chi nhánh gần nhất để được hỗ trợ."}));
        } else {
            QCOMPARE(shown.value("paragraphs").toStringList(),
                     QStringList{"Quý khách đã có tài khoản, vui lòng tải ứng dụng"});
        }
        // Popping with result 0 chooses the only button, and `advance(0)` runs the work that the
        // pop queued.
        module.navigator().pop(dialogs.first(), 0);
        module.advance(0);
        QVERIFY(!module.navigator().contains(dialogs.first()));
        // Only LEAD-05 opens the registration link, and only when a handler can launch it.
        // Otherwise a toast with a false flag reports that no app was found.
        const bool launched = code == "LEAD-05" && canLaunch;
        QCOMPARE(module.urls().launched(),
                 launched ? QList<QUrl>{EKycOTPNotifier::registrationLink()} : QList<QUrl>{});
        if (code == "LEAD-05" && !canLaunch)
            QCOMPARE(module.toasts(), (Toasts{{"Lỗi không tìm thấy Talvik QEL", false}}));
        else
            QVERIFY(module.toasts().isEmpty());
        QCOMPARE(EKycOTPNotifier::registrationLink().scheme(), "https");
        QCOMPARE(EKycOTPNotifier::registrationLink().path(), "/dang-ky");
    }

    // The "LEAD-05" dialog's content scrolls: a long message of the service shows whole, its
    // hotline at the end included; only a text no service writes is cut, at its start.
    void lead05DialogKeepsTheWholeMessage_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("whole");
        // The message is built from a repeated sentence, then cut to 404 characters minus the
        // hotline sentence's length, so that appending the hotline makes it exactly 404 characters
        // and ending with the hotline.
        const QString hotline = QStringLiteral(" Quý khách vui lòng gọi hotline 1900 0000.");
        QString long404 =
            QStringLiteral("Số điện thoại này đã được đăng ký cho một tài khoản Talvik Qel khác. ")
                .repeated(5);
        long404 = long404.left(404 - hotline.size()) + hotline;
        QTest::newRow("404 characters") << long404 << true;
        // Eleven newline-ended lines plus the trimmed hotline sentence give twelve lines.
        QTest::newRow("twelve lines")
            << QStringLiteral("Dòng thông báo.\n").repeated(11) + hotline.trimmed() << true;
        // "Lỗi " is four characters, so 25000 repeats give 100000 characters, which is expected to
        // be cut.
        QTest::newRow("a hundred thousand characters")
            << QStringLiteral("Lỗi ").repeated(25'000) << false;
    }
    void lead05DialogKeepsTheWholeMessage() {
        QFETCH(QString, message);
        QFETCH(bool, whole);
        test::TestModule module;
        NavigatorEntry* page = registerLead(module);
        sim::ScriptedReply reply;
        reply.code = QStringLiteral("LEAD-05");
        // The message goes into the reply as a std::string field.
        reply.set = {{"/message", message.toStdString()}};
        m_service.sim().script(kConfirm, reply);
        typeCode(page, kRightCode);
        finish(otpState()->stepOneConfirmOTP(page));

        const auto dialogs = module.entriesOf("step_one/EKycNoticeDialog");
        QCOMPARE(dialogs.size(), 1);
        const QStringList shown = dialogs.first()->properties().value("paragraphs").toStringList();
        QCOMPARE(shown.size(), 1);
        if (whole) {
            QCOMPARE(shown.first(), message);
        } else {
            // A cut message ends with an ellipsis, and what precedes the ellipsis is the message's
            // own start.
            QVERIFY(shown.first().endsWith(u'…'));
            QVERIFY(message.startsWith(shown.first().chopped(1)));
            // The size is printed on failure, so an overlong cut shows its length.
            QVERIFY2(shown.first().size() < 10'000,
                     qPrintable(QString::number(shown.first().size())));
        }
    }

    void successWithoutTokenStays() {
        test::TestModule module;
        NavigatorEntry* page = registerLead(module);
        sim::ScriptedReply reply;
        // A success whose JWT is empty is treated as an error: a toast sits on top, the page
        // stays, the event is still sent, and the code is cleared.
        reply.set = {{"/data/jwt", ""}};
        m_service.sim().script(kConfirm, reply);
        typeCode(page, kRightCode);
        finish(otpState()->stepOneConfirmOTP(page));
        QCOMPARE(module.navigator().top(), module.entriesOf("EKycToast").value(0));
        QVERIFY(module.navigator().contains(page));
        QCOMPARE(module.toasts(), (Toasts{{EKycOTPNotifier::kErrorText, true}}));
        QCOMPARE(eventsSent(module).last(), "REGISTER_eKYC_OTP");
        QCOMPARE(otpState()->otp(), QString());
    }

    // The customer leaves the OTP page (the platform's back action) while the code is being
    // confirmed: the spinner goes with the page, and an OTP page opened afresh confirms its own
    // code at once. The late answer of the first code opens nothing, whatever it holds, and
    // leaves the new page's spinner to the new page's confirmation.
    // While the code is being confirmed, the boxes and the resend link are refused, whatever
    // brought them: the code sent is the one shown, and no new code is asked for meanwhile.
    void inputRefusedWhileConfirming() {
        test::TestModule module;
        NavigatorEntry* page = registerLead(module);
        QVERIFY(page);
        // The countdown is expired first so that the resend would otherwise be live, which makes
        // its refusal meaningful.
        module.advance(181000);
        QVERIFY(stateOf(page)->isExpired());
        sim::ScriptedReply held;
        // A held reply keeps the confirmation pending until `releaseHeld`.
        held.hold = true;
        m_service.sim().script(kConfirm, held);
        typeCode(page, kRightCode);
        stateOf(page)->onConfirm();
        // QTRY waits until the request has actually reached the simulator and is held.
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        // The focus still answers, but the code does not change while confirming.
        QCOMPARE(stateOf(page)->onBoxChanged(5, ""), 5);
        stateOf(page)->onBoxChanged(0, "9");
        stateOf(page)->onResend();
        QCOMPARE(otpState()->otp(), kRightCode);
        QCOMPARE(otpState()->resendOtpCount(), 0);
        // Still expired: the refused resend neither restarted the countdown nor raised the count.
        QVERIFY(stateOf(page)->isExpired());
        m_service.sim().releaseHeld();
        QTRY_VERIFY(!otpState()->isLoading());
        // One request only: the boxes and the resend sent nothing further.
        QCOMPARE(requestsTo(m_service.sim(), kConfirm).size(), 1);
    }

    void confirmationAnsweredAfterThePageWasLeft_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("step one") << QString(EKycOTPNotifier::kStepOneMode);
        QTest::newRow("step four") << QString(EKycOTPNotifier::kStepFourMode);
    }
    void confirmationAnsweredAfterThePageWasLeft() {
        QFETCH(QString, mode);
        test::TestModule module;
        NavigatorEntry* below = module.navigator().push(NavigatorEntry::Page, "home");
        const bool stepFour = mode == EKycOTPNotifier::kStepFourMode;
        // Opens a page in either mode. Step one goes through `callStepOne` and needs a preset
        // lead, while step four first obtains a session from the final register call, which needs
        // a JWT.
        const auto openOtpPage = [&]() -> NavigatorEntry* {
            if (!stepFour) {
                finish(stepOne()->callStepOne(false));
                return module.entriesOf("ekyc_otp/EKycOtp").value(0);
            }
            const StepOneResponseModel final = await(StepFourApi().registerOTPFinalStep());
            stepOne()->setSessionToConfirmed(final.data.sessionToConfirmed);
            return EKycOtpPageState::open(module.navigator(), mode, "LEAD-01");
        };
        // Lead setup must precede the lambda's first call.
        if (stepFour)
            AppData::instance().setValue("JWT", m_service.sim().createLead({kPhone, kPid, "4-2"}));
        else
            m_service.sim().presetLead({kPhone, kPid, {}, "NORMAL", "LEAD-01"});
        stepOne()->setPhoneNumber(kPhone);
        stepOne()->setIdNumber(kPid);
        NavigatorEntry* page = openOtpPage();
        QVERIFY(page);
        const QString path = stepFour ? kFinalConfirm : kConfirm;
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script(path, held);
        typeCode(page, kRightCode);
        // The task is kept but not finished, so it stays suspended on the held reply while the
        // page is left.
        QCoro::Task<> confirming =
            stepFour ? otpState()->stepFourConfirmOTP(page) : otpState()->stepOneConfirmOTP(page);
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        QVERIFY(otpState()->isLoading());
        QSignalSpy changed(otpState(), &EKycOTPNotifier::changed);
        // Leaving the page lowers the loading flag at once and emits `changed`, so the spinner
        // goes with the page.
        QVERIFY(module.navigator().back());
        QVERIFY(!otpState()->isLoading());
        QVERIFY(!changed.isEmpty());
        QCOMPARE(module.navigator().topPage(), below);

        // The fresh page is not loading even though the first confirmation is still outstanding.
        NavigatorEntry* fresh = openOtpPage();
        QVERIFY(fresh && fresh != page);
        QVERIFY(!otpState()->isLoading());
        sim::ScriptedReply late;
        // The delay keeps the second confirmation pending while the first is released.
        late.delayMs = 1500;
        m_service.sim().script(path, late);
        typeCode(fresh, kRightCode);
        QCoro::Task<> confirmingAgain =
            stepFour ? otpState()->stepFourConfirmOTP(fresh) : otpState()->stepOneConfirmOTP(fresh);
        QTRY_COMPARE(requestsTo(m_service.sim(), path).size(), 2);
        // The stack size is recorded to show that the late answer opens nothing.
        const int stacked = module.navigator().count();
        module.clearLines();

        // The first answer is released and finished. Loading stays true because it belongs to the
        // second confirmation, no event is sent, and exactly one "dropped" line is logged.
        m_service.sim().releaseHeld();
        finish(std::move(confirming));
        QCOMPARE(module.navigator().count(), stacked);
        QCOMPARE(module.navigator().topPage(), fresh);
        QVERIFY(otpState()->isLoading());
        QVERIFY(!eventsSent(module).contains("REGISTER_eKYC_OTP"));
        QVERIFY(!eventsSent(module).contains("REGISTER_eKYC_CONFIRM_OTP"));
        QCOMPARE(module.lines().filter("dropped").size(), 1);

        // The second confirmation completes normally, lowering the flag and opening StepTwo or the
        // success page.
        finish(std::move(confirmingAgain));
        QVERIFY(!otpState()->isLoading());
        QCOMPARE(module.navigator().topPage()->component(),
                 flowPageUrl(stepFour ? FlowPage::Success : FlowPage::StepTwo));
    }

    // A call that fails with an error keeps the code, counts nothing and lowers the flag.
    void failedCallsKeepTheCode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<Toasts>("toasts");
        const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
        const QString error = EKycOTPNotifier::kErrorText;
        // A dropped connection yields only the notifier's error toast. A 500 answer yields the
        // generic text twice, flagged true and then false, followed by the error toast.
        QTest::newRow("step one, dropped") << "OTP_STEP_ONE" << 0 << Toasts{{error, true}};
        QTest::newRow("step one, 500")
            << "OTP_STEP_ONE" << 500 << Toasts{{generic, true}, {generic, false}, {error, true}};
        QTest::newRow("step four, dropped") << "OTP_STEP_FOUR" << 0 << Toasts{{error, true}};
        QTest::newRow("step four, 500")
            << "OTP_STEP_FOUR" << 500 << Toasts{{generic, true}, {generic, false}, {error, true}};
    }
    void failedCallsKeepTheCode() {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(Toasts, toasts);
        test::TestModule module;
        const bool stepFour = mode == EKycOTPNotifier::kStepFourMode;
        NavigatorEntry* page = nullptr;
        if (stepFour) {
            AppData::instance().setValue("JWT", m_service.sim().createLead({kPhone, kPid, "4-2"}));
            // Step four opens straight into the page with a JWT; the confirmation is failed by the
            // script, so no session is obtained first.
            page = EKycOtpPageState::open(module.navigator(), mode, "LEAD-01");
        } else {
            page = registerLead(module);
        }
        sim::ScriptedReply reply;
        // A status of 0 in the table stands for a dropped connection rather than an HTTP status.
        if (status == 0)
            reply.dropConnection = true;
        else
            reply.httpStatus = status;
        m_service.sim().script(stepFour ? kFinalConfirm : kConfirm, reply);
        typeCode(page, kRightCode);
        if (stepFour)
            finish(otpState()->stepFourConfirmOTP(page));
        else
            finish(otpState()->stepOneConfirmOTP(page));
        QCOMPARE(module.toasts(), toasts);
        // A failed call keeps the code, counts nothing, lowers the flag and leaves the page in
        // place.
        QCOMPARE(otpState()->otp(), kRightCode);
        QCOMPARE(otpState()->wrongOtpCount(), 0);
        QVERIFY(!otpState()->isLoading());
        QVERIFY(module.navigator().contains(page));
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEKycOtp)
#include "tst_ekyc_otp.moc"
