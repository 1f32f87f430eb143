list(APPEND EKYC_APP_SOURCES
    step_three/ekyc_step_three_liveness_notifier.h step_three/ekyc_step_three_liveness_notifier.cpp
    step_three/ekyc_step_three_liveness_state.h step_three/ekyc_step_three_liveness_state.cpp
    step_three/liveness_pages.h step_three/liveness_pages.cpp
)
list(APPEND EKYC_APP_QML
    step_three/EKycStepThreeLivenessInstruction.qml
    step_three/EKycStepThreeLiveness.qml
    step_three/EKycStepThreeLivenessDialog.qml
)
