#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The graphics device as the engine reports it. The headless host has no GPU: the API is "Null"
// and the texts are empty until a host option or a test sets them.
struct GraphicsDeviceInfo {
  std::string deviceType = "Null";  // the graphics API in use, by its member name ("Vulkan", "OpenGLES3")
  std::string vendor;
  std::string version;
  bool multiThreaded = false;
  int shaderLevel = 0;
};

// The memory profiler's readings, in bytes.
struct MemoryProfilerReadings {
  std::int64_t managedHeapUsed = 0;
  std::int64_t managedHeapSize = 0;
  std::int64_t nativeHeapUsed = 0;
  std::int64_t totalReserved = 0;
  std::int64_t textures = 0;
};

// One set of the device's readings; no memory readings: read the process.
struct DeviceReadingsSet {
  GraphicsDeviceInfo graphics;
  std::optional<MemoryProfilerReadings> memory;
};

// The device's graphics and memory readings: those of the latest DeviceReadingsInstance alive, else
// one set for the process like the device itself. Each can be set (tests, host options); the memory
// readings, unless set, are the process's resident and reserved memory (no managed heap and no
// texture memory of its own). A reading the platform cannot give is the empty text or 0. Main
// thread only.
class DeviceReadings {
 public:
  DeviceReadings() = delete;

  static GraphicsDeviceInfo& Graphics();
  static MemoryProfilerReadings Memory();
  // Fixes the memory readings; none: read the process again.
  static void SetMemory(std::optional<MemoryProfilerReadings> readings);

 private:
  // The set of the instance in use, else the process set.
  static DeviceReadingsSet& State();
};

// A set of readings at the defaults: while it lives DeviceReadings reads and sets it; the set in use
// before it answers again after it. Made and let go in the reverse order of their making.
class DeviceReadingsInstance {
 public:
  DeviceReadingsInstance();
  ~DeviceReadingsInstance();
  DeviceReadingsInstance(const DeviceReadingsInstance&) = delete;
  DeviceReadingsInstance& operator=(const DeviceReadingsInstance&) = delete;

 private:
  DeviceReadingsSet m_readings;
  DeviceReadingsInstance* m_previous = nullptr;
  friend class DeviceReadings;
  static inline DeviceReadingsInstance* s_current = nullptr;
};

}  // namespace platform
