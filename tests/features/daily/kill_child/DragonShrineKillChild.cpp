// The shrine's chest bought against a save database, for the kill test. Arguments: <data folder>
// <step>, the step "buy" or "read". "buy" starts the shrine from what the database holds (a first
// run: 25 wishes on a new track, saved with the wallet), prints "ready" and buys the chest with
// the real wallet and save: the environment's kill point ends the process after the charge or
// after the purchase's save set. "read" prints what the database holds: "gems <n> wishes <n>
// chests <n> bought <n> tier <n>".

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/Globals.h"
#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "features/daily/DragonShrineFeature.h"
#include "features/daily/DragonShrineManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/sync/QVSyncManager.h"
#include "support/OwnSlot.h"

namespace {

using namespace ashvale;
using Json = nlohmann::ordered_json;

// Used only when the database holds no player record; a later run takes the saved amount. One
// purchase from here leaves 500 - 150 = 350.
constexpr std::int64_t kStartGems = 500;
constexpr std::int32_t kPrice = 150;
// The buying run writes the chest under this name and the reading run looks it up by the same one.
constexpr const char* kChestFile = "DragonShrineKillChest";

struct Host : platform::Component {};

// Runs engine frames until the save reports its result, which makes the save callbacks below
// blocking. A failed save ends the process with code 4, so no later step runs on unsaved data.
void Await(platform::Engine& engine, platform::Task<bool> saved) {
  while (!saved.IsCompleted()) engine.RunFrames(1, 0.016);
  if (!saved.Result()) {
    std::printf("a save failed\n");
    std::fflush(stdout);
    std::exit(4);
  }
}

// Six tiers of nine rewards at 10, 20 ... 90 wishes.
Json Entry() {
  Json tiers = Json::array();
  for (int t = 0; t < 6; ++t) {
    Json rewards = Json::array();
    // The index gives thresholds from 10 * 1 to 10 * 9, so the 25 wishes of a first run reach the
    // first two, 10 and 20.
    for (int i = 0; i < 9; ++i)
      rewards.push_back({{"Name", "Stone_" + std::to_string(i + 1)}, {"Amount", 1}, {"UnlockThresholds", 10 * (i + 1)}});
    tiers.push_back({{"RewardData", rewards}, {"RewardTierBonusLevel", 1}, {"RewardTierRequiredDp", 0}});
  }
  const Json bonuses = Json::array(
      {{{"Prefab", "Stone_1"}, {"FirstPickWeight", 1}, {"OtherPickWeight", 1}, {"MinDrop", 1}, {"MaxDrop", 1}, {"Level", 1}}});
  // The nested parts are dumped to strings: each of these fields holds JSON text, not a JSON
  // object.
  return Json{{"enabled", true},
              {"rewards", Json{{"TierData", tiers}}.dump()},
              {"completion_bonus", Json{{"BonusData", bonuses}}.dump()},
              {"external_resources", Json{{"ProductionServerUrl", "https://art.example/"}, {"Teaser", "a.png"}}.dump()},
              {"chest_price", kPrice}};
}

// The player data's shrine part is the manager's.
class ShrinePart final : public IPlayerDataHook {
 public:
  // Takes a reference to the pointer because the hook is installed before the manager exists.
  // Until main sets the pointer, OnSave leaves the record's shrine part alone.
  explicit ShrinePart(DragonShrineManager*& manager) : m_manager(manager) {}
  void OnSave(SaveData_PlayerData& record) override {
    if (m_manager) record.DragonShrineSaveData = m_manager->OnSave();
  }
  // Empty because main hands the saved shrine part to the manager itself.
  void OnLoad(const SaveData_PlayerData&) override {}

 private:
  DragonShrineManager*& m_manager;
};

// Asks for a new record at each call, so every save set gets the state of that moment.
std::shared_ptr<SaveData_PlayerData> PlayerData() {
  return std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr));
}

int Read() {
  const auto player = QVSaveLoad::Load<SaveData_PlayerData>(std::string(QVSaveLoad::kPlayerDataFile));
  const auto chest = QVSaveLoad::Load<SaveData_DrawnObject>(kChestFile);
  SaveData_DragonShrine shrine;
  if (player && player->DragonShrineSaveData) shrine.Import(*player->DragonShrineSaveData);
  // Gems of -1 mean that no player record was found; without a shrine part the other shrine
  // numbers are the record's defaults.
  std::printf("gems %lld wishes %d chests %d bought %d tier %d\n", player ? static_cast<long long>(player->m_premium) : -1LL,
              shrine.m_progress, chest ? 1 : 0, shrine.m_numberOfChestsUnlocked, shrine.m_numberOfChestsUnlockedThisTier);
  std::fflush(stdout);
  return 0;
}

}  // namespace

