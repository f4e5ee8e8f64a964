#pragma once
// The vector instruction sets this processor has, asked once. The stretch, the TrueColor row
// copies and the indexed rows each offer their paths from this one answer: one way to choose
// processor-specific code, and one place that knows what a name such as x86-64-v4 takes.
namespace ui::platform {

struct InstructionSets {
  bool Ssse3 = false;
  bool Avx2 = false;
  bool Avx512Vbmi = false;  // AVX-512's byte and word instructions with VBMI's byte permutes
  // The x86-64-v4 level: AVX-512's foundation, byte and word, conflict, doubleword and vector
  // length extensions, over x86-64-v3's AVX2, BMI, BMI2 and FMA.
  bool X86_64V4 = false;
  bool Neon = false;  // every 64-bit ARM processor
};

const InstructionSets& ThisCpu();

}  // namespace ui::platform
