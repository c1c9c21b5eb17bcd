#include "features/worldmap/WorldMapServices.h"

#include <utility>

#include "backend/cloud/QVCloudSaveManager.h"
#include "economy/Currencies.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/GameCloudSave.h"
#include "game/GameNotifications.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "game/hud/HUDButtonSpotManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

template <class F>
void KeepOrDefault(F& member, const F& fallback) {
  if (!member) member = fallback;
}

}  // namespace

WorldMapServices WorldMapServices::Defaults() {
  WorldMapServices services;
  // The permission hook of the map's root (no prompt shows on this platform).
  services.askNotificationPermission = [](const std::string& trigger) {
    const WorldMapManager* manager = WorldMapManager::TryGetInstance();
    return GameNotifications::TryAskForPermission(manager ? manager->Root.Get() : nullptr, trigger);
  };
  // The first tip of the table that follows the level is asked for.
  services.showTomeTipAfterLevel = [](const std::string& levelId) {
    for (const auto& [id, tip] : TomeTipManager::Tips()) {
      if (!tip || tip->ShowInWorldMapAfterLevel != levelId) continue;
      (void)TomeTipManager::ShowDialog(id);
      return true;
    }
    return false;
  };
  services.requestLevelCompletedOffer = [](const std::string& levelId) { QVCRMOfferHelper::RequestLevelCompletedOffer(levelId); };
  services.showNotEnoughEnergyDialog = [](std::int64_t needed) {
    platform::EngineLog::Log("WorldMap: not enough chalices to enter the level (" + std::to_string(needed) +
                             " needed)");
    Currencies::ShowNotEnoughEnergyDialog(needed);
  };
  services.socialModuleEnabled = [] { return false; };
  services.getFriendLists = [](std::function<void(std::vector<WorldMapFriend>)>, std::function<void()>) {};
  services.cloudSaveIsActive = [] {
    const QVCloudSaveManager* cloud = GameCloudSave::Manager();
    return cloud && cloud->IsActive();
  };
  services.cloudSaveIsBusy = [] {
    const QVCloudSaveManager* cloud = GameCloudSave::Manager();
    return cloud && cloud->IsBusy();
  };
  services.shouldShowHudSpot = [](const std::string& spotId) { return HUDButtonSpotManager::ShouldShow(spotId); };
  services.refreshSeasonPassHud = [] {};
  return services;
}

void WorldMapServices::Install(WorldMapServices services) {
  const WorldMapServices defaults = Defaults();
  KeepOrDefault(services.askNotificationPermission, defaults.askNotificationPermission);
  KeepOrDefault(services.showTomeTipAfterLevel, defaults.showTomeTipAfterLevel);
  KeepOrDefault(services.requestLevelCompletedOffer, defaults.requestLevelCompletedOffer);
  KeepOrDefault(services.showNotEnoughEnergyDialog, defaults.showNotEnoughEnergyDialog);
  KeepOrDefault(services.socialModuleEnabled, defaults.socialModuleEnabled);
  KeepOrDefault(services.getFriendLists, defaults.getFriendLists);
  KeepOrDefault(services.cloudSaveIsActive, defaults.cloudSaveIsActive);
  KeepOrDefault(services.cloudSaveIsBusy, defaults.cloudSaveIsBusy);
  KeepOrDefault(services.shouldShowHudSpot, defaults.shouldShowHudSpot);
  KeepOrDefault(services.refreshSeasonPassHud, defaults.refreshSeasonPassHud);
  WorldMapManager::s_services = std::move(services);
}

void WorldMapServices::Reset() { WorldMapManager::s_services = Defaults(); }

}  // namespace ashvale
