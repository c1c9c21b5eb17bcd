/*
 * Turns bundle requests into queued downloaders, one per bundle name, and works through them in a
 * pass run from Update. A request shares one tally among the listeners it adds and calls back
 * once, when the last of its bundles has reported. The pass frees the slots of finished
 * downloaders, starts waiting ones by priority up to the slot limit, then drops, requeues or gives
 * up the finished ones. A start runs one attempt, which ends in Finish, and the next pass reads
 * the flags set there.
 */
#include "assets/AssetBundleDownloaderQueue.h"

#include <algorithm>
#include <set>

#include "assets/AssetBundle.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetBundleWebRequest.h"

namespace ashvale {

AssetBundleDownloaderFromQueue::AssetBundleDownloaderFromQueue(AssetMapBundleRef bundle,
                                                               std::shared_ptr<AssetBundleLoggerWrapper> logger)
    : _bundleInfo(std::move(bundle)), _assetBundleLoggerWrapper(std::move(logger)) {
  if (!_assetBundleLoggerWrapper) _assetBundleLoggerWrapper = AssetBundleLoggerWrapper::CreateFallback();
}

void AssetBundleDownloaderFromQueue::AddListeners(AssetBundleFinishedEvent onFinished) {
  if (onFinished) _downloadListeners.push_back(std::move(onFinished));
}

void AssetBundleDownloaderFromQueue::Run(platform::Component& host) {
  m_host = &host;
  // Set before the routine starts, because the attempt may finish inside StartRoutine. It stays
  // set after the attempt ends, which keeps the pass from starting a finished downloader again
  // before Stop clears it.
  isRunning = true;
  m_routine = host.StartRoutine(Attempt(shared_from_this()));
}

// Resets the state flags so that the pass can start this downloader again. Listeners, queueRetries
// and forceDownload are kept, so a later attempt reports to the same listeners.
void AssetBundleDownloaderFromQueue::Stop() {
  isRunning = false;
  isDone = false;
  hasError = false;
  if (m_host && m_routine) m_host->StopRoutine(m_routine);
  m_routine = {};
}

// cacheInService is true only for a bundle this attempt loaded itself; one found in the service's
// table is neither stored again nor counted in analytics.
void AssetBundleDownloaderFromQueue::Finish(std::shared_ptr<AssetBundle> bundle, bool cacheInService) {
  const std::string& name = _bundleInfo->name;
  const char* source = isBaked ? "file" : "remote";
  std::optional<std::string> error;
  if (bundle) {
    if (cacheInService) {
      if (IAssetBundleService* service = AssetBundleDownloaderFactory::Service())
        service->CacheLoadedAssetBundle(name, bundle);
      // The attempt number counts from 1: with a maximum of 5 and queueRetries at 3, two attempts
      // have failed and this one is 5 - 3 + 1 = 3.
      if (AssetBundleUtility::EnableNimbrelAnalytics())
        _assetBundleLoggerWrapper->SendAnalyticsEvent(name, source, true,
                                                      AssetBundleUtility::MaxBundleRetries() - queueRetries + 1);
    }
    hasError = false;
  } else {
    error = "Failed to load bundle " + name + " from " + source;
    hasError = true;
  }
  isDone = true;
  // The loop runs on a copy, since a listener that calls AddListeners on this downloader would
  // otherwise change the vector under it.
  const auto listeners = _downloadListeners;
  for (const auto& listener : listeners) listener(name, bundle, error);
}

// The body does not use self: held in the coroutine frame, it keeps the downloader alive while the
// routine is suspended, as the frame otherwise stores only a plain this.
platform::Routine AssetBundleDownloaderFromQueue::Attempt(std::shared_ptr<AssetBundleDownloaderFromQueue> self) {
  const std::string name = _bundleInfo->name;
  isBaked = AssetBundleUtility::IsAssetBundleBaked(_bundleInfo.get());
  const bool cached = AssetBundleUtility::IsAssetBundleCached(name);
  IAssetBundleService* service = AssetBundleDownloaderFactory::Service();
  if (auto loaded = service ? service->TryGetLoadedAssetBundle(name) : nullptr) {
    Finish(std::move(loaded), false);
    co_return;
  }
  if (isBaked && !forceDownload) {
    co_await platform::NextFrame{};
    std::string reason;
    auto bundle = AssetBundle::LoadFromFile(name, AssetBundleDownloader::GetLocalUrl(name), reason);
    if (bundle) {
      Finish(std::move(bundle), true);
      co_return;
    }
    // Other code may have put the bundle in the service's table during the frame wait, so a failed
    // file load looks there again before it counts as a failure.
    service = AssetBundleDownloaderFactory::Service();
    if (auto loaded = service ? service->TryGetLoadedAssetBundle(name) : nullptr) {
      Finish(std::move(loaded), false);
      co_return;
    }
    errorMessage = std::string(AssetBundleDownloader::kFileRequestName) + " internal error";
    _assetBundleLoggerWrapper->LogWarning("Packaged asset bundle " + name + " does not load: " + reason);
    Finish(nullptr, false);
    co_return;
  }
  // A cached bundle goes on even with downloads disabled; the last argument of the request below
  // then carries that setting.
  if (!cached && !AssetBundleUtility::IsAssetBundleDownloadEnabled()) {
    errorMessage = "downloads are disabled";
    Finish(nullptr, false);
    co_return;
  }
  AssetBundleWebRequest request(AssetBundleDownloader::GetRemoteUrl(name), name, _bundleInfo->version, _bundleInfo->crc,
                                _bundleInfo->bytes, AssetBundleUtility::Timeouts().bundleSeconds,
                                AssetBundleUtility::IsAssetBundleDownloadEnabled());
  request.SendWebRequest();
  // The request lives in the coroutine frame, so the reference in the lambda stays valid across
  // the wait. A request that is done at once skips the wait.
  if (!request.isDone()) co_await platform::WaitUntil{[&request] { return request.isDone(); }};
  service = AssetBundleDownloaderFactory::Service();
  if (auto loaded = service ? service->TryGetLoadedAssetBundle(name) : nullptr) {
    Finish(std::move(loaded), false);
    co_return;
  }
  if (request.isNetworkError() || request.isHttpError()) {
    errorMessage = request.error();
  } else if (auto bundle = request.bundle()) {
    Finish(std::move(bundle), true);
    co_return;
  } else {
    _assetBundleLoggerWrapper->LogWarning(request.dataError());
    errorMessage = std::string(AssetBundleWebRequest::kName) + " internal error";
  }
  Finish(nullptr, false);
}

void AssetBundleDownloaderQueue::Awake() {
  maxActiveDownloads = AssetBundleUtility::MaxConcurrentDownloads();
  if (!_assetBundleLoggerWrapper) _assetBundleLoggerWrapper = AssetBundleLoggerWrapper::CreateFallback();
}

std::shared_ptr<AssetBundleDownloaderFromQueue> AssetBundleDownloaderQueue::Find(const std::string& bundleName) const {
  for (const auto& downloader : downloaders) {
    if (downloader->BundleInfo()->name == bundleName) return downloader;
  }
  return nullptr;
}

void AssetBundleDownloaderQueue::RequestAssetBundles(const std::vector<AssetMapBundleRef>& bundles,
                                                     AssetBundlesLoadedEvent onLoaded, BundlePriority priority) {
  struct Request {
    AssetBundleMap requestedBundles;
    std::set<std::string, std::less<>> reported;
    std::size_t expected = 0;
    bool didAnyFail = false;
    bool completed = false;
    AssetBundlesLoadedEvent onLoaded;
  };
  auto request = std::make_shared<Request>();
  request->onLoaded = std::move(onLoaded);
  // Keying by name merges duplicates: a list of A, A, B gives expected = 2, which matches the set
  // of reported names.
  for (const auto& entry : bundles) request->requestedBundles[entry->name] = nullptr;
  request->expected = request->requestedBundles.size();
  for (const auto& entry : bundles) {
    auto downloader = Find(entry->name);
    if (!downloader) {
      downloader = std::make_shared<AssetBundleDownloaderFromQueue>(entry, _assetBundleLoggerWrapper);
      downloader->priority = priority;
      downloader->queueRetries = AssetBundleUtility::MaxBundleRetries();
      downloaders.push_back(downloader);
    }
    // A later request can raise the priority of a queued bundle but not lower it.
    if (static_cast<int>(priority) > static_cast<int>(downloader->priority)) downloader->priority = priority;
    downloader->AddListeners([request](const std::string& name, std::shared_ptr<AssetBundle> bundle,
                                       const std::optional<std::string>&) {
      if (request->completed) return;
      if (!bundle) request->didAnyFail = true;
      request->requestedBundles[name] = std::move(bundle);
      // Each bundle counts once, however often its attempts report.
      request->reported.insert(name);
      if (request->reported.size() < request->expected) return;
      request->completed = true;
      const std::optional<std::string> error =
          request->didAnyFail ? std::optional<std::string>(AssetBundleDownloaderFactory::kFailedText) : std::nullopt;
      if (request->onLoaded) request->onLoaded(request->requestedBundles, error);
    });
  }
}

void AssetBundleDownloaderQueue::IterateDownloaderQueue() {
  std::vector<std::shared_ptr<AssetBundleDownloaderFromQueue>> failed;
  std::vector<std::shared_ptr<AssetBundleDownloaderFromQueue>> succeeded;
  for (const auto& downloader : downloaders) {
    if (!downloader->isDone) continue;
    // Slots are freed here and not in Finish. Each finished downloader leaves the list or has
    // isDone cleared later in this pass, so an attempt gives back its slot once.
    --activeDownloads;
    (downloader->hasError ? failed : succeeded).push_back(downloader);
  }

  for (const BundlePriority priority : BundlePriorityValues) {
    // Starting a downloader may finish it at once; iterate over a copy.
    const auto queued = downloaders;
    for (const auto& downloader : queued) {
      if (downloader->priority != priority) continue;
      if (activeDownloads >= maxActiveDownloads) break;
      if (downloader->isRunning) continue;
      ++activeDownloads;
      downloader->Run(*this);
    }
  }

  const auto remove = [this](const std::shared_ptr<AssetBundleDownloaderFromQueue>& downloader) {
    downloaders.erase(std::remove(downloaders.begin(), downloaders.end(), downloader), downloaders.end());
  };
  for (const auto& downloader : succeeded) remove(downloader);
  // Failed downloaders rejoin at the back, after the start loop has run, so a retry waits for a
  // later pass and lets queued bundles of the same priority go first.
  for (const auto& downloader : failed) {
    remove(downloader);
    downloader->Stop();
    --downloader->queueRetries;
    if (downloader->queueRetries >= 1) {
      downloaders.push_back(downloader);
    } else if (downloader->isBaked && !downloader->forceDownload) {
      // A packaged bundle that used up its file attempts gets a second full count for downloading.
      // With a maximum of 5 that makes up to 10 attempts before giving up.
      downloader->queueRetries = AssetBundleUtility::MaxBundleRetries();
      downloader->forceDownload = true;
      downloaders.push_back(downloader);
    } else {
      const std::string& name = downloader->BundleInfo()->name;
      const char* source = downloader->isBaked ? "file" : "remote";
      if (AssetBundleUtility::EnableNimbrelAnalytics()) {
        _assetBundleLoggerWrapper->SendAnalyticsEvent(name, source, false,
                                                      AssetBundleUtility::MaxBundleRetries() - downloader->queueRetries);
      } else if (downloader->isBaked) {
        _assetBundleLoggerWrapper->LogException("AssetBundleLocalAbort",
                                                "Giving up loading asset bundle from file. Abort.", nullptr, true);
      } else {
        _assetBundleLoggerWrapper->LogException("AssetBundleDownloadAbort",
                                                "Giving up downloading asset bundle. Abort.", nullptr, true);
      }
    }
  }
}

}  // namespace ashvale
