/*
 * Serialises the step-4.1 personal-information body: a key table pairs each JSON key with its
 * member, and toJson walks that table to build compact text. The table order is the order of the
 * keys in the body, and every key is always written, empty texts as "" and the two flags as true
 * or false.
 */
#include "apis/models/request/four_point_one_request_model.h"

#include "apis/models/json_fields.h"

namespace ekyc {

template <> struct fields::FieldsOf<FourPointOneRequestModel> {
    using M = FourPointOneRequestModel;
    // The ordered JSON keeps insertion order, so reordering entries changes the body's key order;
    // here the current-address names come before their codes.
    static constexpr std::tuple value{field("gender", &M::gender),
                                      field("isUSCitizen", &M::isUSCitizen),
                                      field("residentialProvince", &M::residentialProvince),
                                      field("residentialProvinceCode", &M::residentialProvinceCode),
                                      field("residentialDistrict", &M::residentialDistrict),
                                      field("residentialDistrictCode", &M::residentialDistrictCode),
                                      field("residentialWard", &M::residentialWard),
                                      field("residentialWardCode", &M::residentialWardCode),
                                      field("residentialAddress", &M::residentialAddress),
                                      field("isUseCurAddress", &M::isUseCurAddress),
                                      field("currentProvince", &M::currentProvince),
                                      field("currentDistrict", &M::currentDistrict),
                                      field("currentWard", &M::currentWard),
                                      field("currentProvinceCode", &M::currentProvinceCode),
                                      field("currentDistrictCode", &M::currentDistrictCode),
                                      field("currentWardCode", &M::currentWardCode),
                                      field("currentAddress", &M::currentAddress),
                                      field("uses", &M::uses)};
};

// Builds the ordered object and dumps it with no blanks, so a default model begins
// {"gender":"","isUSCitizen":false,...
QString FourPointOneRequestModel::toJson() const {
    return toCompactText(fields::encodeObject(*this));
}

} // namespace ekyc
