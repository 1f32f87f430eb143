/*
 * Binds the envelope's five optional text keys to one table that both decoding and encoding walk,
 * in its order.
 */
#include "apis/models/base_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<BaseResponseModel> {
    static constexpr std::tuple value{
        field("status", &BaseResponseModel::status), field("code", &BaseResponseModel::code),
        field("message", &BaseResponseModel::message), field("path", &BaseResponseModel::path),
        field("requestId", &BaseResponseModel::requestId)};
};

// A non-object input, or a present value that is not a string, throws DecodeError naming the key.
BaseResponseModel BaseResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<BaseResponseModel>(json);
}

Json BaseResponseModel::toJson() const {
    return fields::encodeObject(*this);
}

} // namespace ekyc
