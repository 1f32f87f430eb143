#include "step_four/ekyc_step_four_notifier.h"

namespace ekyc {

const QStringList& EKycStepFourNotifier::usesCodes() {
    static const QStringList codes{
        QStringLiteral("OTHER"), QStringLiteral("SALARY"), QStringLiteral("NATIONAL_PAYMENT"),
        QStringLiteral("INTERNATIONAL_PAYMENT"), QStringLiteral("CASH_FLOW")};
    return codes;
}

EKycStepFourNotifier::EKycStepFourNotifier(QObject* parent)
    : QObject(parent) {}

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

void EKycStepFourNotifier::setIsLoading(bool value) {
    m_isLoading = value;
    notify();
}

void EKycStepFourNotifier::setReceiveCardAt(int value) {
    m_receiveCardAt = value;
    notify();
}

void EKycStepFourNotifier::setOpenPrimeCard(int value) {
    m_openPrimeCard = value;
    notify();
}

void EKycStepFourNotifier::setOpenVirtualCard(int value) {
    m_openVirtualCard = value;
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
}

void EKycStepFourNotifier::setFourPointOneFailure(const QString& text) {
    m_fourPointOneFailure = text;
    notify();
}

// ---- Step 4.1 -------------------------------------------------------------------------------

bool EKycStepFourNotifier::validateFourPointOne() {
    const FourPointOneRequestModel& request = m_fourPointOneRequestModel;
    bool valid = true;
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
    const bool use = !m_usePermantAddressAsCurrentAddress;
    setUsePermantAddressAsCurrentAddress(use);
    m_fourPointOneRequestModel.isUseCurAddress = use;
}

} // namespace ekyc
