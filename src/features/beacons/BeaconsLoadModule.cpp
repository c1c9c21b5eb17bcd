#include "features/beacons/BeaconsLoadModule.h"

#include "backend/dens/QVNakamaGroupService.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardSite.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/PlacementServices.h"
#include "board/Tween.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "economy/rewards/W2EManager.h"
#include "features/beacons/BeaconDialogTemplates.h"
#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionMigrator.h"
#include "features/beacons/BeaconTutorialManager.h"
#include "features/beacons/BeaconUpgradeDialog.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/beacons/EventBeacons.h"
#include "features/beacons/FeatureBeacon.h"
#include "features/liveevents/QVEventBeaconRewards.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "features/dens/DensUI.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/PlayedBoard.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/SaveData_Level.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_PlayerData.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

std::int32_t CampDragonPower(const PlayedBoard& board) {
  return DrawnObject::GetCampDragonPower(board.Context());
}

IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

void SavePlayerData() {
  if (QVSaveLoad::SAVE_DISABLED() || !QVSaveLoad::HasSaveAccessor(QVSaveLoad::kPlayerDataFile)) return;
  auto record = std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(Game::Instance(), Preferences()));
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySave(std::move(record), true));
}

// The reward orbs dropped on the board since the last save set of the missions.
PendingLevelObjects& DroppedOrbs() {
  static PendingLevelObjects s_orbs;
  return s_orbs;
}

// "BeaconMission" and the player file (the wallet) as one save transaction, with the camp's file
// when a reward orb was just dropped there (the claim and its orb land together).
void SaveWithPlayerFile(std::shared_ptr<SaveData_BeaconMissionProgress> record, std::function<void()> ended) {
  if (QVSaveLoad::SAVE_DISABLED()) return;
  SaveSet set;
  set.Add(SaveData_BeaconMissionProgress::ID, std::move(record));
  if (QVSaveLoad::HasSaveAccessor(QVSaveLoad::kPlayerDataFile))
    set.Add(QVSaveLoad::kPlayerDataFile,
            std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(Game::Instance(), Preferences())));
  const Game* game = Game::Instance();
  DroppedOrbs().AddLevelFilesTo(set, game ? game->CurrentLevel() : nullptr);
  const platform::Task<bool> task = QVSaveLoad::TrySaveAsync(std::move(set), true);
  QVTaskExtensions::DoNotAwait(task);
  // The pipeline's answer also counts the cloud upload, so ended runs whatever it says: the set is
  // written by then, or its failure reported.
  if (ended) task.ContinueWith([ended = std::move(ended)](const platform::Task<bool>&) { ended(); },
                               platform::Executor::MainThread);
}

std::optional<std::vector<SaveData_DrawnObject>> MakeRecords(const PlayedBoard& board, const std::string& templateName,
                                                             std::int32_t count) {
  const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(templateName);
  if (!definition || !*definition) return std::nullopt;
  const BoardSite site = board.Site();
  std::vector<SaveData_DrawnObject> records;
  for (std::int32_t i = 0; i < count; ++i) {
    std::optional<SaveData_DrawnObject> record =
        DrawnObject::Create_SaveData(site, *definition, ItemSource::Custom(BeaconMissionGrants::kItemSource));
    if (record) records.push_back(std::move(*record));
  }
  return records;
}

void DropOrb(std::vector<SaveData_DrawnObject> records, const std::string& label, FeatureBeaconType type,
             bool missionReward) {
  DrawnObject* orb = Level::CreateLevelLootOrb(records, label, LootOrb::GetLootOrbSource(type));
  if (!orb) {
    platform::EngineLog::LogError("Beacons: no reward orb could be made");
    return;
  }
  if (missionReward) CameraManager::SetFollowTarget(orb, true, false);
  Level::DropLevelLootOrb(*orb);
  DroppedOrbs().Add(*orb);
  const platform::Vector3 at = orb->DrawnObjectPosition();
  if (platform::GameObject* impact =
          Globals::CreateFromPrefabAt("ParticleRoot_ShopBuyImpact", {at.x, at.y, orb->GetProperZDepth() - 0.5f}))
    impact->transform().SetParent(&orb->Root().transform());
  Tween::ShakeCamera_VerticalImpact();
  if (missionReward) AudioManager::Play(SoundClipId::SFX_StarImpact);
  platform::EngineLog::Log("Beacons: a reward orb of " + std::to_string(records.size()) + " dropped on the board");
}

