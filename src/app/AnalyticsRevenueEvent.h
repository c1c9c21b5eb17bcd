#pragma once

#include <cstdint>
#include <string>

#include "app/AnalyticsEventData.h"

namespace ashvale {

// The revenue event an analytics implementation builds for a server-side purchase verification:
// the amount in hundredths of the currency unit and the revenue map. Its JSON travels with the
// receipt to the verification.
struct AnalyticsRevenueEvent {
  std::string implementationId;
  std::int32_t amount = 0;
  AnalyticsEventData parameters;

  // {"type":"revenue","amount":<n>,"parameters":{...}} with the parameters in their order.
  std::string ToJson() const {
    return "{\"type\":\"revenue\",\"amount\":" + std::to_string(amount) + ",\"parameters\":" + parameters.ToJson() + "}";
  }
};

}  // namespace ashvale
