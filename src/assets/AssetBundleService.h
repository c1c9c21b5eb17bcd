/*
 * Offers bundled assets by name, with loading, holding and release behind the IAssetBundleService
 * interface. The state sits in two maps tied together only by bundle name, one of counts and one
 * of loaded bundles. The synchronous getters serve only what is already loaded, so an asynchronous
 * load has to finish first, and each load request should be matched by a release.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/IAssetBundleService.h"
#include "assets/AssetBundleDownloaderQueue.h"
#include "assets/AssetBundleLogger.h"
#include "core/AbstractService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// The asset-bundle service: expands requests by the dependencies the asset map lists, counts the
// requests holding each bundle, hands the bundles still to load to the downloader factory (or the
// download queue with "useBundleQueue"), keeps every loaded bundle and hands out their assets.
class AssetBundleService final : public AbstractService, public IAssetBundleService {
 public:
  // Registers the new instance with the downloader factory and replaces the loggers of the shared
  // asset-bundle classes, so the latest service constructed is the one in use.
  explicit AssetBundleService(AssetBundleServiceConfig config = AssetBundleServiceConfig::Default());
  ~AssetBundleService() override;

  // The lifecycle hooks are empty because the constructor does the setup and the destructor the
  // teardown.
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  bool IsReady() const override;
  bool IsAssetBundleLoaded(std::string_view bundleName) const override;
  std::shared_ptr<AssetBundle> TryGetLoadedAssetBundle(std::string_view bundleName) const override;
  void CacheLoadedAssetBundle(const std::string& bundleName, std::shared_ptr<AssetBundle> bundle) override;
  bool IsAssetBundled(std::string_view assetName) const override;
  std::shared_ptr<const AssetMapBundle> GetBundleInfoForAsset(std::string_view assetName) const override;
  void LoadAssetBundleAsync(const std::string& bundleName, AssetBundleProgressEvent onProgress,
                            AssetBundlesLoadedEvent onLoaded, BundlePriority priority) override;
  void LoadAssetBundlesAsync(const std::vector<std::string>& bundleNames, AssetBundleProgressEvent onProgress,
                             AssetBundlesLoadedEvent onLoaded, BundlePriority priority) override;
  void ReleaseAssetBundle(const std::string& bundleName, UnloadAssets unloadAssets) override;
  void UnloadAssetBundle(const std::string& bundleName, UnloadAssets unloadAssets) override;
  void UnloadAllAssetBundles(UnloadAssets unloadAssets) override;
  std::shared_ptr<const BundleAsset> GetAsset(std::string_view assetName, BundleAssetType type) override;
  BundleAssetMap GetAssets(const std::vector<std::string>& assetNames, BundleAssetType type) override;
  void GetAssetAsync(const std::string& assetName, AssetBundleProgressEvent onProgress, AssetLoadedEvent onLoaded,
                     BundleAssetType type) override;
  void GetAssetsAsync(const std::vector<std::string>& assetNames, AssetBundleProgressEvent onProgress,
                      AssetsLoadedEvent onLoaded, BundleAssetType type) override;
  AssetBundleDownloaderQueue* GetDownloaderQueue() override;

  // How many requests hold the bundle (0 when none).
  int ReferenceCount(std::string_view bundleName) const;
  // Counts map entries, so bundles put there by CacheLoadedAssetBundle are included even though no
  // request holds them.
  std::size_t LoadedBundleCount() const { return _loadedBundleMap.size(); }

 private:
  std::shared_ptr<const BundleAsset> LoadAssetFromAssetBundle(const std::string& assetName,
                                                              const std::shared_ptr<AssetBundle>& bundle,
                                                              BundleAssetType type);

  // Owner of the queue component below; the destructor destroys this object and the queue goes
  // with it. Both stay unset when the queue is not enabled.
  platform::Handle<platform::GameObject> m_queueObject;
  platform::Handle<AssetBundleDownloaderQueue> DownloaderQueue;
  // The transparent std::less<> lets a string_view be looked up without building a std::string.
  std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>> _loadedBundleMap;
  // An entry exists only while its count is above zero, since release removes it on reaching zero.
  // The load callback relies on this and tests for presence, not for a number.
  std::map<std::string, int, std::less<>> _bundleReferenceCount;
  std::shared_ptr<AssetBundleLoggerWrapper> _assetBundleLoggerWrapper;
  AssetBundleServiceConfig _assetBundleServiceConfig;
  // Expires with the service, so a download finishing later finds no service.
  std::shared_ptr<AssetBundleService*> m_self;
};

}  // namespace ashvale
