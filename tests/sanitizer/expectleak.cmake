# cmake -DPROGRAM=<leak_canary> -P expectleak.cmake: passes only when the
# program's deliberate leak is reported, so a sanitizer build whose leak
# checking was switched off (by an option or a suppression) fails its tests.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "ERROR: LeakSanitizer: detected memory leaks" OR NOT err MATCHES "LeakBlocks")
  message(FATAL_ERROR "The deliberate leak was not reported (exit ${rc}):\n${out}${err}")
endif()
message(STATUS "The deliberate leak was reported.")
