# The batch tool: its commands in-process through the zifferon_batch library,
# plus a few runs of the real executable for exit codes and stream separation.
if(TARGET zifferon_batch)
  add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_tool.cpp batch)
  target_link_libraries(test_batch_tool PRIVATE zifferon_batch)
  target_compile_definitions(test_batch_tool PRIVATE
    ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
  add_dependencies(test_batch_tool zifferon-batch)

  # Reprints, continued numbering, pacing and shared reading, run through
  # the executable only.
  add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_runs.cpp batch)
  target_compile_definitions(test_batch_runs PRIVATE
    ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
  add_dependencies(test_batch_runs zifferon-batch)
endif()

# The real executable given hostile input: Qt's options, odd names, special files.
if(TARGET zifferon_batch)
  add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_hostile.cpp batch)
  target_link_libraries(test_batch_hostile PRIVATE zifferon_batch)
  target_compile_definitions(test_batch_hostile PRIVATE
    ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
  add_dependencies(test_batch_hostile zifferon-batch)
endif()

# The stack command, through the real executable only.
if(TARGET zifferon_batch)
  add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_stack.cpp batch)
  target_compile_definitions(test_batch_stack PRIVATE
    ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
  add_dependencies(test_batch_stack zifferon-batch)
endif()

# The print command against a misbehaving scheduler, through the executable.
if(TARGET zifferon-batch)
  add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_print_faults.cpp batch)
  target_compile_definitions(test_batch_print_faults PRIVATE
    ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
  add_dependencies(test_batch_print_faults zifferon-batch)
endif()

# print --follow and --report, through the executable.
if(TARGET zifferon-batch)
  add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_batch_follow.cpp batch)
  target_compile_definitions(test_batch_follow PRIVATE
    ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
  add_dependencies(test_batch_follow zifferon-batch)
endif()
