#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/IChinaBillingService.h"
#include "save/facade/SaveSet.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

class PremiumCurrencyPackDefinition;

// What the grant of a bought pack asks of the game and its features. The game installs them at
// start-up (features add theirs as they install); an unset hook does nothing, and one whose grant it
// stands for logs that nothing could take it.
struct BillingGrantHooks {
  using Pack = std::shared_ptr<const PremiumCurrencyPackDefinition>;

  // Where the player is: the camp or another home area; the world map; the game state's name.
  std::function<bool()> inHomeArea;
  std::function<bool()> onWorldMap;
  std::function<std::string()> gameStateName;
  // The tabbed shop is on (it shows no bought-gems dialog).
  std::function<bool()> tabbedShopEnabled;
  std::function<void(const Pack&, PopupAdditionMode)> showBoughtGems;

  // Premium land (1, 2 or 3): the land's goal and the in-level purchase completion.
  std::function<void(int area)> completePremiumLand;
  // The bundle timer's seconds left (none: no such timer), and stopping it.
  std::function<std::optional<std::int64_t>(const std::string& timer)> bundleSecondsLeft;
  std::function<void(const std::string& timer)> stopBundleTimer;
  // Unlocks the bought starter pack or timed bundle chests on the board.
  std::function<void(const Pack&)> unlockBundleObjects;

  // The bonus items of a gem pack: placed on the camp's board or carried home in an orb; the files
  // that hold them join the grant's save set.
  std::function<void(const Pack&, SaveSet&)> dropBonusItems;

  // Feature grants. tryCompleteEventOffer answers false while the event cannot take the offer; the
  // files holding what it gave join the grant's save set.
  std::function<bool(const Pack&, SaveSet&)> tryCompleteEventOffer;
  std::function<void(const Pack&)> dailyPassPurchased;
  // The gold pass: the season's progress file joins the grant's save set. Answers false while the
  // season cannot take the pass yet (its progress not loaded for the season): the paid order then
  // stays pending, and the season grants it through TryConfirmPendingPurchase once it can.
  std::function<bool(SaveSet&)> goldPassPurchaseSuccess;
  std::function<void(const std::string& reason)> goldPassPurchaseFailed;
  std::function<void(const Pack&)> mysticOfferPurchased;
  // CRM offers: the grant through the offer manager (answers false when no pending offer matched the
  // pack; the files holding what it gave and the offer's record join the grant's save set), the
  // failure of a CRM pack's payment, and clearing the pending offer with the reason.
  std::function<bool(const Pack&, const std::string& transactionId, SaveSet&)> crmOfferPurchased;
  std::function<void(const Pack&)> crmOfferPurchaseFailed;
  std::function<void(const std::string& reason)> clearPendingCrmOffer;

  // Purchase bookkeeping and analytics after a grant.
  std::function<void(std::int32_t gems)> gemsPurchased;
  std::function<std::int32_t()> countPurchase;  // the new number of purchases made
  std::function<void(const Pack&)> attributionOnPurchase;
  std::function<void(const Pack&, std::int32_t purchases, std::int32_t gems)> trackPurchaseGems;
  std::function<void(const Pack&, const PurchaseResult&)> sendRevenueEvent;
  // Raises GemsPurchased with the pack on the game's event bus.
  std::function<void(const Pack&)> raiseGemsPurchased;
};

}  // namespace ashvale
