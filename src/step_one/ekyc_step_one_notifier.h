#pragma once

#include "apis/models/response/step_one_response_model.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/camera_service.h"
#include "platform/navigator.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <optional>

namespace ekyc {

// The state of step one: the typed numbers and their errors, the host's partner code, the camera
// list, the submit's loading flag, the answer that led on and the session id of the pending OTP.
// Its actions register the lead and send the customer on by the answer's lead code; it also owns
// the two OTP resend actions of the OTP page.
class EKycStepOneNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    EKYC_SCOPED_SINGLETON(EKycStepOneNotifier)
    Q_PROPERTY(QString phoneNumberError READ phoneNumberError NOTIFY changed)
    Q_PROPERTY(QString phoneNumber READ phoneNumber NOTIFY changed)
    Q_PROPERTY(QString partnerCode READ partnerCode NOTIFY changed)
    Q_PROPERTY(QString idNumberError READ idNumberError NOTIFY changed)
    Q_PROPERTY(QString idNumber READ idNumber NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString phoneT24 READ phoneT24 NOTIFY changed)

public:
    static inline const QString kPhoneError =
        QStringLiteral("Định dạng số điện thoại không đúng, vui lòng thử lại.");
    static inline const QString kIdNumberError = QStringLiteral("Số CMND không đúng định dạng");
    static inline const QString kPhonePattern = QStringLiteral("^[0]{1,1}[1-9]{1,1}[0-9]{8,8}$");
    static inline const QString kLeadDialogKey = QStringLiteral("alert_dialog_lead_02");
    // The longest a submit waits for the host's settings before it goes on with what holds.
    static constexpr int kSettingsWaitMs = 10000;

    QString phoneNumberError() const { return m_phoneNumberError; }
    QString phoneNumber() const { return m_phoneNumber; }
    QString partnerCode() const { return m_partnerCode; }
    QString idNumberError() const { return m_idNumberError; }
    QString idNumber() const { return m_idNumber; }
    bool isLoading() const { return m_submitting.isBusy(); }
    const QList<CameraDescription>& cameras() const { return m_cameras; }
    const StepOneResponseModel& stepOneResponseModel() const { return m_stepOneResponseModel; }
    const QString& sessionToConfirmed() const { return m_sessionToConfirmed; }
    // Where the pending OTP was sent, as the OTP page shows it.
    QString phoneT24() const { return m_stepOneResponseModel.data.phoneT24; }

    void setPhoneNumber(const QString& value);
    void setIdNumber(const QString& value);
    Q_INVOKABLE void validatePhoneNumber();
    // The page's fields and its main button, which checks the input and starts the submit
    // without waiting. While the submit runs they are refused, whatever brought them: the
    // submit sends the numbers once the host's settings are in, and the next page opens for
    // them.
    Q_INVOKABLE void onPhoneNumberChanged(const QString& value);
    Q_INVOKABLE void onIdNumberChanged(const QString& value);
    Q_INVOKABLE void onSubmit();
    QCoro::Task<> callStepOne(bool changePhoneNumber);

    void setPartnerCode(const QString& value) { m_partnerCode = value; }
    void setCameras(const QList<CameraDescription>& cameras) { m_cameras = cameras; }
    void setIsLoading(bool value);
    // The module starts again: a submit of the customer who left holds the new step one busy no
    // longer, and the settings that their page asked for are awaited no more.
    void dropSubmit();
    void setStepOneResponseModel(const StepOneResponseModel& model);
    void setSessionToConfirmed(const QString& value);

    // The OTP page's resend, in its step-one and its step-four mode; `otpPage` is the page
    // that the resend limit closes.
    QCoro::Task<> resendOtp(QPointer<NavigatorEntry> otpPage);
    QCoro::Task<> resendOtpStepFour(QPointer<NavigatorEntry> otpPage);

    // The host's settings are being fetched: a submit waits for them (see callStepOne).
    void setSettingsPending(bool pending);
    bool settingsPending() const { return m_settingsPending; }
    // Whether the host is still to be asked for the settings of the module's current run: true
    // once per run, for the first page that asks.
    bool takeSettingsQuestion();

signals:
    void changed();
    void settingsSettled();

private:
    // Only the app-wide scope creates it; QML reaches the same instance through create().
    friend class AppScope;
    explicit EKycStepOneNotifier(QObject* parent = nullptr);

    void notify() { emit changed(); }
    QCoro::Task<> waitForSettings();
    // Counts a resend; past the limit it closes the OTP page and says so.
    bool resendRefused(NavigatorEntry* otpPage);
    QCoro::Task<> showLead02Dialog(QString phoneDB);

    QString m_phoneNumberError;
    QString m_phoneNumber;
    QString m_partnerCode;
    QString m_idNumberError;
    QString m_idNumber;
    QList<CameraDescription> m_cameras;
    // The submit's busy state. The step-one page outlives the module's view (it is the home),
    // so no page's leaving lowers it: a module started again does (dropSubmit), and a submit
    // left behind, when it ends, does not end a newer one's.
    PageBusy m_submitting{this, [this] { notify(); }};
    StepOneResponseModel m_stepOneResponseModel;
    QString m_sessionToConfirmed;
    bool m_settingsPending = false;
    // The run whose settings the host has been asked for.
    std::optional<quint64> m_settingsAskedIn;
};

} // namespace ekyc
