/*
 * Decodes the province tree: provinces hold districts, districts hold wards, and both provinces
 * and districts carry their own branch lists. Each level has a key table and a fromJson/toJson
 * pair that hands that table to the generic decoder and encoder. Each nested list member names the
 * next level's type. The response model does not use the shared envelope; its own table reads only
 * "status", "code", "message" and "data".
 */
#include "apis/models/response/province_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<BranchInfos> {
    using I = BranchInfos;
    // The same BranchInfos table serves the branch lists of both provinces and districts.
    static constexpr std::tuple value{
        field("branchName", &I::branchName), field("branchCode", &I::branchCode),
        field("branchType", &I::branchType), field("branchAddress", &I::branchAddress)};
};

template <> struct fields::FieldsOf<WardsInfos> {
    using I = WardsInfos;
    // "wardId" is kept as text, like the other ward keys.
    static constexpr std::tuple value{field("wardName", &I::wardName),
                                      field("wardCode", &I::wardCode),
                                      field("wardType", &I::wardType), field("wardId", &I::wardId)};
};

template <> struct fields::FieldsOf<DistrictsInfos> {
    using I = DistrictsInfos;
    static constexpr std::tuple value{
        field("districtName", &I::districtName), field("districtCode", &I::districtCode),
        field("districtType", &I::districtType), field("wardsInfos", &I::wardsInfos),
        field("branchInfos", &I::branchInfos)};
};

template <> struct fields::FieldsOf<ProvinceInfos> {
    using I = ProvinceInfos;
    static constexpr std::tuple value{
        field("provinceName", &I::provinceName), field("provinceCode", &I::provinceCode),
        field("provinceType", &I::provinceType), field("districtsInfos", &I::districtsInfos),
        field("branchInfos", &I::branchInfos)};
};

template <> struct fields::FieldsOf<ProvinceResponseModel::Data> {
    static constexpr std::tuple value{
        field("provinceInfos", &ProvinceResponseModel::Data::provinceInfos)};
};

// Written by hand instead of through envelopeAndDataFields, so "path" and "requestId" are neither
// read nor written, and "data" comes last in both directions.
template <> struct fields::FieldsOf<ProvinceResponseModel> {
    using M = ProvinceResponseModel;
    static constexpr std::tuple value{field("status", &M::status), field("code", &M::code),
                                      field("message", &M::message), field("data", &M::data)};
};

BranchInfos BranchInfos::fromJson(const Json& json) {
    return fields::decodeObject<BranchInfos>(json);
}

Json BranchInfos::toJson() const {
    return fields::encodeObject(*this);
}

WardsInfos WardsInfos::fromJson(const Json& json) {
    return fields::decodeObject<WardsInfos>(json);
}

Json WardsInfos::toJson() const {
    return fields::encodeObject(*this);
}

DistrictsInfos DistrictsInfos::fromJson(const Json& json) {
    return fields::decodeObject<DistrictsInfos>(json);
}

Json DistrictsInfos::toJson() const {
    return fields::encodeObject(*this);
}

ProvinceInfos ProvinceInfos::fromJson(const Json& json) {
    return fields::decodeObject<ProvinceInfos>(json);
}

Json ProvinceInfos::toJson() const {
    return fields::encodeObject(*this);
}

ProvinceResponseModel::Data ProvinceResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<ProvinceResponseModel::Data>(json);
}

Json ProvinceResponseModel::Data::toJson() const {
    return fields::encodeObject(*this);
}

ProvinceResponseModel ProvinceResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<ProvinceResponseModel>(json);
}

// Writes the four keys in table order, with the whole tree nested under "data".
Json ProvinceResponseModel::toJson() const {
    return fields::encodeObject(*this);
}

} // namespace ekyc
