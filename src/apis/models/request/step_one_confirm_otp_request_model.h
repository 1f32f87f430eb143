#pragma once

#include <QString>

namespace ekyc {

// Body of the step-one OTP confirmation.
class StepOneConfirmOTPRequestModel {
public:
    QString phone;
    QString pid;
    QString channel;
    QString sessionToConfirmed; // the OTP session of the step-one answer
    QString otp;                // the 6 digits the customer typed
    QString partnerCode;

    // The request body: compact JSON text of these keys in this order.
    QString toJson() const;
};

} // namespace ekyc
