# Runs a walkthrough that must fail and checks that it fails as a failing walkthrough should:
# the failed step's line, exit code 1, and nothing after it (no crash on the way out).
#   cmake -DDEMO_HOST=... -DSCENARIO=... -DPICTURES=... -DFAILED_STEP=<regex> -P this file
execute_process(
    COMMAND ${DEMO_HOST} --walkthrough ${PICTURES} --scenario ${SCENARIO}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result)
message("${output}")
if(NOT output MATCHES "FAILED ${FAILED_STEP}")
    message(FATAL_ERROR "the walkthrough did not report the failed step ${FAILED_STEP}")
endif()
if(output MATCHES "QObject: shared QObject|malloc|double free|corrupted")
    message(FATAL_ERROR "the demo host broke its memory on the way out")
endif()
if(NOT result STREQUAL "1")
    message(FATAL_ERROR "the demo host ended with \"${result}\", not exit code 1")
endif()
