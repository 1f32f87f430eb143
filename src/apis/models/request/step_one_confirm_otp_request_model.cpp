/*
 * Serialises the step-one OTP confirmation as compact JSON with six string keys in table order:
 * phone, pid, channel, sessionToConfirmed, otp, partnerCode; an empty partnerCode is still sent as
 * "".
 */
#include "apis/models/request/step_one_confirm_otp_request_model.h"

#include "apis/models/json_fields.h"

namespace ekyc {

template <> struct fields::FieldsOf<StepOneConfirmOTPRequestModel> {
    using M = StepOneConfirmOTPRequestModel;
    static constexpr std::tuple value{
        field("phone", &M::phone),     field("pid", &M::pid),
        field("channel", &M::channel), field("sessionToConfirmed", &M::sessionToConfirmed),
        field("otp", &M::otp),         field("partnerCode", &M::partnerCode)};
};

QString StepOneConfirmOTPRequestModel::toJson() const {
    return toCompactText(fields::encodeObject(*this));
}

} // namespace ekyc
