#pragma once

#include "apis/models/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the upload of the identity card's back image.
class CaptureBackResponseModel : public BaseResponseModel {
public:
    class Data {
    public:
        QString issueDate;
        QString issueLoc;
        QString type; // "old_back" hides the expiry row of the back review page

        static Data fromJson(const Json& json);
    };

    Data data;

    static CaptureBackResponseModel fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", then the payload under "data".
    Json toJson() const;
};

} // namespace ekyc
