# Cross build for 64-bit Windows with Debian's MinGW-w64 toolchain (POSIX threads, so std::thread
# and std::mutex work). The dependencies built by tools/build-windows.sh live in the folder named
# by ZEM_WINDOWS_PREFIX (read from the environment, since CMake re-reads this file for every
# try_compile and keeps no cache variables there).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEM_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZEM_MINGW_TRIPLE})
if(DEFINED ENV{ZEM_WINDOWS_PREFIX})
  list(PREPEND CMAKE_FIND_ROOT_PATH $ENV{ZEM_WINDOWS_PREFIX})
  # pkg-config sees the cross-built packages only, never the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} $ENV{ZEM_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
# Programs run on the build machine; libraries, headers and packages come only from the roots.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools run through Wine.
find_program(ZEM_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(ZEM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEM_WINE})
endif()
