// A log call below the threshold (Info under the inherited Warn) against building the same line's
// message text, which is the work the threshold check saves, and against the bare level comparison
// (goal: within 2x of it).

#include <atomic>
#include <string>

#include "BenchRatio.h"
#include "core/TextFormat.h"
#include "net/Logger.h"

namespace {

ashvale::Logger& BenchLogger() {
  static ashvale::Logger& logger = ashvale::Logger::Factory::Create("bench.logger.disabled");
  return logger;
}

const std::string kName = "ashvale.SomeService";

void BM_DisabledLogCall(benchmark::State& state) {
  ashvale::Logger& logger = BenchLogger();
  // The call must be the one the threshold turns away, not a line written.
  if (logger.IsLoggable(ashvale::LogLevel::Info)) {
    state.SkipWithError("Info passes the logger's threshold");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    logger.Info("Service '{0}' is started after {1:n0} ms ({2:0.0}%)", kName, ++i, 12.5);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DisabledLogCall);

void BM_FormatSameMessage(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    std::string text =
        ashvale::TextFormat::Format("Service '{0}' is started after {1:n0} ms ({2:0.0}%)", kName, ++i, 12.5);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatSameMessage);

std::atomic<int> g_threshold{30};

void BM_BareLevelCheck(benchmark::State& state) {
  int passed = 0;
  for (auto _ : state) {
    if (g_threshold.load(std::memory_order_relaxed) >= 40) ++passed;
    benchmark::DoNotOptimize(passed);
  }
}
BENCHMARK(BM_BareLevelCheck);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(
      argc, argv, {{"BM_DisabledLogCall", "BM_FormatSameMessage"}, {"BM_DisabledLogCall", "BM_BareLevelCheck", 2.0}});
}
