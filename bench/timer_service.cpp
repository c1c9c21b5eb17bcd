// The timer service's per-second tick over 1,000 listened timers, and a timer add with the frame that
// stores it (the list of 1,001 timers, of which only the new one is serialised), each against a plain
// serialise of the same timer list with the JSON library. And filling an empty service with 1,000
// and 10,000 started timers, in one change batch (stored once at its end) and as single adds outside
// any batch with the frame after them (stored once, at the start of that frame): either way the cost
// should grow with the count, not with its square.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "core/JsonRecord.h"
#include "net/TimerService.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kTimers = 1'000;

struct Fixture {
  platform::Engine engine;
  ashvale::TimerService service{ashvale::TimerServiceSettings{}};
  std::int64_t calls = 0;

  Fixture() {
    engine.Advance(0.0);
    service.Awake();
    service.Start();
    for (int i = 0; i < kTimers; ++i) {
      const std::string id = "Timer_" + std::to_string(i);
      service.AddTimer(ashvale::TimerData(id, {}, 1.0e9, false), ashvale::TimerStart::Yes);
      service.AddListener(id, [this](const std::string&, double, double, ashvale::EnumTimerStatus) { ++calls; });
    }
    // The first step comes once more than a second has gathered.
    engine.Advance(1.0);
    engine.Advance(1.0);
  }
};

void BM_TimerTick(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) fixture.engine.Advance(1.0);  // one tick step and notification per frame
  benchmark::DoNotOptimize(fixture.calls);
  state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_TimerTick);

void BM_TimerAdd(benchmark::State& state) {
  Fixture fixture;
  const ashvale::TimerData extra("Extra", {}, 60.0, false);
  for (auto _ : state) {
    fixture.service.AddTimer(extra, ashvale::TimerStart::No);
    fixture.engine.Advance(0.0);  // stores it
    state.PauseTiming();
    fixture.service.RemoveTimer("Extra");
    fixture.engine.Advance(0.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TimerAdd);

// Timers Timer_0 .. Timer_<count - 1>, a minute long each.
std::vector<ashvale::TimerData> NamedTimers(int count) {
  std::vector<ashvale::TimerData> timers;
  for (int i = 0; i < count; ++i) timers.emplace_back("Timer_" + std::to_string(i), ashvale::UtcDateTime{}, 60.0, false);
  return timers;
}

// A started service with no stored timers: the last iteration's were stored, and a service that
// restored them would add nothing.
std::unique_ptr<ashvale::TimerService> FreshService(platform::Engine& engine) {
  engine.preferences().DeleteKey(ashvale::TimerService::kPreferenceKey);
  auto service = std::make_unique<ashvale::TimerService>(ashvale::TimerServiceSettings{});
  service->Awake();
  service->Start();
  return service;
}

void BM_TimerFill(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const std::vector<ashvale::TimerData> timers = NamedTimers(count);
  platform::Engine engine;
  engine.Advance(0.0);
  for (auto _ : state) {
    state.PauseTiming();
    auto service = FreshService(engine);
    state.ResumeTiming();
    {
      const ashvale::TimerService::ChangeBatch batch(*service);
      for (const auto& timer : timers) service->AddTimer(timer, ashvale::TimerStart::Yes);
    }
    state.PauseTiming();
    if (service->GetTimerIDList()->size() != timers.size()) state.SkipWithError("timers were lost");
    if (engine.preferences().GetString(ashvale::TimerService::kPreferenceKey).empty())
      state.SkipWithError("the timers were not stored");
    service->Destroy();
    service.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TimerFill)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The same fill as single AddTimer calls outside any batch, then the frame that stores them.
void BM_TimerSingleAdds(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const std::vector<ashvale::TimerData> timers = NamedTimers(count);
  platform::Engine engine;
  engine.Advance(0.0);
  for (auto _ : state) {
    state.PauseTiming();
    auto service = FreshService(engine);
    state.ResumeTiming();
    for (const auto& timer : timers) service->AddTimer(timer, ashvale::TimerStart::Yes);
    engine.Advance(0.0);
    state.PauseTiming();
    if (service->GetTimerIDList()->size() != timers.size()) state.SkipWithError("timers were lost");
    if (engine.preferences().GetString(ashvale::TimerService::kPreferenceKey).size() < timers.size() * 50)
      state.SkipWithError("the timers were not stored");
    service->Destroy();
    service.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TimerSingleAdds)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The JSON text of the same 1,001 timers, written from a document already built.
void BM_Baseline(benchmark::State& state) {
  ashvale::OrderedJson document = ashvale::OrderedJson::array();
  for (int i = 0; i <= kTimers; ++i) {
    document.push_back(ashvale::OrderedJson{{"ID", "Timer_" + std::to_string(i)},
                                            {"ActivationTime", "2023-11-14T22:13:20.5Z"},
                                            {"RemainingTime", 0.0},
                                            {"Duration", 1.0e9},
                                            {"Status", 1},
                                            {"RemoteSyncFlag", false}});
  }
  for (auto _ : state) {
    std::string text = document.dump();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_Baseline);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_TimerTick", "BM_Baseline"},
                                       {"BM_TimerAdd", "BM_Baseline"},
                                       {"BM_TimerFill/10000", "BM_TimerFill/1000"},
                                       {"BM_TimerSingleAdds/10000", "BM_TimerSingleAdds/1000"}});
}
