/*
 * Answers the realm's shared questions (is it enabled, unlocked, loaded, being played) and
 * delivers rewards into it. The answers combine the experiment's data, the save manager and a
 * replaceable set of services, whose missing defaults are filled on first use.
 * SendObjectToArcadiaMap is the one large step: it makes a reward orb, then either drops it on the
 * realm's board or stores its record for later, and announces arcane chests. The other helpers
 * work on prefab names, fog groups and relic texts.
 */
#include "features/arcadia/ArcadiaUtils.h"

#include <utility>

#include "assets/PrefabDB.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/BoxedValue.h"
#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "core/QuorHandler.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameBoardHooks.h"
#include "game/GamePlace.h"
#include "game/GamePlacementServices.h"
#include "game/Level.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Graphic.h"
#include "save/records/SaveData_Event.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// The services in use: the game context's, else the process ones.
ArcadiaUtils::Services& InstalledServices() {
  return ContextSlot<ArcadiaUtils::Services>::Current();
}

// Gives every empty member that has a default its default.
void Complete(ArcadiaUtils::Services& services) {
  if (!services.inArcadiaLevel) services.inArcadiaLevel = [] { return GamePlace(Game::Instance()).InArcadiaLevel(); };
  if (!services.campDragonPower)
    services.campDragonPower = [] {
      const auto context = GameBoardHooks::Context();
      // Without a camp board context the power counts as 0.
      return context ? static_cast<std::int32_t>(DrawnObject::GetCampDragonPower(*context)) : 0;
    };
  if (!services.addToBringHome)
    services.addToBringHome = [](SaveData_DrawnObject record) {
      return GamePlacementServices::AddRecordToSavedBringHomeRewards(ArcadiaUtils::k_arcadiaLevelId, std::move(record))
          .has_value();
    };
}

ArcadiaSaveDataManager* SaveManager() {
  return QuorHandler::GetSystem<ArcadiaSaveDataManager>();
}

ArcadiaSaveDataManager::Bus* EventBus() {
  return ArcadiaSaveDataManager::GetServices().eventBus();
}

}  // namespace

void ArcadiaUtils::InstallServices(Services services) {
  // Replaces the whole set, board included, so a board given earlier through UseBoard is lost
  // unless the new set carries it.
  InstalledServices() = std::move(services);
  Complete(InstalledServices());
}

void ArcadiaUtils::UseBoard(PlayedBoard board) {
  InstalledServices().board = std::move(board);
}

const ArcadiaUtils::Services& ArcadiaUtils::GetServices() {
  Services& services = InstalledServices();
  if (!services.inArcadiaLevel || !services.campDragonPower || !services.addToBringHome) Complete(services);
  return services;
}

bool ArcadiaUtils::IsArcadiaEnabled() {
  const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
  return data && data->IsFeatureEnabled;
}

bool ArcadiaUtils::IsArcadiaEnabledAndUnlocked() {
  if (!IsArcadiaEnabled()) return false;
  const ArcadiaSaveDataManager* save = SaveManager();
  // Without a save manager the feature counts as locked.
  return save && save->GetFeatureUnlocked();
}

bool ArcadiaUtils::IsOverBundleDownloadThreshold() {
  const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
  if (!data || !data->BeaconData) return false;
  // Reaching the threshold is enough: with a threshold of 500, a power of 500 passes and 499 does
  // not.
  return GetServices().campDragonPower() >= data->BeaconData->BundleDownloadThreshold;
}

bool ArcadiaUtils::DidLoadArcadiaBundles() {
  const auto& ready = GetServices().bundlesReady;
  if (!ready) {
    ErrorReporting::RecordException("ArcadiaBundleManager",
                                    "ArcadiaBundleManager is null when we try to check if bundles are ready through "
                                    "ArcadiaUtils.");
    return false;
  }
  return ready();
}

// The bundles are wanted once the realm is unlocked, or earlier, while it is enabled and the
// camp's power has reached the threshold, so the download can start ahead of the unlock.
bool ArcadiaUtils::ShouldLoadArcadiaBundles() {
  const bool wanted = IsArcadiaEnabledAndUnlocked() || (IsArcadiaEnabled() && IsOverBundleDownloadThreshold());
  // Asked last on purpose: DidLoadArcadiaBundles records an exception when no check is installed,
  // and the short circuit spares players who do not want the bundles that report.
  return wanted && !DidLoadArcadiaBundles();
}

