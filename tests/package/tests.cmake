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
# The man pages hold Cyrillic; an ASCII locale would warn about every letter.
set_tests_properties(package_build package_contents package_validate package_man package_destdir
  PROPERTIES LABELS package TIMEOUT 300 ENVIRONMENT "LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen")

add_unit_test(${CMAKE_CURRENT_LIST_DIR}/test_bash_completion.cpp package)
target_compile_definitions(test_bash_completion PRIVATE
  ZIFFERON_BASH_COMPLETION="${PROJECT_SOURCE_DIR}/packaging/completion/zifferon-batch")
