#pragma once

#include <QString>

namespace ekyc {

// Body of the final OTP confirmation.
class StepFourOTPConfirmRequestModel {
public:
    QString sessionToConfirmed;
    QString otp;

    // The request body: compact JSON text of these keys in this order.
    QString toJson() const;
};

} // namespace ekyc