// Away from the camp: the orb waits in the camp's bring-home rewards; one the file cannot take is
// dropped where the player is rather than lost.
void BringHome(std::vector<SaveData_DrawnObject> records, const std::string& label, FeatureBeaconType type) {
  DrawnObject* orb = Level::CreateLevelLootOrb(records, label, LootOrb::GetLootOrbSource(type));
  if (!orb) {
    platform::EngineLog::LogError("Beacons: no reward orb could be made");
    return;
  }
  if (!orb->Context().Placement().AddItemToSavedBringHomeRewards(Globals::k_homeLevelID, *orb)) {
    platform::EngineLog::LogError("Beacons: the camp's bring-home rewards could not take the orb; it is dropped here");
    Level::DropLevelLootOrb(*orb);
    return;
  }
  orb->DestroyDrawnObject_Immediate(DeathReasonID::None);
  SavePlayerData();
}

// An experiment update that came before the save could be read (the start-up's A/B answer and
// cache): the migration waits for the camp. The data is none for an update that carried no state.
struct HeldUpdate {
  bool held = false;
  std::optional<VireqManager::VireqUpdateEventData> data;
};
HeldUpdate& Held() {
  static HeldUpdate s_held;
  return s_held;
}
bool& SaveReadable() {
  static bool s_readable = false;
  return s_readable;
}

// The experiment state saved before this update. The assignment state does not change in this
// edition (its fetch sends nothing), so it is the file's.
SaveData_ExperimentState SavedExperimentState() {
  auto loaded = QVSaveLoad::LoadExperimentData(nullptr);
  return loaded.record ? std::move(*loaded.record) : SaveData_ExperimentState();
}

// A player of the earlier camp experiment may get the live-event beacon's starting level.
void MigrateBeaconLevel(const std::optional<VireqManager::VireqUpdateEventData>& data) {
  if (!SaveReadable()) {
    Held() = {true, data};
    return;
  }
  if (data) {
    (void)BeaconMissionMigrator::V3V4Migrator().TryMigrate(*data);
    return;
  }
  const SaveData_ExperimentState state = SavedExperimentState();
  (void)BeaconMissionMigrator::V3V4Migrator().TryMigrate(VireqManager::VireqUpdateEventData{state, state});
}

// The camp's beacons stand once its objects count: the objects a camp built from its map makes take
// their cells (and add their dragon power) at their first frame, after the load has finished, so
// the placement waits for that frame; a camp built from its save has counted them already.
platform::Routine PlaceBeaconsOnceTheCampCounts(platform::Handle<Board> camp) {
  co_await platform::NextFrame{};
  if (Board* board = camp.Get()) {
    const BoardSite site(*board);
    (void)BeaconsLoadModule::PlaceBeacons(site, BeaconMissionManager::GetBeaconsData(),
                                          site.Context().Registries().TotalDragonPower);
  }
}

// The camp has loaded, so the save reads: a held update is applied now.
void OnCampLoaded() {
  SaveReadable() = true;
  HeldUpdate held = std::exchange(Held(), HeldUpdate{});
  if (held.held) MigrateBeaconLevel(held.data);
}

// The season's and the camp's beacon records are rebuilt, then the level migration runs.
void OnExperimentsUpdated(const VireqManager::VireqUpdateEventData& data) {
  BeaconMissionManager::RoyalPassDataProvider().OnDataRegen();
  BeaconMissionManager::BeaconDataProviderOfCamp().OnDataRegen();
  MigrateBeaconLevel(data);
}

// The configuration rebuilt from the A/B test or its cache.
void OnExperimentDataRegenerated() {
  BeaconMissionManager::RoyalPassDataProvider().OnDataRegen();
  BeaconMissionManager::BeaconDataProviderOfCamp().OnDataRegen();
  MigrateBeaconLevel(std::nullopt);
}

}  // namespace

