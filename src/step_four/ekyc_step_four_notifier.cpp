/*
 * Implements the constructor, the setters shared by both steps and all of step 4.1 for
 * EKycStepFourNotifier. Most setters store a value and emit changed through notify; the step-4.2
 * choice setters also record their field name in m_chosen42. Step 4.1 runs openFourPointOne, then
 * loadLeadInfo41, which awaits the lead record and then the two province lists in turn, and then
 * submitFourPointOne. The lead passes through applyLeadInfo41, which rebuilds the request but
 * keeps every field named through chooseFourPointOne. m_submitting holds the busy state that
 * isLoading and submitRefuses read, and the submit ties it to its own call.
 */
#include "step_four/ekyc_step_four_notifier.h"

#include "apis/api_error.h"
#include "apis/api_helper.h"
#include "apis/step_four_api.h"
#include "helpers/app_config.h"
#include "helpers/event_helper.h"
#include "helpers/toast_helper.h"
#include "main/flow_pages.h"
#include "platform/navigator.h"

#include <QPointer>

namespace ekyc {

// A function-local static built on first use; m_selectedUsesIndex indexes it, so "SALARY" is 1 and
// "CASH_FLOW" is 4.
const QStringList& EKycStepFourNotifier::usesCodes() {
    static const QStringList codes{
        QStringLiteral("OTHER"), QStringLiteral("SALARY"), QStringLiteral("NATIONAL_PAYMENT"),
        QStringLiteral("INTERNATIONAL_PAYMENT"), QStringLiteral("CASH_FLOW")};
    return codes;
}

EKycStepFourNotifier::EKycStepFourNotifier(QObject* parent)
    : QObject(parent) {}

// Returns true only while m_submitting is busy; the notify makes views that showed the refused
// input redraw from the unchanged state.
bool EKycStepFourNotifier::submitRefuses() {
    if (!isLoading())
        return false;
    notify();
    return true;
}

// The setters without a parameter only clear their error flag or text; the checks are what set
// them.
void EKycStepFourNotifier::setErrorGender() {
    m_errorGender = false;
    notify();
}

void EKycStepFourNotifier::setUsePermantAddressAsCurrentAddress(bool value) {
    m_usePermantAddressAsCurrentAddress = value;
    notify();
}

void EKycStepFourNotifier::setSelectedUsesIndex(int value) {
    m_selectedUsesIndex = value;
    notify();
}

void EKycStepFourNotifier::setResidentalFourPointOneAddressError(bool value) {
    m_residentalFourPointOneAddressError = value;
    notify();
}

void EKycStepFourNotifier::setCurrentFourPointOneCityError() {
    m_currentFourPointOneCityError = false;
    notify();
}

void EKycStepFourNotifier::setCurrentFourPointOneDistrictError() {
    m_currentFourPointOneDistrictError = false;
    notify();
}

void EKycStepFourNotifier::setCurrentFourPointOneWardError() {
    m_currentFourPointOneWardError = false;
    notify();
}

void EKycStepFourNotifier::setCurrentFourPointOneAddressError(bool value) {
    m_currentFourPointOneAddressError = value;
    notify();
}

// true starts a busy state tied to no page (nullptr), unlike submitFourPointOne, which ties its
// call to the sending page.
void EKycStepFourNotifier::setIsLoading(bool value) {
    if (value)
        m_submitting.start(nullptr);
    else
        m_submitting.clear();
    notify();
}

// Recording the name in m_chosen42 keeps this choice when a step-4.2 lead record arrives later;
// the set ignores repeated inserts.
void EKycStepFourNotifier::setReceiveCardAt(int value) {
    m_receiveCardAt = value;
    m_chosen42.insert(QStringLiteral("receiveCardAt"));
    notify();
}

void EKycStepFourNotifier::setOpenPrimeCard(int value) {
    m_openPrimeCard = value;
    m_chosen42.insert(QStringLiteral("openPrimeCard"));
    notify();
}

void EKycStepFourNotifier::setOpenVirtualCard(int value) {
    m_openVirtualCard = value;
    m_chosen42.insert(QStringLiteral("openVirtualCard"));
    notify();
}

void EKycStepFourNotifier::setErrCardRegister() {
    m_errCardRegister.clear();
    notify();
}

void EKycStepFourNotifier::setErrorVirtualCard() {
    m_errorVirtualCard.clear();
    notify();
}

void EKycStepFourNotifier::setErrorReceiveCardBrannchCode() {
    m_errorReceiveCardBrannchCode = false;
    notify();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressProvinceError() {
    m_isReceiveAtCurrentAddressProvinceError = false;
    notify();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressDistrictError() {
    m_isReceiveAtCurrentAddressDistrictError = false;
    notify();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressWardError() {
    m_isReceiveAtCurrentAddressWardError = false;
    notify();
}

void EKycStepFourNotifier::setIsReceiveAtCurrentAddressAddressError(bool value) {
    m_isReceiveAtCurrentAddressAddressError = value;
    notify();
}

void EKycStepFourNotifier::setShouldEnableUserNameRegisterQel(bool value) {
    m_shouldEnableUserNameRegisterQel = value;
    notify();
}

void EKycStepFourNotifier::setDaoNumber(const QString& value) {
    // Typing in the referral field redraws nothing; the debounced lookup notifies.
    m_daoNumber = value;
    m_chosen42.insert(QStringLiteral("daoNumber"));
}

void EKycStepFourNotifier::setFourPointOneFailure(const QString& text) {
    m_fourPointOneFailure = text;
    notify();
}

// ---- Step 4.1 -------------------------------------------------------------------------------

void EKycStepFourNotifier::openFourPointOne() {
    // Clearing first means nothing from an earlier visit counts as chosen, so the new lead presets
    // every field. The returned task is not awaited, so the load carries on by itself.
    m_chosen41.clear();
    loadLeadInfo41();
}

// Names are stored as given; a repeated name collapses in the set.
void EKycStepFourNotifier::chooseFourPointOne(std::initializer_list<const char*> fields) {
    for (const char* field : fields)
        m_chosen41.insert(QLatin1String(field));
}

void EKycStepFourNotifier::applyLeadInfo41(const LeadInfoResponseModel41& answer) {
    // The page counts the records it was preset from: its pickers are built again from each.
    ++m_leads41;
    // Copied before the answer overwrites the lead, so chosen permanent-address fields can be
    // restored from it further down.
    const LeadInfoResponseModel41::Data before = m_leadInfoResponseModel41.data;
    m_leadInfoResponseModel41 = answer;
    LeadInfoResponseModel41::Data& lead = m_leadInfoResponseModel41.data;
    // A copy of the request as the customer left it; the loops below read chosen values from it
    // after the request is rebuilt.
    const FourPointOneRequestModel chosen = m_fourPointOneRequestModel;
    const auto isChosen = [this](const char* field) {
        return m_chosen41.contains(QLatin1String(field));
    };
    if (!isChosen("uses"))
        m_selectedUsesIndex = std::max(0, int(usesCodes().indexOf(lead.uses)));
    if (!isChosen("isUseCurAddress"))
        m_usePermantAddressAsCurrentAddress = lead.isUseCurAddress;

    // Starts default-constructed and is filled from the lead; earlier values return only through
    // the chosen-field loops.
    FourPointOneRequestModel request;
    request.gender = lead.gender;
    // The customer answers the question again on every visit.
    request.isUSCitizen = false;
    request.residentialProvince = lead.residentialProvince;
    request.residentialProvinceCode = lead.residentialProvinceCode;
    request.residentialDistrict = lead.residentialDistrict;
    request.residentialDistrictCode = lead.residentialDistrictCode;
    request.residentialWard = lead.residentialWard;
    request.residentialWardCode = lead.residentialWardCode;
    request.residentialAddress = lead.residentialAddress;
    request.isUseCurAddress = lead.isUseCurAddress;
    request.currentProvince = lead.currentProvince;
    request.currentDistrict = lead.currentDistrict;
    request.currentWard = lead.currentWard;
    request.currentProvinceCode = lead.currentProvinceCode;
    request.currentDistrictCode = lead.currentDistrictCode;
    request.currentWardCode = lead.currentWardCode;
    request.currentAddress = lead.currentAddress;
    // A code the drop-down does not know shows its first entry, and that is what is sent.
    request.uses = usesCodes().at(m_selectedUsesIndex);
    // Taken from the switch, which already holds the customer's toggle if isUseCurAddress was
    // chosen, else the lead's value.
    request.isUseCurAddress = m_usePermantAddressAsCurrentAddress;

    // What the customer chose on the page before this answer stays chosen.
    using R = FourPointOneRequestModel;
    // Field name to member pointer. residentialAddress is absent here: its chosen value is kept in
    // the lead record by the second table.
    static const std::initializer_list<std::pair<const char*, QString R::*>> texts{
        {"gender", &R::gender},
        {"residentialProvince", &R::residentialProvince},
        {"residentialProvinceCode", &R::residentialProvinceCode},
        {"residentialDistrict", &R::residentialDistrict},
        {"residentialDistrictCode", &R::residentialDistrictCode},
        {"residentialWard", &R::residentialWard},
        {"residentialWardCode", &R::residentialWardCode},
        {"currentProvince", &R::currentProvince},
        {"currentProvinceCode", &R::currentProvinceCode},
        {"currentDistrict", &R::currentDistrict},
        {"currentDistrictCode", &R::currentDistrictCode},
        {"currentWard", &R::currentWard},
        {"currentWardCode", &R::currentWardCode},
        {"currentAddress", &R::currentAddress}};
    // For example, if the customer picked currentProvinceCode "01" and the lead says "79", the
    // request keeps "01".
    for (const auto& [field, member] : texts)
        if (isChosen(field))
            request.*member = chosen.*member;
    if (isChosen("isUSCitizen"))
        request.isUSCitizen = chosen.isUSCitizen;
    // The permanent address is shown from the lead record, which the page edits as well.
    using L = LeadInfoResponseModel41::Data;
    static const std::initializer_list<std::pair<const char*, QString L::*>> permanent{
        {"residentialProvinceCode", &L::residentialProvinceCode},
        {"residentialDistrictCode", &L::residentialDistrictCode},
        {"residentialWardCode", &L::residentialWardCode},
        {"residentialAddress", &L::residentialAddress}};
    // Puts back the permanent-address values the page wrote into the lead before this answer
    // replaced it.
    for (const auto& [field, member] : permanent)
        if (isChosen(field))
            lead.*member = before.*member;
    // Assigned last, in one step, so the old request stays readable (as chosen) through the whole
    // rebuild.
    m_fourPointOneRequestModel = request;
}

void EKycStepFourNotifier::presetFourPointOne(const LeadInfoResponseModel41& lead,
                                              const QList<ProvinceInfos>& provinces,
                                              const QList<ProvinceInfos>& provincesHasBranch) {
    // The same preset as a load, with no network calls and a single notify at the end.
    applyLeadInfo41(lead);
    m_provinceInfos = provinces;
    m_provinceInfosHasBrannch = provincesHasBranch;
    m_isFourPointOneLoaded = true;
    notify();
}

QCoro::Task<> EKycStepFourNotifier::loadLeadInfo41() {
    // A retry starts without the text of the earlier failure; the page redraws as it retries.
    m_fourPointOneFailure.clear();
    // The scope may be torn down while an answer is on its way.
    QPointer<EKycStepFourNotifier> self = this;
    // Every call of the load is the loading page's, also those sent after the customer left it.
    const SendingPage sender = SendingPage::current();
    // What the load reads or fails to read belongs to the customer who opened the page.
    const auto concerned = [&] { return self && !sender.runEnded(); };
    // The locals live in the coroutine frame, so the lambdas that capture them by reference stay
    // valid across each co_await.
    const StepFourApi api;
    try {
        QCoro::Task<LeadInfoResponseModel41> leadCall =
            sender.send([&] { return api.getLeadInfo41(); });
        const LeadInfoResponseModel41 lead = co_await std::move(leadCall);
        if (!concerned())
            co_return;
        // Applied before the province lists are asked for; if a later call fails, the lead stays
        // applied but the page is not marked loaded.
        applyLeadInfo41(lead);
        QCoro::Task<ProvinceResponseModel> withoutCall =
            sender.send([&] { return api.getProvinceNotHasBranch(); });
        const ProvinceResponseModel provinces = co_await std::move(withoutCall);
        if (!concerned())
            co_return;
        // Stored before the second list is requested, so a failure there leaves this list replaced
        // and the other one as it was.
        m_provinceInfos = provinces.data.provinceInfos;
        QCoro::Task<ProvinceResponseModel> withCall =
            sender.send([&] { return api.getProvinceHasBranch(); });
        const ProvinceResponseModel provincesHasBranch = co_await std::move(withCall);
        if (!concerned())
            co_return;
        m_provinceInfosHasBrannch = provincesHasBranch.data.provinceInfos;
        // Set only here, after all three answers, and never cleared by this file.
        m_isFourPointOneLoaded = true;
        notify();
    } catch (...) {
        // The service layer has shown what it knows; the page offers to try again.
        if (concerned())
            setFourPointOneFailure(ApiHelper::genericErrorText());
    }
}

bool EKycStepFourNotifier::validateFourPointOne() {
    const FourPointOneRequestModel& request = m_fourPointOneRequestModel;
    bool valid = true;
    // A missing gender sets its flag and notifies, but checking goes on, so all the rules below
    // are still applied.
    if (request.gender.isEmpty()) {
        m_errorGender = true;
        notify();
        valid = false;
    }
    // Only the gender has an error line; the address codes decide the result alone.
    if (!request.isUseCurAddress &&
        (request.currentProvinceCode.isEmpty() || request.currentDistrictCode.isEmpty() ||
         request.currentWardCode.isEmpty()))
        valid = false;
    if (request.residentialProvinceCode.isEmpty() || request.residentialDistrictCode.isEmpty() ||
        request.residentialWardCode.isEmpty())
        valid = false;
    return valid;
}

void EKycStepFourNotifier::checkUsePermantAddressAsCurrentAddress() {
    // Computes the toggled value once, marks it chosen so a later lead cannot revert it, then
    // writes both the request and the switch, which notifies.
    const bool use = !m_usePermantAddressAsCurrentAddress;
    chooseFourPointOne({"isUseCurAddress"});
    m_fourPointOneRequestModel.isUseCurAddress = use;
    setUsePermantAddressAsCurrentAddress(use);
}

QCoro::Task<> EKycStepFourNotifier::submitFourPointOne() {
    // An invalid form only toasts; no busy state is started and nothing is sent.
    if (!validateFourPointOne()) {
        ToastHelper::showError(kIncompleteInput);
        co_return;
    }
    // What is sent is a copy: the request keeps what the customer entered, the current address
    // included when the permanent one is sent in its place.
    const QString& permanentDetail = m_leadInfoResponseModel41.data.residentialAddress;
    FourPointOneRequestModel copy = m_fourPointOneRequestModel;
    copy.residentialAddress = permanentDetail;
    // With the switch on, every current field is overwritten with its residential counterpart, and
    // currentAddress takes the lead's permanent detail.
    if (m_usePermantAddressAsCurrentAddress) {
        copy.currentProvince = copy.residentialProvince;
        copy.currentProvinceCode = copy.residentialProvinceCode;
        copy.currentDistrict = copy.residentialDistrict;
        copy.currentDistrictCode = copy.residentialDistrictCode;
        copy.currentWard = copy.residentialWard;
        copy.currentWardCode = copy.residentialWardCode;
        copy.currentAddress = permanentDetail;
    }

    QPointer<EKycStepFourNotifier> self = this;
    const SendingPage sender = SendingPage::top();
    // The id that start returned for this call is handed back when the call ends.
    const quint64 call = m_submitting.start(sender.page());
    notify();
    const QString callName = QStringLiteral("additional/information");
    const StepFourApi api;
    try {
        QCoro::Task<BaseResponseModel> submitting =
            sender.send([&] { return api.submitFourPointOne(copy); });
        const BaseResponseModel answer = co_await std::move(submitting);
        if (!self)
            co_return;
        // The customer may have gone back to the face page meanwhile: step 4.2 opens only over
        // the page that asked for it.
        if (sender.stillThere(callName) && answer.status == QLatin1String("SUCCESS")) {
            // The gender from the stored request, which equals the copy's; "0" is logged as "Male"
            // and any other value as "Female".
            EventHelper::registerEvent(
                QStringLiteral("REGISTER_eKYC_INFORMATION_CONFIRM"), QStringLiteral("gender"),
                m_fourPointOneRequestModel.gender == QLatin1String("0") ? QStringLiteral("Male")
                                                                        : QStringLiteral("Female"));
            // moveOn may yield no navigator, and then step 4.2 is not opened.
            if (Navigator* navigator = sender.moveOn())
                openFlowPage(*navigator, FlowPage::StepFourPointTwo);
        }
    } catch (const ServiceCallError&) {
        // The service call has shown the generic text already.
        if (self)
            sender.stillThere(callName);
    } catch (...) {
        // Other failures toast the generic text only while the sending page still stands.
        if (self && sender.stillThere(callName))
            ToastHelper::show(ApiHelper::genericErrorText());
    }
    // The button is usable again after any outcome, so the customer can send once more.
    if (self) {
        m_submitting.end(call);
        notify();
    }
}

} // namespace ekyc
