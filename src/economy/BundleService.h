#pragma once

#include <functional>

#include "app/IBundleService.h"
#include "core/AbstractService.h"

namespace ashvale {

class IPersistencyService;

// The offer-bundle service. No bundle definitions exist yet, so a refresh has nothing to rebuild.
class BundleService final : public AbstractService, public IBundleService {
 public:
  static constexpr int k_stateOffered = 1;
  static constexpr int k_stateBought = 2;
  static constexpr int k_repeatPurchases = 5;

  // The preferences come from the service locator unless given.
  explicit BundleService(std::function<IPersistencyService*()> preferences = nullptr)
      : m_preferences(std::move(preferences)) {}

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void RefreshBundleData() override {}
  // A bundle's stored state (under its lower-cased id) is 1 while offered; 2 once bought, when it
  // stays on offer for fewer than 5 purchases (counted under the id and "_purchasecount").
  bool IsBundlePurchasable(const std::optional<BundleData>& bundle) const override;

 private:
  std::function<IPersistencyService*()> m_preferences;
};

}  // namespace ashvale
