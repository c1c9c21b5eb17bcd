// Merges through the game-action hub with the content's sample event loaded and the player in its
// level, against the same merges with no event: each merge of three reports Match, Match3 and Create
// for the merged object, as the board does, and the event manager's listener scores the Match3
// (5 points), plays its sound, receives the points and crosses a tier now and then. The ratio is what
// the live event adds to a merge's action reports. The points go back to 0 every 500 merges (time
// not counted), so the receipt keeps crossing tiers instead of running past the last one.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchRatio.h"
#include "app/FeaturesFlagService.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "features/liveevents/QVEventManager.h"
#include "game/GameActionHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/records/SaveData_FeatureFlags.h"

namespace {

using namespace ashvale;

struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

constexpr int kMergesPerRound = 500;

struct MergeScene {
  platform::Engine engine;
  DrawnObject* flower = nullptr;
  // The scene's own event manager, the one the calls reach while the scene lives.
  QVEventManager events;
  QVEventManager* eventsBefore = ContextSlot<QVEventManager>::Use(&events);

  explicit MergeScene(bool withEvent) {
    platform::EngineLog::SetConsoleEcho(false);
    GameActionHandler::OnAction.AddListener(GameActionHandler::ActionDelegate::FromFunction(&QVEventManager::OnGameAction));
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = "Dreamflower_2";
    definition->ItemLevel = 2;
    flower = engine.CreateGameObject("Dreamflower_2")->AddComponent<DrawnObject>();
    flower->SetDefinition(definition);
    if (!withEvent) return;
    QVEventManager::Services services;
    services.currentLevelId = []() -> std::optional<std::string> { return std::string("Level_Event_Harvest_1"); };
    services.currentLevelIsHomeArea = [] { return false; };
    services.campDragonPower = [] { return 1000; };
    services.totalDragonPower = [] { return 1000; };
    QVEventManager::InstallServices(services);
    QVEventManager::SetTemplateExists([](std::string_view) { return true; });
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    std::ifstream in(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json");
    nlohmann::json record = nlohmann::json::parse(in);
    const std::int64_t now = DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
    record["TeaserStartDateTimestamp"] = now - 7200;
    record["StartDateTimestamp"] = now - 3600;
    record["EndDateTimestamp"] = now + 86400;
    const auto event = std::make_shared<QVEventDefinition>(
        std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(event, QVEventManager::EventFetchStatus::Success);
    events.SetCurrentEventForTests(event);
    QVEventManager::SetUserPermissionLevel(QVEventManager::kRpcSuccess);
  }
  ~MergeScene() {
    GameActionHandler::OnAction.RemoveListener(GameActionHandler::ActionDelegate::FromFunction(&QVEventManager::OnGameAction));
    ContextSlot<QVEventManager>::Use(eventsBefore);
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }

  void Merge() {
    GameActionHandler::RegisterAction(GameActionTypeID::Match, flower, 1);
    GameActionHandler::RegisterAction(GameActionTypeID::Match3, flower, 1);
    GameActionHandler::RegisterAction(GameActionTypeID::Create, flower, 1);
  }
};

void Merges(benchmark::State& state, bool withEvent) {
  MergeScene scene(withEvent);
  int merges = 0;
  for (auto _ : state) {
    scene.Merge();
    if (++merges % kMergesPerRound == 0 && withEvent) {
      state.PauseTiming();
      if (SaveData_Event* record = QVEventManager::GetEventSaveDataForCurrentEvent()) record->m_eventProgress = 0;
      state.ResumeTiming();
    }
  }
  state.counters["merges_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (withEvent && QVEventManager::GetCurrentEventCurrency() == 0 && state.iterations() % kMergesPerRound != 0)
    state.SkipWithError("the merges earned no event points");
}

void BM_MergesWithSampleEvent(benchmark::State& state) { Merges(state, true); }
BENCHMARK(BM_MergesWithSampleEvent);

void BM_MergesWithoutEvent(benchmark::State& state) { Merges(state, false); }
BENCHMARK(BM_MergesWithoutEvent);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_MergesWithSampleEvent", "BM_MergesWithoutEvent"}});
}
