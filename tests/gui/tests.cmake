# File permissions do not bind the superuser: when the tests run as root, run
# the window's layout file tests once more as an unprivileged user, so the
# read-only save cases are not skipped.
find_program(SETPRIV_EXECUTABLE setpriv)
execute_process(COMMAND id -u OUTPUT_VARIABLE zifferon_gui_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(SETPRIV_EXECUTABLE AND zifferon_gui_uid STREQUAL "0" AND TARGET test_layout_files)
  add_test(NAME test_layout_files_unprivileged
    COMMAND ${SETPRIV_EXECUTABLE} --reuid=65534 --regid=65534 --clear-groups $<TARGET_FILE:test_layout_files>)
  set_tests_properties(test_layout_files_unprivileged PROPERTIES
    LABELS gui
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZIFFERON_FIXTURES_DIR=${ZIFFERON_FIXTURES_DIR};LC_ALL=C.UTF-8;TMPDIR=/tmp;HOME=/tmp")
endif()
