#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/IChinaBillingService.h"
#include "game/shop/Billing.h"
#include "game/shop/SaveData_BillingLedger.h"

namespace ashvale {

// The store of this edition: packs are paid through the publishing partner's SDK
// (IChinaBillingService) at the prices of the China price list (MockStore). A payment is started
// only once the purchase's token is saved in the ledger; a paid result is granted only when it
// answers such a token with the amount sent, and confirmed to the partner only once the grant and
// the ledger are saved together. A result of an order already granted is only confirmed; one paid
// but not granted yet (its feature could not take it) is granted when it comes again.
class BillingYuvaKit final : public Billing {
 public:
  // The points of a paid result where a test may end the process.
  static constexpr const char* kResultKillPoint = "billing.result";
  static constexpr const char* kGrantedKillPoint = "billing.granted";
  static constexpr const char* kSavedKillPoint = "billing.saved";
  static constexpr const char* kConfirmedKillPoint = "billing.confirmed";

  BillingYuvaKit();

  void InitializeInstance() override;
  void StartPurchase(const Pack& pack) override;
  void UpdateState(float) override {}
  // True when the ledger holds a paid order of the pack not granted yet; it is then marked granted
  // (the caller grants it) and saved: with a grant set in it, and confirmed once the caller's save
  // of that set is written (ConfirmWhenSaved); without one, at once, and confirmed after.
  bool ConfirmPendingPurchase(const Pack& pack, SaveSet* grantSet) override;
  void ConfirmWhenSaved(platform::Task<bool> saving) override;
  void RestorePurchases(std::function<void(bool)>) override {}

  // The partner's answer (the partner's thread); true when the goods may be confirmed at once.
  bool OnBillingResult(const PurchaseResult& result);
  // Grants a paid pack and saves it with the ledger, then confirms the order (main thread).
  void ProcessPurchase(const Pack& pack, const PurchaseResult& result);

  const SaveData_BillingLedger& Ledger() const { return *m_state->ledger; }
  // The fen a pack costs: its price in yuan times 100, rounded.
  static std::int32_t PriceInFen(const PremiumCurrencyPackDefinition& pack);

 private:
  struct LedgerState {
    std::shared_ptr<SaveData_BillingLedger> ledger = std::make_shared<SaveData_BillingLedger>();
    // Orders whose save is under way: a repeated result waits for that save to confirm.
    std::set<std::string> saving;
    // Orders granted from the ledger into a caller's set, confirmed once that set is written.
    std::vector<std::string> grantedInASet;
  };

  void LoadLedger();
  void ApplyPriceList();
  // A paid result on the main thread: the ledger decides whether it is granted, confirmed or refused.
  void HandleSuccess(const PurchaseResult& result);
  // Saves the set with the ledger and then, for an order granted, confirms it.
  void SaveAndConfirm(SaveSet set, const std::string& orderId, bool granted);
  static IChinaBillingService* Service();

  std::shared_ptr<LedgerState> m_state = std::make_shared<LedgerState>();
};

}  // namespace ashvale
