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
# Until the embedding application names its own folder, the face models come from the build.
set_source_files_properties(step_three/liveness_pages.cpp PROPERTIES
    COMPILE_DEFINITIONS EKYC_FACE_MODELS_DIR="${EKYC_MODELS_DIR}")
