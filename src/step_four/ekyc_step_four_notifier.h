#pragma once

#include "apis/models/request/four_point_one_request_model.h"
#include "apis/models/request/four_point_two_request_model.h"
#include "apis/models/response/card_info_response_model.h"
#include "apis/models/response/lead_info_response_model.h"
#include "apis/models/response/lead_info_response_model41.h"
#include "apis/models/response/province_response_model.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace ekyc {

// The app-wide state of registration completion: what the personal-information page (step 4.1)
// and the services page (step 4.2) show and edit, the lead records and province lists they are
// preset from, the checks of both steps and their submits. A second visit of step 4.1 shows
// what the first one left until its load replaces it; step 4.2 opens afresh, as at first.
//
// The operations live in one source file per step: ekyc_step_four_notifier.cpp holds the
// constructor, the setters and step 4.1; step 4.2 (its lead load, card products, referral
// lookup, checks, submit and the final OTP request) goes into
// ekyc_step_four_notifier_four_point_two.cpp.
//
// The lead records, requests and province lists hold default-constructed values until their
// step's first load; the pages read them only while that step's ready flag is set.
class EKycStepFourNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    EKYC_SCOPED_SINGLETON(EKycStepFourNotifier)

    Q_PROPERTY(bool errorGender READ errorGender NOTIFY changed)
    Q_PROPERTY(int receiveCardAt READ receiveCardAt NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressProvinceError READ
                   isReceiveAtCurrentAddressProvinceError NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressDistrictError READ
                   isReceiveAtCurrentAddressDistrictError NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressWardError READ isReceiveAtCurrentAddressWardError
                   NOTIFY changed)
    Q_PROPERTY(bool isReceiveAtCurrentAddressAddressError READ isReceiveAtCurrentAddressAddressError
                   NOTIFY changed)
    Q_PROPERTY(bool residentalFourPointOneAddressError READ residentalFourPointOneAddressError
                   NOTIFY changed)
    Q_PROPERTY(bool currentFourPointOneCityError READ currentFourPointOneCityError NOTIFY changed)
    Q_PROPERTY(
        bool currentFourPointOneDistrictError READ currentFourPointOneDistrictError NOTIFY changed)
    Q_PROPERTY(bool currentFourPointOneWardError READ currentFourPointOneWardError NOTIFY changed)
    Q_PROPERTY(
        bool currentFourPointOneAddressError READ currentFourPointOneAddressError NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool usePermantAddressAsCurrentAddress READ usePermantAddressAsCurrentAddress NOTIFY
                   changed)
    Q_PROPERTY(int selectedUsesIndex READ selectedUsesIndex NOTIFY changed)
    Q_PROPERTY(bool isFourPointTwoLoaded READ isFourPointTwoLoaded NOTIFY changed)
    Q_PROPERTY(bool isFourPointOneLoaded READ isFourPointOneLoaded NOTIFY changed)
    Q_PROPERTY(
        bool shouldEnableUserNameRegisterQel READ shouldEnableUserNameRegisterQel NOTIFY changed)
    Q_PROPERTY(QString errorEmail READ errorEmail NOTIFY changed)
    Q_PROPERTY(QString errorUserName READ errorUserName NOTIFY changed)
    Q_PROPERTY(QString errCardRegister READ errCardRegister NOTIFY changed)
    Q_PROPERTY(int openVirtualCard READ openVirtualCard NOTIFY changed)
    Q_PROPERTY(QString errorVirtualCard READ errorVirtualCard NOTIFY changed)
    Q_PROPERTY(QString errorAnswer READ errorAnswer NOTIFY changed)
    Q_PROPERTY(bool errorReceiveCardBrannchCode READ errorReceiveCardBrannchCode NOTIFY changed)
    Q_PROPERTY(int openPrimeCard READ openPrimeCard NOTIFY changed)
    Q_PROPERTY(QString daoName READ daoName NOTIFY changed)
    Q_PROPERTY(QString daoNumber READ daoNumber NOTIFY changed)
    Q_PROPERTY(QString errorDao READ errorDao NOTIFY changed)
    Q_PROPERTY(bool isRegisteringOtp READ isRegisteringOtp NOTIFY changed)
    // A failed step-4.1 load or submit leaves a text to show and a way to try again.
    Q_PROPERTY(QString fourPointOneFailure READ fourPointOneFailure NOTIFY changed)
    // The same for the loads of step 4.2 (the lead, the province lists, the card products).
    Q_PROPERTY(QString fourPointTwoFailure READ fourPointTwoFailure NOTIFY changed)

