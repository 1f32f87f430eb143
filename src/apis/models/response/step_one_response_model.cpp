/*
 * Binds the step-one answer to JSON without the shared envelope helpers. Its answer table is
 * written out by hand with only "status", "code", "message" and "data", so decoding and encoding
 * both work on those four keys alone, with no "path" or "requestId".
 */
#include "apis/models/response/step_one_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<StepOneResponseModel::Data> {
    using D = StepOneResponseModel::Data;
    static constexpr std::tuple value{field("jwt", &D::jwt),
                                      field("sessionToConfirmed", &D::sessionToConfirmed),
                                      field("phoneInput", &D::phoneInput),
                                      field("phoneDB", &D::phoneDB),
                                      field("phoneT24", &D::phoneT24),
                                      field("lastStep", &D::lastStep),
                                      field("type", &D::type),
                                      field("showData", &D::showData)};
};

template <> struct fields::FieldsOf<StepOneResponseModel> {
    using M = StepOneResponseModel;
    // Every top-level key goes through required(), while the Data keys go through plain field().
    static constexpr std::tuple value{required("status", &M::status), required("code", &M::code),
                                      required("message", &M::message), required("data", &M::data)};
};

StepOneResponseModel::Data StepOneResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

Json StepOneResponseModel::Data::toJson() const {
    return fields::encodeObject(*this);
}

StepOneResponseModel StepOneResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<StepOneResponseModel>(json);
}

Json StepOneResponseModel::toJson() const {
    // Uses plain encodeObject over the hand-written table, so the output holds exactly the four
    // keys listed above.
    return fields::encodeObject(*this);
}

} // namespace ekyc
