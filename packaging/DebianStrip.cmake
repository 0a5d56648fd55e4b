# Run by cpack on its staging tree before packing: every program is stripped
# as Debian's dh_strip does it, which also drops the compiler's .comment and
# the .note section.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file ${staged})
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(
      COMMAND ${CPACK_ZIFFERON_STRIP} --remove-section=.comment --remove-section=.note ${file}
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Could not strip ${file}")
    endif()
  endif()
endforeach()
