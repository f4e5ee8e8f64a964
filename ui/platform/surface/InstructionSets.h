#pragma once
// The one way to choose processor-specific code. Each kernel (the stretch, the TrueColor rows,
// the indexed rows) is compiled in copies for the instruction sets named here; the processor is
// asked once, in one place that knows what each name takes, and every kernel offers the copies it
// has that the processor runs, the fastest of them taken unless a test or benchmark asks for another.
#include <initializer_list>
#include <vector>

namespace ui::platform {

enum class InstructionSet {
  Plain,       // what any processor of the build's architecture runs
  Ssse3,       // x86: byte shuffles in 128-bit vectors
  Avx2,        // x86: 256-bit vectors, with SSSE3
  Avx512Vbmi,  // x86: AVX-512's byte and word instructions with VBMI's byte permutes, with AVX2
  // x86: the x86-64-v4 level: AVX-512's foundation, byte and word, conflict, doubleword and vector
  // length extensions, over x86-64-v3's AVX2, BMI, BMI2 and FMA.
  X86_64V4,
  Neon,  // 64-bit ARM: every such processor has it
};

const char* InstructionSetName(InstructionSet set);  // "Plain", "Ssse3", "Avx2", "Avx512Vbmi", ...

bool ThisCpuRuns(InstructionSet set);

// The copies of one kernel that this processor runs.
class KernelCopies {
 public:
  // `compiled`: the instruction sets the kernel has a copy for in this build, Plain first and each
  // later one faster.
  KernelCopies(std::initializer_list<InstructionSet> compiled);
  // Plain first and the fastest last.
  const std::vector<InstructionSet>& OfThisCpu() const { return ofThisCpu_; }
  InstructionSet Fastest() const { return ofThisCpu_.back(); }

 private:
  std::vector<InstructionSet> ofThisCpu_;
};

}  // namespace ui::platform
