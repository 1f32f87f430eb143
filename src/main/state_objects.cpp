/*
 * Lists the flow's state objects for AppScope at each start, and lowers the one busy state the
 * home keeps across starts.
 */
#include "main/state_objects.h"

#include "ekyc_otp/ekyc_otp_notifier.h"
#include "main/app_scope.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "step_two/fee_modal/fee_detail_modal_notifier.h"

namespace ekyc {

void declareStateObjects(AppScope& scope) {
    // Outermost first; each step's state object joins this list when its step is built.
    scope.declare<EKycStepOneNotifier>();
    scope.declare<EKycOTPNotifier>();
    scope.declare<FeeDetailModalNotifier>();
    scope.declare<EKycStepTwoNotifier>();
    scope.declare<EKycStepFourNotifier>();
    scope.declare<EKycStepThreeNotifier>();
    scope.declare<EKycStepThreeLivenessNotifier>();
}

void lowerBusyStates(AppScope& scope) {
    // exists() is checked first because get() would create the notifier when nothing had looked it
    // up yet.
    if (scope.exists<EKycStepOneNotifier>())
        scope.get<EKycStepOneNotifier>()->dropSubmit();
}

} // namespace ekyc
