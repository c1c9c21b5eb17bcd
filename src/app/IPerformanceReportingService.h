#pragma once

#include <map>
#include <string>

#include "core/IService.h"

namespace ashvale {

// Frame-rate and memory figures for the analytics events.
class IPerformanceReportingService : public IService {
 public:
  virtual std::string GetCurrentFPS() = 0;
  virtual std::string GetAverageFPS(int secondsDuration) = 0;
  virtual std::map<std::string, std::string> GetMemoryStats() = 0;
};

}  // namespace ashvale
