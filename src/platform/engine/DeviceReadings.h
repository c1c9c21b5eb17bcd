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

// The device's graphics and memory readings, one set for the process like the device itself. Each
// can be set (tests, host options); the memory readings, unless set, are the process's resident and
// reserved memory (no managed heap and no texture memory of its own). A reading the platform cannot
// give is the empty text or 0. Main thread only.
class DeviceReadings {
 public:
  DeviceReadings() = delete;

  static GraphicsDeviceInfo& Graphics();
  static MemoryProfilerReadings Memory();
  // Fixes the memory readings; none: read the process again.
  static void SetMemory(std::optional<MemoryProfilerReadings> readings);
  // Back to the defaults (tests).
  static void Reset();
};

}  // namespace platform
