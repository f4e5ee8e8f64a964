#pragma once
// For the tests that run a kernel on each of its copies: the instruction sets this processor has,
// asked of the processor here rather than of the layer, and lists of them as text.
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/platform/surface/InstructionSets.h"

namespace kernel_test {

using ui::platform::InstructionSet;

inline bool TheProcessorHas(InstructionSet set) {
  switch (set) {
    case InstructionSet::Plain: return true;
#if defined(__x86_64__) || defined(__i386__)
    case InstructionSet::Ssse3: return __builtin_cpu_supports("ssse3");
    case InstructionSet::Avx2: return __builtin_cpu_supports("avx2");
    case InstructionSet::Avx512Vbmi: return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#endif
#if defined(__x86_64__)
    case InstructionSet::X86_64V4: return __builtin_cpu_supports("x86-64-v4");  // by the level's own name
#endif
#if defined(__aarch64__)
    case InstructionSet::Neon: return true;  // every 64-bit ARM processor has it
#endif
    default: return false;
  }
}

// Of the instruction sets a kernel has copies for, in their order, those this processor has.
inline std::vector<InstructionSet> TheProcessorHasOf(std::initializer_list<InstructionSet> copies) {
  std::vector<InstructionSet> has;
  for (const InstructionSet set : copies)
    if (TheProcessorHas(set)) has.push_back(set);
  return has;
}

// The same without the first, Plain: the copies compared with it.
inline std::vector<InstructionSet> AfterPlain(std::vector<InstructionSet> sets) {
  sets.erase(sets.begin());
  return sets;
}

inline std::string Names(const std::vector<InstructionSet>& sets) {
  std::string names;
  for (const InstructionSet set : sets) names += std::string(names.empty() ? "" : " ") + InstructionSetName(set);
  return names;
}

}  // namespace kernel_test
