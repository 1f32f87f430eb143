#include "step_one/ekyc_step_one_notifier.h"

#include "apis/step_four_api.h"
#include "apis/step_one_api.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc_otp/ekyc_otp_page_state.h"
#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "helpers/console.h"
#include "helpers/event_helper.h"
#include "helpers/module_run.h"
#include "helpers/one_shot.h"
#include "helpers/sending_page.h"
#include "helpers/service_text.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/timers.h"
#include "step_one/notice_dialog.h"

#include <QCoroSignal>
#include <QRegularExpression>

#include <exception>

namespace ekyc {

namespace {

const QString kSuccess = QStringLiteral("SUCCESS");

Navigator* stack() {
    return AppConfig::instance().getBuildContext().navigator;
}

bool isValidPhoneNumber(const QString& phone) {
    static const QRegularExpression pattern(EKycStepOneNotifier::kPhonePattern);
    return phone.size() == 10 && pattern.match(phone).hasMatch();
}

} // namespace

EKycStepOneNotifier::EKycStepOneNotifier(QObject* parent)
    : QObject(parent) {}

void EKycStepOneNotifier::setPhoneNumber(const QString& value) {
    if (value.size() <= 10)
        m_phoneNumber = value;
    if (value.size() == 10) {
        m_phoneNumberError.clear();
        notify();
    }
}

void EKycStepOneNotifier::setIdNumber(const QString& value) {
    // Cleared quietly: the error on screen goes with the next rebuild.
    m_idNumberError.clear();
    if (value.size() <= 12)
        m_idNumber = value;
    if (value.size() == 12) {
        m_idNumberError.clear();
        notify();
    }
}

void EKycStepOneNotifier::onPhoneNumberChanged(const QString& value) {
    if (!isLoading())
        setPhoneNumber(value);
}

void EKycStepOneNotifier::onIdNumberChanged(const QString& value) {
    if (!isLoading())
        setIdNumber(value);
}

void EKycStepOneNotifier::validatePhoneNumber() {
    if (!isValidPhoneNumber(m_phoneNumber)) {
        m_phoneNumberError = kPhoneError;
        notify();
    }
}

void EKycStepOneNotifier::onSubmit() {
    if (isLoading())
        return;
    if (!isValidPhoneNumber(m_phoneNumber)) {
        m_phoneNumberError = kPhoneError;
        notify();
        return;
    }
    // Only the length of the identity-card number is checked.
    if (m_idNumber.size() == 12 || m_idNumber.size() == 9) {
        callStepOne(false);
        return;
    }
    m_idNumberError = kIdNumberError;
    notify();
}

void EKycStepOneNotifier::setIsLoading(bool value) {
    if (value)
        m_submitting.start(nullptr);
    else
        m_submitting.clear();
    notify();
}

void EKycStepOneNotifier::dropSubmit() {
    // The earlier run's settings fetch settles nothing for the new one.
    m_settingsPending = false;
    if (!m_submitting.isBusy())
        return;
    m_submitting.clear();
    notify();
}

void EKycStepOneNotifier::setStepOneResponseModel(const StepOneResponseModel& model) {
    m_stepOneResponseModel = model;
    notify();
}

void EKycStepOneNotifier::setSessionToConfirmed(const QString& value) {
    m_sessionToConfirmed = value;
    notify();
}

void EKycStepOneNotifier::setSettingsPending(bool pending) {
    // Settled once is news, settled again is not: a wait resumes on a queued call, and a second
    // one queued in the same turn (the time-out and the host's late answer, or two waits' time-
    // outs) would reach the wait after it has ended.
    const bool settled = m_settingsPending && !pending;
    m_settingsPending = pending;
    if (settled)
        emit settingsSettled();
}

bool EKycStepOneNotifier::takeSettingsQuestion() {
    const quint64 run = ModuleRun::instance().current();
    if (m_settingsAskedIn == run)
        return false;
    m_settingsAskedIn = run;
    return true;
}

QCoro::Task<> EKycStepOneNotifier::waitForSettings() {
    if (!m_settingsPending)
        co_return;
    // The wait is over once, at the first of its ends: the settings settling (however often they
    // settle and go pending again meanwhile), its time running out or the module's run ending.
    OneShot over;
    connect(this, &EKycStepOneNotifier::settingsSettled, &over, &OneShot::fire);
    connect(&ModuleRun::instance(), &ModuleRun::ended, &over, &OneShot::fire);
    // A host that never answers must not keep the customer waiting for good: it gets one wait
    // per start, and later submits go on with the settings that hold (a late answer still
    // applies to what comes after it).
    QPointer<EKycStepOneNotifier> self = this;
    TimerHandle limit = Timers::current().singleShot(kSettingsWaitMs, [self] {
        if (self)
            self->setSettingsPending(false);
    });
    co_await qCoro(&over, &OneShot::fired);
    limit.cancel();
}

QCoro::Task<> EKycStepOneNotifier::callStepOne(bool changePhoneNumber) {
    QPointer<EKycStepOneNotifier> self = this;
    // The submit belongs to the customer of this run: once the module has closed or started
    // again, it sends nothing more and its answer reaches nobody.
    const quint64 run = ModuleRun::instance().current();
    const auto runEnded = [run] { return !ModuleRun::instance().isCurrent(run); };
    const quint64 call = m_submitting.start(nullptr);
    notify();
    const auto ended = [this, call] {
        if (m_submitting.end(call))
            notify();
    };
    try {
        // The request must carry the partner code and go to the service the host asked for.
        co_await waitForSettings();
        if (!self)
            co_return;
        if (runEnded()) {
            Console::print(
                QStringLiteral("Step-one submit dropped: the module closed or started again"));
            ended();
            co_return;
        }
        StepOneResponseModel answer;
        if (changePhoneNumber)
            answer = co_await StepOneApi().stepOneSubmitChangePhoneNumber(m_phoneNumber, m_idNumber,
                                                                          m_partnerCode);
        else
            answer = co_await StepOneApi().stepOneSubmit(m_phoneNumber, m_idNumber, m_partnerCode);
        if (!self)
            co_return;
        if (runEnded()) {
            printDroppedAnswer(changePhoneNumber ? QStringLiteral("update-phone")
                                                 : QStringLiteral("register"));
            ended();
            co_return;
        }
        if (answer.status == kSuccess) {
            EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_ACCOUNT_INPUT"));
            const QString& code = answer.code;
            if (code == QStringLiteral("LEAD-09") || code == QStringLiteral("LEAD-01")) {
                setStepOneResponseModel(answer);
                m_sessionToConfirmed = answer.data.sessionToConfirmed;
                if (Navigator* navigator = stack())
                    EKycOtpPageState::open(*navigator, EKycOTPNotifier::kStepOneMode, code);
            } else if (code == QStringLiteral("LEAD-02")) {
                showLead02Dialog(answer.data.phoneDB);
            } else if (!answer.data.jwt.isEmpty()) {
                setStepOneResponseModel(answer);
                m_sessionToConfirmed = answer.data.sessionToConfirmed;
                AppData::instance().setValue(QStringLiteral("JWT"), answer.data.jwt);
                if (Navigator* navigator = stack())
                    openFlowPage(*navigator, FlowPage::StepTwo,
                                 {{QStringLiteral("lastStep"), QString()}});
            }
        } else {
            ToastHelper::showError(answer.message);
        }
        ended();
    } catch (const std::exception& error) {
        Console::print(QString::fromUtf8(error.what()));
    } catch (...) {
        Console::print(QStringLiteral("Unknown error in the step-one submit"));
    }
    if (self)
        ended();
}

QCoro::Task<> EKycStepOneNotifier::showLead02Dialog(QString phoneDB) {
    Navigator* navigator = stack();
    if (!navigator)
        co_return;
    QPointer<EKycStepOneNotifier> self = this;
    const QStringList text(
        QStringLiteral("Quý khách đã có bản ghi trước đó với số điện thoại ") +
        shownServiceText(phoneDB, kMaxScrolledCharacters, kMaxScrolledLines) +
        QStringLiteral(", quý khách có chắc muốn thay đổi số điện thoại không?"));
    QStringList buttons;
    buttons << QStringLiteral("Sử dụng SĐT mới") << QStringLiteral("Tiếp tục sử dụng SĐT cũ");
    const int chosen = co_await NoticeDialog::show(*navigator, kLeadDialogKey, text, buttons);
    if (self && chosen == 0)
        co_await callStepOne(true);
}

bool EKycStepOneNotifier::resendRefused(NavigatorEntry* otpPage) {
    if (AppScope::instance().get<EKycOTPNotifier>()->increaseResendOtpCount())
        return false;
    // The limit toast stays; the page it was shown over closes.
    if (Navigator* navigator = stack())
        navigator->remove(otpPage);
    return true;
}

QCoro::Task<> EKycStepOneNotifier::resendOtp(QPointer<NavigatorEntry> otpPage) {
    if (resendRefused(otpPage))
        co_return;
    QPointer<EKycStepOneNotifier> self = this;
    const SendingPage sender(otpPage);
    try {
        QCoro::Task<StepOneResponseModel> resending = sender.send(
            [&] { return StepOneApi().stepOneSubmit(m_phoneNumber, m_idNumber, m_partnerCode); });
        const StepOneResponseModel answer = co_await std::move(resending);
        // The session of an OTP page the customer has left must not replace the session of the
        // page they may have reached since, whose code would then never confirm.
        if (!self || !sender.stillThere(QStringLiteral("register")))
            co_return;
        if (answer.status != kSuccess) {
            ToastHelper::showError(answer.message);
        } else if (!answer.data.sessionToConfirmed.isEmpty()) {
            // The new code belongs to the new session; the old one could never confirm it.
            setSessionToConfirmed(answer.data.sessionToConfirmed);
        }
    } catch (...) {
        // A failed resend shows nothing beyond the service client's own toasts.
        if (self)
            sender.stillThere(QStringLiteral("register"));
    }
}

QCoro::Task<> EKycStepOneNotifier::resendOtpStepFour(QPointer<NavigatorEntry> otpPage) {
    if (resendRefused(otpPage))
        co_return;
    QPointer<EKycStepOneNotifier> self = this;
    const SendingPage sender(otpPage);
    try {
        QCoro::Task<StepOneResponseModel> resending =
            sender.send([] { return StepFourApi().registerOTPFinalStep(); });
        const StepOneResponseModel answer = co_await std::move(resending);
        if (!self || !sender.stillThere(QStringLiteral("registerOTP")))
            co_return;
        if (answer.status == kSuccess) {
            setSessionToConfirmed(answer.data.sessionToConfirmed);
            EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_CONFIRM_OTP_RESEND"));
        } else {
            ToastHelper::showError(answer.message);
        }
    } catch (...) {
        // A failed resend shows nothing beyond the service client's own toasts.
        if (self)
            sender.stillThere(QStringLiteral("registerOTP"));
    }
}

} // namespace ekyc
