// The player record built for a save (the live events' part and the whole record's JSON text) with
// 200 saved event records, against the same record with none.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatio.h"
#include "core/ContextSlot.h"
#include "features/liveevents/QVEventManager.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "save/records/SaveData_PlayerData.h"

namespace {

using namespace ashvale;

// A met event as a finished event leaves it: six tiers of rewards, names and paths.
SaveData_Event Event(int index) {
  SaveData_Event record;
  record.m_eventId = "evt_" + std::to_string(index);
  record.m_eventProgress = 40 * index;
  record.m_hasUserStartedEvent = true;
  record.m_timeOfEventEnd = 1'900'000'000 + index * 604800LL;
  record.m_timeOfEventStart = record.m_timeOfEventEnd - 604800;
  record.m_eventLevelId = "Level_Event_Harvest_1";
  record.m_eventLocalizedName = "Harvest Festival";
  record.m_eventTeaserUrl = "https://events.example/pictures/harvest_teaser.png";
  record.m_eventIconName = "https://events.example/pictures/harvest_icon.png";
  record.m_rewardMap = EventRewardList{};
  record.m_nextTierRewardMap = EventRewardList{};
  for (int tier = 0; tier < 6; ++tier) {
    record.m_rewardMap->emplace_back("Magic_Coin_" + std::to_string(tier + 1) + "_Root", 1);
    record.m_nextTierRewardMap->emplace_back("Magic_Coin_" + std::to_string(tier + 2) + "_Root", 1);
    record.m_rewardProgressThresholds.push_back(50 << tier);
  }
  return record;
}

void LoadEvents(int count) {
  SaveData_PlayerData player;
  player.FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
  player.MigrationFlags = std::make_shared<SaveData_MigrationFlags>();
  for (int i = 0; i < count; ++i) player.eventsData.push_back(Event(i).Export());
  QVEventManager::OnLoad(player);
}

void SavePlayerRecord(benchmark::State& state, int events) {
  // A manager of the run's own, the one the calls reach until the run ends.
  QVEventManager manager;
  QVEventManager* const before = ContextSlot<QVEventManager>::Use(&manager);
  LoadEvents(events);
  std::size_t bytes = 0;
  for (auto _ : state) {
    SaveData_PlayerData record;
    QVEventManager::OnSave(record);
    const std::string text = record.Export().WriteToJson();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  ContextSlot<QVEventManager>::Use(before);
}

void BM_PlayerRecordWith200Events(benchmark::State& state) { SavePlayerRecord(state, 200); }
void BM_PlayerRecordWithoutEvents(benchmark::State& state) { SavePlayerRecord(state, 0); }

BENCHMARK(BM_PlayerRecordWith200Events)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerRecordWithoutEvents)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_PlayerRecordWith200Events", "BM_PlayerRecordWithoutEvents"}});
}
