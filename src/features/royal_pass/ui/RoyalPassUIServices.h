#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/CurrencyID.h"
#include "economy/EconTypes.h"
#include "platform/engine/Math.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class ModalDialogDefinition;

// What the season's screens ask of the game. Unset members answer none, false or 0 and do nothing;
// the game's side fills them when it registers the templates, a test fills what it plays with.
struct RoyalPassUI {
  // The device's UTC clock plus the timer service's offset, Unix seconds; the server time is not
  // synchronised yet.
  std::function<std::int64_t()> syncedNow;
  std::function<bool()> serverTimeDirty;
  // The term's translation, empty without one.
  std::function<std::string(const std::string& term)> localise;
  std::function<void(std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode)> showDialog;
  std::function<void()> closeAllDialogs;
  std::function<void(const std::string& sound)> playSound;
  // A UI event of the screen's button.
  std::function<void(const std::string& screen, const std::string& button)> uiEvent;
  std::function<std::int64_t(CurrencyID currency)> currencyAmount;
  // The wallet's cap of the currency with the season's storage boost.
  std::function<std::int64_t(CurrencyID currency)> currencyCap;
  std::function<void(const std::string& line)> log;
  std::function<void(const std::string& line)> logError;
  // The season beacon's panel built under the parent, in the teaser's place of the royal pass
  // screen for players in the beacon's test; without it the place stays empty.
  std::function<void(platform::GameObject& parent)> showPortalPanel;

  // The HUD button's world: the daily quest is switched on; the current level shows its completion;
  // where the player is for the button's UI event ("World", "Camp", "Event", "Level", none
  // elsewhere); on the world map; the currency bars' gold-pass tags refresh; the season's help arrow
  // goes.
  std::function<bool()> dailyQuestEnabled;
  std::function<bool()> levelComplete;
  std::function<std::string()> hudScreen;
  std::function<bool()> onWorldMap;
  std::function<void()> refreshGoldPassTags;
  std::function<void()> disableHelpArrow;
  // An object definition's display name, its rarity's name and text colour (none without the
  // definition).
  struct ObjectInfo {
    std::string displayName;
    std::string rarityName;
    float rarityColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  };
  std::function<ObjectInfo(const std::string& id)> objectInfo;
  // The reward's details tooltip (title, subtext, body, gold track, type, amount, picture): a boost's
  // with its values before and after, any other's with its details.
  struct RewardInfo {
    std::string title, subtext, body, picture;
    bool gold = false;
    std::int32_t type = 0;
    std::int32_t amount = 0;
    // A boost's value before and after the claim, "+{0}%".
    std::string from, to;
  };
  std::function<void(const RewardInfo& info)> showRewardInfo;

  // The boost's scale tooltip; at a world position, anchored at its top centre.
  std::function<void(SeasonQuestRewardType type)> showBoostInfo;
  std::function<void(SeasonQuestRewardType type, platform::Vector3 position)> showBoostInfoAt;
  // A one-shot wait that ends with the scene: the step after the seconds unless the scene changed.
  std::function<void(double seconds, std::function<void()> step)> later;

  // The store, for the gold pass: purchases allowed on this device; the store ready; a purchase
  // running; the store's not-ready message in the dialog mode; the purchase of the "royal_pass" pack
  // started; that pack's localised price.
  std::function<bool()> canMakePurchase;
  std::function<bool()> storeReady;
  std::function<bool()> transactionInProgress;
  std::function<void(PopupAdditionMode mode)> storeNotReady;
  std::function<void()> buyGoldPass;
  std::function<std::string()> goldPassPrice;
  // The wallet's not-enough-gems offer.
  std::function<void()> showNotEnoughGems;

  // The left edge of the display's safe area in the screen's units.
  std::function<float()> safeAreaLeft;
};

}  // namespace ashvale
