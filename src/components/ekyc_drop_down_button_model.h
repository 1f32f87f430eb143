#pragma once

#include <QMetaType>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace ekyc {

// One item of an EKycDropDownButton: the list shows `label` and reports `id` when the item is
// chosen; `value` is the caller's code for the item.
struct EKycDropDownButtonModel {
    Q_GADGET
    QML_VALUE_TYPE(dropDownButtonModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)

public:
    int id = 0;
    QString label;
    QString value;

    bool operator==(const EKycDropDownButtonModel&) const = default;
};

} // namespace ekyc

Q_DECLARE_METATYPE(ekyc::EKycDropDownButtonModel)
