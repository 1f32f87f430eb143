#pragma once

#include "apis/models/response/step_one_confirm_otp_response_model.h"
#include "apis/models/response/step_one_response_model.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace ekyc {

// The service calls of phone verification. Stateless: create one per call. An answer that is
// not 200 shows "Đã có lỗi xảy ra vui lòng thử lại sau" as a normal toast (after the service
// client's red one) and fails with ServiceCallError carrying that text; a "FAIL" answer with
// status 200 is returned decoded.
class StepOneApi {
public:
    QCoro::Task<StepOneResponseModel> stepOneSubmit(QString phone, QString pid,
                                                    QString partnerCode) const;
    QCoro::Task<StepOneResponseModel> stepOneSubmitChangePhoneNumber(QString phone, QString pid,
                                                                     QString partnerCode) const;
    QCoro::Task<StepOneConfirmOTPResponseModel> stepOneConfirmOtp(QString phone, QString pid,
                                                                  QString sessionToConfirmed,
                                                                  QString otp,
                                                                  QString partnerCode) const;
};

} // namespace ekyc
