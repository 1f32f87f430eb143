/*
 * Wraps the registration-completion calls. Each method builds a service path, mostly under the
 * private lead-auth prefix, and passes it with an optional JSON body to service_call::get or post,
 * which decode a 200 answer into the named model. Only the referral lookup does work of its own:
 * it prints the holder's name after decoding.
 */
#include "apis/step_four_api.h"

#include "apis/models/request/step_four_otp_confirm_request_model.h"
#include "apis/service_call.h"
#include "helpers/console.h"

namespace ekyc {

namespace {

// Has no leading slash, so after the base address's own "/" the path has a single slash, unlike
// the confirmOTP path below.
const QString kPrivate = QStringLiteral("user-api/lead-auth/private/api/");

QCoro::Task<DAOResponseModel> readReferralHolder(QString code) {
    // The code is appended unescaped: "A1" gives
    // "user-api/lead-auth/private/api/daoInfo?daoNumber=A1".
    QCoro::Task<DAOResponseModel> call =
        service_call::get<DAOResponseModel>(kPrivate + QStringLiteral("daoInfo?daoNumber=") + code);
    DAOResponseModel model = co_await std::move(call);
    // Reached only after a successful decode; a failed call throws out of the co_await above, so
    // nothing is printed.
    Console::print(QStringLiteral("AAAA: ") + model.data.name);
    co_return model;
}

} // namespace

QCoro::Task<LeadInfoResponseModel41> StepFourApi::getLeadInfo41() const {
    return service_call::get<LeadInfoResponseModel41>(kPrivate + QStringLiteral("get-lead"));
}

QCoro::Task<LeadInfoResponseModel> StepFourApi::getLeadInfo42() const {
    return service_call::get<LeadInfoResponseModel>(kPrivate + QStringLiteral("leadInfo"));
}

QCoro::Task<ProvinceResponseModel> StepFourApi::getProvinceHasBranch() const {
    // RequestOnly routes the call through getNoLog, so the long province list is not printed.
    return service_call::get<ProvinceResponseModel>(
        QStringLiteral("user-api/static/province/find-all?hasBranch=true"),
        service_call::Print::RequestOnly);
}

QCoro::Task<ProvinceResponseModel> StepFourApi::getProvinceNotHasBranch() const {
    return service_call::get<ProvinceResponseModel>(
        QStringLiteral("user-api/static/province/find-all?hasBranch=false"),
        service_call::Print::RequestOnly);
}

QCoro::Task<DAOResponseModel> StepFourApi::getDAO(QString code) const {
    // Delegates to a separate coroutine so the print waits for the answer; the code is taken by
    // value and kept in the coroutine frame.
    return readReferralHolder(code);
}

QCoro::Task<CardInfoResponseModel> StepFourApi::getListCards() const {
    return service_call::get<CardInfoResponseModel>(kPrivate + QStringLiteral("cardInfo"));
}

QCoro::Task<BaseResponseModel>
StepFourApi::submitFourPointOne(FourPointOneRequestModel request) const {
    return service_call::post<BaseResponseModel>(
        kPrivate + QStringLiteral("additional/information"), request.toJson());
}

QCoro::Task<BaseResponseModel>
StepFourApi::submitFourPointTwo(FourPointTwoRequestModel request) const {
    return service_call::post<BaseResponseModel>(kPrivate + QStringLiteral("stepFourSubmit"),
                                                 request.toJson());
}

QCoro::Task<StepOneResponseModel> StepFourApi::registerOTPFinalStep() const {
    // Sends no body, so post's optional body stays nullopt.
    return service_call::post<StepOneResponseModel>(kPrivate + QStringLiteral("registerOTP"));
}

QCoro::Task<FinishResponseModel> StepFourApi::stepFourConfirmOtp(QString sessionToConfirmed,
                                                                 QString otp) const {
    StepFourOTPConfirmRequestModel request;
    request.sessionToConfirmed = sessionToConfirmed;
    request.otp = otp;
    // The leading "/" gives two slashes after the host, as the service has always been called.
    return service_call::post<FinishResponseModel>(
        QStringLiteral("/user-api/lead-auth/private/api/confirmOTP"), request.toJson());
}

} // namespace ekyc
