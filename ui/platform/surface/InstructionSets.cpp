#include "ui/platform/surface/InstructionSets.h"

namespace ui::platform {

const InstructionSets& ThisCpu() {
  static const InstructionSets sets = [] {
    InstructionSets found;
#if defined(__x86_64__) || defined(__i386__)
    found.Ssse3 = __builtin_cpu_supports("ssse3");
    found.Avx2 = __builtin_cpu_supports("avx2");
    found.Avx512Vbmi = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    found.X86_64V4 = found.Avx2 && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                     __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx512f") &&
                     __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512cd") &&
                     __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#endif
#if defined(__aarch64__)
    found.Neon = true;
#endif
    return found;
  }();
  return sets;
}

}  // namespace ui::platform
