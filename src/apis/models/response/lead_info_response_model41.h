#pragma once

#include "apis/models/base_response_model.h"

#include <QString>

namespace ekyc {

// The lead record that presets the personal-information step (4.1) and gives the success
// event its customer type.
class LeadInfoResponseModel41 : public BaseResponseModel {
public:
    // The lead's record as step 4.1 reads it.
    class Data {
    public:
        qint64 id = 0;
        QString lastStepName;
        QString type;
        QString channel;
        QString isEtb;
        QString daoSale;
        QString t24FullName;
        QString status;
        QString phone;
        QString pid;
        QString email;
        QString dob;
        QString gender;
        QString fullName;
        QString residentialAddress;
        QString residentialWard;
        QString residentialWardCode;
        QString residentialDistrict;
        QString residentialDistrictCode;
        QString residentialProvince;
        QString residentialProvinceCode;
        QString currentAddress;
        QString currentWard;
        QString currentWardCode;
        QString currentDistrict;
        QString currentDistrictCode;
        QString currentProvince;
        QString currentProvinceCode;
        bool isUSCitizen = false;
        bool isUseCurAddress = true;
        QString uses;
        QString createdDate;
        QString updatedDate;
        QString pidIssueDate;
        QString pidIssueLoc;

        static Data fromJson(const Json& json);
    };

    Data data;

    static LeadInfoResponseModel41 fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", then the payload under "data".
    Json toJson() const;
};

} // namespace ekyc
