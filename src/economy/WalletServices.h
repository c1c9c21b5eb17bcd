#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/BoxedValue.h"
#include "core/CurrencyID.h"
#include "core/SystemEventType.h"
#include "economy/EconTypes.h"

namespace ashvale {

// What the wallet asks of the layers above the economy: the game's purchase switch and event queue,
// the season pass's boosts, the renewable currencies, the shop badges, the economy analytics, the
// level statistics and the board that takes a currency overflow. The game installs them at start-up;
// until then purchases are allowed, nothing is boosted or renewable, nothing is sent or refreshed and
// an overflow stays unplaced. Main thread only.
struct WalletServices {
  // False while purchases are barred (child mode, no-purchase mode).
  std::function<bool()> canMakePurchase;
  // The season pass's boosts are in force, and the factor of one (1 + its percentage / 100).
  std::function<bool()> canApplyBoosts;
  std::function<float(SeasonQuestRewardType)> getBoost;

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

  // The not-enough-gems flow (the gem shop, or a notice while purchases are barred); the flag asks
  // for the shop screen to be closed afterwards.
  std::function<void(bool openUberShopAfterComplete)> showNotEnoughPremiumCurrency;

  static const WalletServices& Current();
  static void Install(WalletServices services);
  static void Reset();

  bool CanMakePurchase() const { return !canMakePurchase || canMakePurchase(); }
  bool IsRenewable(CurrencyID currency) const { return isRenewableCurrency && isRenewableCurrency(currency); }
  std::string CurrentLevelId() const { return currentLevelId ? currentLevelId() : std::string(); }
};

}  // namespace ashvale
