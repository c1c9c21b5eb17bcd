#include "services/QVAnalyticsHelper.h"

#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace ashvale {
namespace {

struct HelperState {
  std::mutex mutex;
  QVAnalyticsHelper::Sender sender;
  std::deque<AnalyticsEvent> sent;
};

HelperState& State() {
  static HelperState state;
  return state;
}

}  // namespace

void QVAnalyticsHelper::SendErrorEvent(const std::string& name, const std::string& message, const std::string& tag,
                                       const ErrorKeys* keys) {
  AnalyticsEvent event{kErrorEventName, {{"name", name}, {"message", message}}};
  if (!tag.empty()) event.data["tag"] = tag;
  if (keys) {
    for (const auto& [key, value] : *keys) event.data[key] = value;
  }
  Send(std::move(event));
}

void QVAnalyticsHelper::SendAssetCacheClearedEvent(std::int32_t previousVersion, std::int32_t currentVersion) {
  Send(AnalyticsEvent{
      "clear_asset_cache",
      {{"current_version", std::to_string(currentVersion)}, {"previous_version", std::to_string(previousVersion)}}});
}

void QVAnalyticsHelper::SendAssetMapLoadedEvent(std::int64_t version) {
  Send(AnalyticsEvent{"asset_map_version", {{"version", std::to_string(version)}}});
}

void QVAnalyticsHelper::SendSaveEvent(const std::string& type) {
  Send(AnalyticsEvent{"save", {{"type", type}}});
}

void QVAnalyticsHelper::SetSender(Sender sender) {
  std::lock_guard lock(State().mutex);
  State().sender = std::move(sender);
}

std::vector<AnalyticsEvent> QVAnalyticsHelper::SentEvents() {
  std::lock_guard lock(State().mutex);
  return {State().sent.begin(), State().sent.end()};
}

void QVAnalyticsHelper::ClearSentEvents() {
  std::lock_guard lock(State().mutex);
  State().sent.clear();
}

void QVAnalyticsHelper::Send(AnalyticsEvent event) {
  Sender sender;
  {
    std::lock_guard lock(State().mutex);
    if (!State().sender) {
      State().sent.push_back(std::move(event));
      if (State().sent.size() > kSentEventLimit) State().sent.pop_front();
      return;
    }
    sender = State().sender;
  }
  sender(event);
}

}  // namespace ashvale
