#pragma once

#include <string>

#include "app/AnalyticsEventData.h"

namespace ashvale {

// One analytics implementation behind the analytics service.
class IAnalyticsAdapter {
 public:
  virtual ~IAnalyticsAdapter() = default;
  virtual void TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) = 0;
  virtual void DestroyAnalyticsData() = 0;
};

}  // namespace ashvale
