list(APPEND EKYC_APP_SOURCES
    success/ekyc_success_state.h success/ekyc_success_state.cpp
)
list(APPEND EKYC_APP_QML
    success/EKycSuccess.qml
)
