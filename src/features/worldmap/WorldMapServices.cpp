/*
 * Gathers the calls the world map makes into other features, such as tips, offers, cloud save and
 * the HUD, as one set of replaceable function objects. Defaults builds the standard set, Install
 * puts a caller's set into the context slot, and InUse hands out the slot's set through
 * FillEmptyMembers, with Defaults as the source for hooks left empty.
 */
#include "features/worldmap/WorldMapServices.h"

#include <utility>

#include "backend/cloud/QVCloudSaveManager.h"
#include "core/ContextSlot.h"
#include "core/FillEmptyMembers.h"
#include "economy/Currencies.h"
#include "game/GameCloudSave.h"
#include "game/GameNotifications.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "game/hud/HUDButtonSpotManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Calls apply on each pair of the two sets' same member.
template <class F>
void EachMember(WorldMapServices& a, WorldMapServices& b, F apply) {
  // InUse reaches the hooks only through this list, so a new member of the set needs a line here
  // to get its default.
  apply(a.askNotificationPermission, b.askNotificationPermission);
  apply(a.showTomeTipAfterLevel, b.showTomeTipAfterLevel);
  apply(a.requestLevelCompletedOffer, b.requestLevelCompletedOffer);
  apply(a.showNotEnoughEnergyDialog, b.showNotEnoughEnergyDialog);
  apply(a.socialModuleEnabled, b.socialModuleEnabled);
  apply(a.getFriendLists, b.getFriendLists);
  apply(a.cloudSaveIsActive, b.cloudSaveIsActive);
  apply(a.cloudSaveIsBusy, b.cloudSaveIsBusy);
  apply(a.shouldShowHudSpot, b.shouldShowHudSpot);
  apply(a.refreshSeasonPassHud, b.refreshSeasonPassHud);
}

}  // namespace

WorldMapServices WorldMapServices::Defaults() {
  WorldMapServices services;
  // The permission hook of the root (no prompt shows on this platform).
  services.askNotificationPermission = [](GameRoot* root, const std::string& trigger) {
    return GameNotifications::TryAskForPermission(root, trigger);
  };
  // The first tip of the table that follows the level is asked for.
  services.showTomeTipAfterLevel = [](const std::string& levelId) {
    // The first match in table order ends the search, so a second tip for the same level is not
    // requested. Null entries are skipped before their level is read.
    for (const auto& [id, tip] : TomeTipManager::Tips()) {
      if (!tip || tip->ShowInWorldMapAfterLevel != levelId) continue;
      (void)TomeTipManager::ShowDialog(id);
      // True means a matching tip was found; the result of ShowDialog is dropped.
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
  // Neither callback is run, in keeping with socialModuleEnabled returning false.
  services.getFriendLists = [](std::function<void(std::vector<WorldMapFriend>)>, std::function<void()>) {};
  services.cloudSaveIsActive = [] {
    // Looked up on each call, so the answer follows the current manager; with none, cloud save
    // counts as inactive.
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
  // Replaces the whole set: hooks from an earlier Install do not carry over.
  ContextSlot<WorldMapServices>::Current() = std::move(services);
}

WorldMapServices& WorldMapServices::InUse() {
  return FillEmptyMembers(
      ContextSlot<WorldMapServices>::Current(), [](auto& a, auto& b, auto apply) { EachMember(a, b, apply); },
      &Defaults);
}

}  // namespace ashvale
