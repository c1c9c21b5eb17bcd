/*
 * Answers from the set of the newest living instance, else from a process-wide set; only memory
 * readings that nobody has fixed are taken live from the system.
 */
#include "platform/engine/DeviceReadings.h"

#include <unistd.h>

#include <fstream>

namespace platform {
namespace {

DeviceReadingsSet& ProcessReadings() {
  // Never freed, so the set can still be read while static objects are being destroyed.
  static auto* readings = new DeviceReadingsSet();
  return *readings;
}

MemoryProfilerReadings ProcessMemory() {
  MemoryProfilerReadings readings;
  std::ifstream statm("/proc/self/statm");
  std::int64_t sizePages = 0, residentPages = 0;
  // The first two numbers are total and resident size in pages: 250 resident pages of 4096 bytes
  // give 1,024,000. If reading fails, all stays 0.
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

DeviceReadingsInstance::DeviceReadingsInstance() : m_previous(s_current) { s_current = this; }

DeviceReadingsInstance::~DeviceReadingsInstance() {
  if (s_current == this) s_current = m_previous;
}

DeviceReadingsSet& DeviceReadings::State() {
  return DeviceReadingsInstance::s_current ? DeviceReadingsInstance::s_current->m_readings : ProcessReadings();
}

GraphicsDeviceInfo& DeviceReadings::Graphics() { return State().graphics; }

MemoryProfilerReadings DeviceReadings::Memory() {
  if (State().memory) return *State().memory;
  return ProcessMemory();
}

void DeviceReadings::SetMemory(std::optional<MemoryProfilerReadings> readings) { State().memory = readings; }

}  // namespace platform
