#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetBundleLogger.h"
#include "assets/AssetMapObject.h"

namespace ashvale {

enum class AssetBundlePlatform : std::int32_t { Undefined = 0, iOS = 1, Android = 2, Amazon = 3, OSX = 4, Windows = 5 };

// How long the asset-bundle requests may take, on the engine's real-time clock (so tests step them
// with the frame clock). 0 means no limit.
struct AssetBundleTimeouts {
  double versionPointerSeconds = 5.0;
  // Not limited by the platform; a stalled map or bundle download would otherwise hold the start-up
  // for good.
  double mapDocumentSeconds = 30.0;
  double bundleSeconds = 120.0;
};

// The asset-bundle settings (the context "ctx/assetbundleservice"), the platform naming, the
// download switch, the sources of a bundle (packaged, cached) and the clearing of cached content.
// Main thread only.
class AssetBundleUtility {
 public:
  static constexpr const char* kContext = "ctx/assetbundleservice";
  static constexpr const char* kBakedBundlesResource = "include_bundles";
  // Used when the context has no "endpointurl": no content network is configured.
  static constexpr const char* kDefaultEndPointBaseUrl = "https://content.ashvale.invalid";

  // Settings. The three texts keep their value for the process once it is non-empty.
  static std::string EndPointUrl();
  static std::string BuildBranch();
  static std::string AssetVersionOverride();
  static bool DownloadEnabledByProject();
  static bool UseBundleQueue();
  static std::int32_t MaxConcurrentDownloads();
  static std::int32_t MaxBundleRetries();
  static bool EnableNimbrelAnalytics();

  // Downloads are allowed: not forced off, some network reachability, enabled by the project.
  static bool IsAssetBundleDownloadEnabled();
  static void ForceDisableDownloads(bool disable);

  static AssetBundlePlatform GetAssetBundlePlatform();
  static std::string GetPlatformName();
  static std::string GetPlatformSuffix();
  static std::string GetAssetMapFilename();
  static std::string GetAssetMapFilenameWithoutExtension();
  static std::string GetAssetMapPersistenceKey();
  static void SetAssetBundlePlatform(AssetBundlePlatform platform);
  static void ResetAssetBundlePlatform();
  static const char* PlatformText(AssetBundlePlatform platform);

  // Sources of a bundle.
  static bool IsAssetBundleBaked(const AssetMapBundle* bundle);
  static const std::vector<std::string>& GetBakedAssetBundleNames();
  static bool IsAssetBundleCached(std::string_view bundleName);
  static std::filesystem::path GetPathToStreamingAssetsBundle(std::string_view bundleName);
  static std::uint64_t GetTotalBytes(const std::vector<AssetMapBundleRef>& bundles);
  static std::uint64_t GetTotalBytes(const std::vector<std::string>& bundleNames);

  // The packaged files: the folder holding the built-in asset map, the baked-bundle list and one
  // folder of packed bundles per platform. Unset, it is "StreamingAssets" under the content folder.
  static std::filesystem::path PackagedFilesFolder();
  // Uses the folder and makes its asset map and baked-bundle list the built-in resources; false
  // when the folder holds no asset map for this platform.
  static bool InstallPackagedContent(const std::filesystem::path& folder);

  // Unloads every bundle (with the flag) while the service runs, clears the versioned bundle cache
  // and deletes the cached asset-map copy.
  static void ClearCache(bool unloadAllLoadedAssets);

  static const AssetBundleTimeouts& Timeouts();
  static void SetTimeouts(const AssetBundleTimeouts& timeouts);

  static void SetLogger(std::shared_ptr<AssetBundleLoggerWrapper> logger);
  static AssetBundleLoggerWrapper& Logger();

  // What the utility keeps: the platform, the settings read, the baked map and names, the packaged
  // folder, the timeouts and the logger. Those of the game context in use, else the process ones;
  // new ones are as at a fresh start.
  struct Kept {
    AssetBundlePlatform currentPlatform = AssetBundlePlatform::Undefined;
    std::string endpointUrl;
    bool forceDisableDownloads = false;
    std::string buildBranch;
    std::string assetVersionOverride;
    std::optional<std::shared_ptr<const AssetMapObject>> bakedAssetMap;
    std::optional<std::vector<std::string>> bakedAssetBundleNames;
    std::filesystem::path packagedFilesFolder;
    AssetBundleTimeouts timeouts;
    std::shared_ptr<AssetBundleLoggerWrapper> logger;
  };

 private:
  static Kept& Held();
};

}  // namespace ashvale
