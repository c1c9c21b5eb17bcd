#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/IAssetBundleService.h"

namespace ashvale {

// The asset bundles a level needs before its scene opens: the prerequisites (the bundle that holds
// an asset named like the level), then the bundles of every asset the level uses (its maps, the
// templates its map tiles depend on, the objects and loot of its save). Loaded through the
// registered asset-bundle service; without one a level needs none. Main thread only.
class LevelAssetBundles {
 public:
  using ResponseCallback =
      std::function<void(const AssetBundleMap& bundles, const std::optional<std::string>& errorMessage)>;

  // The asset names: the main map and its additive maps, the tiles' template dependencies (every
  // layer but the zones) and, from the level's save, the saved objects with their loot.
  static std::set<std::string> GetRequiredAssetsForLevel(const std::string& levelName);
  // The bundle holding an asset named like the level, when it is not loaded yet.
  static std::set<std::string> GetPrerequisiteAssetBundlesForLevel(const std::string& levelName);
  // The bundles holding the required assets, loaded or not. A failed lookup is reported
  // ("GetRequiredAssetBundlesForLevel") and the bundles found until then are answered.
  static std::set<std::string> GetRequiredAssetBundlesForLevel(const std::string& levelName);
  // Loads the prerequisites, then the required bundles; each step's progress goes to its callback
  // and the response gets the loaded bundles and the error (none on success). A failed step is
  // recorded as "AssetBundleLookupFail"; a failed prerequisite step loads nothing more.
  static void LoadAllRequiredAssetBundlesForLevel(const std::string& levelName,
                                                  AssetBundleProgressEvent preProgressCallback,
                                                  AssetBundleProgressEvent progressCallback,
                                                  ResponseCallback responseCallback);
};

}  // namespace ashvale
