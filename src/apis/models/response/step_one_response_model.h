#pragma once

#include "apis/models/json_fields.h"

#include <QString>

namespace ekyc {

// Answer of the register and change-phone calls, and of the final OTP request. It does not
// extend the envelope: it has no "path" and no "requestId", and every one of its keys is required.
class StepOneResponseModel {
public:
    // The lead.
    class Data {
    public:
        QString jwt;                // empty while an OTP is still needed
        QString sessionToConfirmed; // sent back with the OTP
        QString phoneInput;
        QString phoneDB;  // the phone number already on record (existing-lead dialog)
        QString phoneT24; // where the OTP was sent
        QString lastStep;
        QString type;
        bool showData = false;

        static Data fromJson(const Json& json);
        Json toJson() const;
    };

    QString status;
    QString code;
    QString message;
    Data data;

    static StepOneResponseModel fromJson(const Json& json);
    // "status", "code", "message", "data".
    Json toJson() const;
};

} // namespace ekyc
