#include "game/shop/Billing.h"

#include <set>
#include <utility>

#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

struct BillingState {
  std::shared_ptr<IBillingStore> store;
  // The one-off packs (by save id) whose purchase started and has not ended.
  std::set<std::string> pendingOneOff;
};

BillingState& State() {
  static BillingState state;
  return state;
}

}  // namespace

bool IBillingStore::TryConfirmPendingPurchase(const std::shared_ptr<const PremiumCurrencyPackDefinition>&) {
  throw NotImplementedException("The store does not confirm pending purchases");
}

void Billing::SetStore(std::shared_ptr<IBillingStore> store) {
  State().store = std::move(store);
  State().pendingOneOff.clear();
}

bool Billing::HasStore() { return State().store != nullptr; }

bool Billing::Ready() {
  const auto& store = State().store;
  return store && store->Ready();
}

bool Billing::TransactionInProgress() {
  const auto& store = State().store;
  return store && store->TransactionInProgress();
}

bool Billing::IsPurchasePending(const PremiumCurrencyPackDefinition& pack) {
  return State().pendingOneOff.contains(pack.SaveID);
}

bool Billing::TryMakePurchase(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack) {
  if (!pack) return false;
  BillingState& state = State();
  if (!state.store) {
    platform::EngineLog::LogWarning("Billing: no store is attached; the purchase was not started");
    return false;
  }
  if (pack->LimitToOne && (IsPurchasePending(*pack) || ShopSaveManager::HardCoinEverPurchased(*pack))) {
    platform::EngineLog::LogWarning("Billing: the one-off pack " + pack->SaveID +
                                    " is bought or being bought; the purchase was not started");
    return false;
  }
  if (!state.store->TryMakePurchase(pack)) return false;
  if (pack->LimitToOne) state.pendingOneOff.insert(pack->SaveID);
  return true;
}

bool Billing::TryConfirmPendingPurchase(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack) {
  const auto& store = State().store;
  if (!store) throw NotImplementedException("No store is attached to confirm a pending purchase");
  return store->TryConfirmPendingPurchase(pack);
}

void Billing::PurchaseSettled(const PremiumCurrencyPackDefinition& pack) { State().pendingOneOff.erase(pack.SaveID); }

void Billing::HandleFailBillingNotReady(PopupAdditionMode mode, const std::string& screen) {
  QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "fail", screen, k_notReadyDetails);
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Title"),
                         ScriptLocalization::Get("Script/Dialog_Purchase_Fail_Body")),
                     mode);
}

}  // namespace ashvale
