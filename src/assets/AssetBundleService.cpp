/*
 * Resolves asset and bundle names through the asset map, counts who holds each bundle, and serves
 * assets from the bundles it has loaded. Asynchronous asset requests become bundle requests, which
 * go through the download queue or the downloader factory and return in a callback that fills the
 * loaded map. A count is taken when the request is made, while the bundle enters the loaded map
 * only once it arrives. Those callbacks hold a weak handle to the service, so results arriving
 * after its destruction are dropped.
 */
#include "assets/AssetBundleService.h"

#include <algorithm>

#include "assets/AssetBundle.h"
#include "assets/AssetBundleDownloader.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetMap.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

constexpr const char* kUnknownBundlesText = "requested unknown bundles";
constexpr const char* kUnknownAssetsText = "requested unknown assets";

// "{received}{, }{addition}": the received error, a comma only when it is not empty, the addition.
std::string JoinErrors(const std::optional<std::string>& received, const char* addition) {
  // An absent error and an empty one count the same: "timeout" received gives "timeout, requested
  // unknown bundles", nothing received gives the addition alone.
  const std::string first = received.value_or("");
  return first + (first.empty() ? "" : ", ") + addition;
}

}  // namespace

// The config's logger must be filled in first, because the wrapper built from it is shared with
// the downloader factory, the utility and the asset map. The factory also keeps a raw pointer to
// this service, which the destructor withdraws.
AssetBundleService::AssetBundleService(AssetBundleServiceConfig config)
    : _assetBundleServiceConfig(std::move(config)), m_self(std::make_shared<AssetBundleService*>(this)) {
  if (!_assetBundleServiceConfig.AssetBundleLogger)
    _assetBundleServiceConfig.AssetBundleLogger = std::make_shared<FallbackLogger>();
  if (AssetBundleUtility::UseBundleQueue()) {
    if (platform::Engine* engine = platform::Engine::Current()) {
      platform::GameObject* host = engine->CreateGameObject("AssetBundleService");
      engine->DontDestroyOnLoad(host);
      auto* queue = host->AddComponent<AssetBundleDownloaderQueue>();
      // The service's own wrapper is not built until after this block, so the queue gets a
      // fallback logger.
      queue->SetLogger(AssetBundleLoggerWrapper::CreateFallback());
      m_queueObject = host;
      DownloaderQueue = queue;
    }
  }
  _assetBundleLoggerWrapper = std::make_shared<AssetBundleLoggerWrapper>(_assetBundleServiceConfig.AssetBundleLogger);
  if (DownloaderQueue) _assetBundleLoggerWrapper->LogWarning("Asset Bundle Downloader Queue enabled");
  AssetBundleDownloaderFactory::SetLogger(_assetBundleLoggerWrapper);
  AssetBundleDownloaderFactory::SetService(this);
  AssetBundleUtility::SetLogger(_assetBundleLoggerWrapper);
  AssetMap::SetLogger(_assetBundleLoggerWrapper);
}

// Expiring m_self comes first, so load callbacks that fire during or after the teardown do
// nothing. The factory's pointer is cleared only if it still names this instance, which leaves a
// service registered later in place.
AssetBundleService::~AssetBundleService() {
  m_self.reset();
  if (AssetBundleDownloaderFactory::Service() == this) AssetBundleDownloaderFactory::SetService(nullptr);
  if (platform::GameObject* host = m_queueObject.Get()) {
    if (platform::Engine* engine = platform::Engine::Current()) engine->DestroyImmediate(host);
  }
}

bool AssetBundleService::IsReady() const {
  return AssetMap::IsLoaded();
}

bool AssetBundleService::IsAssetBundleLoaded(std::string_view bundleName) const {
  return _loadedBundleMap.find(bundleName) != _loadedBundleMap.end();
}

std::shared_ptr<AssetBundle> AssetBundleService::TryGetLoadedAssetBundle(std::string_view bundleName) const {
  const auto it = _loadedBundleMap.find(bundleName);
  return it == _loadedBundleMap.end() ? nullptr : it->second;
}

