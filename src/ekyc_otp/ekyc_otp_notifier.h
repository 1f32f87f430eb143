#pragma once

#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/navigator.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

namespace ekyc {

// The state behind every OTP page, in both of its modes: the code in the six boxes, the
// wrong-code and resend counters (shared by both modes until "Quay lại" resets them) and the
// loading flag of a confirmation. It confirms the code and, after the step-one check, takes the
// customer to the step where the lead stopped.
class EKycOTPNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    EKYC_SCOPED_SINGLETON(EKycOTPNotifier)
    Q_PROPERTY(int wrongOtpCount READ wrongOtpCount NOTIFY changed)
    Q_PROPERTY(int resendOtpCount READ resendOtpCount NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString otp READ otp NOTIFY changed)
    Q_PROPERTY(QStringList otpDigits READ otpDigits NOTIFY changed)
    Q_PROPERTY(QString firstOtpDigit READ firstOtpDigit NOTIFY changed)
    Q_PROPERTY(bool isOtpComplete READ isOtpComplete NOTIFY changed)

public:
    static constexpr int kOtpLength = 6;
    static constexpr int kCountLimit = 3;
    static inline const QString kLimitText =
        QStringLiteral("Quý khách thực hiện quá số lần cho phép, vui lòng thực hiện lại.");
    static inline const QString kLengthText = QStringLiteral("Mã OTP phải có độ dài 6 ký tự.");
    static inline const QString kErrorText = QStringLiteral("Có lỗi xảy ra, vui lòng thử lại sau");
    static inline const QString kNoAppText = QStringLiteral("Lỗi không tìm thấy Talvik QEL");
    static inline const QString kDialogTitle = QStringLiteral("Thông báo");
    static inline const QString kDialogButton = QStringLiteral("Đồng ý");
    static inline const QString kStepOneMode = QStringLiteral("OTP_STEP_ONE");
    static inline const QString kStepFourMode = QStringLiteral("OTP_STEP_FOUR");

    int wrongOtpCount() const { return m_wrongOtpCount; }
    int resendOtpCount() const { return m_resendOtpCount; }
    bool isLoading() const { return m_confirming.isBusy(); }
    // The code to confirm: the digits of the six boxes in box order.
    QString otp() const { return m_digits.join(QString()); }
    // One text per box, empty for an empty box.
    QStringList otpDigits() const { return m_digits; }
    QString firstOtpDigit() const { return m_firstOtpDigit; }
    bool isOtpComplete() const { return m_isOtpComplete; }

    // A box received a digit (only its first character counts).
    Q_INVOKABLE void setOtp(int box, const QString& digit);
    // A box was emptied.
    Q_INVOKABLE void subStractOtp(int box);
    Q_INVOKABLE void clearOtp();
    Q_INVOKABLE void clearData();
    // A newly opened OTP page starts from empty boxes; the counters keep their values.
    void startEntry();

    // Counts a rejected code; the fourth in a row resets the count, shows the limit toast and
    // closes `otpPage`.
    void increaseWrongOtpCount(NavigatorEntry* otpPage);
    // Counts a resend; false (after the limit toast) from the fourth on, until clearData.
    bool increaseResendOtpCount();

    QCoro::Task<> stepOneConfirmOTP(QPointer<NavigatorEntry> otpPage);
    QCoro::Task<> stepFourConfirmOTP(QPointer<NavigatorEntry> otpPage);
    // The resume table: replaces the OTP page with the page where the lead stopped.
    void navigateLastStep(NavigatorEntry* otpPage, const QString& lastStep, const QString& type);
    QCoro::Task<> openUrl();

    // Raises the loading flag for no page in particular, or lowers it.
    void setIsLoading(bool value);

    // Deployment settings of the "LEAD-04" and "LEAD-05" dialogs.
    static QString hotline();
    static QUrl registrationLink();

signals:
    void changed();

private:
    // Only the app-wide scope creates it; QML reaches the same instance through create().
    friend class AppScope;
    explicit EKycOTPNotifier(QObject* parent = nullptr);

    void notify() { emit changed(); }
    // The length check of both modes; raises the loading flag for `otpPage` when the code can
    // be sent, and returns the confirmation's call (0 when it cannot).
    quint64 beginConfirmation(const QString& code, NavigatorEntry* otpPage);
    // Lowers the loading flag of `call`, unless a newer confirmation holds it.
    void endConfirmation(quint64 call);
    void showMyDialog();
    QCoro::Task<> showMyDialogWithMessage(QString message);

    int m_wrongOtpCount = 0;
    int m_resendOtpCount = 0;
    // Belongs to the OTP page that sent the confirmation: an OTP page opened afresh is idle.
    PageBusy m_confirming{this, [this] { notify(); }};
    QStringList m_digits;
    QString m_firstOtpDigit;
    bool m_isOtpComplete = false;
};

} // namespace ekyc
