# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers, the POSIX-threads flavour (std::thread).
# PARVOX_WINDOWS_PREFIX, where scripts/windows.sh installs SDL and its companions, is searched beside the
# compiler's own Windows headers and libraries, and nothing of the build machine is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PARVOX_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${PARVOX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PARVOX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PARVOX_MINGW}-windres)
set(CMAKE_AR ${PARVOX_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PARVOX_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

set(PARVOX_WINDOWS_PREFIX "$ENV{PARVOX_WINDOWS_PREFIX}" CACHE PATH "Where SDL and its companions for Windows are")
set(CMAKE_FIND_ROOT_PATH /usr/${PARVOX_MINGW} ${PARVOX_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${PARVOX_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs and the game run under Wine on this machine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
