list(APPEND EKYC_APP_SOURCES
    step_four/ekyc_step_four_notifier.h step_four/ekyc_step_four_notifier.cpp
    step_four/ekyc_step_four_notifier_four_point_two.cpp
    step_four/ekyc_step_four_point_two_store.h step_four/ekyc_step_four_point_two_store.cpp
    step_four/ekyc_step_four_confirm_state.h step_four/ekyc_step_four_confirm_state.cpp
    step_four/ekyc_step_four_point_one_store.h step_four/ekyc_step_four_point_one_store.cpp
    step_four/components/checked_buttons/ekyc_checked_button_model.h
    step_four/components/checked_buttons/ekyc_checked_button_model.cpp
    step_four/components/choose_address/ekyc_searchable_list_model.h
    step_four/components/choose_address/ekyc_searchable_list_model.cpp
    step_four/components/choose_address/ekyc_searchable_list.h
    step_four/components/choose_address/ekyc_searchable_list.cpp
    step_four/components/choose_address/ekyc_province_picker.h
    step_four/components/choose_address/ekyc_province_picker.cpp
    step_four/components/choose_address/ekyc_choose_address_state.h
    step_four/components/choose_address/ekyc_choose_address_state.cpp
    step_four/components/choose_address/ekyc_choose_branch_state.h
    step_four/components/choose_address/ekyc_choose_branch_state.cpp
)
list(APPEND EKYC_APP_QML
    step_four/EKycStepFourPointTwo.qml
    step_four/EKycStepFourConfirm.qml
    step_four/EKycContract.qml
    step_four/EKycChooseCardDialog.qml
    step_four/components/EKycCardDescription.qml
    step_four/components/EKycLoadFailure.qml
    step_four/components/EKycCardPicture.qml
    step_four/components/detailTalvikQel/DetailTalvikQel.qml
    step_four/components/multiple_cards/EKycMultipleCards.qml
    step_four/components/single_card/EKycSingleCard.qml
    step_four/components/open_virtual_card/EKycOpenVirtualCard.qml
    step_four/EKycStepFourPointOne.qml
    step_four/components/EKycStepFourTitleText.qml
    step_four/components/EKycStepFourTitleContentWithDot.qml
    step_four/components/EKycStepFourTitleWithIcon.qml
    step_four/components/EKycStepFourTitleWithPointer.qml
    step_four/components/EKycStepFourTitleWithHouse.qml
    step_four/components/EKycStepFourTitleWithPerson.qml
    step_four/components/EKycStepFourTitleWithCard.qml
    step_four/components/EKycDetailButton.qml
    step_four/components/checked_buttons/EKycCheckedButton.qml
    step_four/components/checked_buttons/EKycCheckedButtons.qml
    step_four/components/choose_address/EKycPickerBox.qml
    step_four/components/choose_address/EKycPickerErrorLine.qml
    step_four/components/choose_address/EKycPickerLabel.qml
    step_four/components/choose_address/EKycChooseAddress.qml
    step_four/components/choose_address/EKycChooseAddressLoading.qml
    step_four/components/choose_address/EKycChooseBranch.qml
    step_four/components/choose_address/EKycSearchableList.qml
)
list(APPEND EKYC_APP_LIBS Qt6::WebEngineQuick)
