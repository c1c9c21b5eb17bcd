/*
 * Runs a one-time cache clear by comparing a number in the settings with the one kept in the
 * engine preferences, then records the settings' number so that the same value does not clear
 * again.
 */
#include "assets/AssetCacheFlushUtility.h"

#include "app/AshvaleAppConfig.h"
#include "assets/AssetBundleUtility.h"
#include "platform/engine/Engine.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

void AssetCacheFlushUtility::TryForceAssetFlush() {
  const std::int32_t current = AshvaleAppConfig::Settings().AssetMapForceCacheFlush;
  std::int32_t previous = -1;
  if (TryGetCurrentAssetCacheVersion(previous)) {
    // With 3 stored and 5 set, the event carries 3 and 5, the cache is cleared and 5 is stored;
    // the next call finds 5 >= 5 and returns here.
    if (previous >= current) return;
    QVAnalyticsHelper::SendAssetCacheClearedEvent(previous, current);
    AssetBundleUtility::ClearCache(true);
  }
  SetCurrentAssetCacheVersion();
}

bool AssetCacheFlushUtility::TryGetCurrentAssetCacheVersion(std::int32_t& version) {
  version = -1;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || !engine->preferences().HasKey(ASSET_CACHE_FLUSH_VERSION_KEY)) return false;
  version = engine->preferences().GetInt(ASSET_CACHE_FLUSH_VERSION_KEY, -1);
  return true;
}

void AssetCacheFlushUtility::SetCurrentAssetCacheVersion() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  engine->preferences().SetInt(ASSET_CACHE_FLUSH_VERSION_KEY, AshvaleAppConfig::Settings().AssetMapForceCacheFlush);
  engine->preferences().SaveSoon();
}

}  // namespace ashvale
