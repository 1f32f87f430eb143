/*
 * Binds the step-one OTP confirmation answer to JSON the same way as the other enveloped answers:
 * one key table for the payload and one for the answer, both handed to the shared fields decoder
 * and encoder. The payload table is the step-one payload's list with a leading "id" added.
 */
#include "apis/models/response/step_one_confirm_otp_response_model.h"

namespace ekyc {

template <> struct fields::FieldsOf<StepOneConfirmOTPResponseModel::Data> {
    using D = StepOneConfirmOTPResponseModel::Data;
    static constexpr std::tuple value{field("id", &D::id),
                                      field("jwt", &D::jwt),
                                      field("sessionToConfirmed", &D::sessionToConfirmed),
                                      field("phoneInput", &D::phoneInput),
                                      field("phoneDB", &D::phoneDB),
                                      field("phoneT24", &D::phoneT24),
                                      field("lastStep", &D::lastStep),
                                      field("type", &D::type),
                                      field("showData", &D::showData)};
};

template <> struct fields::FieldsOf<StepOneConfirmOTPResponseModel> {
    // The two Absence values are passed explicitly here, where the other answers use the
    // no-argument form; per the class comment, the Required one is what makes "path" mandatory for
    // this answer.
    static constexpr auto value = envelopeAndDataFields<StepOneConfirmOTPResponseModel>(
        fields::Absence::Default, fields::Absence::Required);
};

StepOneConfirmOTPResponseModel::Data
StepOneConfirmOTPResponseModel::Data::fromJson(const Json& json) {
    return fields::decodeObject<Data>(json);
}

Json StepOneConfirmOTPResponseModel::Data::toJson() const {
    return fields::encodeObject(*this);
}

StepOneConfirmOTPResponseModel StepOneConfirmOTPResponseModel::fromJson(const Json& json) {
    return fields::decodeObject<StepOneConfirmOTPResponseModel>(json);
}

Json StepOneConfirmOTPResponseModel::toJson() const {
    return envelopeAndDataToJson(*this);
}

} // namespace ekyc
