#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/DateTimeUtils.h"
#include "core/RangeF.h"
#include "core/SaveData_Timer.h"

namespace ashvale {

// Whether countdown texts pad minutes and seconds below 10 with a leading "0".
enum class LeadingZeros : std::uint8_t { No, Yes };
// Whether the three-section countdown text leaves out a zero minutes or seconds part.
enum class ZeroValues : std::uint8_t { Keep, Remove };
// Whether Update stops at the ends: a positive delta at 0, a negative delta at the length.
enum class TimerClamp : std::uint8_t { No, Yes };

// A countdown in seconds that its owner advances with the frame time, optionally drawing a new
// length from a range on every reset. The time left may go below zero.
class Timer {
 public:
  static constexpr float k_defaultTimerTime = 1.0f;

  Timer() : Timer(k_defaultTimerTime) {}
  explicit Timer(float seconds) : m_timeLeft(seconds), m_originalTime(seconds) {}
  Timer(int hours, int minutes, int seconds) : Timer(static_cast<float>(GetSeconds(hours, minutes, seconds))) {}
  Timer(float min, float max) : Timer(RangeF(min, max)) {}
  explicit Timer(const RangeF& range);
  explicit Timer(const SaveData_Timer& saveData) : Timer(0.0f) { InitFromSaveData(&saveData); }

  // A null record changes nothing.
  void InitFromSaveData(const SaveData_Timer* saveData);
  SaveData_Timer GetSaveDataObject() const;

  void Set(float value) { m_timeLeft = m_originalTime = value; }
  // A random value of the range; the range itself is not kept.
  void Set(const RangeF& range);
  // The time left is lowered to the new length when larger.
  void SetOriginalTime(float value);
  void Update(float delta) { m_timeLeft -= delta; }
  void Update(float delta, TimerClamp clamp);
  void AddTime(float delta) { m_timeLeft += delta; }
  void ResetToPercent(float fraction) { m_timeLeft = m_originalTime * fraction; }
  // With a range a new length is drawn; without one the time left goes back to the length.
  void Reset();
  void Invert() { m_timeLeft = m_originalTime - m_timeLeft; }
  void TimeTravelTo(float value) { m_timeLeft = value; }

  float OriginalTime() const { return m_originalTime; }
  float TimeLeft() const { return m_timeLeft; }
  float Time() const { return m_timeLeft; }
  const std::optional<RangeF>& TimeRange() const { return m_timeRange; }
  bool Done() const { return m_timeLeft <= 0.0f; }
  bool Going() const { return m_timeLeft > 0.0f; }
  float PercentElapsed() const { return (m_originalTime - m_timeLeft) / m_originalTime; }
  float PercentLeft() const { return m_timeLeft / m_originalTime; }

  static std::int64_t GetSeconds(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
  static std::int64_t GetMinutes(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);

  // "Timer: " and the time left.
  std::string ToString() const;

  // Countdown texts (h, m, s with the localised abbreviations) of the time left.
  std::string GetDisplayString() const { return GetDisplayString(m_timeLeft, LeadingZeros::No, 3, ZeroValues::Keep); }
  std::string GetDisplayString(int numberOfSignificantSections) const {
    return GetDisplayString(m_timeLeft, LeadingZeros::No, numberOfSignificantSections, ZeroValues::Keep);
  }

  // The countdown text of a number of seconds (the sign is dropped, the fraction cut off). One
  // section shows the largest unit rounded up, two sections round up the second unit, any other
  // count shows all three units.
  static std::string GetDisplayString(double totalSeconds, LeadingZeros addLeadingZeros,
                                      int numberOfSignificantSections, ZeroValues removeZeroValues);
  static std::string GetDisplayString(double totalSeconds, LeadingZeros addLeadingZeros) {
    return GetDisplayString(totalSeconds, addLeadingZeros, 3, ZeroValues::Keep);
  }
  static std::string GetDisplayString(double totalSeconds, LeadingZeros addLeadingZeros, ZeroValues removeZeroValues) {
    return GetDisplayString(totalSeconds, addLeadingZeros, 3, removeZeroValues);
  }
  // The text of a span with the localised unit formats, days to seconds; no unit is rounded up.
  static std::string GetDisplayString(TimeSpan span, int numberOfSignificantSections);

 private:
  float m_timeLeft;
  float m_originalTime;
  std::optional<RangeF> m_timeRange;
};

}  // namespace ashvale
