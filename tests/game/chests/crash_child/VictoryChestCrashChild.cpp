// Adds victory chests to the room and collects them (free once ready, or at once for gems) against
// a save database until it is killed, half of them away from the camp and half in it. Every chest
// added is counted by one coin in the same player file, so the parent can tell a lost or doubled
// chest from the saved room, wallet, bring-home rewards and camp. In the camp the chest lands on the
// camp (this child has no board, so it lands in an orb) and the camp's save writes the camp's
// objects (chest_crash::kCampFile: the records carried over from earlier runs and the live ones)
// with the player file; one camp save in four finds no camp to save, and the chest takes the
// fallback. Prints "ready" once the database is loaded, then "<coins> <delivered>" after every save
// that answered true. Arguments: <data folder> <seed>.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "game/chests/VictoryChestDelivery.h"
#include "game/chests/VictoryChestManager.h"
#include "game/chests/crash_child/VictoryChestCrashShared.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/sync/QVSyncManager.h"
#include "support/OwnSlot.h"

namespace {

using namespace ashvale;

struct Host : platform::Component {};

void Define(platform::Engine& engine, const char* name, float unlockSeconds, std::int32_t gems) {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = name;
  definition->WidthInTiles = definition->HeightInTiles = 1;
  definition->RequiresCellPlacement = true;
  definition->Saves = true;
  definition->TimedUnlockSeconds = unlockSeconds;
  definition->TapBehavior = std::make_shared<OnTapBehaviorDefinition>();
  definition->TapBehavior->OnTapGemCost = gems;
  MatchObjectDefinition::Definitions.Set(name, definition);
  engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
}

std::size_t Entries(const std::string& file) {
  auto objects = QVSaveLoad::Load<SaveData_BringHome>(file);
  return objects && objects->m_drawnObjectsData ? objects->m_drawnObjectsData->size() : 0;
}

std::size_t Delivered() {
  return Entries(std::string(QVSaveLoad::kBringHomeFile)) + Entries(chest_crash::kCampFile);
}

// The camp's objects as its save writes them: those carried over from earlier runs and the live ones
// of the scene (an object made this frame is not in the board's lists yet).
std::shared_ptr<SaveData_BringHome> CampRecord(platform::Engine& engine, const std::vector<SaveData_DrawnObject>& carried) {
  auto camp = std::make_shared<SaveData_BringHome>();
  camp->m_drawnObjectsData.emplace(carried);
  for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
    if (!object->DestroyedProperly() && !object->IsDestroyPending() && !object->gameObject().IsDestroyPending())
      camp->m_drawnObjectsData->push_back(object->GetSaveDataObject());
  return camp;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::filesystem::path dir = argv[1];
  const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  std::mt19937 random(seed);
  platform::EngineLog::SetConsoleEcho(false);
  platform::Engine engine(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
  // The player record's hooks and owners of this run.
  testing_support::OwnSlot<PlayerDataHooks::State> playerData;
  AshvaleAppConfig::InitApplicationSettings();
  Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
  engine.Advance(0.016);
  IQVSyncManager* manager = QVSyncManager::CreateLegacyInstance((dir / "av_db.db").string(), "av_db", host, true);
  bool loaded = false;
  manager->LoadGameState([&loaded](bool ok) { loaded = ok; });
  if (!loaded) return 3;
  QVSaveLoad::SetCloudSaveManager(std::make_shared<facade_test::FakeCloudSave>());
  QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;

  // The wallet with room for every coin and gem of the run.
  for (CurrencyID currency : {CurrencyID::Emblems, CurrencyID::Stone, CurrencyID::Premium, CurrencyID::Energy})
    Globals::CurrencyBaseStorageAmounts.Set(currency, 2'000'000'000);
  Currencies::Init();
  Define(engine, chest_crash::kFreeChest, 0.0f, 1);
  Define(engine, chest_crash::kPaidChest, 86400.0f, chest_crash::kPaidChestGems);
  struct ChestsHook final : IPlayerDataHook {
    void OnSave(SaveData_PlayerData& record) override { VictoryChestManager::OnSave(record); }
    void OnLoad(const SaveData_PlayerData& record) override { VictoryChestManager::OnLoad(record); }
  };
  playerData->Install(PlayerDataPart::VictoryChests, std::make_shared<ChestsHook>());
  // Orbs of earlier runs keep their GUIDs apart from this run's.
  DrawnObject::s_guidCounter = 1 + static_cast<std::uint64_t>(seed) * 100'000;

  if (auto saved = QVSaveLoad::Load<SaveData_PlayerData>(std::string(QVSaveLoad::kPlayerDataFile));
      saved && saved->m_premium > 0) {
    Currencies::SavedWallet wallet = saved->ToSavedWallet();
    Currencies::ApplySaveData(wallet);
    VictoryChestManager::OnLoad(*saved);
  } else {
    Currencies::SetCurrencyAmount(CurrencyID::Premium, chest_crash::kStartGems, true);
    Currencies::SetCurrencyAmount(CurrencyID::Emblems, 0, true);
  }

  std::vector<SaveData_DrawnObject> campCarried;
  if (auto camp = QVSaveLoad::Load<SaveData_BringHome>(chest_crash::kCampFile); camp && camp->m_drawnObjectsData)
    campCarried = *camp->m_drawnObjectsData;

  // Every save of the chests waits until the database has it, then tells the parent.
  const auto save = [&engine](SaveSet withRecords) {
    SaveSet set;
    set.Add(QVSaveLoad::kPlayerDataFile,
            std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(nullptr, nullptr)));
    for (const SaveSet::Entry& entry : withRecords.Entries()) set.Add(entry.first, entry.second);
    platform::Task<bool> saved = QVSaveLoad::TrySaveAsync(std::move(set), true);
    while (!saved.IsCompleted()) engine.RunFrames(1, 0.016);
    if (!saved.Result()) std::exit(4);
    std::printf("%lld %zu\n", static_cast<long long>(Currencies::GetCurrencyAmount(CurrencyID::Emblems)), Delivered());
    std::fflush(stdout);
  };
  bool inCamp = false;
  std::bernoulli_distribution noCampToSave(0.25);
  VictoryChestServices services;
  services.savePlayerData = save;
  services.inAHomeArea = [&inCamp] { return inCamp; };
  services.saveCampAndPlayerData = [&] {
    if (noCampToSave(random)) return false;
    SaveSet camp;
    camp.Add(chest_crash::kCampFile, CampRecord(engine, campCarried));
    save(std::move(camp));
    return true;
  };
  VictoryChestManager::InstallServices(std::move(services));

  std::printf("ready\n");
  std::fflush(stdout);
  std::bernoulli_distribution paid(0.5);
  std::uniform_int_distribution<int> slot(0, VictoryChestManager::chestCount - 1);
  for (;;) {
    if (VictoryChestManager::IsThereFreeSpace()) {
      VictoryChestManager::AddNewChestToInventory(paid(random) ? chest_crash::kPaidChest : chest_crash::kFreeChest);
      (void)Currencies::Credit(CurrencyID::Emblems, 1);
      VictoryChestManager::Services().SavePlayerData();
      continue;
    }
    const int index = slot(random);
    inCamp = paid(random);
    VictoryChestVO& chest = *VictoryChestManager::Slot(index);
    if (chest.m_chestPrefabName == chest_crash::kPaidChest) {
      if (!VictoryChestDelivery::CollectChest(index, VictoryChestPayment::Gems)) return 5;
      continue;
    }
    if (!chest.m_hasStartedUnlocking) VictoryChestManager::StartUnlocking(index);
    if (!VictoryChestDelivery::CollectChest(index, VictoryChestPayment::Free)) return 6;
  }
}
