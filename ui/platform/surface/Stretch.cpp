// The stretch's public side: its copies, and the choice among them. The copies themselves are in
// StretchPlain.cpp, StretchX86.cpp and StretchNeon.cpp.
#include "ui/platform/surface/Stretch.h"

#include "ui/platform/surface/StretchRows.h"

namespace ui::platform {

// A stretch is clipped to the area really painted, given a row target for the surface or image,
// and handed to one instruction set's path. The shorter StretchBitmap takes the last copy listed
// here that the processor runs.
const KernelCopies& StretchCopies() {
  static const KernelCopies copies{
      InstructionSet::Plain,
#if defined(__x86_64__) || defined(__i386__)
      InstructionSet::Ssse3, InstructionSet::Avx2, InstructionSet::Avx512Vbmi,
#endif
#if defined(__aarch64__)
      InstructionSet::Neon,
#endif
  };
  return copies;
}

namespace {

void Paint(const BitmapView& source, stretch::RowTarget& target, const TRect& dest, const TRect& area,
           InstructionSet copy) {
  switch (copy) {
#if defined(__x86_64__) || defined(__i386__)
    case InstructionSet::Ssse3: return stretch::PaintSsse3(source, target, dest, area);
    case InstructionSet::Avx2: return stretch::PaintAvx2(source, target, dest, area);
    case InstructionSet::Avx512Vbmi: return stretch::PaintAvx512Vbmi(source, target, dest, area);
#endif
#if defined(__aarch64__)
    case InstructionSet::Neon: return stretch::PaintNeon(source, target, dest, area);
#endif
    // Plain lands here, and so does a set without a stretch copy in this build, such as X86_64V4.
    default: return stretch::PaintPlain(source, target, dest, area);
  }
}

}  // namespace

// The target's size clips what is painted.
void StretchBitmap(const BitmapView& source, const PaintTarget& target, const TRect& dest, const TRect& clip,
                   InstructionSet copy) {
  // An empty dest must stop here, as the column and row mapping divides by its size.
  if (source.Empty() || dest.IsEmpty() || !HasPixels(target)) return;
  // Only area is clipped; dest stays whole to keep the scale. With dest 0 to 200, clip from 150
  // and a target 180 wide, columns 150 to 179 are painted.
  const TRect area = clip.Intersect(dest).Intersect(BoundsOf(target));
  if (area.IsEmpty()) return;
  stretch::RowTarget rows(target, area);
  Paint(source, rows, dest, area, copy);
}

void StretchBitmap(const BitmapView& source, const PaintTarget& target, const TRect& dest, const TRect& clip) {
  StretchBitmap(source, target, dest, clip, StretchCopies().Fastest());
}

}  // namespace ui::platform
