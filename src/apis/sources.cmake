# The onboarding-service client and the per-step service calls.
set(EKYC_SERVICE_URL_TEST "https://onboarding-test.talvikbank.vn/" CACHE STRING
    "Base address of the test onboarding service (environment \"dev\"); https, ending in /")
set(EKYC_SERVICE_URL_PILOT "https://onboarding-pilot.talvikbank.vn/" CACHE STRING
    "Base address of the pilot onboarding service (environment \"pilot\"); https, ending in /")
set(EKYC_SERVICE_URL_PRODUCTION "https://onboarding.talvikbank.vn/" CACHE STRING
    "Base address of the production onboarding service; https, ending in /")
foreach(address IN ITEMS EKYC_SERVICE_URL_TEST EKYC_SERVICE_URL_PILOT EKYC_SERVICE_URL_PRODUCTION)
    if(NOT ${address} MATCHES "^https://.+/$")
        message(FATAL_ERROR "${address} must be an https address ending in /: ${${address}}")
    endif()
endforeach()

list(APPEND EKYC_CORE_SOURCES
    apis/api_error.h apis/api_error.cpp
    apis/api_helper.h apis/api_helper.cpp
    apis/service_call.h
    apis/reply_bounds.h apis/reply_bounds.cpp
    apis/service_config.h apis/service_config.cpp
    apis/step_one_api.h apis/step_one_api.cpp
    apis/step_two_api.h apis/step_two_api.cpp
    apis/step_four_api.h apis/step_four_api.cpp
)
set_source_files_properties(apis/service_config.cpp PROPERTIES COMPILE_DEFINITIONS
    "EKYC_SERVICE_URL_TEST=\"${EKYC_SERVICE_URL_TEST}\";EKYC_SERVICE_URL_PILOT=\"${EKYC_SERVICE_URL_PILOT}\";EKYC_SERVICE_URL_PRODUCTION=\"${EKYC_SERVICE_URL_PRODUCTION}\"")
