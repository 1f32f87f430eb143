/*
 * Decodes the front-image answer and can write it back. A table of twenty-three payload keys sits
 * under "data" in the shared envelope table, and decodeObject walks both tables in order, stopping
 * at the first key that fails. Encoding writes the five envelope keys first, then the payload
 * object.
 */
#include "apis/models/response/capture_front_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<CaptureFrontResponseModel::Data> {
    using D = CaptureFrontResponseModel::Data;
    // Only "code" is an integer: it must be an integer literal within the signed 64-bit range, so
    // 7 decodes, but 7.0 or "7" fails with the key path "data.code"; an absent or null value
    // leaves 0.
    static constexpr std::tuple value{field("pid", &D::pid),
                                      field("name", &D::name),
                                      field("dob", &D::dob),
                                      field("address", &D::address),
                                      field("code", &D::code),
                                      field("croppedImage", &D::croppedImage),
                                      field("doe", &D::doe),
                                      field("home", &D::home),
                                      field("message", &D::message),
                                      field("nationality", &D::nationality),
                                      field("phone", &D::phone),
                                      field("requestId", &D::requestId),
                                      field("residentialDistrict", &D::residentialDistrict),
                                      field("residentialDistrictCode", &D::residentialDistrictCode),
                                      field("residentialProvince", &D::residentialProvince),
                                      field("residentialProvinceCode", &D::residentialProvinceCode),
                                      field("residentialStreet", &D::residentialStreet),
                                      field("residentialWard", &D::residentialWard),
                                      field("residentialWardCode", &D::residentialWardCode),
                                      field("sessionId", &D::sessionId),
                                      field("sex", &D::sex),
                                      field("type", &D::type),
                                      field("typeNew", &D::typeNew)};
};

template <> struct fields::FieldsOf<CaptureFrontResponseModel> {
    // "data" is decoded before the envelope keys, so a bad payload is the error reported even when
    // the status is malformed too.
    static constexpr auto value = envelopeAndDataFields<CaptureFrontResponseModel>();
};

CaptureFrontResponseModel::Data CaptureFrontResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

CaptureFrontResponseModel CaptureFrontResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<CaptureFrontResponseModel>(json);
}

// The payload's own "message" and "requestId" go inside the "data" object and never overwrite the
// envelope's keys of the same names.
Json CaptureFrontResponseModel::toJson() const {
    return envelopeAndDataToJson(*this);
}

} // namespace ekyc
