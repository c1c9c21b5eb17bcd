/*
 * Brings the asset map into memory as a chain of promise steps and then sets the loader state
 * according to whether core bundles still have to be downloaded. The order matters: cached content
 * is flushed and an outdated map cache cleared before AssetMap::Load, and the bundle entries are
 * looked up only after the readiness wait. The static readiness check is shared with
 * AssetBundleLoadModule, which waits on it again after each reload of the map.
 */
#include "game/AssetMapLoadModule.h"

#include "app/IAssetBundleService.h"
#include "app/IBundleService.h"
#include "app/PromiseUtility.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetCacheFlushUtility.h"
#include "assets/AssetMap.h"
#include "assets/AssetMapCacheVersionChecker.h"
#include "assets/PrefabDB.h"
#include "core/ErrorReporting.h"
#include "services/QVAnalyticsHelper.h"
#include "net/Logger.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// The loader shows no text for the asset steps' debug lines.
void NoDebugText(const std::string&) {}

}  // namespace

// A registered bundle service has the last word: while it is not ready the answer is false, even
// if AssetMap itself is loaded.
bool AssetMapLoadModule::IsAssetMapReady() {
  if (ServiceLocator::Instance().HasService<IAssetBundleService>())
    return ServiceLocator::Instance().GetService<IAssetBundleService>().IsReady();
  return AssetMap::IsLoaded();
}

platform::Promise AssetMapLoadModule::CheckAssetBundleState(const DebugText& debugText, platform::PromiseTimer& timer) {
  if (IsAssetMapReady()) {
    if (debugText) debugText("Asset map loaded.");
    return platform::Promise::Resolved();
  }
  if (debugText) debugText("Waiting for asset map...");
  // The condition is evaluated afresh on each check, so a service registered during the wait is
  // taken into account. The second lambda holds its own copy of debugText because the caller's
  // reference may be gone by then.
  return timer.WaitUntil([] { return IsAssetMapReady(); }).Then([debugText] {
    if (debugText) debugText("Asset map loaded.");
  });
}

platform::Promise AssetMapLoadModule::ProtectedRun() {
  return PromiseUtility::PromiseStarter()
      .Then([] { AssetCacheFlushUtility::TryForceAssetFlush(); })
      .Then([] {
        ErrorReporting::RecordKey("ab_download", AssetBundleUtility::IsAssetBundleDownloadEnabled() ? "True" : "False");
      })
      .Then([] {
        if (ServiceLocator::Instance().HasService<IBundleService>())
          ServiceLocator::Instance().GetService<IBundleService>().RefreshBundleData();
      })
      .Then([] { AssetMapCacheVersionChecker::TryClearAssetmapCacheIfAppVersionUpdated(); })
      .Then([] { AssetMap::Load(); })
      .Then([] { /* ad-hoc downloads: none at start-up */ })
      .Then([this] { return CheckAssetBundleState(&NoDebugText, GetTimerAndAddToList()); })
      .Then([this] {
        // One core bundle that is neither baked into the app nor cached is enough to report a
        // download. With three bundles, one baked, one cached and one neither, the state becomes
        // DownloadingUpdates; with all three baked or cached it is Loading.
        bool downloading = false;
        for (const std::string& name : PrefabDB::CoreAssetBundleNames()) {
          const auto entry = AssetMap::TryGetBundleInfo(name);
          if (!AssetBundleUtility::IsAssetBundleBaked(entry.get()) && !AssetBundleUtility::IsAssetBundleCached(name))
            downloading = true;
        }
        _gameLoaderState =
            downloading ? ashvale::GameLoaderState::DownloadingUpdates : ashvale::GameLoaderState::Loading;
        QVAnalyticsHelper::SendAssetMapLoadedEvent(AssetMap::GetVersion());
      });
}

void AssetMapLoadModule::SendAnalytics() {
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::asset_map_loaded);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::asset_map_loaded);
}

}  // namespace ashvale
