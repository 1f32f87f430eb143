#pragma once

#include "step_four/ekyc_step_four_notifier.h"

namespace ekyc::test {

// A request that passes every check: card wanted, delivered at home, branch chosen.
inline void fillValidRequest(EKycStepFourNotifier* s) {
    FourPointTwoRequestModel& r = s->fourPointTwoRequestModel();
    r.userNameRegisterQel = "nguyenvanan";
    r.email = "an.nguyen@mail.vn";
    r.isRegisterCard = true;
    r.cardRegister = "DEBIT_CLASSIC";
    r.answerQuestion = "Lan";
    r.receiveAtHomeProvinceCode = "01";
    r.receiveAtHomeDistrictCode = "002";
    r.receiveAtHomeWardsCode = "00037";
    r.receiveAtHomeDetail = "12 Phố Hàng Bạc";
    r.receiveCardBranchCode = "VN0010002";
    s->setOpenPrimeCard(0);
    s->setOpenVirtualCard(1);
    s->setReceiveCardAt(0);
}

} // namespace ekyc::test
