# The private scheduler fixture talks IPP to its cupsd through libcups.
target_link_libraries(zifferon_test_support PUBLIC ${ZIFFERON_CUPS_LIBRARY})
