// The start-up path in miniature: 65 load steps, each a chain of already-settled promise steps
// (status, run, analytics, finish, success, failure handler), against calling the same step
// functions directly under one try/catch. Also a task continuation on a completed task against a
// direct call (goal: within 10x of it).

#include <cstdint>
#include <exception>

#include "BenchRatio.h"
#include "platform/async/Promise.h"
#include "platform/async/Task.h"

namespace {

constexpr int kModules = 65;

// Counts wrap: a module runs once per iteration, for as many iterations as the run takes.
struct Module {
  unsigned status = 0;
  unsigned work = 0;
  bool successful = false;
  void SetStatus() { ++status; }
  void Run() { work += status; }
  void SendAnalytics() { ++work; }
  void Finish() { work *= 2; }
};

// Every module ran each of its steps once per iteration and finished successfully.
void CheckModulesRan(benchmark::State& state, const Module (&modules)[kModules]) {
  for (const Module& module : modules) {
    if (module.status != static_cast<unsigned>(state.iterations()) || !module.successful) {
      state.SkipWithError("a module's steps did not all run");
      return;
    }
  }
}

void BM_PromiseChain(benchmark::State& state) {
  Module modules[kModules];
  for (auto _ : state) {
    for (Module& module : modules) {
      platform::Promise::Resolved()
          .Then([&] { module.SetStatus(); })
          .Then([&] {
            module.Run();
            return platform::Promise::Resolved();
          })
          .Then([&] { module.SendAnalytics(); })
          .Then([&] { module.Finish(); })
          .Then([&] { module.successful = true; })
          .Catch([&](std::exception_ptr) { module.successful = false; });
    }
    benchmark::DoNotOptimize(modules);
  }
  CheckModulesRan(state, modules);
  state.SetItemsProcessed(state.iterations() * kModules);
}
BENCHMARK(BM_PromiseChain);

void BM_DirectCalls(benchmark::State& state) {
  Module modules[kModules];
  for (auto _ : state) {
    for (Module& module : modules) {
      try {
        module.SetStatus();
        module.Run();
        module.SendAnalytics();
        module.Finish();
        module.successful = true;
      } catch (...) {
        module.successful = false;
      }
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(modules);
  }
  CheckModulesRan(state, modules);
  state.SetItemsProcessed(state.iterations() * kModules);
}
BENCHMARK(BM_DirectCalls);

void BM_TaskContinuation(benchmark::State& state) {
  std::int64_t sum = 0;
  for (auto _ : state) {
    platform::Task<std::int64_t> next = platform::Task<int>::FromResult(1).ContinueWith(
        [&](platform::Task<int> done) { return sum += done.Result(); });
    benchmark::DoNotOptimize(next);
  }
  // Each continuation ran inside its ContinueWith call.
  if (sum != static_cast<std::int64_t>(state.iterations())) state.SkipWithError("a continuation did not run");
}
BENCHMARK(BM_TaskContinuation);

void BM_DirectContinuation(benchmark::State& state) {
  std::int64_t sum = 0;
  for (auto _ : state) {
    int value = 1;
    benchmark::DoNotOptimize(value);
    sum += value;
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DirectContinuation);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(
      argc, argv, {{"BM_PromiseChain", "BM_DirectCalls"}, {"BM_TaskContinuation", "BM_DirectContinuation", 10.0}});
}
