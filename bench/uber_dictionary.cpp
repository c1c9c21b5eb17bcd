// The keyed dictionary against std::unordered_map over the same 100,000 string keys: inserting them
// all into an empty map, looking each up, and removing each.

#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "core/UberDictionary.h"

namespace {

// Times three operations on both maps with one shared key list, so the two sides handle the same
// strings in the same order. Insert builds a new map in each iteration, lookup reuses one filled
// map, and remove refills its map while the clock is paused. Lookup and remove check their
// results, so a map that loses entries is reported as an error.
constexpr int kKeys = 100000;

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> list;
    list.reserve(kKeys);
    // The multiplier shares no factor with 1000003, so the keys are distinct but not in numeric
    // order: i = 1 gives 7919 and i = 127 gives 5710. The largest product, 99999 * 7919 =
    // 791,892,081, fits an int; from i = 271,182 on it would overflow.
    for (int i = 0; i < kKeys; ++i) list.push_back("Definition_" + std::to_string(i * 7919 % 1000003));
    return list;
  }();
  return keys;
}

// The sum of the values 0 .. kKeys - 1 stored under the keys: what a lookup of every key adds up to.
constexpr long long kValueSum = static_cast<long long>(kKeys) * (kKeys - 1) / 2;

using Uber = ashvale::UberDictionary<std::string, int>;
using Std = std::unordered_map<std::string, int>;

// Each key gets its position in the list as its value, which is what kValueSum relies on.
Uber FilledUber() {
  Uber dict("bench", "uber_dictionary");
  int value = 0;
  for (const auto& key : Keys()) dict.Add(key, value++);
  return dict;
}

Std FilledStd() {
  Std map;
  int value = 0;
  for (const auto& key : Keys()) map.emplace(key, value++);
  return map;
}

void BM_UberInsert(benchmark::State& state) {
  for (auto _ : state) {
    // The map is created and destroyed inside the timed loop, so growth from empty and the release
    // of its storage both count.
    Uber dict("bench", "uber_dictionary");
    int value = 0;
    for (const auto& key : Keys()) dict.Add(key, value++);
    benchmark::DoNotOptimize(dict);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_UberInsert);

void BM_StdInsert(benchmark::State& state) {
  for (auto _ : state) {
    Std map;
    int value = 0;
    for (const auto& key : Keys()) map.emplace(key, value++);
    benchmark::DoNotOptimize(map);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StdInsert);

void BM_UberLookup(benchmark::State& state) {
  const Uber dict = FilledUber();
  // The full sum is 4,999,950,000, too large for a 32-bit int.
  long long sum = 0;
  for (auto _ : state) {
    // Resetting here keeps the sum to one pass, so the check after the loop holds for any number
    // of iterations.
    sum = 0;
    for (const auto& key : Keys()) sum += dict[key];
    benchmark::DoNotOptimize(sum);
  }
  if (sum != kValueSum) state.SkipWithError("a lookup missed its value");
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_UberLookup);

void BM_StdLookup(benchmark::State& state) {
  const Std map = FilledStd();
  long long sum = 0;
  for (auto _ : state) {
    sum = 0;
    for (const auto& key : Keys()) {
      const auto it = map.find(key);
      // A missing key adds 0 here, because reading through end() would be undefined.
      sum += it == map.end() ? 0 : it->second;
    }
    benchmark::DoNotOptimize(sum);
  }
  if (sum != kValueSum) state.SkipWithError("a lookup missed its value");
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StdLookup);

void BM_UberRemove(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Uber dict = FilledUber();
    state.ResumeTiming();
    int removed = 0;
    for (const auto& key : Keys()) removed += dict.Remove(key) ? 1 : 0;
    benchmark::DoNotOptimize(removed);
    state.PauseTiming();
    if (removed != kKeys || dict.Count() != 0) {
      state.SkipWithError("a key was not removed");
      break;
    }
    // Replacing the emptied map while the clock is paused leaves only a fresh, empty one to be
    // destroyed at the end of the iteration, when the clock runs again.
    dict = Uber();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_UberRemove);

void BM_StdRemove(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Std map = FilledStd();
    state.ResumeTiming();
    std::size_t removed = 0;
    // erase by key returns how many entries went, 0 or 1 in this map, so the total must reach
    // kKeys.
    for (const auto& key : Keys()) removed += map.erase(key);
    benchmark::DoNotOptimize(removed);
    state.PauseTiming();
    if (removed != static_cast<std::size_t>(kKeys) || !map.empty()) {
      state.SkipWithError("a key was not removed");
      break;
    }
    // As in the other remove bench, the old map's buckets are given up off the clock.
    map = Std();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StdRemove);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(
      argc, argv,
      {{"BM_UberInsert", "BM_StdInsert"}, {"BM_UberLookup", "BM_StdLookup"}, {"BM_UberRemove", "BM_StdRemove"}});
}
