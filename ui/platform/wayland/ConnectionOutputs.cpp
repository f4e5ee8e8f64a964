// The outputs: their integer scales (wl_output) and, where xdg-output tells their logical sizes,
// their fractional ones; a change reaches every window, whose DPI follows (WindowScale).
#include <algorithm>

#include "ui/platform/wayland/ConnectionListeners.h"
#include "ui/platform/wayland/Scale.h"
#include "ui/platform/wayland/WaylandWindow.h"

namespace ui::platform::wayland {

namespace {

// Finds the entry by its proxy, null when the list does not have it. The pointer holds only until
// outputs next grows or shrinks, so it is used within one callback and not stored.
Output* FindOutput(Connection& connection, wl_output* output) {
  for (Output& candidate : connection.outputs) {
    if (candidate.output == output) return &candidate;
  }
  return nullptr;
}
void OnOutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
void OnOutputMode(void* data, wl_output* output, uint32_t flags, int32_t width, int32_t height, int32_t) {
  Output* found = FindOutput(ConnectionOf(data), output);
  // An output may announce several modes; only the one flagged as current counts for the scale.
  if (found == nullptr || (flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  found->modeWidth = width;
  found->modeHeight = height;
}
// Makes the scale collected in pendingScale the valid one, since done closes a group of changes.
// Windows are told only when the integer scale differs, so a repeated done costs them nothing.
void OnOutputDone(void* data, wl_output* output) {
  Output* found = FindOutput(ConnectionOf(data), output);
  if (found == nullptr || found->scale == found->pendingScale) return;
  found->scale = found->pendingScale;
  ConnectionOf(data).OnOutputsChanged();
}
void OnOutputScale(void* data, wl_output* output, int32_t scale) {
  // Clamped to at least 1, so that no later calculation meets a scale of zero or less.
  if (Output* found = FindOutput(ConnectionOf(data), output)) found->pendingScale = std::max(scale, 1);
}
void OnOutputName(void*, wl_output*, const char*) {}
void OnOutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnOutputGeometry, OnOutputMode,  OnOutputDone,
                                            OnOutputScale,    OnOutputName, OnOutputDescription};

Output* FindXdgOutput(Connection& connection, zxdg_output_v1* xdgOutput) {
  for (Output& candidate : connection.outputs) {
    if (candidate.xdgOutput == xdgOutput) return &candidate;
  }
  return nullptr;
}
void OnXdgOutputPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void OnXdgOutputSize(void* data, zxdg_output_v1* xdgOutput, int32_t width, int32_t height) {
  if (Output* found = FindXdgOutput(ConnectionOf(data), xdgOutput)) {
    found->logicalWidth = width;
    found->logicalHeight = height;
  }
}
// The size was stored by OnXdgOutputSize; the windows are told here, once the group is complete.
void OnXdgOutputDone(void* data, zxdg_output_v1*) { ConnectionOf(data).OnOutputsChanged(); }
void OnXdgOutputName(void*, zxdg_output_v1*, const char*) {}
void OnXdgOutputDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {OnXdgOutputPosition, OnXdgOutputSize, OnXdgOutputDone,
                                                    OnXdgOutputName, OnXdgOutputDescription};

}  // namespace

void ListenToOutput(Connection& connection, Output& output) {
  wl_output_add_listener(output.output, &kOutputListener, &connection);
  WatchLogicalSize(connection, output);
}

void WatchLogicalSize(Connection& connection, Output& output) {
  // Called both for a new output and for a new manager, in whichever order they come; the second
  // test keeps an output from getting two xdg-outputs.
  if (connection.xdgOutputs == nullptr || output.xdgOutput != nullptr) return;
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(connection.xdgOutputs, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &connection);
}

void Connection::OnOutputsChanged() {
  windows.ForEach([](WaylandWindow& window) { window.OnScaleSourcesChanged(); });
}

int Connection::HighestOutputScale() const {
  int scale = 1;
  for (const Output& output : outputs) scale = std::max(scale, output.scale);
  return scale;
}

// Returns 0 for an output not in the list, which no listed output can have, as theirs are at least
// 1.
int Connection::ScaleOf(wl_output* output) const {
  for (const Output& candidate : outputs) {
    if (candidate.output == output) return candidate.scale;
  }
  return 0;
}

uint32_t Output::Scale120() const {
  // The longer sides, so that a rotated output (its mode unrotated) gives the same ratio.
  const int physical = std::max(modeWidth, modeHeight);
  const int logical = std::max(logicalWidth, logicalHeight);
  if (physical <= 0 || logical <= 0) return 0;
  // Adding half the divisor rounds to the nearest 120th. A mode 2560 wide with a logical width of
  // 1463 gives (307200 + 731) / 1463 = 210, which is 1.75; plain division would give 209. The LL
  // keeps the product from overflowing an int.
  return static_cast<uint32_t>((120LL * physical + logical / 2) / logical);
}

uint32_t Connection::Scale120Of(wl_output* output) const {
  for (const Output& candidate : outputs) {
    if (candidate.output != output) continue;
    const uint32_t fractional = candidate.Scale120();
    // Until the fractional scale is known the integer one stands in: scale 2 gives 240. As in
    // ScaleOf, an unlisted output gives 0.
    return fractional != 0 ? fractional : static_cast<uint32_t>(120 * candidate.scale);
  }
  return 0;
}

uint32_t Connection::HighestOutputScale120() const {
  // Starting from 120, a scale of 1, gives a usable result even with no outputs.
  uint32_t scale120 = 120;
  for (const Output& output : outputs) scale120 = std::max(scale120, Scale120Of(output.output));
  return scale120;
}

bool Connection::OutputScalesExact() const {
  // One output without a known ratio makes this false; with no outputs at all it is true.
  return std::all_of(outputs.begin(), outputs.end(), [](const Output& output) { return output.Scale120() != 0; });
}

int Connection::NewWindowDpi() const {
  // Both branches take the highest scale, but in different units: 120ths for DpiForScale120, whole
  // numbers for DpiForScale.
  return Fractional() ? DpiForScale120(HighestOutputScale120()) : DpiForScale(HighestOutputScale());
}

}  // namespace ui::platform::wayland
