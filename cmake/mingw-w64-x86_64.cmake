# Cross-building the Windows executable on Debian with its mingw-w64 (x86_64, POSIX threads
# flavour, whose C++ runtime is complete). Everything is linked statically, so the executables
# need no DLL besides the system's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(WHEELVIEW_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${WHEELVIEW_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WHEELVIEW_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${WHEELVIEW_MINGW_TRIPLET}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Headers and libraries from the target's tree only; programs (nasm, the host's build tools)
# from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${WHEELVIEW_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The same source gives the same executable, wherever it lies and whenever it is built: no build
# paths in it (this project's, or the project the toolchain builds, such as libjpeg-turbo; the
# later map wins where both match; quoted, as a path may hold a space), and no link time in the PE
# header. The symbol tables are stripped at link time, as `strip` afterwards would write a new time.
foreach(lang C CXX)
  string(APPEND CMAKE_${lang}_FLAGS_INIT
    " \"-ffile-prefix-map=${CMAKE_SOURCE_DIR}=src\" \"-ffile-prefix-map=${CMAKE_BINARY_DIR}=build\"")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
