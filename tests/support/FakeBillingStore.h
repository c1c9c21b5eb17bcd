#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BoxedValue.h"
#include "core/SystemEventType.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "net/SystemEventManager.h"

namespace testing_support {

// A store that records the purchases asked of it and completes them when the test says so, the way
// the real one does: a one-off pack is recorded as bought, GemsPurchased is raised (delivered on the
// bus's next pass) and the purchase settles. Attached to Billing while it lives.
class FakeBillingStore final : public ashvale::IBillingStore {
 public:
  using Pack = std::shared_ptr<const ashvale::PremiumCurrencyPackDefinition>;

  bool ready = true;
  bool inTransaction = false;
  // The packs whose purchase was started, in order (by product id).
  std::vector<std::string> purchases;
  std::vector<Pack> started;

  static std::shared_ptr<FakeBillingStore> Attach() {
    auto store = std::make_shared<FakeBillingStore>();
    ashvale::Billing::SetStore(store);
    return store;
  }
  static void Detach() { ashvale::Billing::SetStore(nullptr); }

  bool Ready() const override { return ready; }
  bool TransactionInProgress() const override { return inTransaction; }
  bool TryMakePurchase(const Pack& pack) override {
    purchases.push_back(pack->UnityID);
    started.push_back(pack);
    return true;
  }

  // The payment of the last purchase went through (bus: where GemsPurchased is raised, if any).
  void Succeed(ashvale::SystemEventManager<ashvale::SystemEventType>* bus) {
    if (started.empty()) return;
    const Pack pack = started.back();
    if (pack->LimitToOne) ashvale::ShopSaveManager::HardCoinPurchaseMade(pack);
    if (bus) bus->RaiseEvent(ashvale::SystemEventType::GemsPurchased, ashvale::BoxedValue::Box(pack));
    ashvale::Billing::PurchaseSettled(*pack);
  }
  void Fail() {
    if (!started.empty()) ashvale::Billing::PurchaseSettled(*started.back());
  }
};

}  // namespace testing_support
