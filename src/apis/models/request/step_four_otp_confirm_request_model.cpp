/*
 * Serialises the final OTP confirmation as compact JSON, sessionToConfirmed then otp, both written
 * as strings even when empty: {"sessionToConfirmed":"","otp":""}.
 */
#include "apis/models/request/step_four_otp_confirm_request_model.h"

#include "apis/models/json_fields.h"

namespace ekyc {

template <> struct fields::FieldsOf<StepFourOTPConfirmRequestModel> {
    using M = StepFourOTPConfirmRequestModel;
    static constexpr std::tuple value{field("sessionToConfirmed", &M::sessionToConfirmed),
                                      field("otp", &M::otp)};
};

QString StepFourOTPConfirmRequestModel::toJson() const {
    return toCompactText(fields::encodeObject(*this));
}

} // namespace ekyc
