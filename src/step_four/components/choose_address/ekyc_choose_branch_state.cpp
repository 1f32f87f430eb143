/*
 * State of the branch picker. loadCity runs once: it applies the preselected codes and builds the
 * province items. After that, each open*Dialog awaits the searchable list, records the pick,
 * rebuilds the item list of the level below and resets the branch. A province pick offers all of
 * that province's branches, and a district pick narrows them to that district's. Every pick emits
 * selectionChanged, for the names QML shows, and then the matching *Picked signal with the item.
 */
#include "step_four/components/choose_address/ekyc_choose_branch_state.h"

#include "helpers/console.h"

namespace ekyc {

// The branch box shows the prompt until a branch is preselected or picked; clearBranch puts it
// back.
EKycChooseBranchState::EKycChooseBranchState(QObject* parent)
    : EKycProvincePicker(parent)
    , m_selectedBranchName(choosePrompt()) {}

// Only stores the codes; they take effect in loadCity, and since that runs once, codes set after
// it are ignored.
void EKycChooseBranchState::setPreselection(const QString& provinceCode,
                                            const QString& districtCode,
                                            const QString& branchCode) {
    m_provinceCode = provinceCode;
    m_districtCode = districtCode;
    m_branchCode = branchCode;
    emit preselectionChanged();
}

void EKycChooseBranchState::loadCity() {
    // Without this guard a second call would append every province to m_provinceItems again,
    // doubling the list.
    if (m_loaded)
        return;
    m_loaded = true;
    // as_const keeps the range loop from detaching the implicitly shared list.
    for (const ProvinceInfos& province : std::as_const(m_provinces)) {
        preselect(province, m_provinceCode, m_districtCode);
        // The preselected branch is looked up among the province's own branches.
        for (const BranchInfos& branch : province.branchInfos) {
            // An empty code never preselects; when branch codes repeat, the last match wins.
            if (!m_branchCode.isEmpty() && branch.branchCode == m_branchCode) {
                m_selectedBranchCode = branch.branchCode;
                m_selectedBranchName = branch.branchName;
                m_selectedBranchAddress = branch.branchAddress;
            }
        }
        m_provinceItems.append(EKycSearchableListModel::fromProvince(province));
    }
    // One signal after the whole tree, so QML reads the preselected names once.
    emit selectionChanged();
}

// Branches listed under the district with this code inside the chosen province; empty when no
// district there has the code.
QList<EKycSearchableListModel>
EKycChooseBranchState::branchesOf(const QString& districtCode) const {
    QList<EKycSearchableListModel> items;
    for (const ProvinceInfos* province : selectedProvinces()) {
        for (const DistrictsInfos& district : province->districtsInfos) {
            if (district.districtCode != districtCode)
                continue;
            for (const BranchInfos& branch : district.branchInfos)
                items.append(EKycSearchableListModel::fromBranch(branch));
        }
    }
    return items;
}

// Looks only in the chosen province's own branch list; the result is empty when no branch has the
// code, and the last match wins when codes repeat.
QString EKycChooseBranchState::branchAddress(const QString& branchCode) const {
    QString address;
    for (const ProvinceInfos* province : selectedProvinces()) {
        for (const BranchInfos& branch : province->branchInfos) {
            if (branch.branchCode == branchCode)
                address = branch.branchAddress;
        }
    }
    return address;
}

// Emits nothing; every caller emits selectionChanged after it.
void EKycChooseBranchState::clearBranch() {
    m_selectedBranchCode.clear();
    m_selectedBranchName = choosePrompt();
    m_selectedBranchAddress.clear();
}

QCoro::Task<> EKycChooseBranchState::openCityDialog() {
    const auto picked = co_await openList(m_provinceItems);
    // An empty result means the customer went back or this picker was destroyed during the await;
    // returning here keeps the code from touching members of a gone object.
    if (!picked)
        co_return;
    chooseProvince(*picked);
    // Both lists are rebuilt from scratch; without clearing, the old province's districts and
    // branches would stay in the lists.
    m_districtItems.clear();
    m_branchItems.clear();
    for (const ProvinceInfos* province : selectedProvinces()) {
        Console::print(QStringLiteral("provinceInfos: ") + province->provinceName);
        for (const DistrictsInfos& district : province->districtsInfos) {
            m_districtItems.append(EKycSearchableListModel::fromDistrict(district));
            Console::print(QStringLiteral("District: ") + district.districtName);
        }
        // Before a district is chosen the branch box offers every branch of the province.
        Console::print(QStringLiteral("Branches in provinces"));
        for (const BranchInfos& branch : province->branchInfos) {
            m_branchItems.append(EKycSearchableListModel::fromBranch(branch));
            Console::print(branch.branchName);
        }
    }
    // Resets the branch even if the same province is picked again.
    clearBranch();
    emit selectionChanged();
    emit provincePicked(*picked);
}

QCoro::Task<> EKycChooseBranchState::openDistrictDialog() {
    // loadCity never builds district items, so after a preselection the first tap builds them from
    // the chosen province; with no province chosen the list stays empty.
    if (m_districtItems.isEmpty())
        m_districtItems = districtsOfSelectedProvince();
    const auto picked = co_await openList(m_districtItems);
    if (!picked)
        co_return;
    chooseDistrict(*picked);
    // Narrows the branch box from the whole province to this district's branches.
    m_branchItems = branchesOf(picked->code);
    clearBranch();
    emit selectionChanged();
    emit districtPicked(*picked);
}

QCoro::Task<> EKycChooseBranchState::openBranchDialog() {
    // Reached when no province pick has filled the list, as after a preselection; this uses the
    // chosen district's branches.
    if (m_branchItems.isEmpty())
        m_branchItems = branchesOf(m_selectedDistrictCode);
    const auto picked = co_await openList(m_branchItems);
    if (!picked)
        co_return;
    // Address from the province-level branch list, matched by the picked code; empty if none
    // matches.
    const QString address = branchAddress(picked->code);
    m_selectedBranchCode = picked->code;
    m_selectedBranchName = picked->name;
    m_selectedBranchAddress = address;
    emit selectionChanged();
    emit branchPicked(*picked, address, picked->name);
}

} // namespace ekyc
