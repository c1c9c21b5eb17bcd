#pragma once

#include <map>
#include <string>

namespace ashvale {

// One analytics implementation behind the analytics service.
class IAnalyticsAdapter {
 public:
  virtual ~IAnalyticsAdapter() = default;
  virtual void TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& eventData) = 0;
  virtual void DestroyAnalyticsData() = 0;
};

}  // namespace ashvale
