#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/DateTimeUtils.h"
#include "core/JsonRecord.h"

namespace ashvale {

// One past or current offer: how often it was shown to its end and bought, and when its show
// counter last rose (the cool-down runs from then). JSON keys are the field names.
struct HistoricOffer {
  HistoricOffer() = default;
  explicit HistoricOffer(std::string offerId) : offerID(std::move(offerId)) {}

  std::string offerID;
  std::int32_t showCounter = 0;
  std::int32_t purchaseCounter = 0;
  // Never raised: the earliest date, so no cool-down is running.
  UtcDateTime expireDate = UtcDateTime(std::chrono::duration_cast<DateTicks>(JsonDate::kMin.time_since_epoch()));

  void IncreaseShowCounter() { IncreaseShowCounter(DateTimeUtils::DeviceUtcNow()); }
  void IncreaseShowCounter(UtcDateTime now);
  void IncreasePurchaseCounter() { ++purchaseCounter; }

  // Fewer than that many seconds (fractional) have passed since the last raise of the show counter.
  bool HasCooldown(double cooldownSeconds) const { return HasCooldown(cooldownSeconds, DateTimeUtils::DeviceUtcNow()); }
  bool HasCooldown(double cooldownSeconds, UtcDateTime now) const;
  // Shown fewer times than the maximum and out of its cool-down.
  bool CanShowAgain(std::int32_t maxShowCount, double cooldownSeconds) const {
    return CanShowAgain(maxShowCount, cooldownSeconds, DateTimeUtils::DeviceUtcNow());
  }
  bool CanShowAgain(std::int32_t maxShowCount, double cooldownSeconds, UtcDateTime now) const;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"offerID", &HistoricOffer::offerID}, JsonField{"showCounter", &HistoricOffer::showCounter},
                      JsonField{"purchaseCounter", &HistoricOffer::purchaseCounter},
                      JsonField{"expireDate", &HistoricOffer::expireDate}};
  }
};

}  // namespace ashvale
