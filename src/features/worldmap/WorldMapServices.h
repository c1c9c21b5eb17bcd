#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ashvale {

class GameRoot;

// A friend as the world map places them: their best level and their picture.
struct WorldMapFriend {
  std::string BestLevelId;
  std::string ProfilePicUrl;
};

// What the world map asks of features that are not in this build yet, one set per game context
// (ContextSlot); a test owns its own set. Each member has a default that holds until its feature
// installs its own:
// - askNotificationPermission: the notification-permission hook of the root given, the map's (no
//   prompt shows; older permission records move over while the switch is off; the answer is true);
// - showTomeTipAfterLevel: the first tip of the tip table that follows the level is asked for, and
//   the answer is whether there was one;
// - requestLevelCompletedOffer (offers): nothing is requested;
// - showNotEnoughEnergyDialog: the shortfall is logged and the wallet's not-enough-chalices offer opens;
// - socialModuleEnabled, getFriendLists (friends): the social module is off, no list is fetched;
// - cloudSaveIsActive, cloudSaveIsBusy: the game's cloud-save manager (false without one);
// - shouldShowHudSpot: the HUD's shared button spot (HUDButtonSpotManager) names its button;
// - refreshSeasonPassHud (season pass): nothing to refresh until the royal pass's screens install
//   their button's refresh.
struct WorldMapServices {
  std::function<bool(GameRoot* root, const std::string& trigger)> askNotificationPermission;
  std::function<bool(const std::string& levelId)> showTomeTipAfterLevel;
  std::function<void(const std::string& levelId)> requestLevelCompletedOffer;
  std::function<void(std::int64_t energyNeeded)> showNotEnoughEnergyDialog;
  std::function<bool()> socialModuleEnabled;
  std::function<void(std::function<void(std::vector<WorldMapFriend>)> onList, std::function<void()> onError)>
      getFriendLists;
  std::function<bool()> cloudSaveIsActive;
  std::function<bool()> cloudSaveIsBusy;
  std::function<bool(const std::string& spotId)> shouldShowHudSpot;
  std::function<void()> refreshSeasonPassHud;

  static WorldMapServices Defaults();
  // The services replace the set in use (WorldMapManager::Services); a member left empty keeps its
  // default.
  static void Install(WorldMapServices services);
  // The set in use (the game context's, else the process one), its empty members at their defaults.
  static WorldMapServices& InUse();
};

}  // namespace ashvale
