#pragma once

#include <string>

namespace ashvale {

// One queued offer request of the older request queue, kept so that queue can be migrated.
struct VireqOfferRequest {
  std::string eventName;
  std::string eventValue;

  std::string GetRequestID() const { return eventName + "_" + eventValue; }
  friend bool operator==(const VireqOfferRequest&, const VireqOfferRequest&) = default;
};

}  // namespace ashvale
