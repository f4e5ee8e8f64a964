// The processor asked once what it runs; each kernel's copies filtered by that answer.
#include "ui/platform/surface/InstructionSets.h"

namespace ui::platform {

namespace {

// Processor features are probed on the first query and kept in one shared answer, which
// ThisCpuRuns reads for each named set. KernelCopies passes its compiled list through that test,
// keeping the caller's order, so the list's order decides which copy counts as fastest.
struct ProcessorAnswer {
  bool ssse3 = false, avx2 = false, avx512Vbmi = false, x86_64V4 = false, neon = false;
};

const ProcessorAnswer& ThisCpu() {
  // A function-local static is initialised once, even if several threads arrive together.
  static const ProcessorAnswer answer = [] {
    // Flags start false, so on an architecture with neither branch below only Plain runs.
    ProcessorAnswer found;
#if defined(__x86_64__) || defined(__i386__)
    found.ssse3 = __builtin_cpu_supports("ssse3");
    // Each wider set requires the narrower one: without ssse3, the avx2, avx512Vbmi and x86_64V4
    // flags all stay false.
    found.avx2 = found.ssse3 && __builtin_cpu_supports("avx2");
    found.avx512Vbmi = found.avx2 && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    found.x86_64V4 = found.avx2 && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                     __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx512f") &&
                     __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512cd") &&
                     __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#endif
#if defined(__aarch64__)
    found.neon = true;
#endif
    return found;
  }();
  return answer;
}

}  // namespace

const char* InstructionSetName(InstructionSet set) {
  switch (set) {
    case InstructionSet::Plain: return "Plain";
    case InstructionSet::Ssse3: return "Ssse3";
    case InstructionSet::Avx2: return "Avx2";
    case InstructionSet::Avx512Vbmi: return "Avx512Vbmi";
    case InstructionSet::X86_64V4: return "X86_64V4";
    case InstructionSet::Neon: return "Neon";
  }
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

bool ThisCpuRuns(InstructionSet set) {
  const ProcessorAnswer& cpu = ThisCpu();
  switch (set) {
    case InstructionSet::Plain: return true;
    case InstructionSet::Ssse3: return cpu.ssse3;
    case InstructionSet::Avx2: return cpu.avx2;
    case InstructionSet::Avx512Vbmi: return cpu.avx512Vbmi;
    case InstructionSet::X86_64V4: return cpu.x86_64V4;
    case InstructionSet::Neon: return cpu.neon;
  }
  return false;
}

KernelCopies::KernelCopies(std::initializer_list<InstructionSet> compiled) {
  // Plain always passes, so a list containing it never leaves ofThisCpu_ empty, which Fastest
  // needs for back().
  for (const InstructionSet set : compiled)
    if (ThisCpuRuns(set)) ofThisCpu_.push_back(set);
}

}  // namespace ui::platform
