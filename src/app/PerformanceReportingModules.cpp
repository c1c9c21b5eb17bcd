/*
 * Turns frame time steps into frame-rate readings and memory figures into texts for reporting.
 * Both rate modules sum one rate per frame and divide by the frame count when their window closes.
 */
#include "app/PerformanceReportingModules.h"

#include <algorithm>

#include "app/MemoryStats.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

// The time step is scaled, so dividing the scale by it gives the real rate: at scale 2 a step of
// 0.04 means 50 frames per second.
float CurrentTimeScale() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().timeScale() : 1.0f;
}

}  // namespace

void InstantFPSPerformanceReportingModule::UpdateModule(float timeDelta) {
  // With no time step there is no rate; dividing by it would poison the window with NaN or infinity.
  if (!(timeDelta > 0.0f)) return;
  ++frames;
  accum += CurrentTimeScale() / timeDelta;
  currentInterval += timeDelta;
  if (currentInterval >= frequency) {
    // This is the mean of the frames' rates, not frames over time: at scale 1, steps of 0.1 and
    // 0.4 give (10 + 2.5) / 2 = 6.25.
    sFPS = accum / static_cast<float>(frames);
    frames = 0;
    accum = 0.0f;
    currentInterval = 0.0f;
  }
}

std::string InstantFPSPerformanceReportingModule::GetValue() const {
  return TextFormat::FormatValue(sFPS, "f" + std::to_string(std::clamp(nbDecimal, 0, 10)));
}

void PeriodicFPSPerformanceReportingModule::UpdateModule(float timeDelta) {
  if (!(timeDelta > 0.0f)) return;
  ++_frames;
  _accum += CurrentTimeScale() / timeDelta;
  _currentInterval += timeDelta;
  if (_currentInterval >= 1.0f) {
    _ringBuffer.Add(_accum / static_cast<float>(_frames));
    _frames = 0;
    _accum = 0.0f;
    // Keeping the remainder stops the windows from drifting. After a single step of 2.5, one
    // reading is stored and 1.5 stays, so the next counted frame closes another window.
    _currentInterval -= 1.0f;
  }
}

std::string PeriodicFPSPerformanceReportingModule::GetValue(int secondsDuration) const {
  std::string out;
  bool first = true;
  for (const float reading : _ringBuffer.ReadBackFromIndex(secondsDuration)) {
    if (!first) out += ',';
    first = false;
    TextFormat::AppendValue(out, reading, "#.00");
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> MemoryPerformanceReportingModule::GetValue() const {
  // One reading serves all five values, so they belong to the same moment.
  const MemoryStats stats = MemoryStats::Read(DebugMemoryApi::Use);
  std::vector<std::pair<std::string, std::string>> values;
  values.reserve(5);
  values.emplace_back(EVENT_DATA_KEY__APP_MEMORY, TextFormat::ToText(stats.AppMemory()));
  values.emplace_back(EVENT_DATA_KEY__FREE_MEMORY, TextFormat::ToText(stats.FreeMemory()));
  values.emplace_back(EVENT_DATA_KEY__USED_SYSTEM_MEMORY, TextFormat::ToText(stats.UsedSystemMemory()));
  values.emplace_back(EVENT_DATA_KEY__MEMORY_THRESHOLD, TextFormat::ToText(stats.AndroidThresholdMemory()));
  values.emplace_back(EVENT_DATA_KEY__IS_MEMORY_LOW, stats.AndroidLowMemory() ? "True" : "False");
  return values;
}

}  // namespace ashvale
