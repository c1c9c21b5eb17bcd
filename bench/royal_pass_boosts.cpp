// The season's boosts and counted actions. GetBoost over a season of 60 quests with 120 claimed
// rewards and the gold pass, against a plain sum of the same claimed amounts; and game actions
// counted into the active quest with the progress saved once a frame (ten actions a frame, the
// record exported as the save writes it), against the same actions counted without the saves.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "core/ContextSlot.h"
#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassEvents.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "save/records/SaveData_RoyalPass.h"

namespace {

using namespace ashvale;

constexpr int kQuests = 60;
constexpr std::int64_t kNow = 2'000'000'000;

nlohmann::json Reward(SeasonQuestRewardType type, int amount) {
  return {{"Id", ""}, {"Type", static_cast<int>(type)}, {"Amount", amount}};
}

// Every quest rewards a storage boost on both tracks; the first quest never completes.
nlohmann::json Record() {
  nlohmann::json quests = nlohmann::json::array();
  for (int id = 1; id <= kQuests; ++id)
    quests.push_back({{"Id", id},
                      {"Target", id == 1 ? 1'000'000'000 : 1},
                      {"FreeReward", Reward(SeasonQuestRewardType::StorageBoost, id % 7)},
                      {"RoyalReward", Reward(SeasonQuestRewardType::StorageBoost, id % 5)},
                      {"UnlockTimestamp", 0},
                      {"GoldPassUnlockTimestamp", 0}});
  return {{"Config", {{"Id", "Bench"}, {"Start", 0}, {"End", kNow * 2}, {"PurchaseInfo", {{"BaseStorageBoost", 25}}}}},
          {"Quests", quests}};
}

std::vector<std::function<void()>>& Pending() {
  static std::vector<std::function<void()>> pending;
  return pending;
}

// The season set of one benchmark: while it lives the season's calls reach it, and the set in use
// before comes back after it.
class OwnSeason {
 public:
  OwnSeason() : m_before(ContextSlot<RoyalPassEvents>::Use(&m_season)) {}
  ~OwnSeason() { ContextSlot<RoyalPassEvents>::Use(m_before); }
  OwnSeason(const OwnSeason&) = delete;
  OwnSeason& operator=(const OwnSeason&) = delete;

 private:
  RoyalPassEvents m_season;
  RoyalPassEvents* m_before;
};

// A season whose record has every reward claimed on both tracks, or, for counting, a fresh record
// with the first quest active. Each save exports the record, as the save writes it.
void SetUpSeason(bool claimed, int* saves) {
  RoyalPassServices s;
  s.utcNow = [] { return kNow; };
  s.servicesReady = [] { return true; };
  s.experimentRecord = [] { return std::optional<nlohmann::json>(Record()); };
  s.campDragonPower = [] { return 100; };
  s.goalProgressAllowed = [] { return true; };
  auto saved = std::make_shared<SaveData_RoyalPassProgress>();
  if (claimed) {
    saved->m_seasonId = "Bench";
    saved->m_hasGoldPass = true;
    saved->m_activeQuestId = 1;
    saved->m_activeQuestTarget = 1'000'000'000;
    for (int id = 1; id <= kQuests; ++id) {
      saved->m_claimedFreeRewards.push_back(id);
      saved->m_claimedGoldRewards.push_back(id);
    }
  }
  s.loadProgress = [saved] {
    RoyalPassServices::ProgressLoad load;
    if (saved->m_seasonId) load.record = std::make_shared<SaveData_RoyalPassProgress>(*saved);
    return load;
  };
  s.saveProgress = [saves](const SaveData_RoyalPassProgress& record) {
    benchmark::DoNotOptimize(record.Export());
    if (saves) ++*saves;
  };
  s.after = [](double, std::function<void()> then) {
    Pending().push_back(std::move(then));
    return static_cast<int>(Pending().size());
  };
  RoyalPassManager::Setup(std::move(s), {});
  RoyalPassManager::Init();
  RoyalPassManager::WaitAndFetchSeasonConfig();
  // The first wait of the fetch schedule ends with the fetch.
  std::vector<std::function<void()>> due = std::move(Pending());
  Pending().clear();
  for (auto& then : due) then();
}

void BM_GetBoost(benchmark::State& state) {
  const OwnSeason season;
  SetUpSeason(true, nullptr);
  if (RoyalPassManager::GetBoostMultiplier(SeasonQuestRewardType::StorageBoost) == 0) state.SkipWithError("no season");
  for (auto _ : state) {
    float total = 0.0f;
    for (int i = 0; i < 1'000'000; ++i) total += RoyalPassManager::GetBoost(SeasonQuestRewardType::StorageBoost);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_GetBoost)->Unit(benchmark::kMillisecond);

// The same value summed from plain claimed lists each call.
void BM_PlainSum(benchmark::State& state) {
  std::vector<int> freeAmounts, goldAmounts;
  for (int id = 1; id <= kQuests; ++id) {
    freeAmounts.push_back(id % 7);
    goldAmounts.push_back(id % 5);
  }
  for (auto _ : state) {
    float total = 0.0f;
    for (int i = 0; i < 1'000'000; ++i) {
      int sum = 25;
      for (int amount : freeAmounts) sum += amount;
      for (int amount : goldAmounts) sum += amount;
      benchmark::DoNotOptimize(sum);
      total += 1.0f + static_cast<float>(sum) / 100.0f;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_PlainSum)->Unit(benchmark::kMillisecond);

constexpr int kFrames = 1000;
constexpr int kActionsPerFrame = 10;

void Count(bool save) {
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int i = 0; i < kActionsPerFrame; ++i) RoyalPassProgressManager::HandleGoalAction({1, false, {}, 1});
    if (save) RoyalPassProgressManager::SaveIfDirty();
  }
}

void BM_CountedMergesWithSaves(benchmark::State& state) {
  const OwnSeason season;
  int saves = 0;
  SetUpSeason(false, &saves);
  if (RoyalPassProgressManager::GetActiveQuestId() != 1) state.SkipWithError("no active quest");
  for (auto _ : state) Count(true);
}
BENCHMARK(BM_CountedMergesWithSaves)->Unit(benchmark::kMillisecond);

void BM_CountedMergesAlone(benchmark::State& state) {
  const OwnSeason season;
  SetUpSeason(false, nullptr);
  for (auto _ : state) Count(false);
}
BENCHMARK(BM_CountedMergesAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_GetBoost", "BM_PlainSum"}, {"BM_CountedMergesWithSaves", "BM_CountedMergesAlone"}});
}
