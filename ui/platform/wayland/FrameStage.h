#pragma once
// How far a window is in putting its frames on the screen, as one value with every transition in
// Next. No buffer may be attached before the first configure, yet the first frame is painted (and
// its picture decoded) while the compositor works that configure out: it is held, and committed
// at the configure where it still fits.
namespace ui::platform::wayland {

enum class FrameStage {
  Hidden,             // not shown yet: nothing is painted
  AwaitingConfigure,  // mapped; nothing may be attached before the first configure
  HeldAhead,          // painted ahead of the first configure, held for it
  HeldConfigured,     // the first configure came and the held frame fits it: to be committed
  Stale,              // configured; no frame of the client size is on the screen
  OnScreen,           // configured; the last frame committed has the client size
};

enum class FrameEvent {
  Mapped,         // shown: the toplevel's first commit
  PaintEnded,     // before the first configure the frame is held; after it, committed
  Configured,     // a configure that a held frame still fits
  Resized,        // a configure of another size: WM_SIZE is posted and a held frame dropped
  Committed,      // a frame was attached and committed
  NotCommitted,   // a commit found nothing to attach: a held frame is dropped all the same
  SizeDelivered,  // the sink has learnt a new size: the frame on the screen has the old one
};

FrameStage Next(FrameStage stage, FrameEvent event);

inline bool IsShown(FrameStage stage) { return stage != FrameStage::Hidden; }
// Frames may be attached: the first configure has come.
inline bool IsConfigured(FrameStage stage) {
  return stage == FrameStage::HeldConfigured || stage == FrameStage::Stale || stage == FrameStage::OnScreen;
}
inline bool IsHolding(FrameStage stage) {
  return stage == FrameStage::HeldAhead || stage == FrameStage::HeldConfigured;
}

}  // namespace ui::platform::wayland
