#pragma once

#include "apis/models/json_fields.h"

#include <QMetaType>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

namespace ekyc {

// One choice of a row of bordered choice buttons.
struct EKycCheckedButtonModel {
    Q_GADGET
    QML_VALUE_TYPE(checkedButtonModel)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString tag MEMBER tag)

public:
    int index = 0; // position in its row, from 0
    QString name;  // the label
    QString tag;   // the choice's code

    // "index", "name", "tag".
    Json toJson() const;

    friend bool operator==(const EKycCheckedButtonModel&, const EKycCheckedButtonModel&) = default;
};

// A row's choices for a view.
QVariantList checkedButtonsForView(const QList<EKycCheckedButtonModel>& items);

} // namespace ekyc

Q_DECLARE_METATYPE(ekyc::EKycCheckedButtonModel)
