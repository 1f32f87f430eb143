# Runs the walkthroughs of the scenarios in the folder SCENARIOS, each of which ends while the
# service holds a call, RUNS times each, and checks that the demo host exits cleanly every time:
# exit code 0 and no warning on the way out (a network thread left to a call in flight would
# close its TLS socket during static destruction, with a warning and at times a crash).
#   cmake -DDEMO_HOST=... -DSCENARIOS=<folder> -DPICTURES=... -DRUNS=10 -P this file
file(GLOB scenarios ${SCENARIOS}/*.json)
if(NOT scenarios)
    message(FATAL_ERROR "no scenario in ${SCENARIOS}")
endif()
foreach(run RANGE 1 ${RUNS})
    foreach(scenario IN LISTS scenarios)
        get_filename_component(name ${scenario} NAME_WE)
        execute_process(
            COMMAND ${DEMO_HOST} --walkthrough ${PICTURES}/${name} --scenario ${scenario}
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output
            RESULT_VARIABLE result)
        if(NOT result STREQUAL "0")
            message("${output}")
            message(FATAL_ERROR "${name}, run ${run}: the demo host ended with \"${result}\"")
        endif()
        if(output MATCHES "QObject|QThread|QSocketNotifier|invalid nullptr|AddressSanitizer|runtime error|malloc|double free|corrupted")
            message("${output}")
            message(FATAL_ERROR "${name}, run ${run}: a warning on the way out")
        endif()
    endforeach()
endforeach()
message("every run exited cleanly")
