#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/AnalyticsEventData.h"
#include "core/IService.h"

namespace ashvale {

// The analytics service of the second boot tier.
class IAnalyticsService : public IService {
 public:
  // Hands one event to the adapters. The data is the event's insertion-ordered map of key to
  // optional text; the service adds its context values onto it.
  virtual void TrackEvent(const std::string& eventName, const AnalyticsEventData& data) = 0;
  // Deletes the local analytics data.
  virtual void DestroyAnalyticsData() = 0;

  // A value added to every later event under the key, read when the event is built (none: the key
  // is left out). Adding a key again replaces its function.
  using ContextValue = std::function<std::optional<std::string>()>;
  virtual void AddConfigFromContext(const std::string& key, ContextValue value) = 0;
  virtual void RemoveConfigFromContext(const std::string& key) = 0;
};

}  // namespace ashvale
