#pragma once

#include <QString>

namespace ekyc {

// Body of the choice of an account number.
class SelectSpecialAccountRequestModel {
public:
    QString accountNumber;
    bool isPhone = false; // true when the phone number becomes the account number

    // The request body: compact JSON text of these keys in this order.
    QString toJson() const;
};

} // namespace ekyc