// Replaces any bundle kept under the name but takes no reference, so ReleaseAssetBundle ignores it
// unless a request has counted it too.
void AssetBundleService::CacheLoadedAssetBundle(const std::string& bundleName, std::shared_ptr<AssetBundle> bundle) {
  _loadedBundleMap[bundleName] = std::move(bundle);
}

bool AssetBundleService::IsAssetBundled(std::string_view assetName) const {
  AssetMapBundleRef bundle;
  return AssetMap::TryGetBundleInfoForAsset(assetName, bundle);
}

std::shared_ptr<const AssetMapBundle> AssetBundleService::GetBundleInfoForAsset(std::string_view assetName) const {
  AssetMapBundleRef bundle;
  return AssetMap::TryGetBundleInfoForAsset(assetName, bundle) ? bundle : nullptr;
}

int AssetBundleService::ReferenceCount(std::string_view bundleName) const {
  const auto it = _bundleReferenceCount.find(bundleName);
  return it == _bundleReferenceCount.end() ? 0 : it->second;
}

void AssetBundleService::LoadAssetBundleAsync(const std::string& bundleName, AssetBundleProgressEvent onProgress,
                                              AssetBundlesLoadedEvent onLoaded, BundlePriority priority) {
  LoadAssetBundlesAsync({bundleName}, std::move(onProgress), std::move(onLoaded), priority);
}

// Counts rise here, before any download, so that a release during the download can be noticed when
// the bundle arrives. If nothing needs loading, onLoaded runs before this method returns, and
// callers must be ready for that.
void AssetBundleService::LoadAssetBundlesAsync(const std::vector<std::string>& bundleNames,
                                               AssetBundleProgressEvent onProgress, AssetBundlesLoadedEvent onLoaded,
                                               BundlePriority priority) {
  // Expand by each bundle's own dependencies (one level), dependencies first; every mention counts.
  std::vector<std::string> names;
  // Takes one reference per mention but lists a name once. Requesting A and C, which both depend
  // on B, gives the names B, A, C and the counts B 2, A 1, C 1, so releasing A alone keeps B.
  const auto add = [&](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    ++_bundleReferenceCount[name];
  };
  for (const auto& requested : bundleNames) {
    const auto entry = AssetMap::TryGetBundleInfo(requested);
    if (!entry) continue;  // unknown to the map: skipped without a report
    for (const auto& dep : entry->deps) add(dep);
    add(entry->name);
  }

  AssetBundleMap result;
  std::vector<AssetMapBundleRef> toLoad;
  bool failed = false;
  for (const auto& name : names) {
    const auto loaded = _loadedBundleMap.find(name);
    if (loaded != _loadedBundleMap.end() && loaded->second && !loaded->second->isUnloaded()) {
      result[name] = loaded->second;
    } else if (const auto entry = AssetMap::TryGetBundleInfo(name)) {
      toLoad.push_back(entry);
    } else {
      // Requested names absent from the map were dropped above, so this catches a dependency that
      // has no map entry of its own. The rest of the request still goes ahead.
      const ErrorKeys keys{{"bundle_unknown", name}};
      _assetBundleLoggerWrapper->SendErrorEvent("LoadAssetBundlesAsync", "Requested unknown asset bundle", &keys);
      failed = true;
    }
  }
  if (toLoad.empty()) {
    if (onLoaded) onLoaded(result, failed ? std::optional<std::string>(kUnknownBundlesText) : std::nullopt);
    return;
  }

  const std::weak_ptr<AssetBundleService*> weak = m_self;
  auto onReceived = [weak, result, failed, onLoaded = std::move(onLoaded)](
                        const AssetBundleMap& received, const std::optional<std::string>& error) mutable {
    const auto self = weak.lock();
    if (!self || !*self) return;  // the service is gone
    AssetBundleService& service = **self;
    std::optional<std::string> text = error;
    if (failed) text = JoinErrors(error, kUnknownBundlesText);
    for (const auto& [name, bundle] : received) {
      if (!bundle) continue;
      service._loadedBundleMap[name] = bundle;
      // No count means the holders let go while the download ran. The bundle is put in the map
      // first because UnloadAssetBundle looks for it there in order to unload it.
      if (service._bundleReferenceCount.contains(name)) {
        result[name] = bundle;
      } else {
        service.UnloadAssetBundle(name, UnloadAssets::Yes);  // released while it loaded
      }
    }
    if (onLoaded) onLoaded(result, text);
  };
  // The setting is read again for each request, so switching it off bypasses an existing queue.
  // The queue receives the priority but not onProgress, the factory onProgress but not the
  // priority.
  if (DownloaderQueue && AssetBundleUtility::UseBundleQueue()) {
    DownloaderQueue->RequestAssetBundles(toLoad, std::move(onReceived), priority);
  } else {
    AssetBundleDownloaderFactory::RequestAssetBundles(std::move(toLoad), std::move(onProgress), std::move(onReceived));
  }
}

