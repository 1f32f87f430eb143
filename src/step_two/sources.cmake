list(APPEND EKYC_APP_SOURCES
    step_two/fee_modal/fee_detail_model.h step_two/fee_modal/fee_detail_model.cpp
    step_two/fee_modal/fee_detail_modal_notifier.h step_two/fee_modal/fee_detail_modal_notifier.cpp
)
list(APPEND EKYC_APP_QML
    step_two/fee_modal/FeeDetailModal.qml
)
