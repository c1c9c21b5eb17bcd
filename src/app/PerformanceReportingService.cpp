/*
 * Owns the measuring modules and the engine object that drives them. Each frame the updater calls
 * UpdateModules, which feeds the two frame-rate modules, while the getters read whatever these
 * have gathered. Memory is read only when asked for.
 */
#include "app/PerformanceReportingService.h"

#include "app/PerformanceReportingUpdater.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// The updater calls back into this service, so it must not outlive it.
PerformanceReportingService::~PerformanceReportingService() {
  Destroy();
}

void PerformanceReportingService::Start() {
  AddUpdaterGO();
  AddModules();
}

// The callback captures this service, so it is cleared before the object goes: a frame that still
// reaches the updater finds nothing to call. The modules stay, so the getters keep answering with
// the last readings. Resetting the handle lets the destructor call this again after an explicit
// Destroy.
void PerformanceReportingService::Destroy() {
  if (PerformanceReportingUpdater* updater = _updater.Get()) {
    updater->UpdateEvent = nullptr;
    updater->engine().Destroy(&updater->gameObject());
  }
  _updater.Reset();
}

// Without an engine the modules still get created by Start, but no updater feeds them.
void PerformanceReportingService::AddUpdaterGO() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    platform::EngineLog::LogError("PerformanceReportingService: no engine is running to drive the frame-rate modules");
    return;
  }
  platform::GameObject* holder = engine->CreateGameObject(kUpdaterObjectName);
  auto* updater = holder->AddComponent<PerformanceReportingUpdater>();
  updater->UpdateEvent = [this](float timeDelta) { UpdateModules(timeDelta); };
  engine->DontDestroyOnLoad(holder);
  _updater = updater;
}

void PerformanceReportingService::AddModules() {
  // The list holds raw pointers into the modules owned below, so it is emptied before they are
  // replaced.
  _updatableModules.clear();
  _instantFPSPerformanceReportingModule = std::make_unique<InstantFPSPerformanceReportingModule>();
  _updatableModules.push_back(_instantFPSPerformanceReportingModule.get());
  _periodicFPSPerformanceReportingModule = std::make_unique<PeriodicFPSPerformanceReportingModule>();
  _updatableModules.push_back(_periodicFPSPerformanceReportingModule.get());
  // Left out of the per-frame list because it has no work to do between requests.
  _memoryPerformanceReportingModule = std::make_unique<MemoryPerformanceReportingModule>();
}

void PerformanceReportingService::UpdateModules(float timeDelta) {
  for (APerformanceReportingModule* module : _updatableModules) module->UpdateModule(timeDelta);
}

std::string PerformanceReportingService::GetCurrentFPS() {
  // A temporary module gives the zero rate in the same format as a real reading.
  if (!_instantFPSPerformanceReportingModule) return InstantFPSPerformanceReportingModule().GetValue();
  return _instantFPSPerformanceReportingModule->GetValue();
}

std::string PerformanceReportingService::GetAverageFPS(int secondsDuration) {
  if (!_periodicFPSPerformanceReportingModule) return {};
  return _periodicFPSPerformanceReportingModule->GetValue(secondsDuration);
}

std::map<std::string, std::string> PerformanceReportingService::GetMemoryStats() {
  if (!_memoryPerformanceReportingModule) return {};
  const auto values = _memoryPerformanceReportingModule->GetValue();
  // The map sorts by key, so the module's own order is lost here.
  return {values.begin(), values.end()};
}

}  // namespace ashvale
