#pragma once

namespace ashvale {

// Deletes the cached asset-map copy on the first start of a newer app version, so a map cached by an
// older build is not read by a newer one (the downloaded bundles stay). Needs the preference store
// (the last played version lives there). Main thread only.
class AssetMapCacheVersionChecker {
 public:
  // Unless the settings turn it off, deletes the cached map when ShouldClearCachedAssetmap holds;
  // in either case stores the running version as the last played one.
  static void TryClearAssetmapCacheIfAppVersionUpdated();
  // False on the first start after installation; true when no last played version is stored or the
  // running version is newer than it (compared as version numbers: 1.10 is newer than 1.9).
  static bool ShouldClearCachedAssetmap();
};

}  // namespace ashvale
