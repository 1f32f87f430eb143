# Warnings are on for our own targets only; third-party headers come in as SYSTEM. They are
# errors only when EKYC_WARNINGS_AS_ERRORS is on (scripts/build and CI): an application that
# embeds the module must not fail to build on a newer compiler's new warnings.
function(ekyc_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(EKYC_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

function(ekyc_add_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# ekyc_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# One QtTest executable per test class, run offscreen by ctest.
function(ekyc_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE
        EKYC_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        EKYC_BINARY_DIR="${PROJECT_BINARY_DIR}")
    ekyc_warnings(${T_NAME})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    # A temporary folder per test: the module empties its own folder there at start-up, which
    # must not reach a test running at the same time.
    set(T_TMP ${PROJECT_BINARY_DIR}/tmp/${T_NAME})
    file(MAKE_DIRECTORY ${T_TMP})
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;QT_MEDIA_BACKEND=ffmpeg;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;TMPDIR=${T_TMP}")
endfunction()
