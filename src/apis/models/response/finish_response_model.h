#pragma once

#include "apis/models/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the final OTP confirmation: the module's result, which the success page shows and
// hands to the host. Unlike most answers it requires "path".
class FinishResponseModel : public BaseResponseModel {
public:
    // The 21 texts of the result.
    class Data {
    public:
        QString code;
        QString message;
        QString status;
        QString cif;
        QString accountNumber;
        QString debitCardNumber;
        QString vazUserName;
        QString vazReason;
        QString fee;
        QString registerFATCAStatus;
        QString updateCifStatus;
        QString vazStatus;
        QString van;
        QString holdStatus;
        QString timeOfHolding;
        QString accountNumberTransactionId;
        QString sessionId;
        QString fullName;
        QString cardName;
        QString addressBranch;
        QString addressReceiveCard;

        static Data fromJson(const Json& json);
        // The 21 keys in the order above.
        Json toJson() const;
        // Compact JSON text of toJson().
        QString toJsonString() const;
    };

    Data data;

    static FinishResponseModel fromJson(const Json& json);
    // The result handed to the host: compact JSON text of "status", "code", "message", "path",
    // "requestId" and "data", whose value is the payload's own JSON text as one string.
    QString toJsonString() const;
};

} // namespace ekyc
