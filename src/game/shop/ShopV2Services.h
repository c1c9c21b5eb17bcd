#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardSite.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/BoxedValue.h"
#include "core/SystemEventType.h"
#include "game/shop/ShopV2Types.h"
#include "game/shop/TimedShopMenu_ItemDefinition.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class IPersistencyService;
class PremiumCurrencyPackDefinition;
class ShopMenu_ItemDefinition;
class BuildMenu_ItemDefinition;

// A running seasonal offer.
struct SeasonalOffer {
  std::int64_t StartTime = 0;
  std::int64_t EndTime = 0;
  std::int32_t DiscountPercent = 0;
};

// Where the player is, as the tabbed shop reads it from the current level.
struct ShopV2Place {
  std::string levelId;
  bool isHomeLevel = false;       // the camp "Level_Home"
  bool isAHomeArea = false;       // the camp or the dragon house
  bool isEventLevel = false;
  bool isDragonHouseArea = false;
  std::optional<std::vector<std::string>> shopTags;
};

// What the tabbed shop's manager asks of the game and of the features that are not in the game yet.
// The game root fills it once; a test fixture fills what it needs. An unset entry answers as without
// that part: no level (the world map), no event bus, not a payer, no boutique, no timed slots, no
// seasonal offer, no challenge tutorial, no board, no save.
struct ShopV2Services {
  // The game's deferred event bus, which the manager listens on and raises its events on.
  std::function<SystemEventManager<SystemEventType>*()> eventBus;
  // The current level; none on the world map.
  std::function<std::optional<ShopV2Place>()> place;
  std::function<bool()> isPayerUser;
  std::function<IPersistencyService*()> preferences;
  // The camp's shop tags of the settings (comma-separated); none when unset.
  std::function<std::optional<std::string>()> campShopTags;
  // The order-override switch of the app settings (on when unset).
  std::function<bool()> enableShopOrderOverride;

  // The boutique: whether it is active and the shop tags it sells.
  std::function<bool()> boutiqueActive;
  std::function<std::vector<std::string>()> boutiqueShopTags;
  // The timed shop: its current slot offers, and whether the first three sold out.
  std::function<std::vector<std::shared_ptr<const TimedShopMenu_ItemDefinition>>()> timedShopSlots;
  std::function<bool()> isMysteryItemUnlocked;
  // A daily gem pass is running.
  std::function<bool()> dailyPassRunning;

  // The seasonal offers: whether any runs, the running offer of the first tag that has one, the tags
  // running now, the badge test of a seasonal row's tab, and the tab opened.
  struct Seasonal {
    std::function<bool()> enabled;
    std::function<std::optional<SeasonalOffer>(const std::vector<std::string>& tags)> activeOffer;
    std::function<std::vector<std::string>()> activeOfferTags;
    std::function<std::int64_t(const SeasonalOffer& offer)> secondsLeft;
    std::function<bool(ShopV2_Tab_Behavior tab)> shouldBadgeTab;
    std::function<void(ShopV2_Tab_Behavior tab)> markTabSeen;
  } seasonal;

  // The challenge level's shop tutorial: its state (none without the controller) and setting it.
  std::function<std::optional<std::int32_t>()> challengeShopTutorialState;
  std::function<void(std::int32_t state)> setChallengeShopTutorialState;
  // The HUD shop button shows the new badge total.
  std::function<void()> refreshShop;
  // Saves the player data at once.
  std::function<void()> savePlayerData;
  // Queues the tabbed shop dialog's definition / removes the queued ones.
  std::function<void(ShopV2_Context context, ShopV2_Tab_Behavior tab, bool fromCannotAfford,
                     std::optional<std::string> analyticsBreadcrumb, std::function<void()> closeCallback)>
      showShopDialog;
  std::function<void()> closeShopDialog;

  // The basket's way onto the board: the site of the level being played, the reward orb made of the
  // records (labelled, not a level reward, with its particles, at the screen centre and followed by
  // the camera; none when no orb can be made), and the save of that level, the new orb included,
  // with the player data in one set (nothing when the level is not saved or not the one played).
  std::function<std::optional<BoardSite>()> site;
  std::function<DrawnObject*(const std::vector<SaveData_DrawnObject>& records)> createRewardOrb;
  std::function<void(const std::string& levelId, const DrawnObject& orb)> saveLevelAndPlayerData;
};

}  // namespace ashvale
