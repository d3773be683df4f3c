# Read by ctest before it runs the tests: lists the test program's tests and
# adds one ctest test per suite, each running the suite's tests in one
# process. Under an emulator, where a process takes seconds to start, this
# saves most of the run; every test still starts from the program's start
# state (support/ProgramState.h).
#
# Set by the file that includes this one: launcher (a list), program,
# environment, environment_modification (may be empty) and timeout.
execute_process(COMMAND ${launcher} ${program} --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 300)
if(NOT result EQUAL 0)
  message(WARNING "Listing the tests of ${program} failed (${result}):\n${errors}")
  return()
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin ("Suite." or "Prefix/Suite.  #
  # TypeParam = ..."); its tests' lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" ${launcher} ${program} "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout})
    if(environment_modification)
      set_tests_properties("${suite}" PROPERTIES ENVIRONMENT_MODIFICATION "${environment_modification}")
    endif()
  endif()
endforeach()
