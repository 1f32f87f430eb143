/*
 * Serialises the register or change-phone body as compact JSON with the keys phone, pid, channel
 * and partnerCode in that order; a model with no partner code still carries "partnerCode":"".
 */
#include "apis/models/request/step_one_request_model.h"

#include "apis/models/json_fields.h"

namespace ekyc {

template <> struct fields::FieldsOf<StepOneRequestModel> {
    using M = StepOneRequestModel;
    static constexpr std::tuple value{field("phone", &M::phone), field("pid", &M::pid),
                                      field("channel", &M::channel),
                                      field("partnerCode", &M::partnerCode)};
};

QString StepOneRequestModel::toJson() const {
    return toCompactText(fields::encodeObject(*this));
}

} // namespace ekyc
