#pragma once

#include <map>
#include <string>

#include "core/IService.h"

namespace ashvale {

// The analytics service of the second boot tier.
class IAnalyticsService : public IService {
 public:
  virtual void TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& data) = 0;
  // Deletes the local analytics data.
  virtual void DestroyAnalyticsData() = 0;
};

}  // namespace ashvale
