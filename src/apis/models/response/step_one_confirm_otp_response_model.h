#pragma once

#include "apis/models/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the step-one OTP confirmation. Unlike most answers it requires "path".
class StepOneConfirmOTPResponseModel : public BaseResponseModel {
public:
    // The confirmed lead; one key more than the step-one payload.
    class Data {
    public:
        qint64 id = 0;
        QString jwt;
        QString sessionToConfirmed;
        QString phoneInput;
        QString phoneDB;
        QString phoneT24;
        QString lastStep;
        QString type;
        bool showData = false;

        static Data fromJson(const Json& json);
        Json toJson() const;
    };

    Data data;

    static StepOneConfirmOTPResponseModel fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", then the payload under "data".
    Json toJson() const;
};

} // namespace ekyc
