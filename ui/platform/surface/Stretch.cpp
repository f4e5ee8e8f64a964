// The stretch's public side: the paths this CPU can run, and the choice among them. The paths
// themselves are in StretchPlain.cpp, StretchX86.cpp and StretchNeon.cpp.
#include "ui/platform/surface/Stretch.h"

#include "ui/platform/surface/InstructionSets.h"
#include "ui/platform/surface/StretchRows.h"

namespace ui::platform {

std::vector<StretchPath> StretchPathsOfThisCpu() {
  const InstructionSets& cpu = ThisCpu();
  std::vector<StretchPath> paths{StretchPath::Plain};
#if defined(__x86_64__) || defined(__i386__)
  if (cpu.Ssse3) paths.push_back(StretchPath::Ssse3);
  if (cpu.Ssse3 && cpu.Avx2) paths.push_back(StretchPath::Avx2);
  if (cpu.Ssse3 && cpu.Avx512Vbmi) paths.push_back(StretchPath::Avx512Vbmi);
#endif
#if defined(__aarch64__)
  if (cpu.Neon) paths.push_back(StretchPath::Neon);
#endif
  return paths;
}

const char* StretchPathName(StretchPath path) {
  switch (path) {
    case StretchPath::Plain: return "Plain";
    case StretchPath::Ssse3: return "Ssse3";
    case StretchPath::Avx2: return "Avx2";
    case StretchPath::Avx512Vbmi: return "Avx512Vbmi";
    case StretchPath::Neon: return "Neon";
  }
  return "Unknown";
}

namespace {

void Paint(const BitmapView& source, stretch::RowTarget& target, const TRect& dest, const TRect& area,
           StretchPath path) {
  switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case StretchPath::Ssse3: return stretch::PaintSsse3(source, target, dest, area);
    case StretchPath::Avx2: return stretch::PaintAvx2(source, target, dest, area);
    case StretchPath::Avx512Vbmi: return stretch::PaintAvx512Vbmi(source, target, dest, area);
#endif
#if defined(__aarch64__)
    case StretchPath::Neon: return stretch::PaintNeon(source, target, dest, area);
#endif
    default: return stretch::PaintPlain(source, target, dest, area);
  }
}

StretchPath Fastest() {
  static const StretchPath fastest = StretchPathsOfThisCpu().back();
  return fastest;
}

}  // namespace

// The target's size clips what is painted.
void StretchBitmap(const BitmapView& source, const PaintTarget& target, const TRect& dest, const TRect& clip,
                   StretchPath path) {
  if (source.Empty() || dest.IsEmpty() || !HasPixels(target)) return;
  const TRect area = clip.Intersect(dest).Intersect(BoundsOf(target));
  if (area.IsEmpty()) return;
  stretch::RowTarget rows(target, area);
  Paint(source, rows, dest, area, path);
}

void StretchBitmap(const BitmapView& source, const PaintTarget& target, const TRect& dest, const TRect& clip) {
  StretchBitmap(source, target, dest, clip, Fastest());
}

}  // namespace ui::platform
