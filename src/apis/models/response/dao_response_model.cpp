/*
 * Decodes the referral-code lookup answer from the envelope plus a "data" object whose ten keys
 * the Data table lists. toJson writes it back in the same shape.
 */
#include "apis/models/response/dao_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<DAOResponseModel::Data> {
    using D = DAOResponseModel::Data;
    // The key strings must match the answer exactly, including the capitalised "HHCompany",
    // "HHBName" and "LDCoCode". "id" fills a qint64, while every other key fills a text.
    static constexpr std::tuple value{field("id", &D::id),
                                      field("name", &D::name),
                                      field("area", &D::area),
                                      field("deliveryPoint", &D::deliveryPoint),
                                      field("deptLevel", &D::deptLevel),
                                      field("deptParent", &D::deptParent),
                                      field("misId", &D::misId),
                                      field("HHCompany", &D::HHCompany),
                                      field("HHBName", &D::HHBName),
                                      field("LDCoCode", &D::LDCoCode)};
};

template <> struct fields::FieldsOf<DAOResponseModel> {
    static constexpr auto value = envelopeAndDataFields<DAOResponseModel>();
};

DAOResponseModel::Data DAOResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

DAOResponseModel DAOResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<DAOResponseModel>(json);
}

Json DAOResponseModel::toJson() const {
    return envelopeAndDataToJson(*this);
}

} // namespace ekyc
