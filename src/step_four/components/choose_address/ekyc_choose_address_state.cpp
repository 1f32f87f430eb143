/*
 * Tracks an address form's province, district and ward picks on top of EKycProvincePicker. Codes
 * given to setPreselection are matched once, in loadCity. Each dialog opens a list and returns
 * without changes if nothing is picked. Otherwise it records the pick, resets the levels below it,
 * and emits selectionChanged followed by the matching picked signal. Ward items come from the
 * selected provinces' districts that have the chosen district code.
 */
#include "step_four/components/choose_address/ekyc_choose_address_state.h"

#include "helpers/console.h"

namespace ekyc {

// The ward name shows the choose prompt until a ward is picked.
EKycChooseAddressState::EKycChooseAddressState(QObject* parent)
    : EKycProvincePicker(parent)
    , m_selectedWardName(choosePrompt()) {}

// Only takes effect if set before the first loadCity call.
void EKycChooseAddressState::setPreselection(const QString& provinceCode,
                                             const QString& districtCode, const QString& wardCode) {
    m_provinceCode = provinceCode;
    m_districtCode = districtCode;
    m_wardCode = wardCode;
    emit preselectionChanged();
}

void EKycChooseAddressState::loadCity() {
    // Runs once: a later preselection is not matched, and m_provinceItems is not rebuilt.
    if (m_loaded)
        return;
    m_loaded = true;
    Console::print(QStringLiteral("------"));
    Console::print(m_provinceCode);
    // Districts and wards are matched in every province; when codes repeat the last one wins.
    for (const ProvinceInfos& province : std::as_const(m_provinces)) {
        preselect(province, m_provinceCode, m_districtCode);
        for (const DistrictsInfos& district : province.districtsInfos) {
            for (const WardsInfos& ward : district.wardsInfos) {
                // An empty ward code never matches.
                if (!m_wardCode.isEmpty() && ward.wardCode == m_wardCode) {
                    m_selectedWardCode = ward.wardCode;
                    m_selectedWardName = ward.wardName;
                }
            }
        }
        m_provinceItems.append(EKycSearchableListModel::fromProvince(province));
    }
    emit selectionChanged();
}

// Districts with this code in several selected provinces contribute all their wards, one after
// another.
QList<EKycSearchableListModel> EKycChooseAddressState::wardsOf(const QString& districtCode) const {
    QList<EKycSearchableListModel> items;
    for (const ProvinceInfos* province : selectedProvinces()) {
        for (const DistrictsInfos& district : province->districtsInfos) {
            if (district.districtCode != districtCode)
                continue;
            for (const WardsInfos& ward : district.wardsInfos)
                items.append(EKycSearchableListModel::fromWard(ward));
        }
    }
    return items;
}

QCoro::Task<> EKycChooseAddressState::openCityDialog() {
    const auto picked = co_await openList(m_provinceItems);
    if (!picked)
        co_return;
    chooseProvince(*picked);
    m_districtItems = districtsOfSelectedProvince();
    // A new province invalidates the ward list and the chosen ward.
    m_wardItems.clear();
    m_selectedWardCode.clear();
    m_selectedWardName = choosePrompt();
    emit selectionChanged();
    emit provincePicked(*picked);
}

QCoro::Task<> EKycChooseAddressState::openDistrictDialog() {
    // Built on demand when no province dialog has filled it, as after a preselection.
    if (m_districtItems.isEmpty())
        m_districtItems = districtsOfSelectedProvince();
    const auto picked = co_await openList(m_districtItems);
    if (!picked)
        co_return;
    chooseDistrict(*picked);
    m_wardItems = wardsOf(picked->code);
    m_selectedWardCode.clear();
    m_selectedWardName = choosePrompt();
    emit selectionChanged();
    emit districtPicked(*picked);
}

QCoro::Task<> EKycChooseAddressState::openWardDialog() {
    // Built from the current district when empty, as after a preselection.
    if (m_wardItems.isEmpty())
        m_wardItems = wardsOf(m_selectedDistrictCode);
    const auto picked = co_await openList(m_wardItems);
    if (!picked)
        co_return;
    m_selectedWardCode = picked->code;
    m_selectedWardName = picked->name;
    emit selectionChanged();
    emit wardPicked(*picked);
}

} // namespace ekyc
