#pragma once
// Text crosses the Win32 boundary as UTF-16; the layer holds it as UTF-8.
#include <string>

namespace ui::platform::win32 {

std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);

}  // namespace ui::platform::win32
