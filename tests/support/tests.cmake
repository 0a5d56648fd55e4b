# The private scheduler fixture talks IPP to its cupsd through libcups.
target_link_libraries(zifferon_test_support PUBLIC ${ZIFFERON_CUPS_LIBRARY})
# Tests run the real batch executable through the support code.
target_compile_definitions(zifferon_test_support PRIVATE
  ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
add_dependencies(zifferon_test_support zifferon-batch)
