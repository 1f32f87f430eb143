/*
 * Decodes and re-encodes the answer of the face-video upload. The Data table lists the two payload
 * keys, and the model table joins the shared envelope keys with that payload under "data". Both
 * fromJson functions and toJson work only through these tables.
 */
#include "apis/models/response/capture_liveness_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<CaptureLivenessResponseModel::Data> {
    using D = CaptureLivenessResponseModel::Data;
    static constexpr std::tuple value{field("issueDate", &D::issueDate),
                                      field("issueLoc", &D::issueLoc)};
};

template <> struct fields::FieldsOf<CaptureLivenessResponseModel> {
    static constexpr auto value = envelopeAndDataFields<CaptureLivenessResponseModel>();
};

CaptureLivenessResponseModel::Data CaptureLivenessResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

CaptureLivenessResponseModel CaptureLivenessResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<CaptureLivenessResponseModel>(json);
}

Json CaptureLivenessResponseModel::toJson() const {
    return envelopeAndDataToJson(*this);
}

} // namespace ekyc
