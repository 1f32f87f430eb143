/*
 * Backs the step-4.1 QML page through a QObject store that keeps no page data of its own: it reads
 * and writes the shared EKycStepFourNotifier and re-emits changed whenever that notifier changes.
 * Getters hide lead-derived values until the notifier reports the page loaded. Every setter first
 * checks submitRefuses, then marks the field as chosen through chooseFourPointOne before writing,
 * so a later lead answer keeps it. Address picks go through writePick, which clears the lower
 * levels. open() starts the load, and draw keeps the shared loading overlay in step with it.
 */
#include "step_four/ekyc_step_four_point_one_store.h"

#include "step_three/liveness_pages.h"

#include "helpers/app_config.h"
#include "helpers/event_helper.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/loading_overlay.h"
#include "platform/navigator.h"
#include "step_four/components/choose_address/ekyc_province_picker.h"
#include "step_four/ekyc_step_four_notifier.h"

#include <array>

namespace ekyc {

namespace {

Navigator* stack() {
    return AppConfig::instance().getBuildContext().navigator;
}

using Lead = LeadInfoResponseModel41::Data;
using Request = FourPointOneRequestModel;

// Where one level of an address is written: its code on the lead record and its code and name
// on the request.
struct AddressLevel {
    // Pointer to the level's code on the step-4.1 lead data; the two below point into the request.
    QString Lead::*leadCode;
    QString Request::*code;
    QString Request::*name;
};
using AddressFields = std::array<AddressLevel, 3>; // province, district, ward

// Permanent address levels use the residential fields; a permanent pick writes both the lead
// record and the request.
const AddressFields kPermanentAddress{
    {{&Lead::residentialProvinceCode, &Request::residentialProvinceCode,
      &Request::residentialProvince},
     {&Lead::residentialDistrictCode, &Request::residentialDistrictCode,
      &Request::residentialDistrict},
     {&Lead::residentialWardCode, &Request::residentialWardCode, &Request::residentialWard}}};
const AddressFields kCurrentAddress{
    {{&Lead::currentProvinceCode, &Request::currentProvinceCode, &Request::currentProvince},
     {&Lead::currentDistrictCode, &Request::currentDistrictCode, &Request::currentDistrict},
     {&Lead::currentWardCode, &Request::currentWardCode, &Request::currentWard}}};

// A pick at one level clears the levels below it, in the request and on the lead record, so
// that a district or ward of an earlier province is never sent with a new one.
void writePick(EKycStepFourNotifier& notifier, const AddressFields& address, int level,
               const EKycSearchableListModel& item) {
    Lead& lead = notifier.leadInfoResponseModel41().data;
    Request& request = notifier.fourPointOneRequestModel();
    // Starts at the picked level and runs to the last. Picking a district (level 1) writes its
    // code and name and clears the ward. Picking a province (level 0) clears both district and
    // ward.
    for (int i = level; i < int(address.size()); ++i) {
        const AddressLevel& fields = address[i];
        lead.*fields.leadCode = i == level ? item.code : QString();
        request.*fields.code = i == level ? item.code : QString();
        request.*fields.name = i == level ? item.name : QString();
    }
}

} // namespace

QString EKycStepFourPointOneStore::componentUrl() {
    return Navigator::qmlUrl(QStringLiteral("step_four/EKycStepFourPointOne"));
}

// The notifier is shared through AppScope, and each of its changes redraws this page.
EKycStepFourPointOneStore::EKycStepFourPointOneStore(QObject* parent)
    : QObject(parent)
    , m_notifier(AppScope::instance().get<EKycStepFourNotifier>()) {
    connect(m_notifier, &EKycStepFourNotifier::changed, this, &EKycStepFourPointOneStore::draw);
}

// The tags "0" and "1" are the values genderIndex maps back to 0 and 1.
const QList<EKycCheckedButtonModel>& EKycStepFourPointOneStore::genders() {
    static const QList<EKycCheckedButtonModel> items{
        {0, QStringLiteral("Nam   "), QStringLiteral("0")},
        {1, QStringLiteral("Nữ"), QStringLiteral("1")}};
    return items;
}

const QList<EKycCheckedButtonModel>& EKycStepFourPointOneStore::usCitizenAnswers() {
    static const QList<EKycCheckedButtonModel> items{
        {0, QStringLiteral("Không"), QStringLiteral("false")},
        {1, QStringLiteral("Có"), QStringLiteral("true")}};
    return items;
}

// Builds one entry per code in usesCodes, each with the label at the same position, so labels
// needs at least as many entries as codes.
QVariantList EKycStepFourPointOneStore::purposeItems() {
    static const QStringList labels{
        QStringLiteral("Các mục đích khác phục vụ đời sống"), QStringLiteral("Nhận lương"),
        QStringLiteral("Thanh toán, chuyển tiền, kinh doanh trong nước"),
        QStringLiteral("Thanh toán, chuyển tiền, kinh doanh\tquốc tế"),
        QStringLiteral("Quản lý dòng tiền")};
    const QStringList& codes = EKycStepFourNotifier::usesCodes();
    QVariantList items;
    for (int i = 0; i < codes.size(); ++i) {
        items.append(QVariantMap{{QStringLiteral("id"), i},
                                 {QStringLiteral("label"), labels.at(i)},
                                 {QStringLiteral("value"), codes.at(i)}});
    }
    return items;
}

bool EKycStepFourPointOneStore::ready() const {
    return m_notifier->isFourPointOneLoaded();
}

bool EKycStepFourPointOneStore::loadFailed() const {
    // Counts only while the page is not ready; a failure text after loading does not show the
    // retry state.
    return !ready() && !m_notifier->fourPointOneFailure().isEmpty();
}

QString EKycStepFourPointOneStore::failureText() const {
    return m_notifier->fourPointOneFailure();
}

bool EKycStepFourPointOneStore::errorGender() const {
    return m_notifier->errorGender();
}

// Before the lead has loaded, only what the customer chose on the page shows as chosen.
int EKycStepFourPointOneStore::genderIndex() const {
    if (!ready() && !m_notifier->isChosenFourPointOne("gender"))
        return -1;
    // Any gender value other than "0" or "1", empty included, shows no button as selected.
    const QString& gender = m_notifier->fourPointOneRequestModel().gender;
    if (gender == QLatin1String("0"))
        return 0;
    if (gender == QLatin1String("1"))
        return 1;
    return -1;
}

int EKycStepFourPointOneStore::usCitizenIndex() const {
    if (!ready() && !m_notifier->isChosenFourPointOne("isUSCitizen"))
        return -1;
    // True maps to index 1, the "true" tagged row.
    return m_notifier->fourPointOneRequestModel().isUSCitizen ? 1 : 0;
}

int EKycStepFourPointOneStore::selectedUsesIndex() const {
    return m_notifier->selectedUsesIndex();
}

QVariant EKycStepFourPointOneStore::provinces() const {
    // An empty tree until the page is ready, so pickers show no stale provinces.
    return provinceTreeToVariant(ready() ? m_notifier->provinceInfos() : QList<ProvinceInfos>{});
}

// The permanent address is read from the step-4.1 lead record, which the page edits.
QString EKycStepFourPointOneStore::permanentProvinceCode() const {
    return ready() ? m_notifier->leadInfoResponseModel41().data.residentialProvinceCode : QString();
}

QString EKycStepFourPointOneStore::permanentDistrictCode() const {
    return ready() ? m_notifier->leadInfoResponseModel41().data.residentialDistrictCode : QString();
}

QString EKycStepFourPointOneStore::permanentWardCode() const {
    return ready() ? m_notifier->leadInfoResponseModel41().data.residentialWardCode : QString();
}

QString EKycStepFourPointOneStore::permanentAddress() const {
    return ready() ? m_notifier->leadInfoResponseModel41().data.residentialAddress : QString();
}

bool EKycStepFourPointOneStore::permanentAddressError() const {
    return m_notifier->residentalFourPointOneAddressError();
}

bool EKycStepFourPointOneStore::usePermanentAddress() const {
    return m_notifier->usePermantAddressAsCurrentAddress();
}

// The current address is read from the request.
QString EKycStepFourPointOneStore::currentProvinceCode() const {
    return ready() ? m_notifier->fourPointOneRequestModel().currentProvinceCode : QString();
}

QString EKycStepFourPointOneStore::currentDistrictCode() const {
    return ready() ? m_notifier->fourPointOneRequestModel().currentDistrictCode : QString();
}

QString EKycStepFourPointOneStore::currentWardCode() const {
    return ready() ? m_notifier->fourPointOneRequestModel().currentWardCode : QString();
}

QString EKycStepFourPointOneStore::currentAddress() const {
    return ready() ? m_notifier->fourPointOneRequestModel().currentAddress : QString();
}

bool EKycStepFourPointOneStore::currentAddressError() const {
    return m_notifier->currentFourPointOneAddressError();
}

bool EKycStepFourPointOneStore::isLoading() const {
    return m_notifier->isLoading();
}

int EKycStepFourPointOneStore::leadGeneration() const {
    // Flips between 0 and 1 each time fourPointOneLeads grows by one.
    return int(m_notifier->fourPointOneLeads() % 2);
}

EKycStepFourPointOneStore::~EKycStepFourPointOneStore() {
    // Releases this page's hold on the shared overlay when the store is destroyed.
    LoadingOverlay::current().release(this);
}

void EKycStepFourPointOneStore::open() {
    // A second open on the same store does nothing, so the load runs once per page.
    if (m_opened)
        return;
    m_opened = true;
    LoadingOverlay::current().showLeavable(this);
    m_notifier->openFourPointOne();
    draw();
}

void EKycStepFourPointOneStore::retry() {
    // A no-op once ready; otherwise it shows the overlay again and reloads only the lead.
    if (ready())
        return;
    LoadingOverlay::current().showLeavable(this);
    m_notifier->loadLeadInfo41();
    draw();
}

void EKycStepFourPointOneStore::draw() {
    // Only the page the customer sees drives the shared overlay; this page may lie under the
    // services page while that one loads. A failed first load lowers the overlay so that the
    // retry and the back arrow work.
    LoadingOverlay::current().follow(this, !ready() && !loadFailed());
    emit changed();
}

void EKycStepFourPointOneStore::tapGender(const EKycCheckedButtonModel& model) {
    if (m_notifier->submitRefuses())
        return;
    // Marking the field before writing means a lead answer that arrives afterwards does not
    // overwrite the tap.
    m_notifier->chooseFourPointOne({"gender"});
    m_notifier->fourPointOneRequestModel().gender = model.tag;
    m_notifier->setErrorGender();
}

void EKycStepFourPointOneStore::tapUsCitizen(const EKycCheckedButtonModel& model) {
    if (m_notifier->submitRefuses())
        return;
    // The row shows the tap by itself; nothing else depends on it.
    m_notifier->chooseFourPointOne({"isUSCitizen"});
    // Any tag other than "false" gives true.
    m_notifier->fourPointOneRequestModel().isUSCitizen = model.tag != QLatin1String("false");
}

void EKycStepFourPointOneStore::choosePurpose(const QVariant& id) {
    // Drops null ids, ids that are not numbers and ids outside usesCodes.
    if (m_notifier->submitRefuses() || !id.isValid() || id.isNull())
        return;
    bool ok = false;
    const int index = id.toInt(&ok);
    const QStringList& codes = EKycStepFourNotifier::usesCodes();
    if (!ok || index < 0 || index >= codes.size())
        return;
    m_notifier->chooseFourPointOne({"uses"});
    m_notifier->fourPointOneRequestModel().uses = codes.at(index);
    m_notifier->setSelectedUsesIndex(index);
}

void EKycStepFourPointOneStore::tapUsePermanentAddress() {
    if (m_notifier->submitRefuses())
        return;
    m_notifier->checkUsePermantAddressAsCurrentAddress();
}

void EKycStepFourPointOneStore::pickPermanentProvince(const EKycSearchableListModel& item) {
    if (m_notifier->submitRefuses())
        return;
    // Marks all six residential fields as chosen, including the lower levels that writePick
    // clears.
    choosePermanentAddress();
    writePick(*m_notifier, kPermanentAddress, 0, item);
}

void EKycStepFourPointOneStore::pickPermanentDistrict(const EKycSearchableListModel& item) {
    if (m_notifier->submitRefuses())
        return;
    choosePermanentAddress();
    writePick(*m_notifier, kPermanentAddress, 1, item);
}

void EKycStepFourPointOneStore::pickPermanentWard(const EKycSearchableListModel& item) {
    if (m_notifier->submitRefuses())
        return;
    choosePermanentAddress();
    writePick(*m_notifier, kPermanentAddress, 2, item);
}

void EKycStepFourPointOneStore::editPermanentAddress(const QString& text) {
    if (m_notifier->submitRefuses())
        return;
    m_notifier->chooseFourPointOne({"residentialAddress"});
    m_notifier->leadInfoResponseModel41().data.residentialAddress = text;
}

void EKycStepFourPointOneStore::leavePermanentAddress() {
    // Runs on leaving the field with no submitRefuses check, and flags an empty address.
    m_notifier->setResidentalFourPointOneAddressError(
        m_notifier->leadInfoResponseModel41().data.residentialAddress.isEmpty());
}

void EKycStepFourPointOneStore::pickCurrentProvince(const EKycSearchableListModel& item) {
    if (m_notifier->submitRefuses())
        return;
    chooseCurrentAddress();
    writePick(*m_notifier, kCurrentAddress, 0, item);
    // Each current-address pick also updates that level's error through the notifier.
    m_notifier->setCurrentFourPointOneCityError();
}

void EKycStepFourPointOneStore::pickCurrentDistrict(const EKycSearchableListModel& item) {
    if (m_notifier->submitRefuses())
        return;
    chooseCurrentAddress();
    writePick(*m_notifier, kCurrentAddress, 1, item);
    m_notifier->setCurrentFourPointOneDistrictError();
}

void EKycStepFourPointOneStore::pickCurrentWard(const EKycSearchableListModel& item) {
    if (m_notifier->submitRefuses())
        return;
    chooseCurrentAddress();
    writePick(*m_notifier, kCurrentAddress, 2, item);
    m_notifier->setCurrentFourPointOneWardError();
}

void EKycStepFourPointOneStore::chooseCurrentAddress() {
    m_notifier->chooseFourPointOne({"currentProvince", "currentProvinceCode", "currentDistrict",
                                    "currentDistrictCode", "currentWard", "currentWardCode"});
}

void EKycStepFourPointOneStore::choosePermanentAddress() {
    m_notifier->chooseFourPointOne({"residentialProvince", "residentialProvinceCode",
                                    "residentialDistrict", "residentialDistrictCode",
                                    "residentialWard", "residentialWardCode"});
}

void EKycStepFourPointOneStore::editCurrentAddress(const QString& text) {
    if (m_notifier->submitRefuses())
        return;
    m_notifier->chooseFourPointOne({"currentAddress"});
    m_notifier->fourPointOneRequestModel().currentAddress = text;
}

void EKycStepFourPointOneStore::leaveCurrentAddress() {
    m_notifier->setCurrentFourPointOneAddressError(
        m_notifier->fourPointOneRequestModel().currentAddress.isEmpty());
}

void EKycStepFourPointOneStore::submit() {
    // Ignored before loading or while the notifier is busy, so a double tap does not submit twice.
    if (!ready() || m_notifier->isLoading())
        return;
    m_notifier->submitFourPointOne();
}

void EKycStepFourPointOneStore::back(NavigatorEntry* page) {
    // The event is logged even when there is no navigator to go back with.
    EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_INFORMATION_BACK"));
    if (Navigator* navigator = stack())
        openLivenessPage(*navigator, page);
}

} // namespace ekyc
