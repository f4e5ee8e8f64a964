#pragma once
// The Windows backend: one window class whose procedure hands messages to the forms, the loop
// on GetMessageW / TranslateMessage / DispatchMessageW (blocking while the queue is empty),
// monitors, DPI, the launcher's show command and MessageBoxW.
#include "ui/platform/win32/WindowsApi.h"

#include <exception>
#include <vector>

#include "ui/platform/Platform.h"

namespace ui::platform::win32 {

class Win32WindowSystem final : public WindowSystem {
 public:
  static constexpr const wchar_t* kClassName = L"TForm";

  Win32WindowSystem();
  ~Win32WindowSystem() override;

  void SetApplicationId(const std::string&) override {}  // Windows names the program by its executable
  std::unique_ptr<Window> CreateWindow(MessageSink& sink, int clientWidth, int clientHeight) override;
  int DpiForRect(const TRect& screenRect) override;
  TRect WorkAreaForRect(const TRect& screenRect) override;
  ShowCommand StartupShowCommand() override;
  void ShowMessageBox(const std::string& title, const std::string& text) override;
  bool WaitAndDispatch() override;

  // For the windows: their handles, oldest first, and an error that escaped a message.
  void Register(HWND window) { windows_.push_back(window); }
  void Unregister(HWND window);
  void KeepError(std::exception_ptr error);

 private:
  void RethrowKeptError();

  std::vector<HWND> windows_;
  std::exception_ptr keptError_;
};

}  // namespace ui::platform::win32
