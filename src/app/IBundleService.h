#pragma once

#include <optional>
#include <string>

#include "app/BundleData.h"
#include "core/IService.h"

namespace ashvale {

// The offer-bundle service.
class IBundleService : public IService {
 public:
  // Rebuilds the bundle map and the bundle status map.
  virtual void RefreshBundleData() = 0;
  // The bundle of that id (lower-cased), or none; none while no bundle definitions exist.
  virtual std::optional<BundleData> GetBundle(const std::string& /*id*/) const { return std::nullopt; }
  // Starts the expiry timer of the bundle, optionally with the service's own listener; nothing for
  // a bundle it does not know.
  virtual void StartBundleTimer(const std::string& /*id*/, bool /*listen*/) {}
  // Stops the expiry timer of the bundle.
  virtual void StopBundleTimer(const std::string& /*id*/) {}
  // Whether the bundle can be bought now; never without a bundle.
  virtual bool IsBundlePurchasable(const std::optional<BundleData>& /*bundle*/) const { return false; }
};

}  // namespace ashvale
