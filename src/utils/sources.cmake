list(APPEND EKYC_CORE_SOURCES
    utils/debouncer.h utils/debouncer.cpp
)
