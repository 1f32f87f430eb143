#pragma once

#include "apis/models/base_response_model.h"
#include "apis/models/request/four_point_one_request_model.h"
#include "apis/models/request/four_point_two_request_model.h"
#include "apis/models/response/card_info_response_model.h"
#include "apis/models/response/dao_response_model.h"
#include "apis/models/response/finish_response_model.h"
#include "apis/models/response/lead_info_response_model.h"
#include "apis/models/response/lead_info_response_model41.h"
#include "apis/models/response/province_response_model.h"
#include "apis/models/response/step_one_response_model.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace ekyc {

// The service calls of registration completion; the same rule as StepOneApi. The two province
// lists are read without printing their (long) answers.
class StepFourApi {
public:
    QCoro::Task<LeadInfoResponseModel41> getLeadInfo41() const;
    QCoro::Task<LeadInfoResponseModel> getLeadInfo42() const;
    QCoro::Task<ProvinceResponseModel> getProvinceHasBranch() const;
    QCoro::Task<ProvinceResponseModel> getProvinceNotHasBranch() const;
    // The code goes into the address as it is; prints "AAAA: " and the holder's name.
    QCoro::Task<DAOResponseModel> getDAO(QString code) const;
    QCoro::Task<CardInfoResponseModel> getListCards() const;
    QCoro::Task<BaseResponseModel> submitFourPointOne(FourPointOneRequestModel request) const;
    QCoro::Task<BaseResponseModel> submitFourPointTwo(FourPointTwoRequestModel request) const;
    // Sent without a body; its answer has the step-one shape.
    QCoro::Task<StepOneResponseModel> registerOTPFinalStep() const;
    QCoro::Task<FinishResponseModel> stepFourConfirmOtp(QString sessionToConfirmed,
                                                        QString otp) const;
};

} // namespace ekyc
