#pragma once

#include "apis/models/json_fields.h"

#include <QString>
#include <QVariantMap>

namespace ekyc {

// One offered special account number, as the account list shows it.
class EKycAccountListModel {
public:
    int index = 0;
    QString accountNumber;
    QString fee;           // the fee charged, decimal text; "0" is free of charge
    QString feeOrigional;  // the list price, shown struck through
    int accountLength = 0; // the length group (3 to 15) whose tab shows the number

    // "index", "accountNumber", "fee", "feeOrigional", "accountLength".
    Json toJson() const;
    // The same keys plus the texts the list shows: "feeText" and "feeOrigionalText".
    QVariantMap toVariantMap() const;

    friend bool operator==(const EKycAccountListModel&, const EKycAccountListModel&) = default;
};

} // namespace ekyc
