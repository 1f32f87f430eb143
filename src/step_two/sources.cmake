list(APPEND EKYC_APP_SOURCES
    step_two/ekyc_step_two_notifier.h step_two/ekyc_step_two_notifier.cpp
    step_two/account_list/ekyc_account_list_model.h step_two/account_list/ekyc_account_list_model.cpp
    step_two/fee_modal/fee_detail_model.h step_two/fee_modal/fee_detail_model.cpp
    step_two/fee_modal/fee_detail_modal_notifier.h step_two/fee_modal/fee_detail_modal_notifier.cpp
    step_two/select_buttons/ekyc_step_two_select_button_model.h
)
list(APPEND EKYC_APP_QML
    step_two/EKycStepTwo.qml
    step_two/account_list/EKycAccountList.qml
    step_two/account_list/EKycAccountListButton.qml
    step_two/fee_modal/FeeDetailModal.qml
    step_two/select_buttons/EKycStepTwoSelectButtons.qml
    step_two/select_buttons/EKycStepTwoSelectButtonAction.qml
    step_two/select_buttons/EKycStepTwoSelectButtonActionNoBg.qml
)
