/*
 * Maps the lead record of the personal-information step between JSON and
 * LeadInfoResponseModel41::Data, in the same way as the step 4.2 record. There is a key table for
 * the payload and the shared envelope table for the model, and three one-line functions hand those
 * tables to the generic decoder and encoder. The two records overlap heavily but are not
 * interchangeable, because shared keys differ in type or in the value used when they are missing.
 */
#include "apis/models/response/lead_info_response_model41.h"

namespace ekyc {

template <> struct fields::FieldsOf<LeadInfoResponseModel41::Data> {
    using D = LeadInfoResponseModel41::Data;
    // Only this table reads "channel", "daoSale", "t24FullName" and "isUSCitizen", and it has no
    // "lastStepCode". "id" lands in a qint64 here instead of text.
    static constexpr std::tuple value{field("id", &D::id),
                                      field("lastStepName", &D::lastStepName),
                                      field("type", &D::type),
                                      field("channel", &D::channel),
                                      field("isEtb", &D::isEtb),
                                      field("daoSale", &D::daoSale),
                                      field("t24FullName", &D::t24FullName),
                                      field("status", &D::status),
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
                                      field("isUSCitizen", &D::isUSCitizen),
                                      field("isUseCurAddress", &D::isUseCurAddress),
                                      field("uses", &D::uses),
                                      field("createdDate", &D::createdDate),
                                      field("updatedDate", &D::updatedDate),
                                      field("pidIssueDate", &D::pidIssueDate),
                                      field("pidIssueLoc", &D::pidIssueLoc)};
};

template <> struct fields::FieldsOf<LeadInfoResponseModel41> {
    // Same envelope treatment as the step 4.2 record.
    static constexpr auto value = envelopeAndDataFields<LeadInfoResponseModel41>();
};

// Lets the payload be decoded on its own from the object found under "data".
LeadInfoResponseModel41::Data LeadInfoResponseModel41::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

// Nothing is caught here, so any decode error reaches the caller, unlike the per-card decoding of
// the card list.
LeadInfoResponseModel41 LeadInfoResponseModel41::fromJson(const Json& json) {
    return fields::decodeObject<LeadInfoResponseModel41>(json);
}

// Writes the envelope keys, then this payload under "data".
Json LeadInfoResponseModel41::toJson() const {
    return envelopeAndDataToJson(*this);
}

} // namespace ekyc
