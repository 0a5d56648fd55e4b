# The batch tool: its commands in-process through the zifferon_batch library,
# and the real executable (through tests/support/BatchProcess) for exit codes,
# stream separation, reprints, stacks, hostile input and a misbehaving
# scheduler.
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_tool.cpp batch)
target_link_libraries(test_batch_tool PRIVATE zifferon_batch)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_hostile.cpp batch)
target_link_libraries(test_batch_hostile PRIVATE zifferon_batch)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_runs.cpp batch)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_stack.cpp batch)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_print_faults.cpp batch)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_layout_saves.cpp batch)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_follow.cpp batch)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_follow_printer.cpp batch)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_shift.cpp batch)
# The user's CUPS options file is the home's for a user who is not root.
add_unprivileged_run(test_batch_shift batch)
add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_symbols.cpp batch)
