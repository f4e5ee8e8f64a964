// Runs the benchmarks, then sets each one beside its floor and says whether the goal is met.
// The goals are reported, not enforced: a shared machine's timings are too noisy to fail on. A goal
// whose benchmarks did not run is a fault, though (a renamed benchmark, a failed run): it is said
// so and the program fails, unless --benchmark_filter left it out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/platform/surface/Stretch.h"

namespace {

// A run that failed or skipped itself: google-benchmark 1.8 replaced the flag error_occurred by
// the reason skipped.
template <typename Run>
bool Skipped(const Run& run) {
  if constexpr (requires { run.skipped; }) {
    return run.skipped != 0;
  } else {
    return run.error_occurred;
  }
}

// Keeps the CPU time of every run by benchmark name, to compare medians afterwards. CPU time, not
// wall time: everything measured is single-threaded and CPU-bound (page faults included), and on a
// shared machine the wall clock mostly measures the neighbours.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) reported_.insert(run.run_name.function_name);
    for (const Run& run : runs) {
      if (Skipped(run)) continue;
      const double ms = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      if (run.run_type == Run::RT_Iteration) times_[run.run_name.function_name].push_back(ms);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") medians_[run.run_name.function_name] = ms;
    }
  }

  bool Reported(const std::string& name) const { return reported_.count(name) != 0; }

  // Median in milliseconds, or a negative value when the benchmark did not run.
  double MedianMs(const std::string& name) const {
    if (auto median = medians_.find(name); median != medians_.end()) return median->second;
    auto it = times_.find(name);
    if (it == times_.end()) return -1;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> times_;  // single runs
  std::map<std::string, double> medians_;             // the library's own, when it repeated
  std::set<std::string> reported_;                    // every benchmark that ran, a failed one too
};

bool EveryBenchmarkSelected() {
  const std::string filter = benchmark::GetBenchmarkFilter();
  return filter.empty() || filter == "." || filter == "all";
}

// One goal line. False when its benchmarks should have run and did not.
bool PrintRatio(const RatioReporter& reporter, const char* what, const std::string& measured, const std::string& floor,
                double goal) {
  const double ours = reporter.MedianMs(measured), base = reporter.MedianMs(floor);
  if (ours < 0 || base <= 0) {
    const bool failed = reporter.Reported(measured) || reporter.Reported(floor);
    if (!failed && !EveryBenchmarkSelected()) {
      std::printf("%-22s not selected by the filter\n", what);
      return true;
    }
    const auto state = [&reporter](const std::string& name, double ms) {
      return ms > 0 ? "ran" : reporter.Reported(name) ? "failed (its error above)" : "did not run";
    };
    std::printf("%-22s NOT MEASURED: %s %s, %s %s\n", what, measured.c_str(), state(measured, ours), floor.c_str(),
                state(floor, base));
    return false;
  }
  const double ratio = ours / base;
  std::printf("%-22s %9.3f ms vs %-18s %9.3f ms  ratio %5.2f  (goal <= %.1f: %s)\n", what, ours, floor.c_str(), base,
              ratio, goal, ratio <= goal ? "met" : "MISSED");
  return true;
}

// Whether the stretch has this path here as one of its slower ones (the fastest is measured as the
// stretch itself).
bool IsASlowerPathOfThisCpu(const std::string& name) {
  const std::vector<ui::platform::InstructionSet>& paths = ui::platform::StretchCopies().OfThisCpu();
  return std::any_of(paths.begin(), paths.end() - 1,
                     [&name](ui::platform::InstructionSet path) { return name == ui::platform::InstructionSetName(path); });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nSummary (medians)\n");
  bool measured = PrintRatio(reporter, "decode", "Decode/TJPEGImage", "Decode/Direct", 1.1);
  measured &= PrintRatio(reporter, "stretch 948x587", "Stretch/948x587", "Memcpy/948x587", 3.0);
  measured &= PrintRatio(reporter, "stretch 1920x1200", "Stretch/1920x1200", "Memcpy/1920x1200", 2.0);
  measured &= PrintRatio(reporter, "stretch 3840x2400", "Stretch/3840x2400", "Memcpy/3840x2400", 2.0);
  // The same on the slower paths, where this CPU has them: what a CPU without the fastest gets.
  // Many desktop CPUs have AVX2 and nothing newer, so that path is held to the tighter goals.
  std::printf("the stretch on the slower paths, as a CPU without the faster ones paints it:\n");
  struct PathGoals {
    const char* path;
    double small, large, larger;  // at 948x587, 1920x1200, 3840x2400
  };
  for (const PathGoals& goals : {PathGoals{"Avx2", 2.0, 1.0, 2.0}, PathGoals{"Ssse3", 3.0, 2.0, 2.0},
                                 PathGoals{"Plain", 3.0, 2.0, 2.0}}) {
    if (!IsASlowerPathOfThisCpu(goals.path)) {
      std::printf("  %-20s not a slower path of this CPU\n", goals.path);
      continue;
    }
    for (const auto& [size, goal] : {std::pair{"948x587", goals.small}, std::pair{"1920x1200", goals.large},
                                     std::pair{"3840x2400", goals.larger}}) {
      measured &= PrintRatio(reporter, (std::string("  ") + goals.path + " " + size).c_str(),
                             std::string("Stretch/") + size + "/" + goals.path, std::string("Memcpy/") + size, goal);
    }
  }
  // A paint on the other X screens: the stretch and the conversion, within twice the 24-bit paint.
  std::printf("a full paint on other X screens, beside the 24-bit one:\n");
  for (const char* size : {"948x587", "1920x1200"}) {
    for (const char* screen : {"RGB565", "XRGB2101010", "RGB555", "PseudoColor"}) {
      measured &= PrintRatio(reporter, (std::string("  ") + screen + " " + size).c_str(),
                             std::string("Paint/") + size + "/" + screen, std::string("Paint/") + size + "/XRGB8888", 2.0);
    }
  }
  return measured ? 0 : 1;
}
