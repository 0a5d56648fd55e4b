# File permissions do not bind the superuser: when the tests run as root, run
# the layout file tests once more as an unprivileged user, so the read-only
# cases are not skipped.
find_program(SETPRIV_EXECUTABLE setpriv)
execute_process(COMMAND id -u OUTPUT_VARIABLE zifferon_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(SETPRIV_EXECUTABLE AND zifferon_uid STREQUAL "0" AND TARGET test_layout_file)
  add_test(NAME test_layout_file_unprivileged
    COMMAND ${SETPRIV_EXECUTABLE} --reuid=65534 --regid=65534 --clear-groups $<TARGET_FILE:test_layout_file>)
  set_tests_properties(test_layout_file_unprivileged PROPERTIES
    LABELS core
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZIFFERON_FIXTURES_DIR=${ZIFFERON_FIXTURES_DIR};LC_ALL=C.UTF-8;TMPDIR=/tmp")
endif()
