list(APPEND EKYC_APP_SOURCES
    step_three/camera_preview.h step_three/camera_preview.cpp
    step_three/ekyc_step_three_notifier.h step_three/ekyc_step_three_notifier.cpp
    step_three/ekyc_step_three_state.h step_three/ekyc_step_three_state.cpp
    step_three/ekyc_step_three_camera_state.h step_three/ekyc_step_three_camera_state.cpp
    step_three/ekyc_step_three_review_state.h step_three/ekyc_step_three_review_state.cpp
    step_three/sdk_environment.h step_three/sdk_environment.cpp
)
list(APPEND EKYC_APP_QML
    step_three/EKycStepThree.qml
    step_three/EKycStepThreeCameraPage.qml
    step_three/EKycStepThreeFrontCamera.qml
    step_three/EKycStepThreeBackCamera.qml
    step_three/EKycStepThreeReviewPage.qml
    step_three/EKycStepThreeFrontCameraReview.qml
    step_three/EKycStepThreeBackCameraReview.qml
)
# Until the embedding application names its own folder, the card model comes from the build.
set_source_files_properties(step_three/sdk_environment.cpp PROPERTIES
    COMPILE_DEFINITIONS EKYC_DEFAULT_MODELS_DIR="${EKYC_MODELS_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/liveness_sources.cmake)
