# Cross-building for 64-bit ARM Linux on Debian: its cross toolchain (crossbuild-essential-arm64)
# and the arm64 libraries installed beside this machine's through multiarch, whose headers and
# libraries lie under /usr/include/aarch64-linux-gnu and /usr/lib/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(WHEELVIEW_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${WHEELVIEW_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${WHEELVIEW_CROSS_TRIPLET}-g++)
# The multiarch folders: find_library and find_path look in the arm64 ones, never this machine's.
set(CMAKE_LIBRARY_ARCHITECTURE ${WHEELVIEW_CROSS_TRIPLET})
# pkg-config's wrapper for the triplet reads the arm64 libraries' .pc files.
set(PKG_CONFIG_EXECUTABLE ${WHEELVIEW_CROSS_TRIPLET}-pkg-config CACHE FILEPATH "")
