# The Debian package and the installation, checked from the tree already
# built: cpack packs it once, the other checks read the unpacked package.
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_test.sh
  ${CMAKE_CURRENT_BINARY_DIR}/package_test.sh @ONLY)
set(zifferon_package_script ${CMAKE_CURRENT_BINARY_DIR}/package_test.sh)
set(zifferon_package_work ${CMAKE_BINARY_DIR}/package-test)

add_test(NAME package_build
  COMMAND sh ${zifferon_package_script} build ${CMAKE_BINARY_DIR} ${zifferon_package_work})
set_tests_properties(package_build PROPERTIES FIXTURES_SETUP zifferon_deb)
foreach(check contents validate man destdir)
  add_test(NAME package_${check}
    COMMAND sh ${zifferon_package_script} ${check} ${CMAKE_BINARY_DIR} ${zifferon_package_work}
      ${CMAKE_INSTALL_FULL_BINDIR})
  set_tests_properties(package_${check} PROPERTIES FIXTURES_REQUIRED zifferon_deb)
endforeach()
foreach(check docs mime content_type open_with example)
  add_test(NAME package_${check}
    COMMAND sh ${zifferon_package_script} ${check} ${CMAKE_BINARY_DIR} ${zifferon_package_work})
endforeach()
# Debian's checkers judge a package as shipped: from a hardened build.
foreach(check lintian hardening)
  add_test(NAME package_${check}
    COMMAND sh ${zifferon_package_script} ${check} ${CMAKE_BINARY_DIR} ${zifferon_package_work}
      ${ZIFFERON_HARDENED})
  set_tests_properties(package_${check} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()
set_tests_properties(package_docs package_mime package_content_type package_open_with package_example
  package_lintian package_hardening
  PROPERTIES FIXTURES_REQUIRED zifferon_deb)
# The man pages hold Cyrillic; an ASCII locale would warn about every letter.
set_tests_properties(package_build package_contents package_validate package_man package_destdir
  package_docs package_mime package_content_type package_open_with package_example
  package_lintian package_hardening
  PROPERTIES LABELS package TIMEOUT 300 ENVIRONMENT "LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen")

add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_bash_completion.cpp package)
target_compile_definitions(test_bash_completion PRIVATE
  ZIFFERON_BASH_COMPLETION="${PROJECT_SOURCE_DIR}/packaging/completion/zifferon-batch")
