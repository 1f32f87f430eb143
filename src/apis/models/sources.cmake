# Request and response models of the onboarding service, and the JSON rules they share.
list(APPEND EKYC_CORE_SOURCES
    apis/models/json_fields.h
    apis/models/json_fields.cpp
    apis/models/base_response_model.h
    apis/models/base_response_model.cpp
)