public:
    // The purposes of the account, in the order of the step-4.1 drop-down.
    static const QStringList& usesCodes();
    static inline const QString kIncompleteInput = QStringLiteral("Vui lòng nhập đầy đủ thông tin");

    // --- Fields -----------------------------------------------------------------------------
    bool errorGender() const { return m_errorGender; }
    int receiveCardAt() const { return m_receiveCardAt; }
    bool isReceiveAtCurrentAddressProvinceError() const {
        return m_isReceiveAtCurrentAddressProvinceError;
    }
    bool isReceiveAtCurrentAddressDistrictError() const {
        return m_isReceiveAtCurrentAddressDistrictError;
    }
    bool isReceiveAtCurrentAddressWardError() const { return m_isReceiveAtCurrentAddressWardError; }
    bool isReceiveAtCurrentAddressAddressError() const {
        return m_isReceiveAtCurrentAddressAddressError;
    }
    bool residentalFourPointOneAddressError() const { return m_residentalFourPointOneAddressError; }
    bool currentFourPointOneCityError() const { return m_currentFourPointOneCityError; }
    bool currentFourPointOneDistrictError() const { return m_currentFourPointOneDistrictError; }
    bool currentFourPointOneWardError() const { return m_currentFourPointOneWardError; }
    bool currentFourPointOneAddressError() const { return m_currentFourPointOneAddressError; }
    bool isLoading() const { return m_submitting.isBusy(); }
    // While a submit of step 4.1 or 4.2 runs, its page's input is refused, whatever brought it
    // (two fingers lifted in one touch event, a list left open over the page): the submit
    // carries what the page showed when it started and the next page opens with it, so nothing
    // the page shows may change meanwhile. True when refusing; the listeners are told again
    // what the state holds, so that a row or a list that showed the input follows.
    bool submitRefuses();
    bool usePermantAddressAsCurrentAddress() const { return m_usePermantAddressAsCurrentAddress; }
    int selectedUsesIndex() const { return m_selectedUsesIndex; }
    bool isFourPointTwoLoaded() const { return m_isFourPointTwoLoaded; }
    bool isFourPointOneLoaded() const { return m_isFourPointOneLoaded; }
    bool shouldEnableUserNameRegisterQel() const { return m_shouldEnableUserNameRegisterQel; }
    QString errorEmail() const { return m_errorEmail; }
    QString errorUserName() const { return m_errorUserName; }
    QString errCardRegister() const { return m_errCardRegister; }
    int openVirtualCard() const { return m_openVirtualCard; }
    QString errorVirtualCard() const { return m_errorVirtualCard; }
    QString errorAnswer() const { return m_errorAnswer; }
    bool errorReceiveCardBrannchCode() const { return m_errorReceiveCardBrannchCode; }
    int openPrimeCard() const { return m_openPrimeCard; }
    const QList<EKycCard>& cards() const { return m_cards; }
    QString daoName() const { return m_daoName; }
    QString daoNumber() const { return m_daoNumber; }
    QString errorDao() const { return m_errorDao; }
    bool isRegisteringOtp() const { return m_registeringOtp.isBusy(); }
    QString fourPointOneFailure() const { return m_fourPointOneFailure; }
    QString fourPointTwoFailure() const;

    // The data being edited and the records it was preset from. The pages write the request
    // fields (and the step-4.1 lead's address fields) directly, without notifying anyone.
    FourPointOneRequestModel& fourPointOneRequestModel() { return m_fourPointOneRequestModel; }
    const FourPointOneRequestModel& fourPointOneRequestModel() const {
        return m_fourPointOneRequestModel;
    }
    FourPointTwoRequestModel& fourPointTwoRequestModel() { return m_fourPointTwoRequestModel; }
    const FourPointTwoRequestModel& fourPointTwoRequestModel() const {
        return m_fourPointTwoRequestModel;
    }
    LeadInfoResponseModel& leadInfoResponseModel() { return m_leadInfoResponseModel; }
    const LeadInfoResponseModel& leadInfoResponseModel() const { return m_leadInfoResponseModel; }
    LeadInfoResponseModel41& leadInfoResponseModel41() { return m_leadInfoResponseModel41; }
    const LeadInfoResponseModel41& leadInfoResponseModel41() const {
        return m_leadInfoResponseModel41;
    }
    // "hasBranch=false": the address pickers.
    const QList<ProvinceInfos>& provinceInfos() const { return m_provinceInfos; }
    // "hasBranch=true": the branch pickers.
    const QList<ProvinceInfos>& provinceInfosHasBrannch() const {
        return m_provinceInfosHasBrannch;
    }

    // --- Setters: each stores and notifies, except setDaoNumber -------------------------------
    Q_INVOKABLE void setErrorGender();
    Q_INVOKABLE void setUsePermantAddressAsCurrentAddress(bool value);
    Q_INVOKABLE void setSelectedUsesIndex(int value);
    Q_INVOKABLE void setResidentalFourPointOneAddressError(bool value);
    Q_INVOKABLE void setCurrentFourPointOneCityError();
    Q_INVOKABLE void setCurrentFourPointOneDistrictError();
    Q_INVOKABLE void setCurrentFourPointOneWardError();
    Q_INVOKABLE void setCurrentFourPointOneAddressError(bool value);
    Q_INVOKABLE void setIsLoading(bool value);
    // The three choices of step 4.2 as the customer makes them: they stay through a lead record
    // that arrives later.
    Q_INVOKABLE void setReceiveCardAt(int value);
    Q_INVOKABLE void setOpenPrimeCard(int value);
    Q_INVOKABLE void setOpenVirtualCard(int value);
    Q_INVOKABLE void setErrCardRegister();
    Q_INVOKABLE void setErrorVirtualCard();
    Q_INVOKABLE void setErrorReceiveCardBrannchCode();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressProvinceError();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressDistrictError();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressWardError();
    Q_INVOKABLE void setIsReceiveAtCurrentAddressAddressError(bool value);
    Q_INVOKABLE void setShouldEnableUserNameRegisterQel(bool value);
    // The referral code as typed; it stays through a lead record that arrives later.
    Q_INVOKABLE void setDaoNumber(const QString& value);

    // --- Step 4.1 (ekyc_step_four_notifier.cpp) ------------------------------------------------
    // The page's first words: nothing is the customer's choice yet, and the lead loads.
    void openFourPointOne();
    // Marks step-4.1 request fields (gender, isUSCitizen, isUseCurAddress, uses, current...,
    // residential..., the permanent street detail residentialAddress) as the customer's: a lead
    // record that arrives later presets only the others.
    void chooseFourPointOne(std::initializer_list<const char*> fields);
    bool isChosenFourPointOne(const char* field) const {
        return m_chosen41.contains(QLatin1String(field));
    }
    // How many step-4.1 lead records have preset the page so far.
    quint64 fourPointOneLeads() const { return m_leads41; }
    // Reads the lead record and both province lists; never fails (the service layer has shown
    // its toasts), and sets isFourPointOneLoaded only when all three arrived.
    QCoro::Task<> loadLeadInfo41();
    // Shows step 4.1 as a load with these answers would (the page shots draw it offline).
    void presetFourPointOne(const LeadInfoResponseModel41& lead,
                            const QList<ProvinceInfos>& provinces,
                            const QList<ProvinceInfos>& provincesHasBranch);
    Q_INVOKABLE bool validateFourPointOne();
    Q_INVOKABLE void checkUsePermantAddressAsCurrentAddress();
    // Checks, posts step 4.1 and on "SUCCESS" opens step 4.2 on top of the page.
    QCoro::Task<> submitFourPointOne();

    // --- Step 4.2 (ekyc_step_four_notifier_four_point_two.cpp) ----------------------------------
    // The services page's first words: the lead load and the card products, side by side.
    Q_INVOKABLE void openFourPointTwo();
    // After a failed load: starts again what failed (the lead with its lists, the products).
    Q_INVOKABLE void retryFourPointTwo();
    // Reads the lead record and both province lists into a fresh request; never fails, and
    // sets isFourPointTwoLoaded only when all three arrived.
    QCoro::Task<> loadLeadInfo42();
    // Shows step 4.2 as a load with these answers would (the page shots draw it offline).
    void presetFourPointTwo(const LeadInfoResponseModel& lead,
                            const QList<ProvinceInfos>& provinces,
                            const QList<ProvinceInfos>& provincesHasBranch,
                            const QList<EKycCard>& cards);
    // The offered card products; the lead's product stays chosen when it is offered, else the
    // first offer is, whichever of the two answers comes first.
    QCoro::Task<> getListCards();
    // Looks the referral code up (4 to 6 characters); a lookup overtaken by a later one is dropped.
    QCoro::Task<> getDAO();
    Q_INVOKABLE void startGetDAO();
    static bool isEmailValid(const QString& text);
    Q_INVOKABLE void validateEmail();
    Q_INVOKABLE bool validateUsernameQel();
    Q_INVOKABLE bool validateFourPointTwo();
    // Checks, posts step 4.2 and on "SUCCESS" opens the confirmation page.
    QCoro::Task<> submitFourPointTwo();
    // The services page's "Tiếp tục": refused while its submit runs.
    Q_INVOKABLE void startSubmitFourPointTwo();
    // Asks for the final OTP and on "SUCCESS" opens the OTP page in its step-four mode.
    QCoro::Task<> registerOTPFinalStep();
    Q_INVOKABLE void startRegisterOTPFinalStep();
    // "REGISTER_eKYC_SUCCESS" with the customer and account kinds; sent only when the step-4.1
    // lead record could be read.
    QCoro::Task<> logEventEkycSuccess(QString accountNumber, QString transactionId);

    // The request fields the services page writes, by their request names (QML). What the page
    // writes is the customer's: it stays through a lead record that arrives later, which
    // presets only the fields the customer has not set since the page opened.
    Q_INVOKABLE QVariant fourPointTwoValue(const QString& field) const;
    Q_INVOKABLE void setFourPointTwoValue(const QString& field, const QVariant& value);
    // The same for a choice that the page shows at once (a card product, a question).
    Q_INVOKABLE void chooseFourPointTwoValue(const QString& field, const QVariant& value);
    // The virtual-card row: the request's answer and the row's choice.
    Q_INVOKABLE void chooseOpenVirtualCard(int index);
    Q_INVOKABLE bool isChosenFourPointTwo(const QString& field) const {
        return m_chosen42.contains(field);
    }

