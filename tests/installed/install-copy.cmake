# Installs the tests' copy of the program afresh into ROOT/app, with the
# program's own install rules: cmake -DBUILD_DIR=... -DROOT=... -P this file.
file(REMOVE_RECURSE "${ROOT}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component veldo-test-copy --prefix "${ROOT}/app"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing the test copy into ${ROOT}/app failed")
endif()
file(MAKE_DIRECTORY "${ROOT}/log" "${ROOT}/tmp")
