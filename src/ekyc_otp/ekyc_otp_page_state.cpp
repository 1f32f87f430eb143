#include "ekyc_otp/ekyc_otp_page_state.h"

#include "ekyc_otp/ekyc_otp_notifier.h"
#include "helpers/app_config.h"
#include "helpers/console.h"
#include "helpers/module_run.h"
#include "main/app_scope.h"
#include "step_one/ekyc_step_one_notifier.h"

#include <QPointer>

namespace ekyc {

namespace {

EKycOTPNotifier* otpState() {
    return AppScope::instance().get<EKycOTPNotifier>();
}

} // namespace

EKycOtpPageState::EKycOtpPageState(QString otpType, QString leadCode, QObject* parent)
    : QObject(parent)
    , m_otpType(std::move(otpType))
    , m_leadCode(std::move(leadCode)) {
    // The boxes of a new page are empty, so the code must be too, or an old code would be sent.
    otpState()->startEntry();
    startCountdown();
}

EKycOtpPageState::~EKycOtpPageState() {
    m_timer.cancel();
}

NavigatorEntry* EKycOtpPageState::open(Navigator& navigator, const QString& otpType,
                                       const QString& leadCode) {
    return navigator.push(
        NavigatorEntry::Page, Navigator::qmlUrl(QStringLiteral("ekyc_otp/EKycOtp")),
        {{QStringLiteral("otpType"), otpType}, {QStringLiteral("leadCode"), leadCode}},
        new EKycOtpPageState(otpType, leadCode));
}

NavigatorEntry* EKycOtpPageState::entry() const {
    return qobject_cast<NavigatorEntry*>(parent());
}

void EKycOtpPageState::startCountdown() {
    m_timer.cancel();
    m_secondsLeft = kCountdownSeconds;
    m_isExpired = false;
    QPointer<EKycOtpPageState> self = this;
    m_timer = Timers::current().periodic(1000, ModuleRun::instance().bound([self] {
        if (self)
            self->tick();
    }));
    emit countdownChanged();
}

void EKycOtpPageState::tick() {
    if (m_secondsLeft == 0) {
        m_isExpired = true;
        m_timer.cancel();
    } else {
        --m_secondsLeft;
    }
    emit countdownChanged();
}

int EKycOtpPageState::onBoxChanged(int box, const QString& text) {
    EKycOTPNotifier* otp = otpState();
    // The code being confirmed is what the boxes held when it was sent.
    if (otp->isLoading())
        return box;
    if (text.isEmpty()) {
        otp->subStractOtp(box);
        return box > 0 ? box - 1 : box;
    }
    otp->setOtp(box, text);
    return box < EKycOTPNotifier::kOtpLength - 1 ? box + 1 : box;
}

void EKycOtpPageState::onResend() {
    // No new code is asked for while the page's code is being confirmed.
    if (!m_isExpired || otpState()->isLoading())
        return;
    // The countdown starts again before the resend is judged, even when it is then refused.
    startCountdown();
    EKycStepOneNotifier* stepOne = AppScope::instance().get<EKycStepOneNotifier>();
    if (m_otpType == EKycOTPNotifier::kStepOneMode)
        stepOne->resendOtp(entry());
    else if (m_otpType == EKycOTPNotifier::kStepFourMode)
        stepOne->resendOtpStepFour(entry());
}

void EKycOtpPageState::onBack() {
    otpState()->clearData();
    if (Navigator* navigator = AppConfig::instance().getBuildContext().navigator)
        navigator->remove(entry());
}

void EKycOtpPageState::onConfirm() {
    EKycOTPNotifier* otp = otpState();
    // The button takes no tap while it is disabled or shows its spinner.
    if (!otp->isOtpComplete() || otp->isLoading())
        return;
    if (m_otpType == EKycOTPNotifier::kStepOneMode) {
        otp->stepOneConfirmOTP(entry());
    } else if (m_otpType == EKycOTPNotifier::kStepFourMode) {
        Console::print(QStringLiteral("Step four confirm OTP"));
        otp->stepFourConfirmOTP(entry());
    }
}

} // namespace ekyc
