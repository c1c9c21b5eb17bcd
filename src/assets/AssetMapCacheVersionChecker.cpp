/*
 * Deletes the cached asset map when the app is newer than the version last played, then records
 * the running version for the next comparison. The old version has to be read before the new one
 * is stored, since both use the same record. Without a preference store, nothing is cleared or
 * recorded.
 */
#include "assets/AssetMapCacheVersionChecker.h"

#include <string>

#include "app/AppVersionHelper.h"
#include "app/ApplicationInfo.h"
#include "app/AshvaleAppConfig.h"
#include "app/IPersistencyService.h"
#include "app/QVApp.h"
#include "app/ServiceLocator.h"
#include "assets/AssetMap.h"
#include "core/ErrorReporting.h"
#include "core/QVUtils.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create<AssetMapCacheVersionChecker>();
  return s_log;
}

bool HasPreferenceStore() {
  if (ServiceLocator::Instance().HasService<IPersistencyService>()) return true;
  Log().Error("No preference store: the last played app version cannot be read or stored");
  return false;
}

}  // namespace

void AssetMapCacheVersionChecker::TryClearAssetmapCacheIfAppVersionUpdated() {
  if (!HasPreferenceStore()) return;
  const std::string version = ApplicationInfo::Version();
  if (!AshvaleAppConfig::CLEAR_ASSETMAP_CACHE_ON_UPDATE()) {
    Log().Info("Assetmap cache clearing is disabled");
  } else if (ShouldClearCachedAssetmap()) {
    Log().Info("Clearing assetmap cache");
    ErrorReporting::RecordLog("Clear Cached Assetmap");
    AssetMap::ClearCache();
    Log().Info("Set last played version : {0}", version);
  }
  // Stored even when clearing is disabled or not needed, so the next comparison is against the
  // version that last ran.
  AppVersionHelper::SetLastPlayedVersion(version);
}

// Answers in order: a first install never clears, a missing last version always does, and
// otherwise only a positive comparison does. Going from 1.2.0 to 1.3.0 clears, while the same
// version or a step back does not.
bool AssetMapCacheVersionChecker::ShouldClearCachedAssetmap() {
  if (QVApp::IsFirstInstallSession()) {
    Log().Info("First install session, we won't have problem with cached assetmap");
    return false;
  }
  if (!HasPreferenceStore()) return false;
  // A missing value becomes an empty text, so both cases are handled by the one test below.
  const std::string lastPlayed = AppVersionHelper::LastPlayedVersion().value_or(std::string());
  Log().Info("Last Played Version : {0}", lastPlayed);
  if (lastPlayed.empty()) {
    Log().Info("No previously played version key found. Assuming it's update");
    return true;
  }
  // A stored text that is not a version number is reported by the comparison and counts as no
  // update, so a damaged preference does not flush the map on every start.
  const auto compared = QVUtils::CompareAppVersions(ApplicationInfo::Version(), lastPlayed);
  if (compared && *compared > 0) {
    Log().Info("Detected version update");
    return true;
  }
  return false;
}

}  // namespace ashvale
