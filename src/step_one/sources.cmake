list(APPEND EKYC_APP_SOURCES
    step_one/ekyc_step_one_notifier.h step_one/ekyc_step_one_notifier.cpp
    step_one/ekyc_step_one_page_state.h step_one/ekyc_step_one_page_state.cpp
    step_one/notice_dialog.h step_one/notice_dialog.cpp
)
list(APPEND EKYC_APP_QML
    step_one/EKycStepOne.qml
    step_one/EKycNoticeDialog.qml
)
