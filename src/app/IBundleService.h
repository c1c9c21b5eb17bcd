#pragma once

#include <optional>
#include <string>

#include "app/BundleData.h"
#include "core/IService.h"

namespace ashvale {

// The offer bundles: the built-in catalogue, each bundle's status and offer state, its countdown in
// the timer service, and whether it can be bought. Filling a chest with a bundle's items is the
// board's (CustomCalls::CreateLootContentsFromBundle), which sits above this layer.
class IBundleService : public IService {
 public:
  // Replaces the bundle of the same id and reads its stored status; ignored without an id.
  virtual void AddBundle(const BundleData& /*bundle*/) {}
  // The bundle of that id (lower-cased), or none.
  virtual std::optional<BundleData> GetBundle(const std::string& /*id*/) const { return std::nullopt; }
  // The stored status of the bundle (lower-cased id); EXPIRED for an unknown one.
  virtual BundleStatus GetBundleStatus(const std::string& /*id*/) const { return BundleStatus::EXPIRED; }
  // Rebuilds the bundle map and the bundle status map.
  virtual void RefreshBundleData() = 0;
  // Starts the countdown of the bundle (the id exactly as the catalogue keys it), optionally with
  // the service's own listener; a running countdown is not restarted.
  virtual void StartBundleTimer(const std::string& /*id*/, bool /*listen*/) {}
  // Stops and removes the bundle's countdown.
  virtual void StopBundleTimer(const std::string& /*id*/) {}
  // Whether the bundle can be bought now; never without a bundle.
  virtual bool IsBundlePurchasable(const std::optional<BundleData>& /*bundle*/) const { return false; }
};

}  // namespace ashvale
