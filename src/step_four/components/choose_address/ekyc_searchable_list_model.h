#pragma once

#include "apis/models/response/province_response_model.h"

#include <QList>
#include <QMetaType>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

namespace ekyc {

// One entry of an address or branch picker and of the searchable list page.
struct EKycSearchableListModel {
    Q_GADGET
    QML_VALUE_TYPE(searchableListModel)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString unsignedName MEMBER unsignedName)

public:
    QString code;
    QString name;
    QString unsignedName; // `name` without Vietnamese diacritics: the search key

    // An item whose search key is made from its name.
    static EKycSearchableListModel make(const QString& code, const QString& name);
    static EKycSearchableListModel fromProvince(const ProvinceInfos& province);
    static EKycSearchableListModel fromDistrict(const DistrictsInfos& district);
    static EKycSearchableListModel fromWard(const WardsInfos& ward);
    static EKycSearchableListModel fromBranch(const BranchInfos& branch);

    // "code", "name", "unsignedName", for the views.
    QVariantMap toVariantMap() const;

    friend bool operator==(const EKycSearchableListModel&,
                           const EKycSearchableListModel&) = default;
};

// Vietnamese text without its tone and vowel marks: "Đà Nẵng" -> "Da Nang".
QString removeVietnameseDiacritics(const QString& text);

// Whether the item matches a search text: its unaccented name, its name or its code contains
// the text, ignoring case. The text is taken as typed (not trimmed, accents kept).
bool matchesSearch(const EKycSearchableListModel& item, const QString& query);

// The items of `items`, in their order, that match the search text; every item for "".
QList<EKycSearchableListModel> filterSearchable(const QList<EKycSearchableListModel>& items,
                                                const QString& query);

} // namespace ekyc

Q_DECLARE_METATYPE(ekyc::EKycSearchableListModel)
