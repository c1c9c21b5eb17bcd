// The start-up path in miniature: 65 load steps, each a chain of already-settled promise steps
// (status, run, analytics, finish, success, failure handler), against calling the same step
// functions directly under one try/catch. Also a task continuation on a completed task against a
// direct call.

#include <exception>

#include "BenchRatio.h"
#include "platform/async/Promise.h"
#include "platform/async/Task.h"

namespace {

constexpr int kModules = 65;

struct Module {
  int status = 0;
  int work = 0;
  bool successful = false;
  void SetStatus() { ++status; }
  void Run() { work += status; }
  void SendAnalytics() { ++work; }
  void Finish() { work *= 2; }
};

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
  state.SetItemsProcessed(state.iterations() * kModules);
}
BENCHMARK(BM_DirectCalls);

void BM_TaskContinuation(benchmark::State& state) {
  int sum = 0;
  for (auto _ : state) {
    platform::Task<int> next =
        platform::Task<int>::FromResult(1).ContinueWith([&](platform::Task<int> done) { return sum += done.Result(); });
    benchmark::DoNotOptimize(next);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TaskContinuation);

void BM_DirectContinuation(benchmark::State& state) {
  int sum = 0;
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
      argc, argv, {{"BM_PromiseChain", "BM_DirectCalls"}, {"BM_TaskContinuation", "BM_DirectContinuation"}});
}
