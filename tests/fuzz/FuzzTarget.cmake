# The layout reader's fuzz target, built from just the sources it needs so that
# a separate clang build stays small. Used by the main build (ZIFFERON_FUZZ=ON,
# compiler must be clang) and by the stand-alone project beside this file.
function(zifferon_add_layout_fuzzer source_root)
  add_executable(fuzz_layout_reader
    ${source_root}/tests/fuzz/fuzz_layout_reader.cpp
    ${source_root}/layout_files/LayoutTokenizer.cpp
    ${source_root}/layout_files/LayoutTextParser.cpp
    ${source_root}/layout_files/LayoutTextWriter.cpp
    ${source_root}/model/LayoutTree.cpp
    ${source_root}/layout_files/Windows1251.cpp
    ${source_root}/model/Exceptions.cpp)
  target_include_directories(fuzz_layout_reader PRIVATE ${source_root})
  target_link_libraries(fuzz_layout_reader PRIVATE Qt6::Core)
  set(flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(fuzz_layout_reader PRIVATE -Wall -Wextra -Wpedantic ${flags})
  target_link_options(fuzz_layout_reader PRIVATE ${flags})
  set_target_properties(fuzz_layout_reader PROPERTIES AUTOMOC OFF)
endfunction()
