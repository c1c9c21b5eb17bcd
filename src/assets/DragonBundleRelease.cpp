/*
 * Passes a release to the installed hook alone if there is one, else to the bundle service; with
 * neither, nothing happens.
 */
#include "assets/DragonBundleRelease.h"

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"

namespace ashvale {

void DragonBundleRelease::Release(const std::string& bundleName) {
  if (releaseBundle) {
    releaseBundle(bundleName);
    return;
  }
  ServiceLocator& locator = ServiceLocator::Instance();
  if (locator.HasService<IAssetBundleService>())
    locator.GetService<IAssetBundleService>().ReleaseAssetBundle(bundleName, UnloadAssets::No);
}

}  // namespace ashvale