bool ArcadiaUtils::IsArcadiaUnlockedBefore(std::chrono::sys_seconds moment) {
  const ArcadiaSaveDataManager* save = SaveManager();
  if (!save) return false;
  const std::optional<std::chrono::sys_seconds> unlocked = save->TryGetFeatureUnlockDateUtc();
  // The same second counts as before: an unlock at 1000 passes for a moment of 1000 but not for
  // 999. No unlock date gives false.
  return unlocked && *unlocked <= moment;
}

bool ArcadiaUtils::ShouldSendGrindingEventRewardsToArcadia(std::int32_t tierIndex, std::int32_t beaconLevel) {
  const Services& services = GetServices();
  const std::optional<std::int64_t> start = services.currentEventStart ? services.currentEventStart() : std::nullopt;
  // The start is in seconds since the Unix epoch. A realm unlocked while the event was already
  // running does not get that event's rewards.
  if (!start || !IsArcadiaUnlockedBefore(std::chrono::sys_seconds(std::chrono::seconds(*start)))) return false;
  return services.grindingRewardAt && services.grindingRewardAt(tierIndex, beaconLevel);
}

bool ArcadiaUtils::ShouldSendGrindingEventRewardsToArcadiaOnEventOver(std::int32_t tierIndex,
                                                                      const SaveData_Event* event) {
  // Uses the last grinding event's start, where the method above uses the current event's. Both
  // the saved event's type and a reward for the tier are needed as well.
  const Services& services = GetServices();
  const std::optional<std::int64_t> start =
      services.lastGrindingEventStart ? services.lastGrindingEventStart() : std::nullopt;
  // Never into a realm the level guard would send the player away from.
  if (!start || !IsArcadiaEnabledAndUnlocked()) return false;
  return IsArcadiaUnlockedBefore(std::chrono::sys_seconds(std::chrono::seconds(*start))) && event &&
         event->m_eventType == QVEventType::Grinding && services.hasGrindingRewardForIndex &&
         services.hasGrindingRewardForIndex(tierIndex);
}

// Returns false when the definition is missing, the orb cannot be made or the bring-home rewards
// refuse the record. In the realm droppedItems receives what landed; elsewhere heldForSave, when
// given, receives the record in place of the bring-home rewards.
bool ArcadiaUtils::SendObjectToArcadiaMap(const std::shared_ptr<const MatchObjectDefinition>& definition,
                                          const ItemSource& itemSource, LootOrbSourceID orbSource,
                                          std::string_view orbLabelTerm, DroppedItems* droppedItems,
                                          std::vector<SaveData_DrawnObject>* heldForSave) {
  if (!definition) {
    platform::EngineLog::LogError("Arcadia: a reward without a definition cannot be sent to the realm");
    return false;
  }
  const std::string prefab = definition->PrefabName;
  std::optional<SaveData_DrawnObject> record =
      DrawnObject::Create_SaveData(GetServices().board.Site(), definition, itemSource);
  DrawnObject* orb = nullptr;
  if (record) {
    // Set before the orb is made, because the orb receives a copy of the record.
    record->m_onTapCostPaid = true;
    orb = Level::CreateLevelLootOrb({*record}, orbLabelTerm, orbSource);
  }
  if (!orb) {
    ErrorReporting::RecordException("ArcadiaSendObject", "Arcadia: no reward orb could be made for " + prefab);
    return false;
  }
  bool delivered = true;
  if (IsInArcadiaLevel()) {
    const platform::Vector3 center = GuiManager::GetScreenCenterInWorldSpace(CameraManager::Camera());
    // Moves the orb to the middle of the screen but keeps its own z, so its depth does not change.
    orb->SetDrawnPosition({center.x, center.y, orb->DrawnObjectPosition().z});
    DrawnObject* placed = ObjectPlacement::JumpDropToFreeMetaCell_OrShoveIntoOrb(
        *orb, CreatedThisFrame::Yes, k_sendImpactParticles, ParentParticles::Yes, DrawnObject::ShakeCamera::Yes);
    // When the drop hands back no object, the orb itself is listed under the prefab name.
    if (droppedItems) droppedItems->emplace_back(prefab, placed ? placed : orb);
  } else {
    // The orb only lends its record: nothing stays on the board the player is on.
    SaveData_DrawnObject orbRecord = orb->GetSaveDataObject();
    orb->DestroyDrawnObject_Immediate(DeathReasonID::None);
    // A caller holding a list saves the records itself, so this path counts as delivered; only the
    // bring-home path can report a refusal.
    if (heldForSave) {
      GamePlacementServices::ProcessRewardObjectForSave(orbRecord);
      heldForSave->push_back(std::move(orbRecord));
    } else {
      delivered = GetServices().addToBringHome(std::move(orbRecord));
    }
    if (!delivered) {
      ErrorReporting::RecordException("ArcadiaSendObject",
                                      "Arcadia: the realm's bring-home rewards could not take " + prefab);
    }
  }
  // Runs after both branches, so a chest is announced whether it landed on the board or was
  // stored. The item source is copied into shared ownership, so the event does not depend on the
  // caller's reference.
  if (IsArcaneChestPrefab(prefab)) {
    if (ArcadiaSaveDataManager::Bus* bus = EventBus())
      bus->RaiseEvent(SystemEventType::OnArcaneChestClaimed,
                      BoxedValue::Box(SystemEventsDataModels::OnArcaneChestClaimedData(
                          definition.get(), std::make_shared<const ItemSource>(itemSource))));
  }
  return delivered;
}

