#include "ui/platform/wayland/FrameStage.h"

namespace ui::platform::wayland {

FrameStage Next(FrameStage stage, FrameEvent event) {
  using Stage = FrameStage;
  switch (event) {
    case FrameEvent::Mapped:
      return stage == Stage::Hidden ? Stage::AwaitingConfigure : stage;
    case FrameEvent::PaintEnded:
      // Only a shown window paints; once configured it commits what it painted.
      return stage == Stage::AwaitingConfigure || stage == Stage::HeldAhead ? Stage::HeldAhead : stage;
    case FrameEvent::Configured:
      if (stage == Stage::AwaitingConfigure) return Stage::Stale;
      return stage == Stage::HeldAhead ? Stage::HeldConfigured : stage;
    case FrameEvent::Resized:
      // The frame on the screen keeps its size until the sink has learnt the new one.
      return stage == Stage::Hidden || stage == Stage::OnScreen ? stage : Stage::Stale;
    case FrameEvent::Committed:
      return Stage::OnScreen;
    case FrameEvent::NotCommitted:
      return stage == Stage::HeldConfigured ? Stage::Stale : stage;
    case FrameEvent::SizeDelivered:
      return stage == Stage::OnScreen ? Stage::Stale : stage;
  }
  return stage;
}

}  // namespace ui::platform::wayland
