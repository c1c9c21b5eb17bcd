// One delivering pass of the deferred system-event queue: 10,000 events of one type reaching 50
// listeners, against a plain walk over a vector of the same events calling the same listeners.
// Heap allocations are counted by the bench programs' operator new (AllocationCounter.h); in steady
// state a pass must make none ("allocs_per_pass").

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "net/SystemEventManager.h"
#include "core/SystemEventType.h"

namespace {

using ashvale::BoxedValue;
using ashvale::SystemEventType;
using Manager = ashvale::SystemEventManager<SystemEventType>;

constexpr int kEvents = 10'000;
constexpr int kListeners = 50;

struct Listener {
  std::size_t seen = 0;
  void OnEvent(Manager::SystemEvent e) {
    if (const int* value = e.Data.As<int>()) seen += static_cast<std::size_t>(*value);
  }
};

// Every listener saw each event of the given number of batches once.
void CheckDelivered(benchmark::State& state, const std::vector<Listener>& listeners, std::int64_t batches) {
  for (const auto& l : listeners) {
    if (l.seen != static_cast<std::size_t>(batches * kEvents)) {
      state.SkipWithError("a listener did not see each event once");
      return;
    }
  }
}

void BM_DeferredPass(benchmark::State& state) {
  Manager manager;
  std::vector<Listener> listeners(kListeners);
  for (auto& l : listeners)
    manager.Subscribe(SystemEventType::CurrencyChanged, Manager::SystemEventListener::Bind<&Listener::OnEvent>(&l));
  const BoxedValue payload = BoxedValue::Box(1);

  const auto raiseAndMark = [&] {
    for (int i = 0; i < kEvents; ++i) manager.RaiseEvent(SystemEventType::CurrencyChanged, payload);
    manager.ProcessSystemEvents();  // marks the batch
  };
  // Warm-up: the reused lists grow to the traffic once.
  raiseAndMark();
  manager.ProcessSystemEvents();

  std::size_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    raiseAndMark();
    state.ResumeTiming();
    const std::size_t before = bench_support::AllocationCount();
    manager.ProcessSystemEvents();  // delivers the batch
    allocations += bench_support::AllocationCount() - before;
  }
  CheckDelivered(state, listeners, state.iterations() + 1);  // with the warm-up's batch
  state.counters["allocs_per_pass"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kEvents * kListeners);
}
BENCHMARK(BM_DeferredPass)->Unit(benchmark::kMicrosecond);

// The whole life of a batch: raising, the marking pass and the delivering pass.
void BM_DeferredCycle(benchmark::State& state) {
  Manager manager;
  std::vector<Listener> listeners(kListeners);
  for (auto& l : listeners)
    manager.Subscribe(SystemEventType::CurrencyChanged, Manager::SystemEventListener::Bind<&Listener::OnEvent>(&l));
  const BoxedValue payload = BoxedValue::Box(1);
  const auto cycle = [&] {
    for (int i = 0; i < kEvents; ++i) manager.RaiseEvent(SystemEventType::CurrencyChanged, payload);
    manager.ProcessSystemEvents();
    manager.ProcessSystemEvents();
  };
  cycle();
  std::size_t allocations = 0;
  for (auto _ : state) {
    const std::size_t before = bench_support::AllocationCount();
    cycle();
    allocations += bench_support::AllocationCount() - before;
  }
  CheckDelivered(state, listeners, state.iterations() + 1);
  state.counters["allocs_per_cycle"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kEvents * kListeners);
}
BENCHMARK(BM_DeferredCycle)->Unit(benchmark::kMicrosecond);

// Baseline: the same events in a plain vector, each handed to the same listeners in a plain vector.
void BM_PlainVectorWalk(benchmark::State& state) {
  std::vector<Listener> listeners(kListeners);
  std::vector<Manager::SystemEventListener> calls;
  for (auto& l : listeners) calls.push_back(Manager::SystemEventListener::Bind<&Listener::OnEvent>(&l));
  const BoxedValue payload = BoxedValue::Box(1);
  std::vector<Manager::SystemEvent> events(kEvents,
                                           Manager::SystemEvent{SystemEventType::CurrencyChanged, payload, true});
  for (auto _ : state) {
    for (const auto& e : events)
      for (const auto& call : calls) call(e);
    benchmark::ClobberMemory();
  }
  CheckDelivered(state, listeners, state.iterations());
  state.SetItemsProcessed(state.iterations() * kEvents * kListeners);
}
BENCHMARK(BM_PlainVectorWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(
      argc, argv, {{"BM_DeferredPass", "BM_PlainVectorWalk"}, {"BM_DeferredCycle", "BM_PlainVectorWalk"}});
}
