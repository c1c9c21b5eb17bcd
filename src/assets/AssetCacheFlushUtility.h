#pragma once

#include <cstdint>

namespace ashvale {

// The remote flush number: when the settings' AssetMapForceCacheFlush rises above the number stored
// at the last flush, every cached bundle and the cached asset map are thrown away once. Main thread
// only.
class AssetCacheFlushUtility {
 public:
  // The engine preference holding the number the cache was last flushed or started at.
  static constexpr const char* ASSET_CACHE_FLUSH_VERSION_KEY = "assetmap_force_cache_flush";

  // Clears the cache when the setting is above the stored number (sending the cleared-cache event),
  // then stores the setting. A first start stores it without clearing; a stored number above the
  // setting is kept.
  static void TryForceAssetFlush();
  // The stored number, or -1 and false when none is stored.
  [[nodiscard]] static bool TryGetCurrentAssetCacheVersion(std::int32_t& version);
  // Stores the setting's number.
  static void SetCurrentAssetCacheVersion();
};

}  // namespace ashvale
