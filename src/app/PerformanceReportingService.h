#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/IPerformanceReportingService.h"
#include "app/PerformanceReportingModules.h"
#include "core/AbstractService.h"
#include "platform/engine/Object.h"

namespace ashvale {

class PerformanceReportingUpdater;

// Measures the frame rate all the time and reads the memory figures on request, for the analytics
// events. The measuring runs from Start on, driven by an updater object that survives scene loads.
class PerformanceReportingService final : public AbstractService, public IPerformanceReportingService {
 public:
  static constexpr const char* kUpdaterObjectName = "_quor_performance_service_updater";

  PerformanceReportingService() = default;
  ~PerformanceReportingService() override;
  PerformanceReportingService(const PerformanceReportingService&) = delete;
  PerformanceReportingService& operator=(const PerformanceReportingService&) = delete;

  void Awake() override {}
  void Start() override;
  void Destroy() override;

  // Before Start: "0.000000", the empty text and no figures.
  std::string GetCurrentFPS() override;
  std::string GetAverageFPS(int secondsDuration) override;
  std::map<std::string, std::string> GetMemoryStats() override;

  // Calls every per-frame module with the frame's time step.
  void UpdateModules(float timeDelta);

  PerformanceReportingUpdater* Updater() const { return _updater.Get(); }

 private:
  void AddUpdaterGO();
  void AddModules();

  platform::Handle<PerformanceReportingUpdater> _updater;
  std::vector<APerformanceReportingModule*> _updatableModules;
  std::unique_ptr<InstantFPSPerformanceReportingModule> _instantFPSPerformanceReportingModule;
  std::unique_ptr<PeriodicFPSPerformanceReportingModule> _periodicFPSPerformanceReportingModule;
  std::unique_ptr<MemoryPerformanceReportingModule> _memoryPerformanceReportingModule;
};

}  // namespace ashvale
