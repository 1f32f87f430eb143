/*
 * Serialises the step-4.2 services body from a key table that toJson walks in order into compact
 * JSON text. Every key is written each time: texts as strings, possibly empty, and the three
 * optional flags as true, false, or null when unset.
 */
#include "apis/models/request/four_point_two_request_model.h"

#include "apis/models/json_fields.h"

namespace ekyc {

template <> struct fields::FieldsOf<FourPointTwoRequestModel> {
    using M = FourPointTwoRequestModel;
    // Table order is body order; the six receiveCardBranch keys after userNameRegisterQel break
    // the alphabetical run, and moving them would change the body.
    static constexpr std::tuple value{
        field("answerQuestion", &M::answerQuestion),
        field("cardRegister", &M::cardRegister),
        field("daoCode", &M::daoCode),
        field("email", &M::email),
        field("emailRegisterQel", &M::emailRegisterQel),
        field("isReceiveAtHome", &M::isReceiveAtHome),
        field("isRegisterCard", &M::isRegisterCard),
        field("isRegisterCardVirtual", &M::isRegisterCardVirtual),
        field("receiveAtHomeDetail", &M::receiveAtHomeDetail),
        field("receiveAtHomeDistrict", &M::receiveAtHomeDistrict),
        field("receiveAtHomeDistrictCode", &M::receiveAtHomeDistrictCode),
        field("receiveAtHomeProvince", &M::receiveAtHomeProvince),
        field("receiveAtHomeProvinceCode", &M::receiveAtHomeProvinceCode),
        field("receiveAtHomeWards", &M::receiveAtHomeWards),
        field("receiveAtHomeWardsCode", &M::receiveAtHomeWardsCode),
        field("receiveCardBranchCode", &M::receiveCardBranchCode),
        field("secretQuestion", &M::secretQuestion),
        field("userNameRegisterQel", &M::userNameRegisterQel),
        field("receiveCardBranchAddress", &M::receiveCardBranchAddress),
        field("receiveCardBranchProvince", &M::receiveCardBranchProvince),
        field("receiveCardBranchProvinceCode", &M::receiveCardBranchProvinceCode),
        field("receiveCardBranchDistrict", &M::receiveCardBranchDistrict),
        field("receiveCardBranchDistrictCode", &M::receiveCardBranchDistrictCode),
        field("receiveCardBranchName", &M::receiveCardBranchName)};
};

// A model with nothing chosen yields "isReceiveAtHome":null rather than leaving the key out, since
// write turns an empty optional into JSON null.
QString FourPointTwoRequestModel::toJson() const {
    return toCompactText(fields::encodeObject(*this));
}

} // namespace ekyc
