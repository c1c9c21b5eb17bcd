#pragma once

#include <cstdint>
#include <string>

#include "core/DateTimeUtils.h"
#include "core/SaveData_TimeStamp.h"
#include "core/Timer.h"

namespace ashvale {

// A point in wall-clock time as Unix seconds of the device's UTC clock (no server offset), with
// the operations of an appointment that repeats every so many seconds. "Now" is the whole seconds,
// cut towards zero, of the device's UTC clock.
class TimeStamp {
 public:
  static constexpr std::uint64_t k_SECONDS_IN_WEEK = 604800;
  static constexpr std::uint64_t k_SECONDS_IN_DAY = 86400;
  static constexpr std::uint64_t k_SECONDS_IN_HOUR = 3600;
  static constexpr UtcDateTime K_UNIX_EPOCH{};

  TimeStamp() { SetToNow(); }
  explicit TimeStamp(std::int64_t secondsFromNow) { ResetTo(secondsFromNow); }
  explicit TimeStamp(const SaveData_TimeStamp& saveData) { InitFromSaveData(saveData); }

  void SetToNow() { m_timestamp = GetUnixEpochSeconds(); }
  void ResetTo(std::int64_t secondsFromNow);
  void InitFromSaveData(const SaveData_TimeStamp& saveData) { m_timestamp = saveData.m_timestamp; }
  SaveData_TimeStamp GetSaveDataObject() const { return SaveData_TimeStamp{m_timestamp}; }

  static TimeStamp Current() { return TimeStamp(); }
  // Now on the given engine clock, cut to whole seconds as Current() does with the device's.
  static TimeStamp NowOn(const platform::Clock& clock);
  // The stamp at the given Unix seconds (0 for a negative count), for callers that read another
  // clock than the device's, such as the synchronised one.
  static TimeStamp AtUnixSeconds(std::int64_t unixSeconds);
  // Now: whole seconds of the device's UTC clock (0 for a clock before 1970).
  static std::uint64_t GetUnixEpochSeconds();
  // Now minus the stamp as a signed 32-bit number (the difference of the low 32 bits).
  static std::int32_t GetElapsedSecondsSince(const TimeStamp& stamp);

  // The stamp minus now.
  std::int32_t Appointment_SecondsUntil() const { return -GetElapsedSecondsSince(*this); }
  std::int32_t SecondsLeft() const { return Appointment_SecondsUntil(); }
  bool Going() const { return Appointment_SecondsUntil() > 0; }
  bool Done() const { return Appointment_SecondsUntil() < 1; }

  // The occurrences of a cycle of the given length that have come due (0 while the stamp is in
  // the future); with MakeCurrent::Yes the stamp moves on to the next occurrence after now. A cycle
  // length below 1 is refused with an error line: 0, and the stamp is left alone.
  enum class MakeCurrent : std::uint8_t { No, Yes };
  std::int64_t Appointment_GetElapsedCycles(std::int64_t cycleLengthSeconds, MakeCurrent makeTimerCurrent);
  // The same against a given now (Unix seconds) instead of the device clock.
  std::int64_t Appointment_GetElapsedCycles(std::int64_t cycleLengthSeconds, MakeCurrent makeTimerCurrent,
                                            std::int64_t nowUnixSeconds);
  // The stamp minus the given now, in full width.
  std::int64_t SecondsUntil(std::int64_t nowUnixSeconds) const { return -SecondsSince(nowUnixSeconds); }
  // A stamp at or before now moves to the next occurrence after now (exactly on an occurrence it
  // moves a full cycle ahead); a future stamp is left alone.
  void Appointment_MakeCurrent(std::int64_t cycleLengthSeconds);
  void Appointment_MakeCurrent(std::int64_t cycleLengthSeconds, std::int64_t nowUnixSeconds);

  // False for a future stamp; else whether it lies at most n hours (days) before now.
  bool HappenedWithin_Hours(std::int64_t n) const;
  bool HappenedWithin_Days(std::int64_t n) const { return HappenedWithin_Hours(SaturatingMultiply(n, 24)); }

  // The countdown text of the seconds until the stamp.
  std::string GetDisplayStringOfCountdown(LeadingZeros addLeadingZeros, int numberOfSignificantSections) const {
    return Timer::GetDisplayString(static_cast<double>(Appointment_SecondsUntil()), addLeadingZeros,
                                   numberOfSignificantSections, ZeroValues::Keep);
  }

  std::uint64_t Value() const { return m_timestamp; }
  explicit operator std::uint64_t() const { return m_timestamp; }

 private:
  // Now minus the stamp, as a full signed number.
  std::int64_t SecondsSince() const { return SecondsSince(static_cast<std::int64_t>(GetUnixEpochSeconds())); }
  std::int64_t SecondsSince(std::int64_t nowUnixSeconds) const;
  static bool CheckCycleLength(std::int64_t cycleLengthSeconds);
  static std::int64_t SaturatingMultiply(std::int64_t value, std::int64_t factor);

  std::uint64_t m_timestamp = 0;
};

}  // namespace ashvale
