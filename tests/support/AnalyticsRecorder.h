#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ServiceLocator.h"
#include "services/QVAnalyticsHelper.h"
#include "support/AnalyticsServiceDouble.h"

namespace ashvale {

// An analytics service that keeps every event handed to it.
class RecordingAnalyticsService final : public testing_support::AnalyticsServiceDouble {
 public:
  void TrackEvent(const std::string& eventName, const AnalyticsEventData& data) override {
    events.push_back(AnalyticsEvent{eventName, data});
    if (listener) listener(events.back());
  }

  std::vector<AnalyticsEvent> events;
  std::function<void(const AnalyticsEvent&)> listener;
};

// The events the analytics helper sends in a test, through a recording analytics service that
// Clear puts into the service locator when the locator has none.
class AnalyticsRecorder {
 public:
  // Installs the recorder where needed and forgets what it kept.
  static void Clear() {
    Attach();
    Service()->events.clear();
  }
  // Installs the recorder where needed, keeping what it kept (a locator destroyed and filled again).
  static void Attach() {
    ServiceLocator& locator = ServiceLocator::Instance();
    if (locator.HasService<IAnalyticsService>()) return;
    ServiceBatch batch;
    batch.Add<IAnalyticsService>(Service());
    locator.LoadServices(batch);
  }
  static std::vector<AnalyticsEvent> Events() { return Service()->events; }
  // Clear, and from now on each event also goes to the listener (nullptr: none).
  static void Listen(std::function<void(const AnalyticsEvent&)> listener) {
    if (listener) Clear();
    Service()->listener = std::move(listener);
  }

 private:
  static const std::shared_ptr<RecordingAnalyticsService>& Service() {
    static const auto s_service = std::make_shared<RecordingAnalyticsService>();
    return s_service;
  }
};

// An event's data against the text map a test expects (order aside; a null value never matches).
inline bool operator==(const AnalyticsEventData& data, const std::map<std::string, std::string>& expected) {
  return data.size() == expected.size() && data.TextMap() == expected;
}

}  // namespace ashvale