void BeaconsLoadModule::Install(PlayedBoard board) {
  const auto campDragonPower = [board] { return CampDragonPower(board); };
  BeaconMissionServices services;
  services.campDragonPower = campDragonPower;
  services.saveWithPlayerFile = SaveWithPlayerFile;
  BeaconMissionManager::InstallServices(std::move(services));
  FeatureBeaconServices beaconServices;
  beaconServices.campDragonPower = campDragonPower;
  FeatureBeacon::InstallServices(std::move(beaconServices));
  BeaconGrantServices grants;
  grants.campDragonPower = campDragonPower;
  grants.makeRecords = [board](const std::string& templateName, std::int32_t count) {
    return MakeRecords(board, templateName, count);
  };
  grants.inAHomeArea = [] { return Game::InAHomeArea(); };
  grants.dropOrb = DropOrb;
  grants.bringHome = BringHome;
  grants.canAffordGems = [](std::int32_t gems) { return Currencies::CanAfford(CurrencyID::Premium, gems); };
  grants.chargeGems = [](std::int32_t gems) {
    return Currencies::Charge(CurrencyID::Premium, gems, EnumEconSpendType::SKIP_BEACON_MISSION, nullptr).charged;
  };
  grants.chargeGemsToComplete = [](std::int32_t gems) {
    return Currencies::Charge(CurrencyID::Premium, gems, EnumEconSpendType::COMPLETE_LIVE_EVENT_BEACON_MISSION, nullptr)
        .charged;
  };
  grants.notEnoughGems = [] { Currencies::ShowNotEnoughPremiumCurrency(false); };
  grants.w2eAvailable = [](W2EFeature feature, std::int32_t gems) {
    Game* game = Game::Instance();
    return game != nullptr && game->W2E().IsW2EAvailable(feature, gems);
  };
  grants.playW2E = [](W2EFeature feature, std::int32_t gems, std::function<void()> onSuccess) {
    Game* game = Game::Instance();
    return game != nullptr &&
           game->W2E().TryPlayW2EVideo(feature, gems, BoxedValue(),
                                       [onSuccess = std::move(onSuccess)](const std::string&, const BoxedValue&) {
                                         if (onSuccess) onSuccess();
                                       });
  };
  grants.localise = [](std::string_view term) { return ScriptLocalization::Get(term); };
  grants.saveCurrentEventRewards = [] { return QVEventManager::SaveCurrentEventRewards(); };
  grants.savePlayerData = SavePlayerData;
  // The tutorial's steps finish on the mission screens, which also point its arrows.
  grants.setRewardTutorialFinished = [](FeatureBeaconType type) {
    BeaconTutorialManager::Instance().SetRewardTutorialFinished(type);
  };
  grants.setUpgradeTutorialFinished = [](FeatureBeaconType type) {
    BeaconTutorialManager::Instance().SetUpgradeTutorialFinished(type);
  };
  grants.setUnlockTutorialFinished = [](FeatureBeaconType type) {
    BeaconTutorialManager::Instance().SetUnlockTutorialFinished(type);
  };
  grants.updateClaimArrow = [](platform::GameObject* arrow) { BeaconTutorialManager::Instance().UpdateRewardArrow(arrow); };
  grants.updateUpgradeArrow = [](platform::GameObject* arrow) {
    BeaconTutorialManager::Instance().UpdateUpgradeArrow(arrow);
  };
  BeaconMissionGrants::InstallServices(std::move(grants));
  BeaconTutorialManager::InstallServices({});

  static bool s_listening = false;
  if (!s_listening) {
    // A new experiment configuration may bring new camp beacon records.
    QVExperimentState::DataRegenerated().AddListener(OnExperimentDataRegenerated);
    s_listening = true;
  }
  QVEventBeaconRewards::SetBeaconLevelSource(
      [](FeatureBeaconType beacon) { return BeaconMissionManager::Instance().GetProgress(beacon).Level; });
}

