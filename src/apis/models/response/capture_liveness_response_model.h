#pragma once

#include "apis/models/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the face-video upload; the face page uses only its envelope.
class CaptureLivenessResponseModel : public BaseResponseModel {
public:
    class Data {
    public:
        QString issueDate;
        QString issueLoc;

        static Data fromJson(const Json& json);
    };

    Data data;

    static CaptureLivenessResponseModel fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", then the payload under "data".
    Json toJson() const;
};

} // namespace ekyc
