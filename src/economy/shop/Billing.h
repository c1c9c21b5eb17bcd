#pragma once

#include <memory>
#include <string>

#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

class PremiumCurrencyPackDefinition;

// The store as the shops see it. No store is attached in this build, so it is never ready and never
// in a purchase; a purchase asked of it starts nothing.
class Billing {
 public:
  static constexpr const char* k_notReadyDetails = "not_ready_store";

  static bool Ready() { return false; }
  static bool TransactionInProgress() { return false; }
  // Starts a real-money purchase of the pack; false when none could start.
  static bool TryMakePurchase(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack);
  // The store-funnel failure ("iap", "fail", the screen, "not_ready_store") and the purchase-failed
  // dialog by the mode. The screen is "map" on the world map, "in_game" elsewhere.
  static void HandleFailBillingNotReady(PopupAdditionMode mode, const std::string& screen);
};

}  // namespace ashvale