signals:
    void changed();

private:
    // Only the app scope creates it, so that QML reaches the scope's instance.
    friend class AppScope;
    explicit EKycStepFourNotifier(QObject* parent = nullptr);

    void notify() { emit changed(); }
    void setFourPointOneFailure(const QString& text);
    void preselectCard();
    // The lead record and the request preset from it, quietly.
    void applyLeadInfo41(const LeadInfoResponseModel41& answer);
    // The step-4.2 lead record, the fresh request preset from it and the choices, quietly
    // (only the user-name switch notifies).
    void applyLeadInfo42(LeadInfoResponseModel answer);

    bool m_errorGender = false;
    int m_receiveCardAt = 0;
    bool m_isReceiveAtCurrentAddressProvinceError = false;
    bool m_isReceiveAtCurrentAddressDistrictError = false;
    bool m_isReceiveAtCurrentAddressWardError = false;
    bool m_isReceiveAtCurrentAddressAddressError = false;
    bool m_residentalFourPointOneAddressError = false;
    bool m_currentFourPointOneCityError = false;
    bool m_currentFourPointOneDistrictError = false;
    bool m_currentFourPointOneWardError = false;
    bool m_currentFourPointOneAddressError = false;
    // A submit of step 4.1 or 4.2; it belongs to the page that sent it, so that a step page
    // opened afresh (a back arrow, a new video) is idle whatever its predecessor still waits for.
    PageBusy m_submitting{this, [this] { notify(); }};
    bool m_usePermantAddressAsCurrentAddress = true;
    int m_selectedUsesIndex = 0;
    FourPointOneRequestModel m_fourPointOneRequestModel;
    FourPointTwoRequestModel m_fourPointTwoRequestModel;
    bool m_isFourPointTwoLoaded = false;
    bool m_isFourPointOneLoaded = false;
    LeadInfoResponseModel m_leadInfoResponseModel;
    QList<ProvinceInfos> m_provinceInfos;
    LeadInfoResponseModel41 m_leadInfoResponseModel41;
    QList<ProvinceInfos> m_provinceInfosHasBrannch;
    bool m_shouldEnableUserNameRegisterQel = true;
    QString m_errorEmail;
    QString m_errorUserName;
    QString m_errCardRegister;
    int m_openVirtualCard = -1;
    QString m_errorVirtualCard;
    QString m_errorAnswer;
    bool m_errorReceiveCardBrannchCode = false;
    int m_openPrimeCard = -1;
    QList<EKycCard> m_cards;
    QString m_daoName;
    QString m_daoNumber;
    QString m_errorDao;
    // The final OTP request, which belongs to the confirmation page that sent it.
    PageBusy m_registeringOtp{this, [this] { notify(); }};
    QString m_fourPointOneFailure;
    // Count the step-4.2 loads, so that only the latest one (of a page closed and opened again)
    // leaves its data or its failure.
    quint64 m_leadLoads42 = 0;
    quint64 m_cardLoads = 0;
    bool m_leadFailed42 = false;
    bool m_cardsFailed = false;
    // What the customer has set on each page since it opened: request field names, and on
    // step 4.2 also "openPrimeCard", "openVirtualCard", "receiveCardAt" and "daoNumber".
    QSet<QString> m_chosen41;
    quint64 m_leads41 = 0;
    QSet<QString> m_chosen42;
    // Counts referral lookups, so that only the latest one leaves its result.
    quint64 m_daoLookups = 0;
};

} // namespace ekyc
