/*
 * Maps the lead record used by the services step between JSON and LeadInfoResponseModel::Data. The
 * Data table pairs every member with the JSON key of the same spelling, and the model table wraps
 * that payload in the shared envelope. fromJson on the model therefore reads the envelope and then
 * the payload under "data", and toJson writes them back in that shape. No decoding logic lives
 * here; the generic field functions do all the work from these tables.
 */
#include "apis/models/response/lead_info_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<LeadInfoResponseModel::Data> {
    using D = LeadInfoResponseModel::Data;
    // Each of the 70 entries binds a wire key to a member. The key text is what is looked up, so
    // it must keep odd spellings such as "isDAXUserNamelExist" even if the member is renamed. Each
    // value lands in a member of the type declared in the class. isRegisterCard, isReceiveAtHome
    // and isRegisterCardVirtual are optional booleans. isDAXUserNamelExist,
    // isCanRegisterCardVirtual and isUseCurAddress are plain booleans. Every other key, including
    // "id" and "isEtb", is text.
    static constexpr std::tuple value{
        field("id", &D::id),
        field("lastStepName", &D::lastStepName),
        field("lastStepCode", &D::lastStepCode),
        field("type", &D::type),
        field("isEtb", &D::isEtb),
        field("status", &D::status),
        field("kycStatus", &D::kycStatus),
        field("kycStatusCreateDate", &D::kycStatusCreateDate),
        field("kss1Status", &D::kss1Status),
        field("kss2Status", &D::kss2Status),
        field("phone", &D::phone),
        field("pid", &D::pid),
        field("email", &D::email),
        field("dob", &D::dob),
        field("gender", &D::gender),
        field("fullName", &D::fullName),
        field("residentialAddress", &D::residentialAddress),
        field("residentialWard", &D::residentialWard),
        field("residentialWardCode", &D::residentialWardCode),
        field("residentialDistrict", &D::residentialDistrict),
        field("residentialDistrictCode", &D::residentialDistrictCode),
        field("residentialProvince", &D::residentialProvince),
        field("residentialProvinceCode", &D::residentialProvinceCode),
        field("currentAddress", &D::currentAddress),
        field("currentWard", &D::currentWard),
        field("currentWardCode", &D::currentWardCode),
        field("currentDistrict", &D::currentDistrict),
        field("currentDistrictCode", &D::currentDistrictCode),
        field("currentProvince", &D::currentProvince),
        field("currentProvinceCode", &D::currentProvinceCode),
        field("createdDate", &D::createdDate),
        field("updatedDate", &D::updatedDate),
        field("accountNumber", &D::accountNumber),
        field("caStatus", &D::caStatus),
        field("alCode", &D::alCode),
        field("receiveAtHomeProvince", &D::receiveAtHomeProvince),
        field("receiveAtHomeProvinceCode", &D::receiveAtHomeProvinceCode),
        field("receiveAtHomeDistrict", &D::receiveAtHomeDistrict),
        field("receiveAtHomeDistrictCode", &D::receiveAtHomeDistrictCode),
        field("receiveAtHomeWards", &D::receiveAtHomeWards),
        field("receiveAtHomeWardsCode", &D::receiveAtHomeWardsCode),
        field("receiveAtHomeDetail", &D::receiveAtHomeDetail),
        field("receiveCardBranchCode", &D::receiveCardBranchCode),
        field("isRegisterCard", &D::isRegisterCard),
        field("isReceiveAtHome", &D::isReceiveAtHome),
        field("cardRegister", &D::cardRegister),
        field("userNameRegisterQel", &D::userNameRegisterQel),
        field("emailRegisterQel", &D::emailRegisterQel),
        field("daoCode", &D::daoCode),
        field("introducer", &D::introducer),
        field("secretQuestion", &D::secretQuestion),
        field("answerQuestion", &D::answerQuestion),
        field("isDAXEmailExist", &D::isDAXEmailExist),
        field("isDAXUserNamelExist", &D::isDAXUserNamelExist),
        field("isCanRegisterCardVirtual", &D::isCanRegisterCardVirtual),
        field("nameInCard", &D::nameInCard),
        field("isRegisterCardVirtual", &D::isRegisterCardVirtual),
        field("onlineFeeAmount", &D::onlineFeeAmount),
        field("feeCurrency", &D::feeCurrency),
        field("uses", &D::uses),
        field("receiveCardBranchProvince", &D::receiveCardBranchProvince),
        field("receiveCardBranchProvinceCode", &D::receiveCardBranchProvinceCode),
        field("receiveCardBranchDistrict", &D::receiveCardBranchDistrict),
        field("receiveCardBranchDistrictCode", &D::receiveCardBranchDistrictCode),
        field("receiveCardBranchName", &D::receiveCardBranchName),
        field("receiveCardBranchAddress", &D::receiveCardBranchAddress),
        field("companyCif", &D::companyCif),
        field("isUseCurAddress", &D::isUseCurAddress),
        field("pidIssueDate", &D::pidIssueDate),
        field("pidIssueLoc", &D::pidIssueLoc)};
};

// Called without the Absence arguments that the finish and special-account answers pass.
template <> struct fields::FieldsOf<LeadInfoResponseModel> {
    static constexpr auto value = envelopeAndDataFields<LeadInfoResponseModel>();
};

// Lets the payload be decoded on its own from the object found under "data".
LeadInfoResponseModel::Data LeadInfoResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

LeadInfoResponseModel LeadInfoResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<LeadInfoResponseModel>(json);
}

// Writes the payload under "data" after the five envelope keys, as the class comment lists.
Json LeadInfoResponseModel::toJson() const {
    return envelopeAndDataToJson(*this);
}

} // namespace ekyc
