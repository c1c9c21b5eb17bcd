#pragma once

// Shared main for the benchmark programs: runs the registered benchmarks, then prints the ratio of
// each measured path to its baseline from the same run ("ratio <path> / <baseline> = x"), and for a
// ratio with a goal the most it should be and whether it is met ("(goal <= 2.00: met)"). With
// --benchmark_repetitions=N, each side of a ratio is its fastest repetition.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // With repetitions, the fastest of each: a burst of load on a shared machine slows a run, it
      // never speeds one up.
      const double time = run.GetAdjustedRealTime();
      const auto [it, first] = m_times.emplace(run.benchmark_name(), time);
      if (!first && time < it->second) it->second = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& times() const { return m_times; }

 private:
  std::map<std::string, double> m_times;
};

// A measured path against its baseline, as registered (including any "/arg" suffix), and the most the
// ratio should be (0: no goal, the ratio is only shown).
struct Ratio {
  std::string measured;
  std::string baseline;
  double goal = 0.0;
};

// Prints each pair's ratio of the times collected, or that it was not measured.
inline void PrintRatios(const std::map<std::string, double>& times, const std::vector<Ratio>& pairs) {
  // A benchmark with fixed iterations or a time unit is reported with a suffix ("/iterations:600"):
  // a pair's name matches its run exactly or up to such a suffix.
  const auto find = [&times](const std::string& name) {
    auto it = times.find(name);
    if (it != times.end()) return it;
    const std::string fixed = name + "/iterations:";
    for (it = times.begin(); it != times.end(); ++it)
      if (it->first.compare(0, fixed.size(), fixed) == 0) return it;
    return times.end();
  };
  for (const auto& [measured, baseline, goal] : pairs) {
    auto m = find(measured);
    auto b = find(baseline);
    if (m == times.end() || b == times.end() || b->second <= 0.0) {
      // Filtered out or failed: say so rather than leave the ratio out silently.
      std::printf("ratio %s / %s: not measured\n", measured.c_str(), baseline.c_str());
      continue;
    }
    const double ratio = m->second / b->second;
    if (goal > 0.0)
      std::printf("ratio %s / %s = %.2f (goal <= %.2f: %s)\n", measured.c_str(), baseline.c_str(), ratio, goal,
                  ratio <= goal ? "met" : "NOT MET");
    else
      std::printf("ratio %s / %s = %.2f\n", measured.c_str(), baseline.c_str(), ratio);
  }
}

// The ratios to print: {measured, baseline} or {measured, baseline, goal}.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter.times(), pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
