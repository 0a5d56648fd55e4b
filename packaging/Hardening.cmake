# Optimised builds get the hardening Debian gives its own programs: fortified
# libc calls, stack protector, PIE, read-only relocations bound at start-up.
# The flags come from dpkg-buildflags when it is there, so they follow the
# system's policy; optimisation, debug information and path maps stay the
# build type's business. Debug builds (fortify needs optimisation) and the
# sanitizer build are left as they are.
set(zifferon_hardening_compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
  -Werror=format-security)
set(zifferon_hardening_link -Wl,-z,relro -Wl,-z,now)
find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
if(DPKG_BUILDFLAGS_EXECUTABLE AND NOT ZIFFERON_SANITIZERS)
  function(zifferon_buildflags out)
    set(flags)
    foreach(name ${ARGN})
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
          ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${name}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        return()
      endif()
      separate_arguments(value UNIX_COMMAND "${value}")
      list(FILTER value EXCLUDE REGEX "^-(g|O).*|^-f(file|debug|macro)-prefix-map=")
      list(APPEND flags ${value})
    endforeach()
    set(${out} ${flags} PARENT_SCOPE)
  endfunction()
  zifferon_buildflags(zifferon_hardening_compile CPPFLAGS CXXFLAGS)
  zifferon_buildflags(zifferon_hardening_link LDFLAGS)
endif()

# ZIFFERON_HARDENED: 1 in the configurations that get the flags, 0 in others.
set(zifferon_hardened_configs Release RelWithDebInfo MinSizeRel)
if(ZIFFERON_SANITIZERS)
  set(ZIFFERON_HARDENED 0)
else()
  string(JOIN "," configs ${zifferon_hardened_configs})
  set(ZIFFERON_HARDENED "$<CONFIG:${configs}>")
  include(CheckPIESupported)
  check_pie_supported()
  if(CMAKE_BUILD_TYPE IN_LIST zifferon_hardened_configs)
    message(STATUS "Hardening: ${zifferon_hardening_compile} ${zifferon_hardening_link}")
  endif()
endif()

function(zifferon_harden target)
  if(ZIFFERON_SANITIZERS)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE "$<${ZIFFERON_HARDENED}:${zifferon_hardening_compile}>")
  target_link_options(${target} PRIVATE "$<${ZIFFERON_HARDENED}:${zifferon_hardening_link}>")
endfunction()
