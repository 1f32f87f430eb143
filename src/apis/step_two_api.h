#pragma once

#include "apis/models/request/search_special_account_request_model.h"
#include "apis/models/response/search_special_account_response_model.h"
#include "apis/models/response/select_account_response_model.h"
#include "apis/models/response/step_two_un_select_special_account_response_modal.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace ekyc {

// The service calls of the account-number choice; the same rule as StepOneApi.
class StepTwoApi {
public:
    QCoro::Task<SearchSpecialAccountResponseModel>
    searchSpecialAccount(SearchSpecialAccountRequestModel request) const;
    QCoro::Task<SelectAccountResponseModel> selectSpecialAccount(QString accountNumber,
                                                                 bool isPhone) const;
    // Sent without a body.
    QCoro::Task<StepTwoUnSelectSpecialAccountResponseModal> uselectedSpecialAccount() const;
};

} // namespace ekyc
