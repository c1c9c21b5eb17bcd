#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "core/DateTimeUtils.h"
#include "core/JsonRecord.h"

namespace ashvale {

// Status of a named timer of the timer service. Nothing sets PAUSED.
enum class EnumTimerStatus : std::int32_t { STOPPED = 0, STARTED = 1, PAUSED = 2, EXPIRED = 3 };

// The integer value; a number outside the enumeration is refused when read.
void to_json(OrderedJson& out, EnumTimerStatus status);
void from_json(const OrderedJson& in, EnumTimerStatus& status);

// One named countdown of the timer service, kept across restarts in its JSON form.
class TimerData {
 public:
  std::string ID;
  UtcDateTime ActivationTime{};  // when the timer was (last) started
  double RemainingTime = 0.0;    // seconds, as last computed
  double Duration = 0.0;         // seconds
  EnumTimerStatus Status = EnumTimerStatus::STOPPED;
  bool RemoteSyncFlag = false;  // the service never recomputes RemainingTime from the clock

  TimerData() = default;
  TimerData(std::string id, UtcDateTime activationTime, double duration, bool remoteSyncFlag)
      : ID(std::move(id)), ActivationTime(activationTime), Duration(duration), RemoteSyncFlag(remoteSyncFlag) {}

  // The span from ActivationTime to the device's current UTC time.
  TimeSpan TimeSinceUnlockStarted() const;
  // TimeSinceUnlockStarted in seconds divided by Duration: the elapsed fraction.
  double GetRemainingTimePercentage() const;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"ID", &TimerData::ID},
                      JsonField{"ActivationTime", &TimerData::ActivationTime},
                      JsonField{"RemainingTime", &TimerData::RemainingTime},
                      JsonField{"Duration", &TimerData::Duration},
                      JsonField{"Status", &TimerData::Status},
                      JsonField{"RemoteSyncFlag", &TimerData::RemoteSyncFlag}};
  }
};

}  // namespace ashvale