// Undoes one request. After two requests for A, which depends on B, both counts are 2; the first
// release leaves them at 1 and the second unloads both bundles.
void AssetBundleService::ReleaseAssetBundle(const std::string& bundleName, UnloadAssets unloadAssets) {
  const auto release = [&](const std::string& name) {
    const auto it = _bundleReferenceCount.find(name);
    if (it == _bundleReferenceCount.end()) return false;
    if (--it->second <= 0) UnloadAssetBundle(name, unloadAssets);
    return true;
  };
  // A bundle nobody holds stops here, so a surplus release cannot take away references that other
  // bundles have on its dependencies.
  if (!release(bundleName)) return;
  if (const auto entry = AssetMap::TryGetBundleInfo(bundleName)) {
    for (const auto& dep : entry->deps) release(dep);
  }
}

// Drops all references at once, whatever the count, and leaves dependencies alone. The count is
// erased even when the bundle is not loaded yet, which is how a load in progress learns that it is
// no longer wanted.
void AssetBundleService::UnloadAssetBundle(const std::string& bundleName, UnloadAssets unloadAssets) {
  _bundleReferenceCount.erase(bundleName);
  const auto it = _loadedBundleMap.find(bundleName);
  if (it == _loadedBundleMap.end()) return;
  if (it->second) it->second->Unload(unloadAssets);
  _loadedBundleMap.erase(it);
}

void AssetBundleService::UnloadAllAssetBundles(UnloadAssets unloadAssets) {
  for (auto& [name, bundle] : _loadedBundleMap) {
    if (bundle) bundle->Unload(unloadAssets);
  }
  _loadedBundleMap.clear();
}

std::shared_ptr<const BundleAsset> AssetBundleService::LoadAssetFromAssetBundle(
    const std::string& assetName, const std::shared_ptr<AssetBundle>& bundle, BundleAssetType type) {
  if (!bundle) return nullptr;
  auto asset = bundle->LoadAsset(assetName, type);
  if (!asset) {
    const ErrorKeys keys{{"asset_name", assetName}, {"asset_bundle", bundle->name()}};
    _assetBundleLoggerWrapper->LogException(
        "GetAssetException", "Asset bundle appears to have loaded correctly but it failed to load asset", &keys, false);
  }
  return asset;
}

std::shared_ptr<const BundleAsset> AssetBundleService::GetAsset(std::string_view assetName, BundleAssetType type) {
  AssetMapBundleRef entry;
  const bool listed = AssetMap::TryGetBundleInfoForAsset(assetName, entry);
  if (listed) {
    if (const auto loaded = TryGetLoadedAssetBundle(entry->name))
      return LoadAssetFromAssetBundle(std::string(assetName), loaded, type);
  }
  // The entry is read only after a successful lookup; an unlisted asset is reported with an empty
  // bundle name.
  const ErrorKeys keys{{"asset_name", std::string(assetName)}, {"asset_bundle", listed ? entry->name : std::string()}};
  _assetBundleLoggerWrapper->LogException(
      "GetAssetException", listed ? "Tried to load asset before loading bundle" : "Asset not found in the assetmap",
      &keys, true);
  return nullptr;
}

