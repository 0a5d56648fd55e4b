# `make run` as the README gives it, against this very tree: the window
# program it starts is the zifferon target wherever CMake builds it, and the
# line it suggests without a display names it too. Both run make's configure
# and build steps on this folder, one at a time; with the cache's build type
# given back they change nothing.
foreach(check window hint)
  add_test(NAME make_run_${check}
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make_run_test.sh ${check} ${PROJECT_SOURCE_DIR}
      ${CMAKE_BINARY_DIR} $<TARGET_FILE:zifferon> "${CMAKE_BUILD_TYPE}" "${CMAKE_GENERATOR}")
endforeach()
set_tests_properties(make_run_window make_run_hint PROPERTIES
  LABELS app
  TIMEOUT 300
  SKIP_RETURN_CODE 77
  RESOURCE_LOCK zifferon_build_folder
  ENVIRONMENT "LC_ALL=C.UTF-8")
