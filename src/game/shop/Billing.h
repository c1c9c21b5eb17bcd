#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

class PremiumCurrencyPackDefinition;

// An operation the attached store does not offer.
class NotImplementedException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The real-money store behind the shops. On success it awards the pack, records a one-off pack as
// bought (ShopSaveManager::HardCoinPurchaseMade) and raises GemsPurchased with it; once a purchase
// it started has ended, either way, it reports Billing::PurchaseSettled.
class IBillingStore {
 public:
  virtual ~IBillingStore() = default;
  virtual bool Ready() const = 0;
  virtual bool TransactionInProgress() const = 0;
  // Starts the purchase; false when none could start.
  virtual bool TryMakePurchase(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack) = 0;
  // Confirms a purchase of the pack that was paid but left pending (its grant could not be given
  // yet); true when the store confirms it. The partner store does not offer it: it throws
  // NotImplementedException.
  virtual bool TryConfirmPendingPurchase(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack);
};

// The store as the shops see it. Without a store attached it is never ready and never in a
// purchase, and a purchase asked of it starts nothing.
class Billing {
 public:
  static constexpr const char* k_notReadyDetails = "not_ready_store";

  // Attaches the store (none: detached). A detach forgets the pending one-off purchases.
  static void SetStore(std::shared_ptr<IBillingStore> store);
  static bool HasStore();

  static bool Ready();
  static bool TransactionInProgress();
  // Starts a real-money purchase of the pack; false when none could start. A pack limited to one is
  // refused while a purchase of it is pending or once it was ever bought: two taps before the
  // store's deferred GemsPurchased buy it once.
  static bool TryMakePurchase(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack);
  // Asks the store to confirm a pending purchase of the pack; throws NotImplementedException when
  // the store (or no store) offers no confirmation.
  static bool TryConfirmPendingPurchase(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack);
  // The store ended a purchase of the pack (bought, failed or cancelled).
  static void PurchaseSettled(const PremiumCurrencyPackDefinition& pack);
  // A purchase of this one-off pack was started and has not ended.
  static bool IsPurchasePending(const PremiumCurrencyPackDefinition& pack);
  // The store-funnel failure ("iap", "fail", the screen, "not_ready_store") and the purchase-failed
  // dialog by the mode. The screen is "map" on the world map, "in_game" elsewhere.
  static void HandleFailBillingNotReady(PopupAdditionMode mode, const std::string& screen);
};

}  // namespace ashvale
