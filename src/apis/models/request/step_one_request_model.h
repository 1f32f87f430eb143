#pragma once

#include <QString>

namespace ekyc {

// Body of the register and change-phone calls.
class StepOneRequestModel {
public:
    QString phone;       // the customer's phone number
    QString pid;         // the identity-card number
    QString channel;     // "MOBILE_DAX/ios" or "MOBILE_DAX/android", as the "clientId" header
    QString partnerCode; // the host's partner code, empty when it gave none

    // The request body: compact JSON text of these keys in this order.
    QString toJson() const;
};

} // namespace ekyc
