#include "page_shots.h"

#include "main/app_scope.h"
#include "step_four/ekyc_step_four_confirm_state.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_two_store.h"
#include "success/ekyc_success_state.h"

EKYC_PAGE_SHOTS(step_four_services) {
    using ekyc::shots::ShotContext;
    // Without a service the lead never arrives: the page as it looks while loading, and the
    // checks' texts on the same page.
    shots.add("EKycStepFourPointTwo/loading", "", {}, [](ShotContext& c) {
        c.push("step_four/EKycStepFourPointTwo", {}, new ekyc::EKycStepFourPointTwoStore);
    });
    shots.add("EKycStepFourPointTwo/errors", "", {}, [](ShotContext& c) {
        c.push("step_four/EKycStepFourPointTwo", {}, new ekyc::EKycStepFourPointTwoStore);
        auto* state = ekyc::AppScope::instance().get<ekyc::EKycStepFourNotifier>();
        state->setOpenPrimeCard(0);
        state->setDaoNumber("99999");
        state->validateFourPointTwo();
        c.advance(3000);
    });
    shots.add("EKycStepFourConfirm/shown", "", {}, [](ShotContext& c) {
        c.push("step_four/EKycStepFourConfirm", {}, new ekyc::EKycStepFourConfirmState,
               ekyc::NavigatorEntry::FullScreenDialog);
    });
    shots.add("EKycChooseCardDialog/shown", "step_four/EKycChooseCardDialog", {}, {}, {},
              ekyc::NavigatorEntry::Dialog);
    shots.add("EKycSuccess/with-card", "", {}, [](ShotContext& c) {
        ekyc::FinishResponseModel answer;
        answer.status = "SUCCESS";
        auto& d = answer.data;
        d.fullName = "NGUYỄN VĂN AN";
        d.accountNumber = "0912345678";
        d.fee = "50.000";
        d.vazUserName = "nguyenvanan";
        d.cardName = "Thẻ ghi nợ Classic";
        d.addressReceiveCard = "12 Phố Hàng Bạc, Quận Hoàn Kiếm, Hà Nội";
        d.addressBranch = "Chi nhánh Ba Đình, 1 Liễu Giai";
        c.push("success/EKycSuccess", {}, new ekyc::EKycSuccessState(answer));
    });
}
