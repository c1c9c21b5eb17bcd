/*
 * Takes one snapshot of the device's memory through the Android bridge and converts it to bytes.
 * Every failure that is a std::exception, a malformed figure included, ends in the one handler of
 * Read, so callers get zeros and no exception.
 */
#include "app/MemoryStats.h"

#include <charconv>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/android/AndroidBridge.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr int kFirstSdkWithMemoryStats = 23;

// The whole text must be a number: an empty text, a blank or a unit such as "12 kB" throws. The
// 64-bit result keeps the caller's multiplication from overflowing: 3000000 kB times 1024 is
// 3072000000, more than 32 bits signed can hold.
std::int64_t ParseKilobytes(const std::string& text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("Input string was not in a correct format: '" + text + "'");
  }
  return value;
}

}  // namespace

MemoryStats MemoryStats::Read(DebugMemoryApi useDebugApiOnAndroid) {
  try {
    const platform::AndroidMemoryInfo info = platform::AndroidBridge::GetMemoryInfo();
    MemoryStats stats;
    // The comparison is strict, so SDK 23 itself skips the debug read.
    if (platform::AndroidBridge::GetSdkInt() > kFirstSdkWithMemoryStats &&
        useDebugApiOnAndroid == DebugMemoryApi::Use) {
      const std::optional<std::string> totalPss =
          platform::AndroidBridge::GetProcessMemoryStat(platform::AndroidBridge::MyPid(), "summary.total-pss");
      if (totalPss) stats.app_memory = ParseKilobytes(*totalPss) * 1024;
    }
    stats.free_memory = info.availMem;
    stats.threshold = info.threshold;
    stats.isLowMemory = info.lowMemory;
    stats.used_memory = info.totalMem - info.availMem;
    return stats;
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("Exception while reading memory stats: ") + error.what());
    return MemoryStats{};
  }
}

}  // namespace ashvale
