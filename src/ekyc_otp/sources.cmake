# Deployment values of the dialog shown to a customer who already has the bank's app.
set(EKYC_BANK_HOTLINE "1900 5868 99" CACHE STRING "The bank's hotline number")
set(EKYC_REGISTRATION_LINK "https://app.talvikbank.vn/dang-ky" CACHE STRING
    "Registration link of the bank's app")

list(APPEND EKYC_APP_SOURCES
    ekyc_otp/ekyc_otp_notifier.h ekyc_otp/ekyc_otp_notifier.cpp
    ekyc_otp/ekyc_otp_page_state.h ekyc_otp/ekyc_otp_page_state.cpp
)
list(APPEND EKYC_APP_QML
    ekyc_otp/EKycOtp.qml
    ekyc_otp/EKycOTPEditTexts.qml
    ekyc_otp/EKycOTPEditText.qml
)
set_source_files_properties(ekyc_otp/ekyc_otp_notifier.cpp PROPERTIES
    COMPILE_DEFINITIONS
    "EKYC_BANK_HOTLINE=\"${EKYC_BANK_HOTLINE}\";EKYC_REGISTRATION_LINK=\"${EKYC_REGISTRATION_LINK}\"")