// Each requested name gets a key, with null where GetAsset failed, and duplicates share one key.
BundleAssetMap AssetBundleService::GetAssets(const std::vector<std::string>& assetNames, BundleAssetType type) {
  BundleAssetMap result;
  for (const auto& name : assetNames) result[name] = GetAsset(name, type);
  return result;
}

// Wraps the name in a list and unwraps the answer. Any non-empty error, even one about a
// dependency, gives a null asset; an empty error text counts as success.
void AssetBundleService::GetAssetAsync(const std::string& assetName, AssetBundleProgressEvent onProgress,
                                       AssetLoadedEvent onLoaded, BundleAssetType type) {
  GetAssetsAsync(
      {assetName}, std::move(onProgress),
      [assetName, onLoaded = std::move(onLoaded)](const BundleAssetMap& assets, const std::optional<std::string>& error) {
        if (!onLoaded) return;
        std::shared_ptr<const BundleAsset> asset;
        if (!error || error->empty()) {
          const auto it = assets.find(assetName);
          if (it != assets.end()) asset = it->second;
        }
        onLoaded(assetName, std::move(asset));
      },
      type);
}

// A bundle shared by several of the assets is requested once per call. That request holds it and
// its dependencies until ReleaseAssetBundle is called for it.
void AssetBundleService::GetAssetsAsync(const std::vector<std::string>& assetNames, AssetBundleProgressEvent onProgress,
                                        AssetsLoadedEvent onLoaded, BundleAssetType type) {
  std::vector<std::pair<std::string, AssetMapBundleRef>> remembered;
  std::vector<std::string> bundles;
  ErrorKeys missing;
  bool failed = false;
  for (const auto& name : assetNames) {
    AssetMapBundleRef entry;
    if (AssetMap::TryGetBundleInfoForAsset(name, entry)) {
      remembered.emplace_back(name, entry);
      if (std::find(bundles.begin(), bundles.end(), entry->name) == bundles.end()) bundles.push_back(entry->name);
    } else {
      const ErrorKeys keys{{"asset_name", name}};
      _assetBundleLoggerWrapper->SendErrorEvent("GetAssetAsyncError", "Asset not found in the assetmap", &keys);
      // Keys are running numbers: unlisted "hero" and "map" become 0 = "n:hero" and 1 = "n:map",
      // reported together below.
      missing[std::to_string(missing.size())] = "n:" + name;
      failed = true;
    }
  }
  if (!missing.empty()) {
    _assetBundleLoggerWrapper->LogException("GetAssetAsyncException", "Asset(s) not found in the assetmap. Check keys",
                                            &missing, true);
  }
  const std::weak_ptr<AssetBundleService*> weak = m_self;
  LoadAssetBundlesAsync(
      bundles, std::move(onProgress),
      [weak, remembered = std::move(remembered), failed, type, onLoaded = std::move(onLoaded)](
          const AssetBundleMap& received, const std::optional<std::string>& error) {
        const auto self = weak.lock();
        if (!self || !*self) return;
        std::optional<std::string> text = error;
        if (failed) text = JoinErrors(error, kUnknownAssetsText);
        BundleAssetMap result;
        // A listed asset whose bundle did not load gets a null entry, while an unlisted one has no
        // entry and shows only in the error text.
        for (const auto& [asset, entry] : remembered) {
          const auto it = received.find(entry->name);
          result[asset] = it != received.end() ? (*self)->LoadAssetFromAssetBundle(asset, it->second, type) : nullptr;
        }
        if (onLoaded) onLoaded(result, text);
      },
      BundlePriority::Medium);
}

AssetBundleDownloaderQueue* AssetBundleService::GetDownloaderQueue() {
  return DownloaderQueue.Get();
}

}  // namespace ashvale
