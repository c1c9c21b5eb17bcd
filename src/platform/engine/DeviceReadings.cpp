#include "platform/engine/DeviceReadings.h"

#include <unistd.h>

#include <fstream>

namespace platform {
namespace {

struct Readings {
  GraphicsDeviceInfo graphics;
  std::optional<MemoryProfilerReadings> memory;
};

Readings& State() {
  static Readings s_readings;
  return s_readings;
}

MemoryProfilerReadings ProcessMemory() {
  MemoryProfilerReadings readings;
  std::ifstream statm("/proc/self/statm");
  std::int64_t sizePages = 0, residentPages = 0;
  if (statm >> sizePages >> residentPages) {
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page > 0) {
      readings.nativeHeapUsed = residentPages * page;
      readings.totalReserved = sizePages * page;
    }
  }
  return readings;
}

}  // namespace

GraphicsDeviceInfo& DeviceReadings::Graphics() { return State().graphics; }

MemoryProfilerReadings DeviceReadings::Memory() {
  if (State().memory) return *State().memory;
  return ProcessMemory();
}

void DeviceReadings::SetMemory(std::optional<MemoryProfilerReadings> readings) { State().memory = readings; }

void DeviceReadings::Reset() { State() = Readings{}; }

}  // namespace platform
