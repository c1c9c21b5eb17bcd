/*
 * Decides from the show count and the last raise whether an offer may appear again.
 */
#include "app/HistoricOffer.h"

namespace ashvale {

void HistoricOffer::IncreaseShowCounter(UtcDateTime now) {
  ++showCounter;
  expireDate = now;
}

bool HistoricOffer::HasCooldown(double cooldownSeconds, UtcDateTime now) const {
  // With a 60-second cool-down, 59.5 seconds still blocks and exactly 60 does not.
  return DateTimeUtils::ToSeconds(now - expireDate) < cooldownSeconds;
}

bool HistoricOffer::CanShowAgain(std::int32_t maxShowCount, double cooldownSeconds, UtcDateTime now) const {
  return showCounter < maxShowCount && !HasCooldown(cooldownSeconds, now);
}

}  // namespace ashvale
