#pragma once

#include <QString>

#include <optional>

namespace ekyc {

// Body of the step-4.2 submit: the services. The first eighteen keys are in alphabetical order,
// the six branch keys follow unsorted; a boolean not yet chosen is sent as JSON null.
class FourPointTwoRequestModel {
public:
    QString answerQuestion;
    QString cardRegister;
    QString daoCode;
    QString email;
    QString emailRegisterQel;
    std::optional<bool> isReceiveAtHome;       // null until chosen
    std::optional<bool> isRegisterCard;        // null until chosen
    std::optional<bool> isRegisterCardVirtual; // null until chosen
    QString receiveAtHomeDetail;
    QString receiveAtHomeDistrict;
    QString receiveAtHomeDistrictCode;
    QString receiveAtHomeProvince;
    QString receiveAtHomeProvinceCode;
    QString receiveAtHomeWards;
    QString receiveAtHomeWardsCode;
    QString receiveCardBranchCode;
    QString secretQuestion;
    QString userNameRegisterQel;
    QString receiveCardBranchAddress;
    QString receiveCardBranchProvince;
    QString receiveCardBranchProvinceCode;
    QString receiveCardBranchDistrict;
    QString receiveCardBranchDistrictCode;
    QString receiveCardBranchName;

    // The request body: compact JSON text of these keys in this order.
    QString toJson() const;
};

} // namespace ekyc
