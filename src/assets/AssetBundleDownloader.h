#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IAssetBundleService.h"
#include "assets/AssetBundleLogger.h"
#include "assets/AssetMapObject.h"
#include "platform/engine/Routine.h"

namespace ashvale {

using AssetBundleFinishedEvent = std::function<void(const std::string& bundleName, std::shared_ptr<AssetBundle> bundle,
                                                    const std::optional<std::string>& error)>;

// Loads one bundle: from the packaged files when it is baked (5 tries, 0.3141 s apart, then on to
// downloading), else from the versioned cache or the content network (10 tries in all; before try
// n+1 it waits n x 0.3141 s). Its routine runs on the scene attachment.
class AssetBundleDownloader : public std::enable_shared_from_this<AssetBundleDownloader> {
 public:
  static constexpr double kRetryStepSeconds = 0.3141;
  static constexpr const char* kFileRequestName = "AssetBundleFileRequest";

  AssetBundleDownloader(AssetMapBundleRef bundle, std::shared_ptr<AssetBundleLoggerWrapper> logger);

  void AddListeners(AssetBundleProgressEvent onProgress, AssetBundleFinishedEvent onFinished);
  void Run();
  bool isRunning() const { return m_isRunning; }
  bool isDone() const { return m_isDone; }
  bool hasError() const { return m_hasError; }
  const AssetMapBundleRef& BundleInfo() const { return _bundleInfo; }

  // "{endpoint}/{map version}/{bundle name}"; empty for an unsafe name.
  static std::string GetRemoteUrl(const std::string& bundleName);
  static std::filesystem::path GetLocalUrl(const std::string& bundleName);

 private:
  platform::Routine RunRoutine(std::shared_ptr<AssetBundleDownloader> self);
  platform::Routine Attempts();
  void ReportProgress(float progress, std::uint64_t bytes, std::int32_t cachedRemaining);
  void Succeed(std::shared_ptr<AssetBundle> bundle, bool cacheInService, bool baked, int tries);
  void Finish(std::shared_ptr<AssetBundle> bundle, const std::optional<std::string>& error);

  bool m_isRunning = false;
  bool m_isDone = false;
  bool m_hasError = false;
  AssetMapBundleRef _bundleInfo;
  std::vector<AssetBundleProgressEvent> _progressListeners;
  std::vector<AssetBundleFinishedEvent> _downloadListeners;
  std::shared_ptr<AssetBundleLoggerWrapper> _assetBundleLoggerWrapper;
};

// Loads the bundles of a request one after the other, those from local sources (baked or cached)
// first, and reports progress in bytes. Downloaders are shared by requests while they run.
class AssetBundleDownloaderFactory {
 public:
  static constexpr const char* kFailedText = "failed to download one or more asset bundles";

  static platform::RoutineHandle RequestAssetBundles(std::vector<AssetMapBundleRef> bundles,
                                                     AssetBundleProgressEvent onProgress,
                                                     AssetBundlesLoadedEvent onLoaded);
  static void SetLogger(std::shared_ptr<AssetBundleLoggerWrapper> logger);
  static const std::shared_ptr<AssetBundleLoggerWrapper>& Logger();
  // The service whose loaded-bundle table the downloaders read and fill.
  static void SetService(IAssetBundleService* service) { Held().service = service; }
  static IAssetBundleService* Service() { return Held().service; }
  static std::size_t ActiveDownloadCount() { return Held().activeDownloads.size(); }

  // The running downloaders by bundle, the logger and the service: those of the game context in
  // use, else the process ones; new ones have none.
  struct Kept {
    std::map<std::string, std::shared_ptr<AssetBundleDownloader>, std::less<>> activeDownloads;
    std::shared_ptr<AssetBundleLoggerWrapper> logger;
    IAssetBundleService* service = nullptr;
  };

 private:
  struct Request;
  static platform::Routine RequestRoutine(std::shared_ptr<Request> request);
  static Kept& Held();
};

// The fraction done, with a total of 0 bytes counting as all done.
float ProgressFraction(std::uint64_t done, std::uint64_t total);

}  // namespace ashvale
