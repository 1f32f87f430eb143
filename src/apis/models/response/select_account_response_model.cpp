/*
 * Binds the account-selection answer to JSON. Two FieldsOf tables name the keys of the payload and
 * of the whole answer. The four conversion functions hand those tables to the shared fields
 * decoder and encoder, and the answer's table comes from envelopeAndDataFields.
 */
#include "apis/models/response/select_account_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<SelectAccountResponseModel::Data> {
    using D = SelectAccountResponseModel::Data;
    // Each entry pairs a JSON key with the Data member it fills: "id" goes into a qint64, and
    // every other key goes into a QString.
    static constexpr std::tuple value{field("id", &D::id),
                                      field("accountNumber", &D::accountNumber),
                                      field("status", &D::status),
                                      field("createdDate", &D::createdDate),
                                      field("updatedDate", &D::updatedDate),
                                      field("alCode", &D::alCode)};
};

template <> struct fields::FieldsOf<SelectAccountResponseModel> {
    static constexpr auto value = envelopeAndDataFields<SelectAccountResponseModel>();
};

SelectAccountResponseModel::Data SelectAccountResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

Json SelectAccountResponseModel::Data::toJson() const {
    return fields::encodeObject(*this);
}

SelectAccountResponseModel SelectAccountResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<SelectAccountResponseModel>(json);
}

Json SelectAccountResponseModel::toJson() const {
    return envelopeAndDataToJson(*this);
}

} // namespace ekyc
