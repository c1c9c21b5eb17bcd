#include "features/dragon_missions/DragonMissionsFeature.h"

#include <memory>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "economy/WeightedLootTableManager.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragonbook/DragonBook.h"
#include "game/DragonMissionsHooks.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameData.h"
#include "game/LevelUtils.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "services/experiments/QVExperimentState.h"
#include "services/experiments/VireqManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

DragonMissionsServices GameServices(GameRoot& root) {
  const GameRootLink link = root.Link();
  DragonMissionsServices services;
  services.sheets = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
    return PrefabDB::GetAsset<ExcelTextDataObject>(name);
  };
  services.definitions = [](const std::string& name) { return MatchObjectDefinition::Definitions[name]; };
  services.experimentData = []() -> const DragonMissionsExperimentData* {
    const auto& record = QVExperimentState::Data().DragonMissionsExperimentData;
    return record ? &*record : nullptr;
  };
  services.load = [] {
    const auto loaded = QVSaveLoad::TryLoad<SaveData_DragonMissions>(SaveData_DragonMissions::ID);
    return DragonMissionsLoad{loaded.record, loaded.unreadable.has_value()};
  };
  services.save = [link](std::shared_ptr<const SaveData_DragonMissions> record, WithPlayerFile withPlayerFile) {
    if (QVSaveLoad::SAVE_DISABLED()) return;
    SaveSet set;
    set.Add(SaveData_DragonMissions::ID, std::move(record));
    // The wallet goes in the same save set as the mission it paid for.
    if (withPlayerFile == WithPlayerFile::Yes && QVSaveLoad::HasSaveAccessor(QVSaveLoad::kPlayerDataFile)) {
      GameRoot* game = link.Get();
      set.Add(QVSaveLoad::kPlayerDataFile,
              std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(game, Preferences())));
    }
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
  };
  services.ownedMonsters = [link]() -> OwnedMonsterManager* {
    GameRoot* game = link.Get();
    return game ? game->OwnedMonsters() : nullptr;
  };
  services.liveObject = [link](std::uint64_t guid) -> DrawnObject* {
    GameRoot* game = link.Get();
    if (!game || !game->CurrentLevel()) return nullptr;
    return GameBoardContext::CurrentRegistries().TryGetFromGuidMap(guid);
  };
  services.inHomeCampArea = [] { return Game::InHomeCampArea(); };
  services.inAHomeArea = [] { return Game::InAHomeArea(); };
  services.tutorialOn = [] { return GameRoot::TutorialOn; };
  services.eventBus = [link]() -> SystemEventManager<SystemEventType>* {
    GameRoot* game = link.Get();
    return game ? &game->SystemEventManager() : nullptr;
  };
  services.nowSeconds = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
  services.playerId = [link] {
    GameRoot* game = link.Get();
    ashvale::VireqManager* vireq = game ? game->VireqManager() : nullptr;
    return vireq && vireq->BXID() ? *vireq->BXID() : std::string();
  };
  services.campDragonPower = [] { return DrawnObject::GetCampDragonPower(GameBoardContext::CurrentBoardContext()); };
  services.bundles = []() -> IAssetBundleService* {
    return ServiceLocator::Instance().HasService<IAssetBundleService>() ? &QVServices::GetAssetBundleService()
                                                                        : nullptr;
  };
  services.breeds = []() -> const std::vector<DragonBreed>* { return &GameData::breeds; };
  services.randomInt = [](std::int32_t min, std::int32_t max) { return Globals::RandomInt(min, max); };
  services.localize = [](const std::string& term) { return ScriptLocalization::Get(term); };
  services.analytics = [](const std::string& name, const std::map<std::string, std::string>& data) {
    if (name == "dm_ftue") QVAnalyticsHelper::SendDMFtue(data.at("step"), data.at("type"));
  };
  return services;
}

}  // namespace

DragonMissionsManager* DragonMissionsFeature::Of(GameRoot* root) {
  return root ? static_cast<DragonMissionsManager*>(root->DragonMissions()) : nullptr;
}

void DragonMissionsFeature::Install() {
  DragonMissionsHooks hooks;
  hooks.create = [](GameRoot& root) -> std::unique_ptr<IDragonMissionsManager> {
    auto manager = std::make_unique<DragonMissionsManager>(
        GameServices(root), [](IBeaconDataProvider& provider) -> std::function<void()> {
          BeaconMissionManager::DataProvider().AddProvider(provider);
          return [&provider] { BeaconMissionManager::DataProvider().RemoveProvider(provider); };
        });
    const GameRootLink link = root.Link();
    // The hooks ask the root each time, so they answer "no missions" once the root is gone.
    DragonBook::IsDragonAvailable = [link](const std::string& guid) {
      const DragonMissionsManager* missions = Of(link.Get());
      return !missions || missions->IsDragonAvailable(guid);
    };
    SaveData_DragonMissionInstance::SetDragonLookup([link](std::uint64_t guid) -> std::optional<QVSyncObject> {
      GameRoot* game = link.Get();
      const OwnedMonsterManager* owned = game ? game->OwnedMonsters() : nullptr;
      const SaveData_DrawnObject* record = owned ? owned->GetMonsterSaveDataWithGUID(guid) : nullptr;
      if (!record) return std::nullopt;
      return record->Export();
    });
    WeightedLootTableManager::Instance().Services.dragonMissionsUnlocked = [link] {
      const DragonMissionsManager* missions = Of(link.Get());
      return missions && missions->IsFeatureUnlocked();
    };
    LevelUtils::ActiveDragonMissionCount = [link]() -> std::int32_t {
      const DragonMissionsManager* missions = Of(link.Get());
      return missions && missions->SaveData() ? static_cast<std::int32_t>(missions->SaveData()->ActiveMissions.size())
                                              : 0;
    };
    return manager;
  };
  DragonMissionsHooks::Install(std::move(hooks));
}

}  // namespace ashvale
