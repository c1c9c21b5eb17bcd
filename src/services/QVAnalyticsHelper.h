#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"

namespace ashvale {

// One analytics event as it is handed to the analytics service: its name and its data map.
struct AnalyticsEvent {
  std::string name;
  std::map<std::string, std::string> data;
};

// Builds the game's analytics events. Until the analytics service is attached with SetSender, the
// events are kept (the newest kSentEventLimit) so that what would be sent can be inspected.
// Safe to call from any thread.
class QVAnalyticsHelper {
 public:
  using Sender = std::function<void(const AnalyticsEvent& event)>;

  static constexpr const char* kErrorEventName = "game_error";
  static constexpr std::size_t kSentEventLimit = 256;

  // The event "game_error" with "name" and "message", "tag" when the tag is not empty, and every
  // entry of the keys (an entry named "name", "message" or "tag" replaces that value).
  static void SendErrorEvent(const std::string& name, const std::string& message, const std::string& tag = {},
                             const ErrorKeys* keys = nullptr);

  // The event "clear_asset_cache" with "current_version" and "previous_version": the cached bundles
  // were flushed because the remote flush number rose.
  static void SendAssetCacheClearedEvent(std::int32_t previousVersion, std::int32_t currentVersion);
  // The event "asset_map_version" with "version": the asset map the start-up loaded.
  static void SendAssetMapLoadedEvent(std::int64_t version);

  // The event "save" with "type" = the type text (a short code of what happened to a save).
  static void SendSaveEvent(const std::string& type);

  // Where events go from now on; nullptr keeps them here again.
  static void SetSender(Sender sender);
  static std::vector<AnalyticsEvent> SentEvents();
  static void ClearSentEvents();

 private:
  static void Send(AnalyticsEvent event);
};

}  // namespace ashvale
