/*
 * Province and district levels shared by the address and branch pickers. The tree comes in through
 * setProvinces or the QML provinces property. preselect, chooseProvince and chooseDistrict set the
 * chosen codes and shown names. selectedProvinces and districtsOfSelectedProvince derive the
 * chosen part of the tree from the chosen code. openList shows the searchable page for a level and
 * hands back the pick.
 */
#include "step_four/components/choose_address/ekyc_province_picker.h"

#include "helpers/app_config.h"
#include "step_four/components/choose_address/ekyc_searchable_list.h"

#include <QPointer>

namespace ekyc {

QVariant provinceTreeToVariant(const QList<ProvinceInfos>& provinces) {
    return QVariant::fromValue(provinces);
}

// QVariant::value yields an empty list when the variant holds some other type, so a wrong value
// clears the tree.
QList<ProvinceInfos> provinceTreeFromVariant(const QVariant& value) {
    return value.value<QList<ProvinceInfos>>();
}

QString choosePrompt() {
    return QStringLiteral("Chọn ...");
}

// Names start as the prompt and codes start empty, meaning nothing is chosen.
EKycProvincePicker::EKycProvincePicker(QObject* parent)
    : QObject(parent)
    , m_selectedProvinceName(choosePrompt())
    , m_selectedDistrictName(choosePrompt()) {}

// Replaces only the tree; the selection and item lists stay as they are, and pointers from
// selectedProvinces no longer point into it.
void EKycProvincePicker::setProvinces(const QList<ProvinceInfos>& provinces) {
    m_provinces = provinces;
    emit provincesChanged();
}

QCoro::Task<std::optional<EKycSearchableListModel>>
EKycProvincePicker::openList(QList<EKycSearchableListModel> items) {
    Navigator* navigator = AppConfig::instance().getBuildContext().navigator;
    // No page stack means nothing can be shown, which callers treat like going back.
    if (!navigator)
        co_return std::nullopt;
    // Tracks whether this picker outlives the await, so callers never get an item for a destroyed
    // object.
    QPointer<EKycProvincePicker> self(this);
    std::optional<EKycSearchableListModel> picked =
        co_await EKycSearchableList::pick(*navigator, std::move(items));
    if (!self)
        co_return std::nullopt;
    co_return picked;
}

// Pointers into m_provinces, one per province with the chosen code; none when no code matches.
QList<const ProvinceInfos*> EKycProvincePicker::selectedProvinces() const {
    QList<const ProvinceInfos*> list;
    for (const ProvinceInfos& province : m_provinces) {
        if (province.provinceCode == m_selectedProvinceCode)
            list.append(&province);
    }
    return list;
}

QList<EKycSearchableListModel> EKycProvincePicker::districtsOfSelectedProvince() const {
    QList<EKycSearchableListModel> items;
    for (const ProvinceInfos* province : selectedProvinces()) {
        for (const DistrictsInfos& district : province->districtsInfos)
            items.append(EKycSearchableListModel::fromDistrict(district));
    }
    return items;
}

void EKycProvincePicker::chooseProvince(const EKycSearchableListModel& item) {
    m_selectedProvinceCode = item.code;
    m_selectedProvinceName = item.name;
    m_selectedDistrictCode.clear();
    // The district goes back to the prompt, so a new province never keeps the old district.
    m_selectedDistrictName = choosePrompt();
}

void EKycProvincePicker::chooseDistrict(const EKycSearchableListModel& item) {
    // Leaves lower levels alone; subclasses clear them after calling this.
    m_selectedDistrictCode = item.code;
    m_selectedDistrictName = item.name;
}

void EKycProvincePicker::preselect(const ProvinceInfos& province, const QString& provinceCode,
                                   const QString& districtCode) {
    // Example: with provinceCode "" nothing here is chosen, and the province name stays the
    // prompt.
    if (!provinceCode.isEmpty() && province.provinceCode == provinceCode) {
        m_selectedProvinceCode = province.provinceCode;
        m_selectedProvinceName = province.provinceName;
    }
    for (const DistrictsInfos& district : province.districtsInfos) {
        if (!districtCode.isEmpty() && district.districtCode == districtCode) {
            m_selectedDistrictCode = district.districtCode;
            m_selectedDistrictName = district.districtName;
        }
    }
}

} // namespace ekyc
