# Cross build for Windows x64 with MinGW-w64 (the POSIX-thread variant, which has std::thread).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Libraries that Debian does not ship for MinGW (GoogleTest, ICU's common library, brotli's decoder)
# are looked up in TQ_WINDOWS_SYSROOT, where scripts/setup-windows installs them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TQ_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TQ_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TQ_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TQ_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${TQ_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TQ_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT TQ_WINDOWS_SYSROOT)
  set(TQ_WINDOWS_SYSROOT "${CMAKE_BINARY_DIR}/sysroot")
endif()
set(TQ_WINDOWS_SYSROOT "${TQ_WINDOWS_SYSROOT}" CACHE PATH "Prefix of the cross-built dependencies")

# Target libraries come from MinGW and the sysroot only; programs run on the build host.
# The host's /usr is searched for headers-only packages (nlohmann-json), see the top-level lists.
set(CMAKE_FIND_ROOT_PATH /usr/${TQ_MINGW_TRIPLE} "${TQ_WINDOWS_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable each: no libstdc++, libgcc or winpthread DLLs beside it. The main
# thread reserves 1 MiB of stack, the Windows default (GNU ld would reserve 2 MiB), so the tests
# run with the stack the console has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--stack,1048576")

# Tests run under Wine, in a prefix of the build's own (scripts/test-windows makes it), so ctest
# works the same from a script or by hand. Debian's 64-bit loader is not on PATH. Wine takes the
# user's interface language from the Linux locale: the tests get English whatever the shell has.
find_program(TQ_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(TQ_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "Wine prefix the tests run in")
if(TQ_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR env "WINEPREFIX=${TQ_WINE_PREFIX}" WINEDEBUG=-all LC_ALL=C.UTF-8 "${TQ_WINE64}")
endif()
