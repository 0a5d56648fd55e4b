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

# The window program's command line, run as the real executable; a library
# preloaded into it reports what its window shows.
add_library(zifferon_window_probe SHARED ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)
target_link_libraries(zifferon_window_probe PRIVATE Qt6::Widgets)
target_compile_options(zifferon_window_probe PRIVATE -Wall -Wextra -Wpedantic)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_window_command_line.cpp app)
target_compile_definitions(test_window_command_line PRIVATE
  ZIFFERON_WINDOW_EXECUTABLE="$<TARGET_FILE:zifferon>"
  ZIFFERON_WINDOW_PROBE="$<TARGET_FILE:zifferon_window_probe>"
  ZIFFERON_EXAMPLE_LAYOUT="${PROJECT_SOURCE_DIR}/packaging/examples/tickets.zif")
if(ZIFFERON_SANITIZERS)
  target_compile_definitions(test_window_command_line PRIVATE ZIFFERON_SANITIZED)
endif()
add_dependencies(test_window_command_line zifferon zifferon_window_probe)
