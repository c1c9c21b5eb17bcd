#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/BoxedValue.h"
#include "core/CurrencyID.h"
#include "core/SystemEventType.h"
#include "economy/EconTypes.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class MatchObjectDefinition;

// What the wallet asks of the layers above the economy: the game's purchase switch and event queue,
// the season pass's boosts, the renewable currencies, the shop badges, the economy analytics, the
// level statistics and the board that takes a currency overflow. The game installs them into the
// wallet at start-up (Currencies::InstallServices); until then purchases are allowed, nothing is
// boosted or renewable, nothing is sent or refreshed and an overflow stays unplaced. Main thread only.
struct WalletServices {
  // False while purchases are barred (child mode, no-purchase mode).
  std::function<bool()> canMakePurchase;
  // The season pass's boosts are in force, and the factor of one (1 + its percentage / 100).
  std::function<bool()> canApplyBoosts;
  std::function<float(SeasonQuestRewardType)> getBoost;
  // The player owns the gold pass of the running season: the currency bars' gold-pass tag and the
  // in-level info dialogs show it.
  std::function<bool()> isGoldPassActive;

  // Renewable currencies: whether the currency is one, its hard cap and its soft cap.
  std::function<bool(CurrencyID)> isRenewableCurrency;
  std::function<std::int64_t(CurrencyID)> renewableHardCap;
  std::function<std::int64_t(CurrencyID)> renewableSoftMax;

  // The shop and build menus' counts and pips, and the full-storage banners; they may throw.
  std::function<void()> updateShopPips;
  std::function<void()> updateShopBanners;

  // Queues a system event on the game's deferred queue.
  std::function<void(SystemEventType, BoxedValue)> raiseSystemEvent;

  // The economy analytics: "econ_earn", "econ_spend" and "readjust_chalice_cap".
  std::function<void(const EconEarnEvent&)> sendEconEarnEvent;
  std::function<void(const EconSpendEvent&)> sendEconSpendEvent;
  std::function<void()> sendReadjustChaliceCapEvent;
  // The saved gems-spent metric grows by the amount.
  std::function<void(std::int64_t)> addGemsSpent;
  // The current level's id; empty outside a level.
  std::function<std::string()> currentLevelId;
  // One more credit of the currency in the current level's statistics.
  std::function<void(CurrencyID)> countLevelCredit;

  // Coins or stone that did not fit under the cap come back as a board object, dropped from the
  // currency's bar; false when nothing took them.
  std::function<bool(CurrencyID, std::int64_t amount)> dropCurrencyRemainder;

  // Replaces the wallet's own not-enough-gems flow when set (a host that opens its gem shop some
  // other way); the flag asks for the shop screen to be closed afterwards.
  std::function<void(bool openUberShopAfterComplete)> showNotEnoughPremiumCurrency;

  // --- What the currency flows ask of the game (unset: the answer in brackets)
  // Where the game is: the world map, a dragon-house area, the Arcadia level [no]; whether the
  // player has unlocked a camp [no].
  std::function<bool()> inWorld;
  std::function<bool()> inADragonHouseArea;
  std::function<bool()> inArcadiaLevel;
  std::function<bool()> unlockedAnyCamps;
  // Ends the current level and loads the camp [nothing].
  std::function<void()> requestLoadHome;
  // The gem shops of the places above and the tabbed shop [not in this build: the gem-shop dialog
  // "Modal_Premium_Shop" opens instead]: Arcadia's gem tab (told whether it follows the not-enough-gems
  // dialog, which it then replaces), the dragon house's purchase tab, and the tabbed shop (whether it
  // is enabled, and its gem tab), each as opened from a failed purchase.
  std::function<void(bool fromCannotAfford)> openArcadiaGemShop;
  std::function<void()> openDragonHouseGemShop;
  std::function<bool()> shopV2Enabled;
  std::function<void()> openShopV2Gems;
  // Saves the essential files now, also to the cloud [nothing].
  std::function<void()> saveEssentials;
  // The world map HUD's chalice icon, the target of the chalice purchase effect [none].
  std::function<platform::GameObject*()> worldMapChaliceIcon;
  // The engine's custom event of gems spent on a chalice refill [nothing].
  std::function<void(std::int64_t)> trackSpendGemsRefillChalices;
  // The board's object definition of that template name, shown as a dialog's picture [none].
  std::function<std::shared_ptr<const MatchObjectDefinition>(std::string_view name)> objectDefinition;
  // The season-boost tooltip for that boost at a screen point, anchored at its top centre [logged].
  std::function<void(SeasonQuestRewardType, float x, float y)> showSeasonBoostInfoTooltip;

  bool CanMakePurchase() const { return !canMakePurchase || canMakePurchase(); }
  bool IsRenewable(CurrencyID currency) const { return isRenewableCurrency && isRenewableCurrency(currency); }
  // Whether the season pass's boosts are in force.
  bool BoostsApply() const { return canApplyBoosts && canApplyBoosts(); }
  float Boost(SeasonQuestRewardType type) const { return getBoost ? getBoost(type) : 1.0f; }
  bool GoldPassActive() const { return isGoldPassActive && isGoldPassActive(); }
  static bool Ask(const std::function<bool()>& question) { return question && question(); }
  std::string CurrentLevelId() const { return currentLevelId ? currentLevelId() : std::string(); }
};

}  // namespace ashvale
