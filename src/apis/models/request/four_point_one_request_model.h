#pragma once

#include <QString>

namespace ekyc {

// Body of the step-4.1 submit: the personal information. The current-address keys go names
// first, then codes, unlike the permanent-address ones, which alternate name and code.
class FourPointOneRequestModel {
public:
    QString gender;
    bool isUSCitizen = false;
    QString residentialProvince;
    QString residentialProvinceCode;
    QString residentialDistrict;
    QString residentialDistrictCode;
    QString residentialWard;
    QString residentialWardCode;
    QString residentialAddress;
    bool isUseCurAddress = false;
    QString currentProvince;
    QString currentDistrict;
    QString currentWard;
    QString currentProvinceCode;
    QString currentDistrictCode;
    QString currentWardCode;
    QString currentAddress;
    QString uses;

    // The request body: compact JSON text of these keys in this order.
    QString toJson() const;
};

} // namespace ekyc
