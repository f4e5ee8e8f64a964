/*
 * Works out from the server's current state which DPI applies and which rectangle a window may
 * use. The monitor list is rebuilt on each call, primary first, and the best match for a rectangle
 * is then clipped against the work area published on the root. Nothing is cached here, so a
 * changed layout or setting shows at the next call, at the cost of asking the server again. Absent
 * or unusable answers fall back to the default DPI, the whole screen or the bare monitor.
 */
#include "ui/platform/x11/Monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "ui/platform/x11/Properties.h"

namespace ui::platform::x11 {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result holds at least one rectangle, which lets the callers take front() without a check.
std::vector<TRect> Monitors(ServerConnection& connection) {
  std::vector<TRect> monitors;
  if (connection.hasMonitors) {
    int count = 0;
    XRRMonitorInfo* infos = XRRGetMonitors(connection.display, connection.root, True, &count);
    // The primary monitor first.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < count; ++i) {
        if ((infos[i].primary != 0) == (pass == 0)) {
          monitors.push_back(Bounds(infos[i].x, infos[i].y, infos[i].width, infos[i].height));
        }
      }
    }
    if (infos != nullptr) XRRFreeMonitors(infos);
  }
  if (monitors.empty()) {
    monitors.push_back(Bounds(0, 0, DisplayWidth(connection.display, connection.screen),
                              DisplayHeight(connection.display, connection.screen)));
  }
  return monitors;
}

long long Area(const TRect& r) { return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height(); }

// The squared distance between two rectangles (0 when they touch or overlap).
long long Distance(const TRect& a, const TRect& b) {
  // At most one of the two gaps is positive on an axis, and the 0 covers overlap. Spans 0..1920
  // and 2000..2100 give 80, so 6400 once squared.
  const long long dx = std::max({0, b.Left - a.Right, a.Left - b.Right});
  const long long dy = std::max({0, b.Top - a.Bottom, a.Top - b.Bottom});
  return dx * dx + dy * dy;
}

}  // namespace

int ParseXftDpi(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi";
  std::size_t lineStart = 0;
  while (lineStart < resources.size()) {
    std::size_t lineEnd = resources.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = resources.size();
    std::string_view line = resources.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;

    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    // This matches a prefix only. A longer name such as "Xft.dpiScale" passes here and is turned
    // away below, where a colon must follow the name.
    if (line.substr(i, kName.size()) != kName) continue;
    i += kName.size();
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] != ':') continue;
    ++i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    double value = 0;
    const auto [end, error] = std::from_chars(line.data() + i, line.data() + line.size(), value);
    (void)end;
    // Written as !(value > 0) so that a NaN, which from_chars accepts, is refused too. The upper
    // bound also keeps the rounded value within int.
    if (error != std::errc() || !(value > 0) || value > 10000) return 0;
    return static_cast<int>(std::lround(value));  // xrdb keeps one entry per name
  }
  return 0;
}

int ReadDpi(ServerConnection& connection) {
  const std::string resources =
      ReadBytes(connection.display, connection.root, XA_RESOURCE_MANAGER, XA_STRING);
  const int dpi = ParseXftDpi(resources);
  return dpi > 0 ? dpi : kDefaultDpi;
}

TRect MonitorForRect(ServerConnection& connection, const TRect& screenRect) {
  const std::vector<TRect> monitors = Monitors(connection);
  const TRect* best = &monitors.front();
  long long bestOverlap = -1;
  long long bestDistance = -1;
  for (const TRect& monitor : monitors) {
    const long long overlap = Area(monitor.Intersect(screenRect));
    const long long distance = Distance(monitor, screenRect);
    // The first monitor wins over the starting -1, which sets a real distance for the later ones
    // to beat. Distance counts only while nothing overlaps, and a tie keeps the earlier monitor,
    // hence the primary one.
    if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
      best = &monitor;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  return *best;
}

TRect PrimaryMonitor(ServerConnection& connection) { return Monitors(connection).front(); }

TRect WorkAreaForRect(ServerConnection& connection, const TRect& screenRect) {
  const TRect monitor = MonitorForRect(connection, screenRect);
  // Whoever set it (a window manager, a panel, one that has gone), it is the area to use.
  const std::vector<long> areas =
      ReadLongs(connection.display, connection.root, connection.atoms.NET_WORKAREA, XA_CARDINAL);
  if (areas.size() < 4) return monitor;
  const std::vector<long> current =
      ReadLongs(connection.display, connection.root, connection.atoms.NET_CURRENT_DESKTOP, XA_CARDINAL);
  std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
  // Each desktop has four values: with eight published, desktop 1 reads 4 to 7, while desktop 3
  // would need sixteen and takes the first desktop's area instead.
  if (4 * desktop + 4 > areas.size()) desktop = 0;
  const long* area = &areas[4 * desktop];
  const TRect workArea = Bounds(static_cast<int32_t>(area[0]), static_cast<int32_t>(area[1]),
                                static_cast<int32_t>(area[2]), static_cast<int32_t>(area[3]));
  // The published area can span several monitors. One 3840 wide and 1050 high, cut to a 1920x1080
  // monitor at x 1920, leaves 1920..3840 by 0..1050.
  const TRect result = workArea.Intersect(monitor);
  return result.IsEmpty() ? monitor : result;
}

}  // namespace ui::platform::x11
