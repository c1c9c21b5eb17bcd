#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/RingBuffer.h"

namespace ashvale {

// One measuring module of the performance reporting service.
class APerformanceReportingModule {
 public:
  virtual ~APerformanceReportingModule() = default;
  virtual void UpdateModule(float /*timeDelta*/) {}
  virtual void Destroy() {}
};

// The frame rate averaged over half-second windows.
class InstantFPSPerformanceReportingModule final : public APerformanceReportingModule {
 public:
  // A frame without a positive time step (a paused game) adds no rate sample.
  void UpdateModule(float timeDelta) override;
  // The rate of the last closed window with six decimals; "0.000000" before the first one closes.
  std::string GetValue() const;

 private:
  int nbDecimal = 6;
  int frames = 0;
  float accum = 0.0f;
  float frequency = 0.5f;
  float sFPS = 0.0f;
  float currentInterval = 0.0f;
};

// One frame-rate average per second, kept for the last hour.
class PeriodicFPSPerformanceReportingModule final : public APerformanceReportingModule {
 public:
  static constexpr int kRingCapacity = 3600;

  PeriodicFPSPerformanceReportingModule() : _ringBuffer(kRingCapacity) {}

  // A frame without a positive time step adds no rate sample.
  void UpdateModule(float timeDelta) override;
  // The last secondsDuration per-second averages, oldest first, each as "{0:#.00}", joined by ",".
  std::string GetValue(int secondsDuration) const;

 private:
  int _frames = 0;
  float _accum = 0.0f;
  float _currentInterval = 0.0f;
  RingBuffer<float> _ringBuffer;
};

// A fresh reading of the device's memory figures on each request.
class MemoryPerformanceReportingModule final : public APerformanceReportingModule {
 public:
  static constexpr const char* EVENT_DATA_KEY__APP_MEMORY = "app_memory";
  static constexpr const char* EVENT_DATA_KEY__FREE_MEMORY = "free_memory";
  static constexpr const char* EVENT_DATA_KEY__USED_SYSTEM_MEMORY = "used_system_memory";
  static constexpr const char* EVENT_DATA_KEY__MEMORY_THRESHOLD = "memory_threshold";
  static constexpr const char* EVENT_DATA_KEY__IS_MEMORY_LOW = "is_memory_low";

  // Megabyte figures and the low-memory flag ("True"/"False"), in the key order above.
  std::vector<std::pair<std::string, std::string>> GetValue() const;
};

}  // namespace ashvale
