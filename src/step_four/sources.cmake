list(APPEND EKYC_APP_SOURCES
    step_four/ekyc_step_four_notifier.h step_four/ekyc_step_four_notifier.cpp
)
