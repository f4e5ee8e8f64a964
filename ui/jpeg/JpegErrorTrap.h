#pragma once
// The JPEG library reports a fatal error by calling error_exit, which must not return. Ours jumps
// back to the setjmp point in the C-style function that drove the library, which then cleans up
// and hands the error code to C++ code that may throw. Warnings are dropped: a damaged picture
// draws as much as it has.
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace ui::jpeg {

struct ErrorTrap {
  jpeg_error_mgr manager;  // first, so that the library's err pointer is also ours
  std::jmp_buf jump;
};

// Fills trap with the library's defaults, with the exit and message hooks replaced by ours.
jpeg_error_mgr* InstallErrorTrap(ErrorTrap* trap);

}  // namespace ui::jpeg
