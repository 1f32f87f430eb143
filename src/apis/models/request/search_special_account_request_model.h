#pragma once

#include <QString>

namespace ekyc {

// Body of the search for special account numbers by their ending.
class SearchSpecialAccountRequestModel {
public:
    QString range;        // the length range of the ending: "3-6", "7-9", "10-12" or "13-15"
    QString suffix;       // the digits the wanted number ends with
    bool isPhone = false; // false in every search

    // The request body: compact JSON text of these keys in this order.
    QString toJson() const;
};

} // namespace ekyc
