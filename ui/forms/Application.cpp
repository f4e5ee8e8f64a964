// The application object: its start from the resources, the loop and the error box of a message.
#include "ui/forms/Application.h"

#include "ui/forms/Form.h"
#include "ui/forms/IconResource.h"
#include "ui/forms/VersionRecord.h"

namespace ui {

TApplication* Application = nullptr;

TApplication::TApplication(WindowSystemFactory openWindowSystem)
    : TComponent(nullptr), openWindowSystem_(std::move(openWindowSystem)) {}

TApplication::~TApplication() {
  // The forms go first: their windows belong to the window system.
  while (!Components().empty()) delete Components().back();
}

void TApplication::Initialize() {
  windowSystem_ = openWindowSystem_();
  title_ = VersionValue("ProductName");
  if (title_.empty()) title_ = platform::ExecutableName();
  const std::string programId = VersionValue("ProgramID");
  windowSystem_->SetApplicationId(programId.empty() ? title_ : programId);
  icon_ = ReadIconResource();
}

platform::WindowSystem& TApplication::WindowSystem() {
  if (!windowSystem_) throw EInvalidOperation("The application is not initialized");
  return *windowSystem_;
}

void TApplication::BecomeMainFormIfFirst(TForm* form) {
  if (!mainForm_) mainForm_ = form;
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show(WindowSystem().StartupShowCommand());
  while (!terminated_) {
    try {
      if (!windowSystem_->WaitAndDispatch()) break;  // the session is over
    } catch (const ELoopFailed&) {
      throw;  // no loop to go on with: the program ends with the error
    } catch (const std::exception& error) {
      ShowException(error);
    }
  }
}

void TApplication::ShowException(const std::exception& error) {
  WindowSystem().ShowMessageBox(title_, error.what());
}

}  // namespace ui
