#pragma once

#include "platform/navigator.h"
#include "platform/timers.h"

#include <QObject>
#include <QQmlEngine>

namespace ekyc {

// The logic of one opened OTP page: its mode, the 180-second countdown that gates the resend
// link, the focus moves between the six boxes and the page's three actions. The page's entry
// owns it, so the countdown ends with the page.
class EKycOtpPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created with its OTP page")
    Q_PROPERTY(QString otpType READ otpType CONSTANT)
    Q_PROPERTY(QString leadCode READ leadCode CONSTANT)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY countdownChanged)
    Q_PROPERTY(bool isExpired READ isExpired NOTIFY countdownChanged)
    Q_PROPERTY(bool shortIntroduction READ shortIntroduction CONSTANT)

public:
    static constexpr int kCountdownSeconds = 180;

    EKycOtpPageState(QString otpType, QString leadCode, QObject* parent = nullptr);
    ~EKycOtpPageState() override;

    // Opens the OTP page on top: "OTP_STEP_ONE" after the step-one submit, "OTP_STEP_FOUR"
    // (with "LEAD-01") after the confirmation page of step four.
    static NavigatorEntry* open(Navigator& navigator, const QString& otpType,
                                const QString& leadCode);

    QString otpType() const { return m_otpType; }
    QString leadCode() const { return m_leadCode; }
    int secondsLeft() const { return m_secondsLeft; }
    bool isExpired() const { return m_isExpired; }
    // "LEAD-01" gets the short text that names where the code went; any other code the
    // existing-customer paragraph.
    bool shortIntroduction() const { return m_leadCode == QStringLiteral("LEAD-01"); }

    // A box reports its whole text; returns the box that holds the focus next.
    Q_INVOKABLE int onBoxChanged(int box, const QString& text);
    // "Gửi lại mã OTP".
    Q_INVOKABLE void onResend();
    // "Quay lại".
    Q_INVOKABLE void onBack();
    // "Tiếp tục".
    Q_INVOKABLE void onConfirm();

signals:
    void countdownChanged();

private:
    NavigatorEntry* entry() const;
    void startCountdown();
    void tick();

    QString m_otpType;
    QString m_leadCode;
    int m_secondsLeft = kCountdownSeconds;
    bool m_isExpired = false;
    TimerHandle m_timer;
};

} // namespace ekyc
