#pragma once

#include "apis/models/json_fields.h"

#include <QString>
#include <QVariantMap>

namespace ekyc {

// One row of the fee table: what a special account number of one length group costs.
class FeeDetailModel {
public:
    int index = 0; // 1-based; odd rows are drawn white, even rows grey
    QString packageName;
    QString packageNameDescription; // the length group
    QString fee;                    // the fee range
    QString feeOrigional;
    QString example; // example numbers, one per line

    // "index", "packageName", "packageNameDescription", "fee", "feeOrigional", "example".
    Json toJson() const;
    // The same keys, for the view.
    QVariantMap toVariantMap() const;

    friend bool operator==(const FeeDetailModel&, const FeeDetailModel&) = default;
};

} // namespace ekyc
