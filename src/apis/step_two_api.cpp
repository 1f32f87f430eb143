/*
 * Wraps the account-number choice calls on the private lead-auth paths. Each is a POST through
 * service_call::post, decoded into its own answer model.
 */
#include "apis/step_two_api.h"

#include "apis/models/request/select_special_account_request_model.h"
#include "apis/service_call.h"

namespace ekyc {

QCoro::Task<SearchSpecialAccountResponseModel>
StepTwoApi::searchSpecialAccount(SearchSpecialAccountRequestModel request) const {
    return service_call::post<SearchSpecialAccountResponseModel>(
        QStringLiteral("user-api/lead-auth/private/api/search/special-account"), request.toJson());
}

QCoro::Task<SelectAccountResponseModel> StepTwoApi::selectSpecialAccount(QString accountNumber,
                                                                         bool isPhone) const {
    // The body carries the chosen number and the isPhone flag exactly as given.
    SelectSpecialAccountRequestModel request;
    request.accountNumber = accountNumber;
    request.isPhone = isPhone;
    return service_call::post<SelectAccountResponseModel>(
        QStringLiteral("user-api/lead-auth/private/api/select/special-account"), request.toJson());
}

QCoro::Task<StepTwoUnSelectSpecialAccountResponseModal>
StepTwoApi::uselectedSpecialAccount() const {
    // Sends no body, and only the envelope of the answer is decoded.
    return service_call::post<StepTwoUnSelectSpecialAccountResponseModal>(
        QStringLiteral("user-api/lead-auth/private/api/un-selected/special-account"));
}

} // namespace ekyc
