// The tower's paid steps against a save database, for the kill test. Arguments: <data folder>
// <step>, the step one of "resume", "continue", "bonus", "exit", "camp" or "read". A paid step first
// prepares the run it pays for (a free entry, the zomblin seen, the jackpot floor's free pick), every
// save of it awaited, prints "ready", then pays: the environment's kill point ends the process
// between the charge and its save. "exit" confirms 5 chalices and two flowers on two floors and
// leaves with them (the grant, then the run's closing); "camp" is a next start's home-camp load
// (the open run's grant or closing, then its loot orb). "read" prints what the database holds:
// "gems <n> resume <floor> skips <n> bonus <n> chalices <n> granted <0|1> closed <0|1> loot <n>
// bubbling <0|1>".

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "TreasureTowerTestSupport.h"
#include "app/AshvaleAppConfig.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/sync/QVSyncManager.h"

namespace {

using namespace ashvale;
using namespace ashvale::treasure_tower_test;

constexpr std::int64_t kStartGems = 500;

struct Host : platform::Component {};

void Await(platform::Engine& engine, platform::Task<bool> saved) {
  while (!saved.IsCompleted()) engine.RunFrames(1, 0.016);
  if (!saved.Result()) {
    std::printf("a save failed\n");
    std::fflush(stdout);
    std::exit(4);
  }
}

int Read() {
  const auto player = QVSaveLoad::Load<SaveData_PlayerData>(std::string(QVSaveLoad::kPlayerDataFile));
  const auto tower = QVSaveLoad::Load<SaveData_TreasureTower>(SaveData_TreasureTower::ID);
  int resume = 0, skips = 0, bonus = 0;
  if (tower && tower->ActiveRunInstance) {
    resume = tower->ActiveRunInstance->ReturnedToFloor;
    skips = tower->ActiveRunInstance->NumZomblinSkips;
    for (const auto& floor : tower->ActiveRunInstance->FloorInstances) bonus += floor.BonusRewardsPurchased;
  }
  const SaveData_TreasureTowerRunInstance* run = tower && tower->ActiveRunInstance ? &*tower->ActiveRunInstance : nullptr;
  std::printf("gems %lld resume %d skips %d bonus %d chalices %lld granted %d closed %d loot %d bubbling %d\n",
              player ? static_cast<long long>(player->m_premium) : -1LL, resume, skips, bonus,
              player ? static_cast<long long>(player->m_energy) : -1LL, run && run->RewardsGranted ? 1 : 0,
              run && run->DidComplete ? 1 : 0, run ? static_cast<int>(run->BubbledLoot.size()) : 0,
              run && run->ReadyToBubbleLoot ? 1 : 0);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::filesystem::path dir = argv[1];
  const std::string step = argv[2];
  platform::EngineLog::SetConsoleEcho(false);
  platform::Engine engine(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
  AshvaleAppConfig::InitApplicationSettings();
  Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
  engine.Advance(0.016);
  IQVSyncManager* sync = QVSyncManager::CreateLegacyInstance((dir / "av_db.db").string(), "av_db", host, true);
  bool loaded = false;
  sync->LoadGameState([&loaded](bool ok) { loaded = ok; });
  if (!loaded) return 3;
  if (step == "read") return Read();
  QVSaveLoad::SetCloudSaveManager(std::make_shared<facade_test::FakeCloudSave>());
  QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
  for (CurrencyID currency : {CurrencyID::Emblems, CurrencyID::Stone, CurrencyID::Premium, CurrencyID::Energy})
    Globals::CurrencyBaseStorageAmounts.Set(currency, 2'000'000'000);
  Currencies::Init();
  Currencies::SetCurrencyAmount(CurrencyID::Premium, kStartGems, true);

  // A run of a zomblin floor under a jackpot floor; the wallet and the save are the real ones.
  TowerWorld world;
  Row jackpot = FloorRow("F_Jackpot", "Jackpot", {{"Common", "Dreamflower_1", "1"}, {"Rare", "Gem_Chest_1", "1"}});
  jackpot[19] = "30";
  world.sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
      {FloorRow("F_Ftue", "Default", {{"Common", "Dreamflower_2", "1"}}),
       FloorRow("F_Zomblin", "Default", {{"Common", "Dreamflower_1", "1"}}, "0", {}, "1"), jackpot},
      20);
  world.sheets[TreasureTowerData::kDataSheetRuns] = Sheet(TreasureTowerData::kDataSheetRuns,
      {{"Run_Ftue", "F_Ftue", "x", "Top", "Generic"}, {"Run_Main", "F_Zomblin,F_Jackpot,F_Zomblin", "", "Top", "Generic"}}, 5);
  world.values["data"] = nlohmann::json::object();
  world.values["continueRun"] = nlohmann::json::object();
  world.values["jackpotFloor"] = nlohmann::json::object();
  world.stored = std::make_shared<SaveData_TreasureTower>();
  world.stored->FTUEState->IsComplete = true;
  if (!world.loot.Init(TablesJson(world.tables)).ok) return 5;
  world.loot.Services.treasureTowerUnlocked = [] { return true; };
  world.loot.Services.dragonMissionsUnlocked = [] { return true; };

  TreasureTowerServices services = world.Services();
  services.canAfford = [](CurrencyID currency, std::int64_t amount) { return Currencies::CanAfford(currency, amount); };
  services.charge = [](CurrencyID currency, std::int64_t amount, EnumEconSpendType type, const std::string& item) {
    return Currencies::Charge(currency, amount, type, nullptr, item).charged;
  };
  services.save = [&engine](const SaveData_TreasureTower& record) {
    Await(engine, QVSaveLoad::TrySave(std::make_shared<SaveData_TreasureTower>(record), true));
  };
  services.saveWithWallet = [&engine](const SaveData_TreasureTower& record) {
    SaveSet set;
    set.Add(QVSaveLoad::kPlayerDataFile,
            std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr)));
    set.Add(SaveData_TreasureTower::ID, std::make_shared<SaveData_TreasureTower>(record));
    Await(engine, QVSaveLoad::TrySaveAsync(std::move(set), true));
  };
  // The limit's partner counts every bonus.
  services.incGachaCount = [](TreasureTowerServices::LimitAnswer answer) { answer(1, 5, "ok"); };
  world.definitions.insert("Chalice_Currency");
  services.credit = [](CurrencyID currency, std::int64_t amount, EnumEconEarnType type) {
    (void)Currencies::Credit(currency, amount, type, nullptr);
  };
  // The grant's set: the wallet with the run record (no house items in these runs).
  services.saveGrant = [&engine](const SaveData_TreasureTower& record, const std::vector<QVSyncObject>&) {
    SaveSet set;
    set.Add(QVSaveLoad::kPlayerDataFile,
            std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr)));
    set.Add(SaveData_TreasureTower::ID, std::make_shared<SaveData_TreasureTower>(record));
    Await(engine, QVSaveLoad::TrySaveAsync(std::move(set), true));
  };
  if (step == "camp") {
    // A next start: the wallet and the record as the database holds them, then the camp's load.
    const auto player = QVSaveLoad::Load<SaveData_PlayerData>(std::string(QVSaveLoad::kPlayerDataFile));
    if (!player) return 13;
    Currencies::SetCurrencyAmount(CurrencyID::Premium, player->m_premium, true);
    Currencies::SetCurrencyAmount(CurrencyID::Energy, player->m_energy, true);
    services.load = [] {
      auto loaded = QVSaveLoad::TryLoad<SaveData_TreasureTower>(SaveData_TreasureTower::ID);
      return TreasureTowerServices::Loaded{std::move(loaded.record), loaded.unreadable.has_value()};
    };
    services.bubbleLoot = [&engine](const std::vector<QVSyncObject>&, std::optional<std::array<float, 3>>,
                                    const SaveData_TreasureTower& record) {
      Await(engine, QVSaveLoad::TrySave(std::make_shared<SaveData_TreasureTower>(record), true));
      return true;
    };
    TreasureTowerManager camp(std::move(services));
    camp.Init();
    if (!camp.IsFeatureEnabled()) return 14;
    camp.CheckForOrphanedRun();
    camp.CheckBubbleRewards();
    return 0;
  }
  TreasureTowerManager manager(std::move(services));
  manager.Init();
  if (!manager.IsFeatureEnabled()) return 6;

  // The player data first holds the start gems, then a free entry stores its run.
  {
    SaveSet set;
    set.Add(QVSaveLoad::kPlayerDataFile,
            std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr)));
    Await(engine, QVSaveLoad::TrySaveAsync(std::move(set), true));
  }
  bool started = false;
  manager.RequestStartTreasureTowerPlay(0, [&started](bool ok) { started = ok; });
  if (!started) return 7;
  world.sceneRequested = false;
  std::printf("ready\n");
  std::fflush(stdout);

  if (step == "resume") {
    bool resumed = false;
    manager.RequestStartTreasureTowerPlay(3, [&resumed](bool ok) { resumed = ok; });
    return resumed ? 0 : 8;
  }
  if (step == "continue") {
    manager.OnRevealZomblin();
    return manager.OnPayToSkipZomblin(manager.GetPayToContinueGemCost()) ? 0 : 9;
  }
  if (step == "bonus") {
    manager.GetActiveRunInstance()->CompletedFloors = 1;
    if (!manager.OnFreeRewardClaimed()) return 10;
    return manager.OnPayForBonusReward(1) ? 0 : 11;
  }
  if (step == "exit") {
    SaveData_TreasureTowerRunInstance& run = *manager.GetActiveRunInstance();
    SaveData_TreasureTowerReward chalices;
    chalices.Prefab = "Chalice_Currency";
    chalices.Amount = 5;
    SaveData_TreasureTowerReward flowers;
    flowers.Prefab = "Dreamflower_1";
    flowers.Amount = 2;
    run.FloorInstances[0].ConfirmedRewards = {chalices};
    run.FloorInstances[1].ConfirmedRewards = {flowers};
    run.FloorInstances[1].IsZomblin = false;
    run.CompletedFloors = 2;
    manager.Save();
    manager.OnExitWithRewards(nullptr);
    manager.OnExitFeature();
    return 0;
  }
  return 12;
}
