#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/IAssetBundleService.h"
#include "assets/images/ImageDownloader.h"
#include "features/liveevents/IQVExperimentApi.h"
#include "features/liveevents/QVEventDefinition.h"

namespace ashvale {

class IPersistencyService;
class Logger;

// The live-event manager: the experiment seam it asks first and the steps that prepare a fetched
// event record (China adjustments, the quick event, the pictures and the asset bundles). Static;
// main thread only.
class QVEventManager {
 public:
  enum class EventFetchStatus : std::int32_t {
    NotInitialized = 0,
    Initialized = 1,
    InProgress = 2,
    Success = 3,
    ClientNeedsUpdate = 4,
    Error = 5,
    BundleFailed = 6,
    Holdout = 7,
    Expired = 8,
    NakamaError = 9,
  };

  struct CustomEventInitializationResponse {
    std::shared_ptr<QVEventDefinition> definition;
    EventFetchStatus status = EventFetchStatus::NotInitialized;
  };

  struct VireqVariantInfo {
    std::string eventVariant;
    std::string dataVariant;
  };

  // Installs the experiment source that never delivers an event.
  static void Init();
  // The installed experiment source (none before Init).
  static IQVExperimentApi* ExperimentApi() { return s_experimentApi.get(); }
  static std::string GetEnvironment();
  static std::optional<std::string> GetDefaultEventEnvironment() { return std::nullopt; }
  static VireqVariantInfo GetVariantInfo();

  // China adjustments, in place, before the definition is built: a record whose first tier has no
  // per-level rewards and whose name begins with a known prefix gets that event's wide teaser (when
  // its own is missing, empty or "event_data/") and the tiers of "ExtraEventData/<prefix>_tiers".
  static void UpdateEventForChina(QVLiveEventResponse& record);
  static constexpr std::size_t kChinaEventCount = 18;
  struct ChinaEvent {
    const char* prefix;
    const char* wideTeaserPath;
  };
  static const ChinaEvent (&ChinaEvents())[kChinaEventCount];

  // The quick event of a Grinding record naming one ("QuickEventData/<name>"), with the main
  // record's start and end; none otherwise. Throws LiveEventRecordError for a missing or bad asset.
  static std::shared_ptr<QVEventDefinition> LoadCurrentQuickEvent(const QVLiveEventResponse& record);

  // Starts the four picture downloads; each texture lands on the definition.
  static void FetchEventTeaserAndButtonAssets(const std::shared_ptr<QVEventDefinition>& definition);
  // A picture by its address. Only addresses under the configured picture host are fetched; an
  // empty address fails with "null", any other refused address with a log line and the address.
  static void GetImage(const std::string& url, ImageDownloader::SuccessCallback onSuccess,
                       ImageDownloader::FailureCallback onFailure);
  // The base every picture address must start with: "https://host[:port]/..." or, on this machine
  // only, "http://127.0.0.1:port/..."; none (the default) refuses every picture. False (and
  // unchanged) for a base of another form.
  static bool SetPictureHost(std::optional<std::string> base);
  static bool IsAllowedPictureUrl(std::string_view url);

  // Loads the bundles of the event level and checks every reward template; calls back once with
  // Success or BundleFailed.
  using LevelBundleLoader = std::function<void(
      const std::string& levelId,
      std::function<void(const AssetBundleMap& bundles, const std::optional<std::string>& error)> done)>;
  using TemplateExists = std::function<bool(std::string_view name)>;
  static void LoadAllRequiredAssetBundlesForEvent(
      const std::shared_ptr<QVEventDefinition>& definition,
      std::function<void(const CustomEventInitializationResponse&)> callback);

  // Seams of the loading steps; none goes back to the game's own (level bundles, templates,
  // built-in texts, the registered preference store).
  static void SetLevelBundleLoader(LevelBundleLoader loader) { s_levelBundleLoader = std::move(loader); }
  static void SetTemplateExists(TemplateExists exists) { s_templateExists = std::move(exists); }
  using TextAssetSource = std::function<std::optional<std::string>(std::string_view key)>;
  static void SetTextAssetSource(TextAssetSource source) { s_textAssets = std::move(source); }
  static void SetImageDownloader(std::unique_ptr<ImageDownloader> downloader) {
    s_imageDownloader = std::move(downloader);
  }
  // Back to the start (no experiment source, no downloader, default seams, no picture host).
  static void Reset();

  static Logger& _log();

 private:
  static std::optional<std::string> LoadTextAsset(std::string_view key);

  static inline std::unique_ptr<IQVExperimentApi> s_experimentApi;
  static inline std::unique_ptr<ImageDownloader> s_imageDownloader;
  static inline std::optional<std::string> s_pictureHost;
  static inline LevelBundleLoader s_levelBundleLoader;
  static inline TemplateExists s_templateExists;
  static inline TextAssetSource s_textAssets;
};

}  // namespace ashvale
