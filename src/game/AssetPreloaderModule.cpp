/*
 * Requests a fixed list of bundles without tying the load to the result: the returned promise is
 * already resolved. With no bundle service registered, nothing is requested.
 */
#include "game/AssetPreloaderModule.h"

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"

namespace ashvale {

const std::vector<std::string> AssetPreloaderModule::_essentialDragons = {"dragon_crimson", "dragon_grass"};

platform::Promise AssetPreloaderModule::ProtectedRun() {
  if (ServiceLocator::Instance().HasService<IAssetBundleService>()) {
    ServiceLocator::Instance().GetService<IAssetBundleService>().LoadAssetBundlesAsync(
        _essentialDragons, [](const AssetBundleProgressEventData&) {},
        [](const AssetBundleMap&, const std::optional<std::string>& error) {
          // The callbacks capture nothing from the module, so an answer may arrive after it has
          // gone.
          if (!error || error->empty()) return;
          ErrorReporting::RecordLog(*error);
          ErrorReporting::RecordException("AssetPreloadFail", "Failed to preload one or more essential dragon bundles");
        },
        BundlePriority::Medium);
  }
  return platform::Promise::Resolved();
}

}  // namespace ashvale