void BeaconsLoadModule::Install(GameContext& context) {
  FeatureBeaconHooks& hooks = context.Features().beacons;
  hooks.campLoaded = [](Level& camp) {
    if (Board* board = camp.GetBoard())
      board->StartRoutine(PlaceBeaconsOnceTheCampCounts(platform::Handle<Board>(board)));
    OnCampLoaded();
  };
  hooks.tapped = [](DrawnObject& object) {
    if (FeatureBeacon* beacon = object.gameObject().GetComponent<FeatureBeacon>()) beacon->OnTap();
  };
  hooks.reloadFromSave = [] { BeaconMissionManager::Instance().ReloadFromSave(); };
  // The grinding beacon's discard reminders, while the progress options are on.
  hooks.grindingBeaconNotificationState = []() -> std::optional<GrindingBeaconState> {
    const auto& camp = QVExperimentState::Data().BasicCampExperimentData;
    if (!camp || !camp->ProgressOptionsEnabled_AVRG13115) return std::nullopt;
    const BeaconMissionManager& missions = BeaconMissionManager::Instance();
    return GrindingBeaconState{missions.LastTimeDiscardFollowedThrough, missions.LastTimeDiscardChosen};
  };
  hooks.attach = [](GameRoot& root) {
    // A new root starts before its save is read: updates wait for its camp again.
    SaveReadable() = false;
    root.SystemEventManager().Subscribe(SystemEventType::VireqUpdated, [](auto event) {
      if (const auto* data = event.Data.template As<VireqManager::VireqUpdateEventData>()) OnExperimentsUpdated(*data);
    });
  };
}

EventScreenServices BeaconsLoadModule::EventScreenAnswers() {
  EventScreenServices screens;
  screens.beaconData = [](FeatureBeaconType type) { return BeaconMissionManager::GetBeaconDataByType(type); };
  screens.beaconProgress = [](FeatureBeaconType type) { return BeaconMissionManager::Instance().GetProgress(type); };
  screens.missionsLoaded = [] { return BeaconMissionManager::Instance().MissionsLoaded(); };
  screens.inDen = [] { return QVNakamaGroupService::MyGroup() != nullptr; };
  // The den event's entry opens or closes the dens as the HUD's dens tab does.
  screens.toggleDensPanel = [] {
    if (DensUI* dens = DensUI::Instance()) dens->Event_Button_TogglePanel();
  };
  screens.updateTeaserArrow = [](platform::GameObject& arrow) { BeaconTutorialManager::Instance().UpdateTeaserArrow(&arrow); };
  screens.showBeaconUpgrade = [](FeatureBeaconType type, const FeatureBeaconExperiment& data, PopupAdditionMode mode) {
    PopupManager::Show(std::make_shared<BeaconUpgradeDefinition>(type, data), mode);
  };
  return screens;
}

void BeaconsLoadModule::RegisterTemplates(platform::Engine& engine, PlayedBoard board) {
  RegisterEventBeaconTemplates(engine);
  RegisterBeaconDialogTemplates(engine, std::move(board));
  RegisterDragonPowerUnlockTemplates(engine);
}

std::vector<FeatureBeacon*> BeaconsLoadModule::PlaceBeacons(const BoardSite& site,
                                                           const std::vector<FeatureBeaconExperiment>& records,
                                                           std::int32_t liveDragonPower) {
  (void)BeaconMissionManager::Instance();
  std::vector<FeatureBeacon*> bound;
  for (const FeatureBeaconExperiment& record : records) {
    if (record.VisibilityThreshold > 0 && liveDragonPower < record.VisibilityThreshold) {
      platform::EngineLog::Log("Beacons: " + record.Prefab + " is not placed (dragon power " +
                               std::to_string(liveDragonPower) + " below " + std::to_string(record.VisibilityThreshold) +
                               ")");
      continue;
    }
    if (!DrawnObject::GetDefinition(site, record.Prefab)) {
      ErrorReporting::RecordException("Missing Prefab", "Supplied prefab " + record.Prefab + " has no definition");
      continue;
    }
    DrawnObject* object = DrawnObject::Create(site, record.Prefab, ItemSource(), {}, -0.5f);
    if (object == nullptr) {
      platform::EngineLog::LogError("Beacons: the beacon " + record.Prefab + " could not be made");
      continue;
    }
    FeatureBeacon* beacon = object->gameObject().GetComponent<FeatureBeacon>();
    if (beacon != nullptr) {
      beacon->SetData(record);
      beacon->AddDrawnObjectReference(*beacon);
      bound.push_back(beacon);
    } else {
      object->SetRootPosition(record.InitialPosition[0], record.InitialPosition[1], record.InitialPosition[2]);
    }
    platform::EngineLog::Log("Beacons: " + record.Prefab + " is placed");
  }
  return bound;
}

}  // namespace ashvale
