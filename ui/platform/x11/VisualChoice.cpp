/*
 * Turns a screen's list of visuals into one usable set of visual, depth, colormap and pixel
 * conversion. ChooseVisual copies the list, then hands candidates to the TrueColor or the indexed
 * builder; an empty result sends the search on, and an exception ends it. Both builders look up
 * the image layout of the depth before they create anything on the server. The indexed path also
 * allocates colour cells, and a failed attempt gives its cells and its own colormap back before
 * the next candidate is tried.
 */
#include "ui/platform/x11/VisualChoice.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "ui/classes/Exception.h"

namespace ui::platform::x11 {

namespace {

// The cubes and ramps to try in a shared colormap, finest first: other programs hold some of its
// cells, and a coarser cube there beats a colormap of our own, which the screen shows only while
// a window manager has it installed.
constexpr int kCubeLevels[] = {6, 5, 4};
constexpr int kGreyLevels[] = {256, 128, 64, 32, 16};

// Empty when the server lists no format of this depth with 8, 16, 24 or 32 bits a pixel; a null
// list leaves count at 0. Depth and pixel size differ: depth 24 is often stored in 32 bits.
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

// DirectColor is neither here nor TrueColor, so ChooseVisual passes it over.
bool IsIndexed(int visualClass) {
  return visualClass == PseudoColor || visualClass == StaticColor || visualClass == GrayScale ||
         visualClass == StaticGray;
}
bool IsGrey(int visualClass) { return visualClass == GrayScale || visualClass == StaticGray; }
bool IsWritable(int visualClass) { return visualClass == PseudoColor || visualClass == GrayScale; }

// Never empty, and finest first, as IndexedChoice takes front() for a colormap of its own. With
// 256 entries the cubes are 6, 5 and 4 (216, 125 and 64 cells); with 64 only 4 is left.
std::vector<int> LevelsToTry(int visualClass, int entries) {
  std::vector<int> levels;
  if (IsGrey(visualClass)) {
    for (int grey : kGreyLevels) {
      if (grey <= entries) levels.push_back(grey);
    }
    if (levels.empty()) levels.push_back(entries);
  } else {
    for (int cube : kCubeLevels) {
      if (cube * cube * cube <= entries) levels.push_back(cube);
    }
    // A cube of 2 needs 8 cells, the least that IndexedChoice accepts for colour.
    if (levels.empty()) levels.push_back(2);
  }
  return levels;
}

// The colours of a grey ramp or colour cube of `levels` steps, in the order the conversion indexes them.
std::vector<XColor> WantedColours(bool grey, int levels) {
  std::vector<XColor> colours;
  // Spreads the levels over X's 16-bit range, both ends included: with 6 levels the step is 13107
  // and level 5 gives 65535. One level would divide by zero; the callers' lists start at 2.
  const auto value = [levels](int level) { return static_cast<unsigned short>(level * 65535 / (levels - 1)); };
  if (grey) {
    for (int level = 0; level < levels; ++level) {
      colours.push_back(XColor{0, value(level), value(level), value(level), DoRed | DoGreen | DoBlue, 0});
    }
    return colours;
  }
  // Blue runs fastest, so a colour sits at (r * levels + g) * levels + b: with 6 levels, (1, 2, 3)
  // is entry 51.
  for (int r = 0; r < levels; ++r) {
    for (int g = 0; g < levels; ++g) {
      for (int b = 0; b < levels; ++b) {
        colours.push_back(XColor{0, value(r), value(g), value(b), DoRed | DoGreen | DoBlue, 0});
      }
    }
  }
  return colours;
}

// Every colour or none: what was allocated is freed again when one does not fit. A read-only
// (static) colormap gives the nearest colour it has, which never fails.
std::optional<std::vector<uint32_t>> AllocateAll(Display* display, Colormap colormap, std::vector<XColor> colours) {
  // One entry for each successful allocation, even when two colours share a cell: the server
  // counts allocations, and each needs its own free.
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
  // A window needs a colormap made for its own visual, and the screen's default one fits only the
  // default visual.
  if (!isDefault) {
    choice.colormap = XCreateColormap(display, RootWindow(display, info.screen), info.visual, AllocNone);
    choice.ownColormap = true;
  }
  return choice;
}

std::optional<VisualChoice> IndexedChoice(Display* display, const XVisualInfo& info, bool isDefault) {
  const auto layout = LayoutForDepth(display, info.depth);
  const bool grey = IsGrey(info.c_class);
  // Two greys or a cube of 2 x 2 x 2 are the least that can be shown; this also keeps the level
  // count above 1 for WantedColours.
  if (!layout || info.colormap_size < (grey ? 2 : 8)) return std::nullopt;
  const std::vector<int> levelsToTry = LevelsToTry(info.c_class, info.colormap_size);
  VisualChoice choice;
  choice.visual = info.visual;
  choice.depth = info.depth;
  choice.colormap = DefaultColormap(display, info.screen);
  int levels = levelsToTry.front();
  std::optional<std::vector<uint32_t>> pixels;
  // Stops at the first size that fits. AllocateAll frees a partial attempt, so a failed cube of 6
  // does not take cells from the cube of 5. For another visual the loop does not run.
  for (std::size_t i = 0; isDefault && !pixels && i < levelsToTry.size(); ++i) {
    levels = levelsToTry[i];
    pixels = AllocateAll(display, choice.colormap, WantedColours(grey, levels));
  }
  if (!pixels && (!isDefault || IsWritable(info.c_class))) {
    // The shared colormap has no room (or belongs to another visual): one of our own, which the
    // window manager installs while our window has the focus.
    levels = levelsToTry.front();
    // AllocNone leaves every cell of a writable map free for the allocation below, and is the only
    // value X accepts for a static visual.
    choice.colormap = XCreateColormap(display, RootWindow(display, info.screen), info.visual, AllocNone);
    choice.ownColormap = true;
    pixels = AllocateAll(display, choice.colormap, WantedColours(grey, levels));
  }
  if (!pixels) {
    // The default colormap is shared with other programs and must not be freed here.
    if (choice.ownColormap) XFreeColormap(display, choice.colormap);
    return std::nullopt;
  }
  // The cube's level count must be the one its pixels were allocated with, since it gives the
  // index into them.
  choice.conversion = grey ? PixelConversion::ForGreyRamp(std::move(*pixels), *layout)
                           : PixelConversion::ForColourCube(levels, std::move(*pixels), *layout);
  return choice;
}

std::vector<XVisualInfo> VisualsOf(Display* display, int screen) {
  XVisualInfo wanted = {};
  wanted.screen = screen;
  int count = 0;
  XVisualInfo* infos = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
  // Copied before the list is freed; the Visual pointers inside belong to the display and stay
  // valid.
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
    // The strict comparison keeps the first of equal depths: of 24, 24, 30 and 32 the 30 wins.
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
      // Pass 0 takes the default visual and pass 1 the others, so none is tried twice here.
      if (IsIndexed(info.c_class) && isDefault(info) == (pass == 0)) {
        if (auto choice = IndexedChoice(display, info, pass == 0)) return std::move(*choice);
      }
    }
  }
  throw EPlatformError("the display has no visual that can show the picture");
}

}  // namespace ui::platform::x11
