list(APPEND EKYC_APP_QML
    components/EKycToast.qml
)
