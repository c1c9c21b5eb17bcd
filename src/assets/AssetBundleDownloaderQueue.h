#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/IAssetBundleService.h"
#include "assets/AssetBundleDownloader.h"
#include "platform/engine/Component.h"

namespace ashvale {

// One bundle in the download queue: one attempt per start, retried by the queue's pass.
class AssetBundleDownloaderFromQueue : public std::enable_shared_from_this<AssetBundleDownloaderFromQueue> {
 public:
  AssetBundleDownloaderFromQueue(AssetMapBundleRef bundle, std::shared_ptr<AssetBundleLoggerWrapper> logger);

  void AddListeners(AssetBundleFinishedEvent onFinished);
  // Starts one attempt as a routine on the host component.
  void Run(platform::Component& host);
  void Stop();
  const AssetMapBundleRef& BundleInfo() const { return _bundleInfo; }

  std::int32_t queueRetries = 5;
  bool forceDownload = false;
  bool isRunning = false;
  bool isDone = false;
  bool hasError = false;
  bool isBaked = false;
  bool isCached = false;
  BundlePriority priority = BundlePriority::Low;
  std::string errorMessage;

 private:
  platform::Routine Attempt(std::shared_ptr<AssetBundleDownloaderFromQueue> self);
  void Finish(std::shared_ptr<AssetBundle> bundle, bool cacheInService);

  AssetMapBundleRef _bundleInfo;
  std::vector<AssetBundleFinishedEvent> _downloadListeners;
  std::shared_ptr<AssetBundleLoggerWrapper> _assetBundleLoggerWrapper;
  platform::Component* m_host = nullptr;
  platform::RoutineHandle m_routine;
};

// Runs several bundle downloads at once, higher priorities first, and retries failed ones from its
// per-frame pass. A component on the object "AssetBundleService", which survives scene loads.
class AssetBundleDownloaderQueue final : public platform::Component {
 public:
  static constexpr std::array<BundlePriority, 3> BundlePriorityValues = {BundlePriority::High, BundlePriority::Medium,
                                                                         BundlePriority::Low};

  AssetBundleDownloaderQueue() : Component(platform::Ticks::Update) {}

  void RequestAssetBundles(const std::vector<AssetMapBundleRef>& bundles, AssetBundlesLoadedEvent onLoaded,
                           BundlePriority priority);
  std::int32_t ActiveDownloadSlots() const { return activeDownloads; }
  std::int32_t AvailableDownloadSlots() const { return maxActiveDownloads - activeDownloads; }
  void SetMaxConcurrentDownloads(std::int32_t count) { maxActiveDownloads = count; }
  bool IsEmpty() const { return downloaders.empty(); }
  void SetLogger(std::shared_ptr<AssetBundleLoggerWrapper> logger) { _assetBundleLoggerWrapper = std::move(logger); }
  // The queued downloader of the bundle, or none.
  std::shared_ptr<AssetBundleDownloaderFromQueue> Find(const std::string& bundleName) const;

  void IterateDownloaderQueue();

 protected:
  void Awake() override;
  void Update() override { IterateDownloaderQueue(); }

 private:
  std::shared_ptr<AssetBundleLoggerWrapper> _assetBundleLoggerWrapper;
  std::vector<std::shared_ptr<AssetBundleDownloaderFromQueue>> downloaders;  // in queue order, one per name
  std::int32_t maxActiveDownloads = 3;
  std::int32_t activeDownloads = 0;
};

}  // namespace ashvale
