set(EKYC_DEFAULT_LOGO_URL "https://www.talvikbank.vn/images/logo.png" CACHE STRING
    "Logo shown when the host gives none")

list(APPEND EKYC_CORE_SOURCES
    helpers/app_config.h helpers/app_config.cpp
    helpers/app_data.h helpers/app_data.cpp
    helpers/app_func.h helpers/app_func.cpp
    helpers/console.h helpers/console.cpp
    helpers/event_helper.h helpers/event_helper.cpp
    helpers/module_run.h helpers/module_run.cpp
    helpers/one_shot.h helpers/one_shot.cpp
    helpers/secret_mask.h helpers/secret_mask.cpp
    helpers/sending_page.h helpers/sending_page.cpp
    helpers/service_text.h helpers/service_text.cpp
    helpers/temporary_files.h helpers/temporary_files.cpp
    helpers/throttler.h helpers/throttler.cpp
    helpers/toast_helper.h helpers/toast_helper.cpp
)
set_source_files_properties(helpers/app_config.cpp PROPERTIES
    COMPILE_DEFINITIONS "EKYC_DEFAULT_LOGO_URL=\"${EKYC_DEFAULT_LOGO_URL}\"")
