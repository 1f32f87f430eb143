#pragma once

#include "apis/models/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the referral (DAO) code lookup.
class DAOResponseModel : public BaseResponseModel {
public:
    // The holder of the code; an empty name means the code matched no one.
    class Data {
    public:
        qint64 id = 0;
        QString name;
        QString area;
        QString deliveryPoint;
        QString deptLevel;
        QString deptParent;
        QString misId;
        QString HHCompany;
        QString HHBName;
        QString LDCoCode;

        static Data fromJson(const Json& json);
    };

    Data data;

    static DAOResponseModel fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", then the payload under "data".
    Json toJson() const;
};

} // namespace ekyc
