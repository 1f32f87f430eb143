/*
 * Holds the OTP entry: the digit boxes, the counts of wrong and resent codes, and the confirmation
 * in flight. It also runs the confirm calls of step one and step four. Each confirm checks and
 * starts a call with beginConfirmation and sends it through a SendingPage for the OTP page. It
 * drops the answer if the notifier is gone or the page was left, otherwise acts on it, and then
 * calls endConfirmation. A step-one success moves the flow on through navigateLastStep; every
 * state change ends with notify().
 */
#include "ekyc_otp/ekyc_otp_notifier.h"

#include "apis/step_four_api.h"
#include "apis/step_one_api.h"
#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "helpers/event_helper.h"
#include "helpers/service_text.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/url_launcher.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_one/notice_dialog.h"

#include <QUrl>

namespace ekyc {

namespace {

// The answer's status is compared with this text exactly, case included.
const QString kSuccess = QStringLiteral("SUCCESS");
// An answer to a code confirmed on an OTP page that the customer has left since (its "Quay
// lại", the platform's back action) concerns nothing on screen: it counts no wrong code and
// opens nothing.
const QString kConfirmCall = QStringLiteral("confirmOTP");

// May give no navigator; every caller checks for null before using it.
Navigator* stack() {
    return AppConfig::instance().getBuildContext().navigator;
}

EKycStepOneNotifier* stepOne() {
    return AppScope::instance().get<EKycStepOneNotifier>();
}

} // namespace

EKycOTPNotifier::EKycOTPNotifier(QObject* parent)
    : QObject(parent)
    , m_digits(kOtpLength) {}

QString EKycOTPNotifier::hotline() {
    return QStringLiteral(EKYC_BANK_HOTLINE);
}

QUrl EKycOTPNotifier::registrationLink() {
    return QUrl(QStringLiteral(EKYC_REGISTRATION_LINK));
}

void EKycOTPNotifier::setOtp(int box, const QString& digit) {
    // An out-of-range box or an empty digit changes nothing; of a longer text only the first
    // character is kept.
    if (box < 0 || box >= kOtpLength || digit.isEmpty())
        return;
    m_digits[box] = digit.left(1);
    const QString code = otp();
    // The completeness flag is only ever set here; it is cleared by subStractOtp and clearOtp.
    if (code.size() == kOtpLength)
        m_isOtpComplete = true;
    // When the code holds exactly one character, the digit just typed is recorded as the first,
    // whatever box it went into.
    if (code.size() == 1)
        m_firstOtpDigit = m_digits[box];
    notify();
}

void EKycOTPNotifier::subStractOtp(int box) {
    // Any deletion marks the code incomplete, even for a box out of range.
    m_isOtpComplete = false;
    if (box >= 0 && box < kOtpLength)
        m_digits[box].clear();
    notify();
}

void EKycOTPNotifier::clearOtp() {
    // Empty boxes cannot be confirmed: the button shows so until six digits are typed again.
    m_isOtpComplete = false;
    // The list holds kOtpLength empty strings, so setOtp can index any box.
    m_digits = QStringList(kOtpLength);
    m_firstOtpDigit.clear();
    notify();
}

void EKycOTPNotifier::clearData() {
    // Unlike startEntry, which only empties the boxes, this also resets both counters and drops
    // any confirmation in flight.
    m_wrongOtpCount = 0;
    m_resendOtpCount = 0;
    m_confirming.clear();
    clearOtp();
}

void EKycOTPNotifier::startEntry() {
    clearOtp();
}

void EKycOTPNotifier::setIsLoading(bool value) {
    // Loading is marked through the same tracker as a confirmation, with no page; the call number
    // it gives is not kept.
    if (value)
        m_confirming.start(nullptr);
    else
        m_confirming.clear();
    notify();
}

void EKycOTPNotifier::increaseWrongOtpCount(NavigatorEntry* otpPage) {
    ++m_wrongOtpCount;
    // Once the count passes kCountLimit it restarts at 0, the limit toast shows and the OTP page
    // is removed from the navigator.
    if (m_wrongOtpCount > kCountLimit) {
        m_wrongOtpCount = 0;
        ToastHelper::showError(kLimitText);
        if (Navigator* navigator = stack())
            navigator->remove(otpPage);
    }
    notify();
}

bool EKycOTPNotifier::increaseResendOtpCount() {
    ++m_resendOtpCount;
    // A resend is allowed while the count is at most kCountLimit; the count keeps rising after
    // refusals.
    const bool allowed = m_resendOtpCount <= kCountLimit;
    if (!allowed)
        ToastHelper::showError(kLimitText);
    notify();
    return allowed;
}

quint64 EKycOTPNotifier::beginConfirmation(const QString& code, NavigatorEntry* otpPage) {
    // A code of the wrong length starts nothing; callers take the 0 returned as no call started.
    if (code.size() != kOtpLength) {
        ToastHelper::showError(kLengthText);
        notify();
        return 0;
    }
    const quint64 call = m_confirming.start(otpPage);
    notify();
    return call;
}

void EKycOTPNotifier::endConfirmation(quint64 call) {
    m_confirming.end(call);
    notify();
}

QCoro::Task<> EKycOTPNotifier::stepOneConfirmOTP(QPointer<NavigatorEntry> otpPage) {
    const QString code = otp();
    const quint64 call = beginConfirmation(code, otpPage);
    if (call == 0)
        co_return;
    const SendingPage sender(otpPage);
    // The coroutine may outlive the notifier across the await, so after it resumes members are
    // touched only while self is set.
    QPointer<EKycOTPNotifier> self = this;
    try {
        const EKycStepOneNotifier* lead = stepOne();
        QCoro::Task<StepOneConfirmOTPResponseModel> confirming = sender.send([&] {
            return StepOneApi().stepOneConfirmOtp(lead->phoneNumber(), lead->idNumber(),
                                                  lead->sessionToConfirmed(), code,
                                                  lead->partnerCode());
        });
        const StepOneConfirmOTPResponseModel answer = co_await std::move(confirming);
        // With the notifier gone, endConfirmation is skipped too, as it would reach a destroyed
        // object.
        if (!self)
            co_return;
        if (!sender.stillThere(kConfirmCall)) {
            endConfirmation(call);
            co_return;
        }
        // Step one empties the boxes on every answer that reaches here; step four keeps them.
        clearOtp();
        if (answer.status == kSuccess) {
            // These two codes come with a success status but open a dialog instead of moving the
            // flow on.
            if (answer.code == QStringLiteral("LEAD-04")) {
                showMyDialog();
            } else if (answer.code == QStringLiteral("LEAD-05")) {
                showMyDialogWithMessage(answer.message);
            } else {
                EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_OTP"));
                // A success without a token is shown as an error, and the OTP page stays.
                if (answer.data.jwt.isEmpty()) {
                    ToastHelper::showError(kErrorText);
                } else {
                    // The token is stored before any step page opens.
                    AppData::instance().setValue(QStringLiteral("JWT"), answer.data.jwt);
                    navigateLastStep(otpPage, answer.data.lastStep, answer.data.type);
                }
            }
        } else {
            // The service client has already shown the answer's message.
            increaseWrongOtpCount(otpPage);
        }
    } catch (...) {
        if (!self)
            co_return;
        if (sender.stillThere(kConfirmCall))
            ToastHelper::showError(kErrorText);
    }
    // Reached after every answer, and after a failure while the notifier still exists.
    endConfirmation(call);
}

QCoro::Task<> EKycOTPNotifier::stepFourConfirmOTP(QPointer<NavigatorEntry> otpPage) {
    const QString code = otp();
    const quint64 call = beginConfirmation(code, otpPage);
    if (call == 0)
        co_return;
    const SendingPage sender(otpPage);
    QPointer<EKycOTPNotifier> self = this;
    try {
        QCoro::Task<FinishResponseModel> confirming = sender.send(
            [&] { return StepFourApi().stepFourConfirmOtp(stepOne()->sessionToConfirmed(), code); });
        const FinishResponseModel answer = co_await std::move(confirming);
        if (!self)
            co_return;
        if (!sender.stillThere(kConfirmCall)) {
            endConfirmation(call);
            co_return;
        }
        // The code stays in the boxes: a rejected code can be sent again as it stands.
        if (answer.status == kSuccess) {
            EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_CONFIRM_OTP"));
            // When moveOn gives no navigator, the success page is not opened.
            if (Navigator* navigator = sender.moveOn())
                openFlowPage(*navigator, FlowPage::Success,
                             {{QStringLiteral("answer"), QVariant::fromValue(answer)}});
        } else {
            increaseWrongOtpCount(otpPage);
        }
    } catch (...) {
        // As in step one: the customer is told, the code stays and no wrong code is counted.
        if (!self)
            co_return;
        if (sender.stillThere(kConfirmCall))
            ToastHelper::showError(kErrorText);
    }
    endConfirmation(call);
}

void EKycOTPNotifier::navigateLastStep(NavigatorEntry* otpPage, const QString& lastStep,
                                       const QString& type) {
    Navigator* navigator = stack();
    if (!navigator)
        return;
    const auto replaceWith = [&](FlowPage page, const QVariantMap& arguments = {}) {
        // Each replacement first moves the OTP page's sender on, and only then opens the new page.
        SendingPage(otpPage).moveOn();
        openFlowPage(*navigator, page, arguments, otpPage);
    };
    const QString lastStepKey = QStringLiteral("lastStep");
    // The type is matched after upper-casing and trimming, so " special" counts; the step is then
    // passed as it came.
    if (type.toUpper().trimmed() == QStringLiteral("SPECIAL")) {
        replaceWith(FlowPage::StepTwo, {{lastStepKey, lastStep}});
        return;
    }
    // An empty step is handled here because front() needs a non-empty string; it goes where step
    // "1" goes.
    if (lastStep.isEmpty()) {
        replaceWith(FlowPage::StepTwo, {{lastStepKey, QString()}});
        return;
    }
    // Only the first character picks the branch: "2-x" opens StepThree and "3-3" opens
    // StepFourPointOne. Values like "3-4", "4-3" or "5" open nothing, and the OTP page stays.
    switch (lastStep.front().unicode()) {
    case '1':
        replaceWith(FlowPage::StepTwo, {{lastStepKey, QString()}});
        break;
    case '2':
        replaceWith(FlowPage::StepThree);
        break;
    case '3':
        if (lastStep == QStringLiteral("3-0") || lastStep == QStringLiteral("3-1") ||
            lastStep == QStringLiteral("3-2"))
            replaceWith(FlowPage::StepThree);
        else if (lastStep == QStringLiteral("3-3"))
            replaceWith(FlowPage::StepFourPointOne);
        break;
    case '4':
        if (lastStep == QStringLiteral("4-1") || lastStep == QStringLiteral("4-2"))
            replaceWith(FlowPage::StepFourPointTwo);
        break;
    default:
        break;
    }
}

// The dialog is opened without waiting, and its button triggers nothing further.
void EKycOTPNotifier::showMyDialog() {
    if (Navigator* navigator = stack())
        NoticeDialog::open(
            *navigator, QStringLiteral("alert_dialog_lead_04"),
            {QStringLiteral("Quý khách đã sở hữu tài khoản Talvik Qel, vui lòng đăng nhập Talvik "
                            "Qel để thực hiện mở tài khoản mới."),
             QStringLiteral("Trường hợp quên thông tin, Quý khách vui lòng liên hệ hotline ") +
                 hotline() + QStringLiteral(" hoặc ra chi nhánh gần nhất để được hỗ trợ.")},
            {kDialogButton});
}

// The message is taken by value so it stays alive in the coroutine frame while the dialog is
// awaited.
QCoro::Task<> EKycOTPNotifier::showMyDialogWithMessage(QString message) {
    Navigator* navigator = stack();
    if (!navigator)
        co_return;
    QPointer<EKycOTPNotifier> self = this;
    const int chosen = co_await NoticeDialog::show(
        *navigator, QStringLiteral("alert_dialog_lead_05"),
        QStringList(shownServiceText(message, kMaxScrolledCharacters, kMaxScrolledLines)),
        QStringList(kDialogButton));
    // Index 0 is the dialog's only button; any other result, or a notifier gone meanwhile, opens
    // nothing.
    if (self && chosen == 0)
        openUrl();
}

QCoro::Task<> EKycOTPNotifier::openUrl() {
    UrlLauncher& launcher = UrlLauncher::current();
    const QUrl link = registrationLink();
    // When nothing on the device can open the link, a toast shows instead.
    if (launcher.canLaunch(link))
        launcher.launch(link);
    else
        ToastHelper::show(kNoAppText);
    co_return;
}

} // namespace ekyc
