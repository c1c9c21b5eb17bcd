#pragma once

#include <cstdint>

namespace ashvale {

// Whether the process's own memory figure is read through the debug API (slower).
enum class DebugMemoryApi { Skip, Use };

// The device's memory figures, in bytes.
struct MemoryStats {
  std::int64_t app_memory = 0;
  std::int64_t free_memory = 0;
  std::int64_t used_memory = 0;
  std::int64_t threshold = 0;
  bool isLowMemory = false;

  // Megabytes.
  float AppMemory() const { return ToMegabytes(app_memory); }
  float FreeMemory() const { return ToMegabytes(free_memory); }
  float UsedSystemMemory() const { return ToMegabytes(used_memory); }
  float AndroidThresholdMemory() const { return ToMegabytes(threshold); }
  bool AndroidLowMemory() const { return isLowMemory; }

  // A fresh reading of the activity manager's figures; the app's total PSS only with the debug API
  // on SDK 24 and later (0 otherwise). Any failure is logged and gives all figures 0.
  static MemoryStats Read(DebugMemoryApi useDebugApiOnAndroid);

 private:
  static float ToMegabytes(std::int64_t bytes) { return static_cast<float>(bytes) / 1024.0f / 1024.0f; }
};

}  // namespace ashvale
