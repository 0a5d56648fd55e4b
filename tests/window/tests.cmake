add_unprivileged_run(test_layout_files window HOME=/tmp)

# The window's PDF export is compared with the batch tool's, run in-process.
if(TARGET test_pdf_export AND TARGET zifferon_batch)
  target_link_libraries(test_pdf_export PRIVATE zifferon_batch)
endif()