// The exit code tells where a run stopped: 2 for missing arguments, 3 for a failed load, 4 for a
// failed save, 5 for a disabled feature, 6 for a refused purchase, 12 for an unknown step.
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::filesystem::path dir = argv[1];
  const std::string step = argv[2];
  platform::EngineLog::SetConsoleEcho(false);
  platform::Engine engine(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
  // The player record's hooks and owners of this run.
  testing_support::OwnSlot<PlayerDataHooks::State> playerData;
  AshvaleAppConfig::InitApplicationSettings();
  Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
  engine.Advance(0.016);
  IQVSyncManager* sync = QVSyncManager::CreateLegacyInstance((dir / "av_db.db").string(), "av_db", host, true);
  bool loaded = false;
  sync->LoadGameState([&loaded](bool ok) { loaded = ok; });
  // No frames run between the call and this check, so the callback must have come before
  // LoadGameState returned.
  if (!loaded) return 3;
  // Returns before the wallet is set up or anything is saved, so reading leaves the result of the
  // killed run as it was.
  if (step == "read") return Read();
  if (step != "buy") return 12;
  QVSaveLoad::SetCloudSaveManager(std::make_shared<facade_test::FakeCloudSave>());
  QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
  for (CurrencyID currency : {CurrencyID::Emblems, CurrencyID::Stone, CurrencyID::Premium, CurrencyID::Energy})
    Globals::CurrencyBaseStorageAmounts.Set(currency, 2'000'000'000);
  Currencies::Init();
  // An empty result marks a first run and decides the starting gems, the shrine state and whether
  // the starting save is made.
  const auto saved = QVSaveLoad::Load<SaveData_PlayerData>(std::string(QVSaveLoad::kPlayerDataFile));
  Currencies::SetCurrencyAmount(CurrencyID::Premium, saved ? saved->m_premium : kStartGems, true);

  DragonShrineManager* live = nullptr;
  playerData->Install(PlayerDataPart::DragonShrine, std::make_shared<ShrinePart>(live));
  std::shared_ptr<SaveData_DrawnObject> chest;
  DragonShrineServices s;
  s.kvData = [] { return std::optional<Json>(Entry()); };
  s.now = [] { return std::int64_t{1'700'000'000}; };
  // Fixed draws and a fixed clock give the chest the same inputs on every run.
  s.randomBelow = [](float bound) { return bound / 2.0f; };
  s.randomRange = [](std::int32_t low, std::int32_t) { return low; };
  s.savePlayerData = [&engine] {
    SaveSet set;
    set.Add(QVSaveLoad::kPlayerDataFile, PlayerData());
    Await(engine, QVSaveLoad::TrySaveAsync(std::move(set), true));
  };
  // As the game's purchase: the chest made first, then the charge, then the chest placed.
  s.buyChest = [&chest](const DragonShrineChestContents& contents, std::int32_t price) {
    auto made = std::make_shared<SaveData_DrawnObject>();
    made->m_prefabName = contents.chestTemplate;
    // A refused charge returns before the outer chest is set, so there is nothing to place or
    // save.
    if (!Currencies::Charge(CurrencyID::Premium, price, EnumEconSpendType::DRAGON_SHRINE, nullptr).charged) return false;
    TestKillPoint::Reach(DragonShrineFeature::kChargedKillPoint);
    chest = std::move(made);
    return true;
  };
  s.saveBoughtChest = [&engine, &chest] {
    // The player record, with the lower gems and the shrine's counts, and the chest go into one
    // set. With two separate saves, a process ending between them could leave a charge without its
    // chest.
    SaveSet set;
    set.Add(QVSaveLoad::kPlayerDataFile, PlayerData());
    set.Add(kChestFile, chest);
    Await(engine, QVSaveLoad::TrySaveAsync(std::move(set), true));
    TestKillPoint::Reach(DragonShrineFeature::kSavedKillPoint);
  };
  DragonShrineManager manager(std::move(s));
  // Set before Init and OnLoad, so a save made from here on includes the shrine part.
  live = &manager;
  manager.Init();
  manager.OnLoad(saved ? saved->DragonShrineSaveData : std::nullopt);
  if (!manager.DragonShrineFeatureEnabled()) return 5;
  if (!saved) {
    // Saved before "ready" is printed, so a kill at either point finds a complete starting state
    // in the database.
    manager.SetWishProgress(25);
    SaveSet set;
    set.Add(QVSaveLoad::kPlayerDataFile, PlayerData());
    Await(engine, QVSaveLoad::TrySaveAsync(std::move(set), true));
  }
  std::printf("ready\n");
  // Output to a pipe is buffered, and without the flush a killed process could lose the line.
  std::fflush(stdout);
  return manager.RewardDragonShrineChest() ? 0 : 6;
}
