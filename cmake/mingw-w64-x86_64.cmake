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

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")  # no symbol tables in the shipped executable
