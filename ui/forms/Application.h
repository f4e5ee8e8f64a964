#pragma once
// The application object: opens the window system, creates the forms it owns, shows the main one
// and runs the message loop until it ends, showing an error box for each error that escapes the
// handling of a message.
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ui/classes/Component.h"
#include "ui/classes/Exception.h"
#include "ui/platform/Platform.h"

namespace ui {

class TForm;

class TApplication : public TComponent {
 public:
  using WindowSystemFactory = std::function<std::unique_ptr<platform::WindowSystem>()>;

  explicit TApplication(WindowSystemFactory openWindowSystem);
  ~TApplication() override;

  // Opens the window system and takes the program's identity and icon from its resources.
  void Initialize();

  // Only the main form is listed on the taskbar; the layer never shows another top-level window
  // there, so this records the program's wish and changes nothing else.
  bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
  void SetMainFormOnTaskBar(bool value) { mainFormOnTaskBar_ = value; }

  // Creates a form owned by the application. The reference holds the form from before its
  // construction on (so code run while it is built can reach it) and is cleared if that fails.
  // The first form created is the main form.
  template <class T>
  void CreateForm(T*& reference);

  // Shows the main form and handles messages until Terminate() or the end of the session.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  TForm* MainForm() const { return mainForm_; }
  platform::WindowSystem& WindowSystem();
  const std::string& Title() const { return title_; }
  const std::vector<platform::IconImage>& Icon() const { return icon_; }

  // The error box for an error that escaped the handling of a message.
  void ShowException(const std::exception& error);

 private:
  TForm* mainForm_ = nullptr;
  WindowSystemFactory openWindowSystem_;
  std::unique_ptr<platform::WindowSystem> windowSystem_;
  std::string title_;
  std::vector<platform::IconImage> icon_;
  bool mainFormOnTaskBar_ = false;
  bool terminated_ = false;

  void BecomeMainFormIfFirst(TForm* form);
};

// The program's application object, present while RunProgram runs.
extern TApplication* Application;

// Runs a program's start-up steps with an application object over the given window system and
// returns the process exit code: 0 when they end normally; 1 when an error escapes them, after an
// error box naming the error's class and message (or one line on stderr when there is no display).
int RunProgram(const std::function<void()>& startup, TApplication::WindowSystemFactory openWindowSystem);

template <class T>
void TApplication::CreateForm(T*& reference) {
  void* storage = ::operator new(sizeof(T));
  reference = static_cast<T*>(storage);
  T* form = nullptr;
  try {
    form = ::new (storage) T(this);
  } catch (...) {
    reference = nullptr;
    ::operator delete(storage);
    throw;
  }
  BecomeMainFormIfFirst(form);
}

}  // namespace ui
