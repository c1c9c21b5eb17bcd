#include "assets/AssetBundleDownloader.h"

#include "assets/AssetBundle.h"
#include "assets/AssetBundleNames.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetBundleWebRequest.h"
#include "assets/AssetMap.h"
#include "core/ContextSlot.h"
#include "core/SceneAttachment.h"

namespace ashvale {

float ProgressFraction(std::uint64_t done, std::uint64_t total) {
  if (total == 0) return 1.0f;
  return static_cast<float>(static_cast<double>(done) / static_cast<double>(total));
}

AssetBundleDownloader::AssetBundleDownloader(AssetMapBundleRef bundle, std::shared_ptr<AssetBundleLoggerWrapper> logger)
    : _bundleInfo(std::move(bundle)), _assetBundleLoggerWrapper(std::move(logger)) {
  if (!_assetBundleLoggerWrapper) _assetBundleLoggerWrapper = AssetBundleLoggerWrapper::CreateFallback();
}

void AssetBundleDownloader::AddListeners(AssetBundleProgressEvent onProgress, AssetBundleFinishedEvent onFinished) {
  if (onProgress) _progressListeners.push_back(std::move(onProgress));
  if (onFinished) _downloadListeners.push_back(std::move(onFinished));
}

void AssetBundleDownloader::Run() {
  if (m_isRunning) return;
  m_isRunning = true;
  SceneAttachment::AttachRoutine(RunRoutine(shared_from_this()));
}

std::string AssetBundleDownloader::GetRemoteUrl(const std::string& bundleName) {
  if (!IsSafeBundleName(bundleName)) return {};
  return AssetBundleUtility::EndPointUrl() + "/" + std::to_string(AssetMap::GetVersion()) + "/" + bundleName;
}

std::filesystem::path AssetBundleDownloader::GetLocalUrl(const std::string& bundleName) {
  return AssetBundleUtility::GetPathToStreamingAssetsBundle(bundleName);
}

void AssetBundleDownloader::ReportProgress(float progress, std::uint64_t bytes, std::int32_t cachedRemaining) {
  const AssetBundleProgressEventData data{progress, bytes, _bundleInfo->name, cachedRemaining};
  const auto listeners = _progressListeners;
  for (const auto& listener : listeners) listener(data);
}

void AssetBundleDownloader::Finish(std::shared_ptr<AssetBundle> bundle, const std::optional<std::string>& error) {
  m_isDone = true;
  m_hasError = !bundle;
  const auto listeners = _downloadListeners;
  for (const auto& listener : listeners) listener(_bundleInfo->name, bundle, error);
}

void AssetBundleDownloader::Succeed(std::shared_ptr<AssetBundle> bundle, bool cacheInService, bool baked, int tries) {
  IAssetBundleService* service = AssetBundleDownloaderFactory::Service();
  if (cacheInService) {
    if (service) service->CacheLoadedAssetBundle(_bundleInfo->name, bundle);
    if (AssetBundleUtility::EnableNimbrelAnalytics())
      _assetBundleLoggerWrapper->SendAnalyticsEvent(_bundleInfo->name, baked ? "file" : "remote", true, tries);
    ReportProgress(1.0f, _bundleInfo->bytes, 0);
  }
  Finish(std::move(bundle), std::nullopt);
}

platform::Routine AssetBundleDownloader::RunRoutine(std::shared_ptr<AssetBundleDownloader> self) {
  co_await self->Attempts();
  if (!self->m_isDone) {
    self->_assetBundleLoggerWrapper->LogException(
        "AssetBundleUnexpectedException",
        "Request finished but was not marked as done! This is a bug in the assetbundle-service.", nullptr, true);
  }
}

platform::Routine AssetBundleDownloader::Attempts() {
  const std::string name = _bundleInfo->name;
  const bool baked = AssetBundleUtility::IsAssetBundleBaked(_bundleInfo.get());
  const bool cached = AssetBundleUtility::IsAssetBundleCached(name);
  const std::int32_t cachedRemaining = cached ? 1 : 0;
  ReportProgress(0.0f, 0, cachedRemaining);

  int tries = 0;
  bool fromFile = baked;
  int triesLeft = baked || cached ? 5 : 10;
  ErrorKeys errors;
  while (true) {
    IAssetBundleService* service = AssetBundleDownloaderFactory::Service();
    if (service) {
      if (auto loaded = service->TryGetLoadedAssetBundle(name)) {
        Succeed(std::move(loaded), false, baked, tries);
        co_return;
      }
    }
    std::optional<std::string> error;
    std::shared_ptr<AssetBundle> bundle;
    bool alreadyHeld = false;
    ++tries;
    if (fromFile) {
      co_await platform::NextFrame{};  // the file is read in the frame after the request
      std::string reason;
      bundle = AssetBundle::LoadFromFile(name, GetLocalUrl(name), reason);
      if (!bundle) {
        service = AssetBundleDownloaderFactory::Service();
        if (auto loaded = service ? service->TryGetLoadedAssetBundle(name) : nullptr) {
          bundle = std::move(loaded);
          alreadyHeld = true;
        } else {
          _assetBundleLoggerWrapper->LogWarning("Packaged asset bundle " + name + " does not load: " + reason);
          error = std::string(kFileRequestName) + " internal error";
        }
      }
    } else if (!cached && !AssetBundleUtility::IsAssetBundleDownloadEnabled()) {
      triesLeft = 0;
      error = "downloads are disabled";
    } else {
      AssetBundleWebRequest request(GetRemoteUrl(name), name, _bundleInfo->version, _bundleInfo->crc,
                                    _bundleInfo->bytes, AssetBundleUtility::Timeouts().bundleSeconds,
                                    AssetBundleUtility::IsAssetBundleDownloadEnabled());
      request.SendWebRequest();
      while (!request.isDone()) {
        ReportProgress(request.downloadProgress(), request.downloadedBytes(), cachedRemaining);
        co_await platform::NextFrame{};
      }
      service = AssetBundleDownloaderFactory::Service();
      if (auto loaded = service ? service->TryGetLoadedAssetBundle(name) : nullptr) {
        Succeed(std::move(loaded), false, baked, tries);
        co_return;
      }
      if (request.isNetworkError() || request.isHttpError()) {
        error = request.error();
      } else if (!(bundle = request.bundle())) {
        _assetBundleLoggerWrapper->LogWarning(request.dataError());
        error = std::string(AssetBundleWebRequest::kName) + " internal error";
      }
    }
    if (bundle) {
      Succeed(std::move(bundle), !alreadyHeld, baked, tries);
      co_return;
    }

    ReportProgress(0.0f, 0, cachedRemaining);
    --triesLeft;
    if (triesLeft >= 1) {
      co_await platform::WaitForSeconds{fromFile ? kRetryStepSeconds : tries * kRetryStepSeconds};
      continue;
    }
    if (AssetBundleUtility::EnableNimbrelAnalytics()) {
      _assetBundleLoggerWrapper->SendAnalyticsEvent(name, baked ? "file" : "remote", false, tries);
    } else {
      errors[fromFile ? "AssetBundleLocalFail" : "AssetBundleDownloadFail"] = error.value_or("");
      if (baked) {
        _assetBundleLoggerWrapper->LogException("AssetBundleLocalAbort", "Giving up loading asset bundle from file. Abort.",
                                                &errors, true);
      } else {
        _assetBundleLoggerWrapper->LogException("AssetBundleDownloadAbort", "Giving up downloading asset bundle. Abort.",
                                                &errors, true);
      }
    }
    if (fromFile) {
      fromFile = false;
      triesLeft = 10;
      co_await platform::NextFrame{};
      continue;
    }
    ReportProgress(1.0f, 0, 0);
    Finish(nullptr, error);
    co_return;
  }
}

// One request of the factory: its bundles, their downloaders and its progress in bytes.
struct AssetBundleDownloaderFactory::Request {
  std::vector<AssetMapBundleRef> bundles;
  AssetBundleProgressEvent onProgress;
  AssetBundlesLoadedEvent onLoaded;
  float totalProgress = 0.0f;
  std::uint64_t currentBytes = 0;
  std::uint64_t totalBytes = 0;
  std::int32_t numCachedBundlesInRequest = 0;
  std::map<std::string, bool, std::less<>> isBundleCached;
  bool didAnyFail = false;
  AssetBundleMap requestedBundles;
  std::vector<std::shared_ptr<AssetBundleDownloader>> downloaders;
};

platform::RoutineHandle AssetBundleDownloaderFactory::RequestAssetBundles(std::vector<AssetMapBundleRef> bundles,
                                                                          AssetBundleProgressEvent onProgress,
                                                                          AssetBundlesLoadedEvent onLoaded) {
  auto request = std::make_shared<Request>();
  request->bundles = std::move(bundles);
  request->onProgress = std::move(onProgress);
  request->onLoaded = std::move(onLoaded);
  return SceneAttachment::AttachRoutine(RequestRoutine(std::move(request)));
}

platform::Routine AssetBundleDownloaderFactory::RequestRoutine(std::shared_ptr<Request> request) {
  request->totalBytes = AssetBundleUtility::GetTotalBytes(request->bundles);
  const std::weak_ptr<Request> weak = request;
  const auto relay = [weak](const AssetBundleProgressEventData& report) {
    const auto self = weak.lock();
    if (!self) return;
    const std::uint64_t bytes = self->currentBytes + report.bytes;
    self->totalProgress = ProgressFraction(bytes, self->totalBytes);
    if (self->onProgress)
      self->onProgress({self->totalProgress, bytes, report.bundleName, self->numCachedBundlesInRequest});
  };
  for (const auto& entry : request->bundles) {
    const std::string& name = entry->name;
    request->requestedBundles[name] = nullptr;
    const bool cached = AssetBundleUtility::IsAssetBundleCached(name);
    request->isBundleCached[name] = cached;
    if (cached) ++request->numCachedBundlesInRequest;
    auto& downloader = Held().activeDownloads[name];
    // A finished downloader never reports again, so a new request gets a fresh one.
    if (!downloader || downloader->isDone()) downloader = std::make_shared<AssetBundleDownloader>(entry, Logger());
    const std::uint64_t entryBytes = entry->bytes;
    downloader->AddListeners(relay, [weak, entryBytes](const std::string& bundleName, std::shared_ptr<AssetBundle> bundle,
                                                        const std::optional<std::string>&) {
      const auto self = weak.lock();
      if (!self) return;
      if (self->isBundleCached[bundleName]) --self->numCachedBundlesInRequest;
      if (!bundle) self->didAnyFail = true;
      self->requestedBundles[bundleName] = std::move(bundle);
      self->currentBytes += entryBytes;
      self->totalProgress = ProgressFraction(self->currentBytes, self->totalBytes);
      if (self->onProgress)
        self->onProgress({self->totalProgress, self->currentBytes, bundleName, self->numCachedBundlesInRequest});
    });
    request->downloaders.push_back(downloader);
  }

  // Bundles from local sources first, one at a time, then the rest.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& downloader : request->downloaders) {
      const auto& entry = downloader->BundleInfo();
      const bool local =
          request->isBundleCached[entry->name] || AssetBundleUtility::IsAssetBundleBaked(entry.get());
      if (local != (pass == 0)) continue;
      if (!downloader->isRunning()) downloader->Run();
      if (!downloader->isDone()) co_await platform::WaitUntil{[downloader] { return downloader->isDone(); }};
    }
  }

  for (const auto& downloader : request->downloaders) {
    const auto it = Held().activeDownloads.find(downloader->BundleInfo()->name);
    if (it != Held().activeDownloads.end() && it->second->isDone()) Held().activeDownloads.erase(it);
  }
  const std::optional<std::string> error =
      request->didAnyFail ? std::optional<std::string>(kFailedText) : std::nullopt;
  if (request->onLoaded) request->onLoaded(request->requestedBundles, error);
}

AssetBundleDownloaderFactory::Kept& AssetBundleDownloaderFactory::Held() { return ContextSlot<Kept>::Current(); }

void AssetBundleDownloaderFactory::SetLogger(std::shared_ptr<AssetBundleLoggerWrapper> logger) {
  Held().logger = std::move(logger);
}

const std::shared_ptr<AssetBundleLoggerWrapper>& AssetBundleDownloaderFactory::Logger() {
  if (!Held().logger) Held().logger = AssetBundleLoggerWrapper::CreateFallback();
  return Held().logger;
}

}  // namespace ashvale
