#include "ui/forms/Application.h"

#include <cstdio>

#include "ui/classes/Resources.h"
#include "ui/classes/Stream.h"
#include "ui/forms/Form.h"

namespace ui {

TApplication* Application = nullptr;

namespace {

// "Key=Value" lines of the version record.
std::string VersionValue(const std::string& key) {
  const auto data = FindResource("VERSIONINFO");
  if (!data) return {};
  const std::string text(data->begin(), data->end());
  std::size_t line = 0;
  while (line < text.size()) {
    std::size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    if (text.compare(line, key.size() + 1, key + "=") == 0) return text.substr(line + key.size() + 1, end - line - key.size() - 1);
    line = end + 1;
  }
  return {};
}

// The icon resource: for each image its width, its height and its ARGB pixels, all 32-bit and
// little-endian. The images view the resource's bytes, which live as long as the program.
std::vector<platform::IconImage> ReadIcon() {
  std::vector<platform::IconImage> images;
  const auto data = FindResource("MAINICON");
  if (!data) return images;
  TByteReader reader(*data);
  while (!reader.AtEnd()) {
    platform::IconImage image;
    image.Width = reader.ReadInt32();
    image.Height = reader.ReadInt32();
    if (image.Width <= 0 || image.Height <= 0 || image.Width > 1024 || image.Height > 1024)
      throw EReadError("Invalid icon resource");
    image.Argb = reader.ReadBytes(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4);
    images.push_back(image);
  }
  return images;
}

}  // namespace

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
  icon_ = ReadIcon();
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

namespace {

// Where a user starting us from a terminal sees it.
void ReportWithoutBox(const std::exception& error) {
  std::fprintf(stderr, "%s: %s\n", platform::ExecutableName().c_str(), error.what());
}

}  // namespace

int RunProgram(const std::function<void()>& startup, TApplication::WindowSystemFactory openWindowSystem) {
  TApplication application(std::move(openWindowSystem));
  Application = &application;
  int exitCode = 0;
  try {
    startup();
  } catch (const ENoDisplay& error) {
    ReportWithoutBox(error);
    exitCode = 1;
  } catch (const ELoopFailed& error) {
    ReportWithoutBox(error);  // a box needs the loop that failed
    exitCode = 1;
  } catch (const std::exception& error) {
    const auto* exception = dynamic_cast<const Exception*>(&error);
    const std::string text = std::string(exception ? exception->ClassName() : "Exception") + ": " + error.what();
    try {
      application.WindowSystem().ShowMessageBox(application.Title(), text);
    } catch (const std::exception&) {
      std::fprintf(stderr, "%s: %s\n", platform::ExecutableName().c_str(), text.c_str());
    }
    exitCode = 1;
  }
  Application = nullptr;
  return exitCode;
}

}  // namespace ui
