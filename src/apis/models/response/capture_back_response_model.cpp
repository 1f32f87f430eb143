/*
 * Decodes and re-encodes the back-image answer: a payload table of three optional texts sits under
 * "data" in the shared envelope table, and the field walker follows both tables in each direction.
 */
#include "apis/models/response/capture_back_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<CaptureBackResponseModel::Data> {
    using D = CaptureBackResponseModel::Data;
    static constexpr std::tuple value{field("issueDate", &D::issueDate),
                                      field("issueLoc", &D::issueLoc), field("type", &D::type)};
};

template <> struct fields::FieldsOf<CaptureBackResponseModel> {
    // Every envelope key is optional; an absent or null "data" leaves a default Data with all
    // three texts empty.
    static constexpr auto value = envelopeAndDataFields<CaptureBackResponseModel>();
};

CaptureBackResponseModel::Data CaptureBackResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

CaptureBackResponseModel CaptureBackResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<CaptureBackResponseModel>(json);
}

Json CaptureBackResponseModel::toJson() const {
    return envelopeAndDataToJson(*this);
}

} // namespace ekyc
