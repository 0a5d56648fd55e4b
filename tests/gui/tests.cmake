add_unprivileged_run(test_layout_files gui HOME=/tmp)

# The cut-numbers test holds the window's Save against the batch tool's stack.
if(TARGET test_cut_numbers AND TARGET zifferon-batch)
  target_compile_definitions(test_cut_numbers PRIVATE
    ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
  add_dependencies(test_cut_numbers zifferon-batch)
endif()

# Compares the window's save with the batch tool's.
if(TARGET zifferon-batch AND TARGET test_reprint_and_next_numbers)
  target_compile_definitions(test_reprint_and_next_numbers PRIVATE
    ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
  add_dependencies(test_reprint_and_next_numbers zifferon-batch)
endif()

# The window's PDF export is compared with the batch tool's, run in-process.
if(TARGET test_pdf_export AND TARGET zifferon_batch)
  target_link_libraries(test_pdf_export PRIVATE zifferon_batch)
endif()

# The window's Save raced by the batch tool's advance.
if(TARGET zifferon-batch AND TARGET test_save_over_changes)
  target_compile_definitions(test_save_over_changes PRIVATE
    ZIFFERON_BATCH_EXECUTABLE="$<TARGET_FILE:zifferon-batch>")
  add_dependencies(test_save_over_changes zifferon-batch)
endif()
