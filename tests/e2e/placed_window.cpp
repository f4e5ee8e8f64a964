// A window of the UI layer that asks for its frame's corner itself before it is shown, as a
// program that remembers where its window was would, and then only paints itself and ends at its
// close. Usage: placed_window WIDTH HEIGHT LEFT TOP (the client size, the frame's corner).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ui/classes/Messages.h"
#include "ui/platform/Platform.h"

namespace {

struct PlacedSink final : ui::platform::MessageSink {
  ui::platform::Window* window = nullptr;
  bool closed = false;
  void Dispatch(ui::TMessage& message) override {
    if (message.Msg == ui::WM_CLOSE) closed = true;
    if (message.Msg != ui::WM_PAINT) return;
    ui::TRect update;
    window->BeginPaint(update).FillRect(update, 0x808080);
    window->EndPaint();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: placed_window WIDTH HEIGHT LEFT TOP\n");
    return 2;
  }
  const auto number = [argv](int index) { return static_cast<int>(std::strtol(argv[index], nullptr, 10)); };
  const std::unique_ptr<ui::platform::WindowSystem> system = ui::platform::OpenNativeWindowSystem();
  system->SetApplicationId("org.wheelview.PlacedWindow");  // the tests find their windows by "wheelview"
  PlacedSink sink;
  const std::unique_ptr<ui::platform::Window> window = system->CreateWindow(sink, number(1), number(2));
  sink.window = window.get();
  window->MoveFrameTo(number(3), number(4));
  window->Show(ui::platform::ShowCommand::Normal);
  while (!sink.closed && system->WaitAndDispatch()) {
  }
  return 0;
}
