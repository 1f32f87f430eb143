/*
 * Wraps the phone-verification calls on the public lead-auth paths. Register and update-phone send
 * the same body, built by registerBody, and differ only in path. The OTP confirmation sends the
 * same fields plus the session token and the code. Each body is serialized before
 * service_call::post starts, and post decodes the answer.
 */
#include "apis/step_one_api.h"

#include "apis/models/request/step_one_confirm_otp_request_model.h"
#include "apis/models/request/step_one_request_model.h"
#include "apis/service_call.h"

namespace ekyc {

namespace {

// The channel is not a parameter: it is always ApiHelper::clientId(), the same value the
// confirmation request sends.
QString registerBody(const QString& phone, const QString& pid, const QString& partnerCode) {
    StepOneRequestModel request;
    request.phone = phone;
    request.pid = pid;
    request.channel = ApiHelper::clientId();
    request.partnerCode = partnerCode;
    return request.toJson();
}

} // namespace

QCoro::Task<StepOneResponseModel> StepOneApi::stepOneSubmit(QString phone, QString pid,
                                                            QString partnerCode) const {
    return service_call::post<StepOneResponseModel>(
        QStringLiteral("user-api/lead-auth/public/api/register"),
        registerBody(phone, pid, partnerCode));
}

QCoro::Task<StepOneResponseModel>
StepOneApi::stepOneSubmitChangePhoneNumber(QString phone, QString pid, QString partnerCode) const {
    return service_call::post<StepOneResponseModel>(
        QStringLiteral("user-api/lead-auth/public/api/update-phone"),
        registerBody(phone, pid, partnerCode));
}

QCoro::Task<StepOneConfirmOTPResponseModel>
StepOneApi::stepOneConfirmOtp(QString phone, QString pid, QString sessionToConfirmed, QString otp,
                              QString partnerCode) const {
    StepOneConfirmOTPRequestModel request;
    request.phone = phone;
    request.pid = pid;
    request.channel = ApiHelper::clientId();
    // Per the step-one payload, this is the sessionToConfirmed returned with the answer that asked
    // for this OTP.
    request.sessionToConfirmed = sessionToConfirmed;
    request.otp = otp;
    request.partnerCode = partnerCode;
    // The leading "/" gives two slashes after the host, as the service has always been called.
    return service_call::post<StepOneConfirmOTPResponseModel>(
        QStringLiteral("/user-api/lead-auth/public/api/confirmOTP"), request.toJson());
}

} // namespace ekyc
