#pragma once

#include <cstdint>

#include "core/DateTimeUtils.h"

namespace ashvale {

class ITimerService;

// The game's clock. CurrentUnixTimeInS_Synced is the device's local wall-clock time plus the
// timer service's server offset, counted as seconds since 1970: it runs ahead of the true Unix
// time by the device's UTC offset, so the calendar date of FromUnixTime of it is the local date and
// daily features roll over at local midnight. Every feature stores and compares values of this
// clock; true UTC readings are UtcNow (device) and ITimerService::UtcNow (device plus offset).
// Main thread only.
class QVDate {
 public:
  static constexpr UtcDateTime Epoch{};

  // Computed once per engine frame; every read in the same frame answers the same value. Without a
  // timer service, or before the server time is known, the offset is 0.
  static std::int64_t CurrentUnixTimeInS_Synced();
  // The device clock in UTC, without any server correction.
  static UtcDateTime UtcNow() { return DateTimeUtils::DeviceUtcNow(); }

  // Whole seconds from Epoch to the date's reading, cut towards zero; the kind is not converted (a
  // local date counts its wall-clock reading as if it were UTC).
  static std::int64_t ToUnixTime(UtcDateTime date);
  static std::int64_t ToUnixTime(LocalDateTime date);
  static std::int64_t TotalSeconds(UtcDateTime date) { return ToUnixTime(date); }
  static std::int64_t TotalSeconds(LocalDateTime date) { return ToUnixTime(date); }
  // Epoch plus the seconds, a UTC date (held to the years 1 to 9999).
  static UtcDateTime FromUnixTime(std::int64_t seconds) { return DateTimeUtils::FromEpochSeconds(seconds); }

  // True when a timer service is attached and its server time is not marked dirty.
  static bool IsSynced();

  // The timer service whose offset the synchronised clock adds. A service attaches itself when it
  // wakes and detaches when it is destroyed; detaching a service that is not attached does nothing.
  static void AttachTimerService(ITimerService* service);
  static void DetachTimerService(const ITimerService* service);
  static ITimerService* AttachedTimerService() { return s_timerService; }

  // Forgets the cached value (a new engine was started, whose frame numbers begin again).
  static void InvalidateCache();

 private:
  static inline std::int32_t _lastTimeUpdateFrame = 0;
  static inline std::int64_t _currentUnixTimeInS = 0;
  static inline bool s_hasCachedValue = false;
  static inline const void* s_cachedEngine = nullptr;
  static inline ITimerService* s_timerService = nullptr;
};

}  // namespace ashvale
