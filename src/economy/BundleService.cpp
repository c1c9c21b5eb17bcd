#include "economy/BundleService.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"

namespace ashvale {

bool BundleService::IsBundlePurchasable(const std::optional<BundleData>& bundle) const {
  if (!bundle) return false;
  IPersistencyService* preferences = nullptr;
  if (m_preferences) {
    preferences = m_preferences();
  } else if (ServiceLocator::Instance().HasService<IPersistencyService>()) {
    preferences = &ServiceLocator::Instance().GetService<IPersistencyService>();
  }
  if (!preferences) return false;
  std::string id = bundle->ID;
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const int state = preferences->GetInt(id, 0);
  if (state == k_stateOffered) return true;
  return state == k_stateBought && preferences->GetInt(id + "_purchasecount", 0) < k_repeatPurchases;
}

}  // namespace ashvale
