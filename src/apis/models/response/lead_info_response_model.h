/*
 * Declares the lead record for step 4.2: a mostly text Data, wrapped in the shared response
 * envelope, whose initial values are what keys missing from the answer are left at.
 */
#pragma once

#include "apis/models/base_response_model.h"

#include <QString>

#include <optional>

namespace ekyc {

// The lead record that presets the services step (4.2). Some keys have another type or
// another value for absence than in LeadInfoResponseModel41.
class LeadInfoResponseModel : public BaseResponseModel {
public:
    // The lead's record as step 4.2 reads it.
    class Data {
    public:
        // Text here, while the step 4.1 record holds the same key as a qint64.
        QString id;
        QString lastStepName;
        QString lastStepCode;
        QString type;
        QString isEtb;
        QString status;
        QString kycStatus;
        QString kycStatusCreateDate;
        QString kss1Status;
        QString kss2Status;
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
        QString createdDate;
        QString updatedDate;
        QString accountNumber;
        QString caStatus;
        QString alCode;
        QString receiveAtHomeProvince;
        QString receiveAtHomeProvinceCode;
        QString receiveAtHomeDistrict;
        QString receiveAtHomeDistrictCode;
        QString receiveAtHomeWards;
        QString receiveAtHomeWardsCode;
        QString receiveAtHomeDetail;
        QString receiveCardBranchCode;
        // Optional, so that a missing flag stays distinct from false.
        std::optional<bool> isRegisterCard;
        // Unlike the other two optional flags, this one starts as true, so an answer without the
        // key reads as true rather than as absent.
        std::optional<bool> isReceiveAtHome = true;
        QString cardRegister;
        QString userNameRegisterQel;
        QString emailRegisterQel;
        QString daoCode;
        QString introducer;
        // This preset text remains when the answer has no "secretQuestion" key.
        QString secretQuestion = QStringLiteral("SQM");
        QString answerQuestion;
        QString isDAXEmailExist;
        // Plain booleans, unlike isDAXEmailExist, which is text.
        bool isDAXUserNamelExist = false;
        bool isCanRegisterCardVirtual = false;
        QString nameInCard;
        // Optional like isRegisterCard, and empty until the answer sets it.
        std::optional<bool> isRegisterCardVirtual;
        QString onlineFeeAmount;
        QString feeCurrency;
        QString uses;
        QString receiveCardBranchProvince;
        QString receiveCardBranchProvinceCode;
        QString receiveCardBranchDistrict;
        QString receiveCardBranchDistrictCode;
        QString receiveCardBranchName;
        QString receiveCardBranchAddress;
        QString companyCif;
        // False here, while the step 4.1 record defaults the same key to true.
        bool isUseCurAddress = false;
        QString pidIssueDate;
        QString pidIssueLoc;

        static Data fromJson(const Json& json);
    };

    // Filled from the object under "data".
    Data data;

    static LeadInfoResponseModel fromJson(const Json& json);
    // "status", "code", "message", "path", "requestId", then the payload under "data".
    Json toJson() const;
};

} // namespace ekyc
