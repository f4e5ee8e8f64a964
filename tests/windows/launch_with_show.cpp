// launch_with_show <show command> <program> [argument]: starts the program with
// STARTF_USESHOWWINDOW and the given SW_* value in its STARTUPINFO, as a shortcut set to "Run:
// Maximized" or "Minimized" does, waits for it and returns its exit code. The show command is a
// number or one of SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED, SW_SHOWNORMAL.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

int ShowCommandNamed(const wchar_t* name) {
  struct Named {
    const wchar_t* name;
    int value;
  };
  for (const Named& n : {Named{L"SW_SHOWNORMAL", SW_SHOWNORMAL}, Named{L"SW_SHOWMINIMIZED", SW_SHOWMINIMIZED},
                         Named{L"SW_SHOWMAXIMIZED", SW_SHOWMAXIMIZED}, Named{L"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE}})
    if (std::wcscmp(name, n.name) == 0) return n.value;
  return static_cast<int>(std::wcstol(name, nullptr, 10));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launch_with_show <SW_*> <program> [argument]\n");
    return 2;
  }
  std::wstring commandLine = L"\"" + std::wstring(argv[2]) + L"\"";
  if (argc > 3) commandLine += L" " + std::wstring(argv[3]);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(ShowCommandNamed(argv[1]));
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "launch_with_show: CreateProcessW failed (%lu)\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 2;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}
