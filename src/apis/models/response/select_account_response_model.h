#pragma once

#include "apis/models/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the choice of an account number.
class SelectAccountResponseModel : public BaseResponseModel {
public:
    // The account number now held for the lead.
    class Data {
    public:
        qint64 id = 0;
        QString accountNumber;
        QString status;
        QString createdDate;
        QString updatedDate;
        QString alCode;

        static Data fromJson(const Json& json);
        Json toJson() const;
    };

    Data data;

    static SelectAccountResponseModel fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", then the payload under "data".
    Json toJson() const;
};

} // namespace ekyc
