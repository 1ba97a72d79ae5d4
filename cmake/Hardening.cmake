# The distribution's hardening for the game: stack protector, fortified libc calls, read-only
# relocations and immediate binding, taken from dpkg-buildflags so the game is built the way
# Debian builds its own packages. The optimisation and debug levels stay the build type's.
# Debug and sanitizer builds go without: fortified calls need optimisation, and the sanitizers
# do the same checking better.
if(PARVOX_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(parvox_harden_default OFF)
else()
  set(parvox_harden_default ON)
endif()
option(PARVOX_HARDEN "Build the game with the distribution's hardening flags (dpkg-buildflags)"
  ${parvox_harden_default})

set(PARVOX_HARDEN_COMPILE_FLAGS)
set(PARVOX_HARDEN_LINK_FLAGS)
find_program(PARVOX_DPKG_BUILDFLAGS dpkg-buildflags)
if(PARVOX_HARDEN AND NOT PARVOX_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: the game is built without the distribution's hardening flags")
elseif(PARVOX_HARDEN)
  function(parvox_buildflags kind out)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "${PARVOX_DPKG_BUILDFLAGS}" --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Optimisation, debug information and path mapping belong to the build type and the build folder.
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
  endfunction()
  parvox_buildflags(CPPFLAGS cpp_flags)
  parvox_buildflags(CXXFLAGS cxx_flags)
  parvox_buildflags(LDFLAGS link_flags)
  set(PARVOX_HARDEN_COMPILE_FLAGS ${cpp_flags} ${cxx_flags})
  set(PARVOX_HARDEN_LINK_FLAGS ${link_flags})
  message(STATUS "Hardening the game with: ${PARVOX_HARDEN_COMPILE_FLAGS} ${PARVOX_HARDEN_LINK_FLAGS}")
endif()

# Hardens what ends up in the installed game: its libraries and the program itself.
function(parvox_harden)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE ${PARVOX_HARDEN_COMPILE_FLAGS})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE ${PARVOX_HARDEN_LINK_FLAGS})
      endif()
    endif()
  endforeach()
endfunction()
