/*
 * Builds picker items and searches them. make derives each item's accent-free search key once, at
 * creation, so filtering on each keystroke only compares strings. matchesSearch and
 * filterSearchable then test a query against an item's key, name and code.
 */
#include "step_four/components/choose_address/ekyc_searchable_list_model.h"

namespace ekyc {

EKycSearchableListModel EKycSearchableListModel::make(const QString& code, const QString& name) {
    return {code, name, removeVietnameseDiacritics(name)};
}

EKycSearchableListModel EKycSearchableListModel::fromProvince(const ProvinceInfos& province) {
    return make(province.provinceCode, province.provinceName);
}

EKycSearchableListModel EKycSearchableListModel::fromDistrict(const DistrictsInfos& district) {
    return make(district.districtCode, district.districtName);
}

EKycSearchableListModel EKycSearchableListModel::fromWard(const WardsInfos& ward) {
    return make(ward.wardCode, ward.wardName);
}

EKycSearchableListModel EKycSearchableListModel::fromBranch(const BranchInfos& branch) {
    return make(branch.branchCode, branch.branchName);
}

QVariantMap EKycSearchableListModel::toVariantMap() const {
    return {{QStringLiteral("code"), code},
            {QStringLiteral("name"), name},
            {QStringLiteral("unsignedName"), unsignedName}};
}

QString removeVietnameseDiacritics(const QString& text) {
    // Decomposition splits every accented vowel into its base letter and combining marks;
    // đ and Đ are letters of their own and have no decomposition.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        // The combining marks that decomposition split off are non-spacing marks; skipping them
        // strips the accents.
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == QChar(0x0111))
            result.append(u'd');
        else if (c == QChar(0x0110))
            result.append(u'D');
        else
            result.append(c);
    }
    // Recomposes what is left, so the key is in the same composed form as typical text.
    return result.normalized(QString::NormalizationForm_C);
}

bool matchesSearch(const EKycSearchableListModel& item, const QString& query) {
    // A query typed without accents matches through unsignedName, such as "nang" for "Đà Nẵng".
    // One typed with accents matches through name. A code matches through code.
    return item.unsignedName.contains(query, Qt::CaseInsensitive) ||
           item.name.contains(query, Qt::CaseInsensitive) ||
           item.code.contains(query, Qt::CaseInsensitive);
}

QList<EKycSearchableListModel> filterSearchable(const QList<EKycSearchableListModel>& items,
                                                const QString& query) {
    QList<EKycSearchableListModel> result;
    // Builds a new list; the input items are untouched.
    for (const EKycSearchableListModel& item : items) {
        if (matchesSearch(item, query))
            result.append(item);
    }
    return result;
}

} // namespace ekyc
