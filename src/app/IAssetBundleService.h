#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IService.h"

namespace ashvale {

class AssetBundle;                 // assets/AssetBundle.h: one loaded bundle
struct AssetMapBundle;             // assets/AssetMapObject.h: a bundle's entry in the asset map
class AssetBundleDownloaderQueue;  // assets/AssetBundleDownloaderQueue.h

// The priority of a request in the download queue (AssetBundleDownloaderQueue::BundlePriority).
enum class BundlePriority : std::int32_t { Low = 0, Medium = 1, High = 2 };

// Whether unloading a bundle also drops the assets already taken from it.
enum class UnloadAssets { No, Yes };

// What a bundle holds under an asset name.
enum class BundleAssetType : std::uint8_t {
  Any = 0,       // asks for an asset of any type (never stored)
  Text = 1,      // a data sheet, level map or other text
  Image = 2,     // picture bytes as stored
  Template = 3,  // the name of a built-in scene template the asset stands for (bundles hold no code)
};

// One asset taken from a bundle.
struct BundleAsset {
  std::string name;
  BundleAssetType type = BundleAssetType::Text;
  std::string data;
};

struct AssetBundleProgressEventData {
  float progress = 0.0f;    // 0 to 1
  std::uint64_t bytes = 0;  // bytes done
  std::string bundleName;   // the bundle the update concerns
  std::int32_t numCachedRemaining = 0;
};

using AssetBundleMap = std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>>;
using BundleAssetMap = std::map<std::string, std::shared_ptr<const BundleAsset>, std::less<>>;
using AssetBundleProgressEvent = std::function<void(const AssetBundleProgressEventData& data)>;
// Called once per request; the error is none when everything succeeded.
using AssetBundlesLoadedEvent =
    std::function<void(const AssetBundleMap& assetBundles, const std::optional<std::string>& errorMessage)>;
using AssetsLoadedEvent =
    std::function<void(const BundleAssetMap& assets, const std::optional<std::string>& errorMessage)>;
using AssetLoadedEvent = std::function<void(const std::string& assetName, std::shared_ptr<const BundleAsset> asset)>;

// The asset-bundle service: loads the bundles the asset map names (from the packaged files, the
// versioned cache or the content network), counts the requests holding each and hands out their
// assets. Main thread only.
class IAssetBundleService : public IService {
 public:
  // The asset map is loaded.
  virtual bool IsReady() const = 0;
  virtual bool IsAssetBundleLoaded(std::string_view bundleName) const = 0;
  virtual std::shared_ptr<AssetBundle> TryGetLoadedAssetBundle(std::string_view bundleName) const = 0;
  virtual void CacheLoadedAssetBundle(const std::string& bundleName, std::shared_ptr<AssetBundle> bundle) = 0;
  // True when the asset map lists an asset bundle for the asset.
  virtual bool IsAssetBundled(std::string_view assetName) const = 0;
  virtual std::shared_ptr<const AssetMapBundle> GetBundleInfoForAsset(std::string_view assetName) const = 0;
  virtual void LoadAssetBundleAsync(const std::string& bundleName, AssetBundleProgressEvent onProgress,
                                    AssetBundlesLoadedEvent onLoaded, BundlePriority priority) = 0;
  virtual void LoadAssetBundlesAsync(const std::vector<std::string>& bundleNames, AssetBundleProgressEvent onProgress,
                                     AssetBundlesLoadedEvent onLoaded, BundlePriority priority) = 0;
  virtual void ReleaseAssetBundle(const std::string& bundleName, UnloadAssets unloadAssets) = 0;
  virtual void UnloadAssetBundle(const std::string& bundleName, UnloadAssets unloadAssets) = 0;
  virtual void UnloadAllAssetBundles(UnloadAssets unloadAssets) = 0;
  // The asset from its loaded bundle, or none (reported) when the bundle is not loaded, the map does
  // not list the asset or the bundle has no such asset of the type.
  virtual std::shared_ptr<const BundleAsset> GetAsset(std::string_view assetName, BundleAssetType type) = 0;
  virtual BundleAssetMap GetAssets(const std::vector<std::string>& assetNames, BundleAssetType type) = 0;
  virtual void GetAssetAsync(const std::string& assetName, AssetBundleProgressEvent onProgress,
                             AssetLoadedEvent onLoaded, BundleAssetType type) = 0;
  virtual void GetAssetsAsync(const std::vector<std::string>& assetNames, AssetBundleProgressEvent onProgress,
                              AssetsLoadedEvent onLoaded, BundleAssetType type) = 0;
  virtual AssetBundleDownloaderQueue* GetDownloaderQueue() = 0;
};

}  // namespace ashvale
