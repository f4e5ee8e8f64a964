#include "ui/platform/x11/VisualChoice.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "ui/classes/Exception.h"

namespace ui::platform::x11 {

namespace {

// The largest cube that fits in a colormap of 256 entries leaves 40 for other programs.
constexpr int kMostCubeLevels = 6;

std::optional<PixelLayout> LayoutForDepth(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  std::optional<PixelLayout> layout;
  for (int i = 0; i < count; ++i) {
    const int bits = formats[i].bits_per_pixel;
    if (formats[i].depth == depth && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
      layout = PixelLayout{bits, ImageByteOrder(display) == MSBFirst};
    }
  }
  if (formats != nullptr) XFree(formats);
  return layout;
}

bool IsIndexed(int visualClass) {
  return visualClass == PseudoColor || visualClass == StaticColor || visualClass == GrayScale ||
         visualClass == StaticGray;
}
bool IsGrey(int visualClass) { return visualClass == GrayScale || visualClass == StaticGray; }
bool IsWritable(int visualClass) { return visualClass == PseudoColor || visualClass == GrayScale; }

int CubeLevels(int entries) {
  int levels = kMostCubeLevels;
  while (levels > 2 && levels * levels * levels > entries) --levels;
  return levels;
}

std::vector<XColor> WantedColours(int visualClass, int entries) {
  std::vector<XColor> colours;
  const auto value = [](int level, int levels) { return static_cast<unsigned short>(level * 65535 / (levels - 1)); };
  if (IsGrey(visualClass)) {
    const int levels = std::min(entries, 256);
    for (int level = 0; level < levels; ++level) {
      const unsigned short grey = value(level, levels);
      colours.push_back(XColor{0, grey, grey, grey, DoRed | DoGreen | DoBlue, 0});
    }
  } else {
    const int levels = CubeLevels(entries);
    for (int r = 0; r < levels; ++r) {
      for (int g = 0; g < levels; ++g) {
        for (int b = 0; b < levels; ++b) {
          colours.push_back(XColor{0, value(r, levels), value(g, levels), value(b, levels), DoRed | DoGreen | DoBlue, 0});
        }
      }
    }
  }
  return colours;
}

// Every colour or none: what was allocated is freed again when one does not fit. A read-only
// (static) colormap gives the nearest colour it has, which never fails.
std::optional<std::vector<uint32_t>> AllocateAll(Display* display, Colormap colormap, std::vector<XColor> colours) {
  std::vector<unsigned long> pixels;
  for (XColor& colour : colours) {
    if (XAllocColor(display, colormap, &colour) == 0) {
      if (!pixels.empty()) XFreeColors(display, colormap, pixels.data(), static_cast<int>(pixels.size()), 0);
      return std::nullopt;
    }
    pixels.push_back(colour.pixel);
  }
  return std::vector<uint32_t>(pixels.begin(), pixels.end());
}

std::optional<VisualChoice> TrueColorChoice(Display* display, const XVisualInfo& info, bool isDefault) {
  const auto layout = LayoutForDepth(display, info.depth);
  if (!layout) return std::nullopt;
  const ChannelMasks masks{static_cast<uint32_t>(info.red_mask), static_cast<uint32_t>(info.green_mask),
                           static_cast<uint32_t>(info.blue_mask)};
  VisualChoice choice{info.visual, info.depth, DefaultColormap(display, info.screen), false,
                      PixelConversion::ForTrueColor(masks, *layout)};
  if (!isDefault) {
    choice.colormap = XCreateColormap(display, RootWindow(display, info.screen), info.visual, AllocNone);
    choice.ownColormap = true;
  }
  return choice;
}

std::optional<VisualChoice> IndexedChoice(Display* display, const XVisualInfo& info, bool isDefault) {
  const auto layout = LayoutForDepth(display, info.depth);
  if (!layout || info.colormap_size < 2 || (!IsGrey(info.c_class) && info.colormap_size < 8)) return std::nullopt;
  const std::vector<XColor> wanted = WantedColours(info.c_class, info.colormap_size);
  const ::Window root = RootWindow(display, info.screen);
  VisualChoice choice;
  choice.visual = info.visual;
  choice.depth = info.depth;
  choice.colormap = DefaultColormap(display, info.screen);
  std::optional<std::vector<uint32_t>> pixels;
  if (isDefault) pixels = AllocateAll(display, choice.colormap, wanted);
  if (!pixels && (!isDefault || IsWritable(info.c_class))) {
    // The default colormap is full (or belongs to another visual): a colormap of our own, which
    // the window manager installs while our window has the focus.
    choice.colormap = XCreateColormap(display, root, info.visual, AllocNone);
    choice.ownColormap = true;
    pixels = AllocateAll(display, choice.colormap, wanted);
  }
  if (!pixels) {
    if (choice.ownColormap) XFreeColormap(display, choice.colormap);
    return std::nullopt;
  }
  choice.conversion = IsGrey(info.c_class) ? PixelConversion::ForGreyRamp(std::move(*pixels), *layout)
                                           : PixelConversion::ForColourCube(CubeLevels(info.colormap_size),
                                                                         std::move(*pixels), *layout);
  return choice;
}

std::vector<XVisualInfo> VisualsOf(Display* display, int screen) {
  XVisualInfo wanted = {};
  wanted.screen = screen;
  int count = 0;
  XVisualInfo* infos = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
  std::vector<XVisualInfo> visuals(infos, infos + count);
  if (infos != nullptr) XFree(infos);
  return visuals;
}

}  // namespace

VisualChoice ChooseVisual(Display* display, int screen) {
  const std::vector<XVisualInfo> visuals = VisualsOf(display, screen);
  const VisualID defaultId = XVisualIDFromVisual(DefaultVisual(display, screen));
  const auto isDefault = [defaultId](const XVisualInfo& info) { return info.visualid == defaultId; };

  for (const XVisualInfo& info : visuals) {
    if (isDefault(info) && info.c_class == TrueColor) {
      if (auto choice = TrueColorChoice(display, info, true)) return std::move(*choice);
    }
  }
  const XVisualInfo* deepest = nullptr;
  for (const XVisualInfo& info : visuals) {
    if (info.c_class == TrueColor && info.depth >= 15 && info.depth <= 30 &&
        (deepest == nullptr || info.depth > deepest->depth)) {
      deepest = &info;
    }
  }
  if (deepest != nullptr) {
    if (auto choice = TrueColorChoice(display, *deepest, isDefault(*deepest))) return std::move(*choice);
  }
  for (int pass = 0; pass < 2; ++pass) {  // the default visual first
    for (const XVisualInfo& info : visuals) {
      if (IsIndexed(info.c_class) && isDefault(info) == (pass == 0)) {
        if (auto choice = IndexedChoice(display, info, pass == 0)) return std::move(*choice);
      }
    }
  }
  throw EPlatformError("the display has no visual that can show the picture");
}

}  // namespace ui::platform::x11