bool ArcadiaUtils::IsInArcadiaLevel() {
  return GetServices().inArcadiaLevel();
}

bool ArcadiaUtils::IsArcaneChestPrefab(std::string_view prefabName) {
  // The chest prefix must open the name, whereas the relic infix below may stand anywhere in it.
  return !prefabName.empty() && prefabName.starts_with(k_arcaneChestPrefix);
}

bool ArcadiaUtils::IsRelicObject(std::string_view prefabName) {
  return prefabName.find(RELIC_OBJECT_INFIX) != std::string_view::npos;
}

bool ArcadiaUtils::IsRelicFog(FogGroupID group) {
  // The relic fog names (Relic_Fog_A .. Relic_Fog_Z3) are one block of the fog groups.
  return group >= FogGroupID::Relic_Fog_A && group <= FogGroupID::Relic_Fog_Z3;
}

std::string ArcadiaUtils::GetChainAndLevelTextOfRelic(const MatchObjectDefinition& definition) {
  // For a chain named "Fern", position 3 and the localised word "Level" the text is "Fern - Level
  // 3".
  return definition.ChainName() + " - " + ScriptLocalization::Get("Script/GameLevel_Singular") + " " +
         std::to_string(definition.ChainPosition);
}

std::pair<std::string, std::string> ArcadiaUtils::GetArcaneOrbVFXPrefabNames(std::string_view orbPrefabName) {
  for (const char* orb : {"Arcane_Orb_1", "Arcane_Orb_2", "Arcane_Orb_3", "Arcane_Orb_4", "Arcane_Orb_5"}) {
    // Whole names are compared, so an unlisted orb such as "Arcane_Orb_12" matches none and gets
    // the pair of orb 1.
    if (orbPrefabName != orb) continue;
    // One character is enough since the listed names end in a single digit: "Arcane_Orb_3" gives
    // "ArcaneBurst_Orb_3" and "ArcaneTrail_Orb_3".
    const std::string number(orbPrefabName.substr(orbPrefabName.size() - 1));
    return {"ArcaneBurst_Orb_" + number, "ArcaneTrail_Orb_" + number};
  }
  return {"ArcaneBurst_Orb_1", "ArcaneTrail_Orb_1"};
}

void ArcadiaUtils::SetImageOfPrefab(platform::Image& image, const std::string& prefabName) {
  // Prefers the sprite found through the prefab; when there is none, the image is given the
  // prefab's name instead.
  if (SpritePtr sprite = PrefabDB::GetSpriteFromPrefab(prefabName))
    image.SetSprite(std::move(sprite));
  else
    image.SetSprite(prefabName);
}

}  // namespace ashvale
