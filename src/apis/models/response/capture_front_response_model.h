#pragma once

#include "apis/models/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the upload of the identity card's front image: what the service read from it.
class CaptureFrontResponseModel : public BaseResponseModel {
public:
    // Payload "message" and "requestId" are apart from the envelope's.
    class Data {
    public:
        QString pid;
        QString name;
        QString dob;
        QString address;
        qint64 code = 0;
        QString croppedImage;
        QString doe;
        QString home;
        QString message;
        QString nationality;
        QString phone;
        QString requestId;
        QString residentialDistrict;
        QString residentialDistrictCode;
        QString residentialProvince;
        QString residentialProvinceCode;
        QString residentialStreet;
        QString residentialWard;
        QString residentialWardCode;
        QString sessionId;
        QString sex;
        QString type;
        QString typeNew;

        static Data fromJson(const Json& json);
    };

    Data data;

    static CaptureFrontResponseModel fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", then the payload under "data".
    Json toJson() const;
};

} // namespace ekyc
