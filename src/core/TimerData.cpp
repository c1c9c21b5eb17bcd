#include "core/TimerData.h"

#include "core/JsonInteger.h"

namespace ashvale {

void to_json(OrderedJson& out, EnumTimerStatus status) {
  out = static_cast<std::int32_t>(status);
}

void from_json(const OrderedJson& in, EnumTimerStatus& status) {
  if (!in.is_number_integer()) throw JsonValueError(std::string("expected a timer status, found ") + in.type_name());
  const std::optional<std::int32_t> value = JsonIntegerOf<std::int32_t>(in);
  if (!value || *value < static_cast<std::int32_t>(EnumTimerStatus::STOPPED) ||
      *value > static_cast<std::int32_t>(EnumTimerStatus::EXPIRED)) {
    throw JsonValueError("timer status out of range");
  }
  status = static_cast<EnumTimerStatus>(*value);
}

TimeSpan TimerData::TimeSinceUnlockStarted() const {
  return DateTimeUtils::DeviceUtcNow() - ActivationTime;
}

double TimerData::GetRemainingTimePercentage() const {
  return DateTimeUtils::ToSeconds(TimeSinceUnlockStarted()) / Duration;
}

}  // namespace ashvale
