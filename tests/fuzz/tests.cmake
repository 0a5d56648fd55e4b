# Fuzzing the layout reader. With ZIFFERON_FUZZ=ON (and clang as the compiler)
# the fuzz target is part of this build; in any build, ctest runs a short fuzz
# session through a separate clang build, skipped when clang is missing.
if(ZIFFERON_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZIFFERON_FUZZ needs clang: configure with CXX=clang++")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/FuzzTarget.cmake)
  zifferon_add_layout_fuzzer(${PROJECT_SOURCE_DIR})
endif()

add_test(NAME fuzz_layout_reader_smoke
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run_fuzz_smoke.sh ${PROJECT_SOURCE_DIR}
          ${CMAKE_BINARY_DIR}/fuzz-smoke 12)
set_tests_properties(fuzz_layout_reader_smoke PROPERTIES
  LABELS fuzz
  TIMEOUT 900
  SKIP_RETURN_CODE 77)
