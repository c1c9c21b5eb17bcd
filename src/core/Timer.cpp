#include "core/Timer.h"

#include <cmath>
#include <cstdlib>

#include "core/TermTable.h"
#include "core/TextFormat.h"

namespace ashvale {

namespace {

constexpr const char* kHoursAbbreviation = "Script/Time_Abbreviation_Hours";
constexpr const char* kMinutesAbbreviation = "Script/Time_Abbreviation_Minutes";
constexpr const char* kSecondsAbbreviation = "Script/Time_Abbreviation_Seconds";
constexpr const char* kDayUnit = "Script/Time_Day_Unit";
constexpr const char* kHourUnit = "Script/Time_Hour_Unit";
constexpr const char* kMinuteUnit = "Script/Time_Minute_Unit";
constexpr const char* kSecondUnit = "Script/Time_Second_Unit";

// Whole seconds of the absolute value, cut towards zero; not-a-number reads as 0 and the count is
// held far beyond any real countdown so the arithmetic below cannot overflow.
std::int64_t WholeAbsoluteSeconds(double totalSeconds) {
  if (std::isnan(totalSeconds)) return 0;
  constexpr double kLimit = 1.0e15;
  const double magnitude = std::fabs(totalSeconds);
  return static_cast<std::int64_t>(magnitude > kLimit ? kLimit : magnitude);
}

std::string Padded(std::int64_t value, LeadingZeros leadingZeros) {
  std::string text = std::to_string(value);
  if (leadingZeros == LeadingZeros::Yes && value <= 9) text.insert(0, "0");
  return text;
}

}  // namespace

Timer::Timer(const RangeF& range) : m_timeLeft(0.0f), m_originalTime(0.0f), m_timeRange(range) {
  m_timeLeft = m_originalTime = range.Random();
}

void Timer::InitFromSaveData(const SaveData_Timer* saveData) {
  if (saveData == nullptr) return;
  m_timeLeft = saveData->m_timeLeft;
  m_originalTime = saveData->m_originalTime;
  if (saveData->m_exists_timeRange) m_timeRange = RangeF(saveData->m_timeRange);
}

SaveData_Timer Timer::GetSaveDataObject() const {
  SaveData_Timer record;
  record.m_timeLeft = m_timeLeft;
  record.m_originalTime = m_originalTime;
  if (m_timeRange) {
    record.m_exists_timeRange = true;
    record.m_timeRange = m_timeRange->GetSaveDataObject();
  }
  return record;
}

void Timer::Set(const RangeF& range) {
  m_timeLeft = m_originalTime = range.Random();
}

void Timer::SetOriginalTime(float value) {
  m_originalTime = value;
  if (m_timeLeft > value) m_timeLeft = value;
}

void Timer::Update(float delta, TimerClamp clamp) {
  m_timeLeft -= delta;
  if (clamp == TimerClamp::No) return;
  if (delta > 0.0f && m_timeLeft < 0.0f) m_timeLeft = 0.0f;
  if (delta < 0.0f && m_timeLeft > m_originalTime) m_timeLeft = m_originalTime;
}

void Timer::Reset() {
  if (m_timeRange) {
    m_timeLeft = m_originalTime = m_timeRange->Random();
  } else {
    m_timeLeft = m_originalTime;
  }
}

std::int64_t Timer::GetSeconds(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
  return hours * 3600 + minutes * 60 + seconds;
}

std::int64_t Timer::GetMinutes(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
  // Whole minutes of the seconds, rounded down (also for negative seconds).
  std::int64_t wholeMinutes = seconds / 60;
  if (seconds % 60 != 0 && seconds < 0) --wholeMinutes;
  return hours * 60 + minutes + wholeMinutes;
}

std::string Timer::ToString() const {
  return "Timer: " + TextFormat::ToText(FormatArg(m_timeLeft));
}

std::string Timer::GetDisplayString(double totalSeconds, LeadingZeros addLeadingZeros, int numberOfSignificantSections,
                                    ZeroValues removeZeroValues) {
  const std::int64_t total = WholeAbsoluteSeconds(totalSeconds);
  const std::int64_t h = total / 3600;
  const std::int64_t rest = total % 3600;
  const std::int64_t m = rest / 60;
  const std::int64_t s = rest % 60;

  const std::string hours = TermTable::Translate(kHoursAbbreviation);
  const std::string minutes = TermTable::Translate(kMinutesAbbreviation);
  const std::string seconds = TermTable::Translate(kSecondsAbbreviation);
  const std::string hourPiece = std::to_string(h) + hours;
  const std::string minutePiece = Padded(m, addLeadingZeros) + minutes;
  const std::string secondPiece = Padded(s, addLeadingZeros) + seconds;
  const bool removeZeros = removeZeroValues == ZeroValues::Remove;

  if (h >= 1) {
    if (numberOfSignificantSections == 1) return std::to_string(h + 1) + hours;
    if (numberOfSignificantSections == 2) return hourPiece + " " + Padded(m + 1, addLeadingZeros) + minutes;
    if (!removeZeros) return hourPiece + " " + minutePiece + " " + secondPiece;
    if (m == 0 && s == 0) return hourPiece;
    if (m == 0) return hourPiece + " " + secondPiece;
    if (s == 0) return hourPiece + " " + minutePiece;
    return hourPiece + " " + minutePiece + " " + secondPiece;
  }
  if (m == 0) return secondPiece;
  if (numberOfSignificantSections == 1) return Padded(m + 1, addLeadingZeros) + minutes;
  if (removeZeros && s == 0) return minutePiece;
  return minutePiece + " " + secondPiece;
}

std::string Timer::GetDisplayString(TimeSpan span, int numberOfSignificantSections) {
  using namespace std::chrono;
  if (span < TimeSpan::zero()) return TermTable::Format(kSecondUnit, 0);
  const std::int64_t days = duration_cast<std::chrono::days>(span).count();
  const std::int64_t hours = duration_cast<std::chrono::hours>(span).count() % 24;
  const std::int64_t minutes = duration_cast<std::chrono::minutes>(span).count() % 60;
  const std::int64_t secs = duration_cast<std::chrono::seconds>(span).count() % 60;

  if (days >= 1) {
    if (numberOfSignificantSections == 1) return TermTable::Format(kDayUnit, days);
    if (numberOfSignificantSections == 2)
      return TermTable::Format(kDayUnit, days) + " " + TermTable::Format(kHourUnit, hours);
    return TermTable::Format(kDayUnit, days) + " " + TermTable::Format(kHourUnit, hours) + " " +
           TermTable::Format(kMinuteUnit, minutes);
  }
  if (hours >= 1) {
    if (numberOfSignificantSections == 1) return TermTable::Format(kHourUnit, hours);
    if (numberOfSignificantSections == 2)
      return TermTable::Format(kHourUnit, hours) + " " + TermTable::Format(kMinuteUnit, minutes);
    return TermTable::Format(kHourUnit, hours) + " " + TermTable::Format(kMinuteUnit, minutes) + " " +
           TermTable::Format(kSecondUnit, secs);
  }
  if (minutes >= 1) {
    if (numberOfSignificantSections == 1) return TermTable::Format(kMinuteUnit, minutes);
    return TermTable::Format(kMinuteUnit, minutes) + " " + TermTable::Format(kSecondUnit, secs);
  }
  return TermTable::Format(kSecondUnit, secs);
}

}  // namespace ashvale
