#pragma once

#include <cstdint>
#include <string>

#include "core/DateTimeUtils.h"

namespace ashvale {

// An offer as the offer sources hand it to the game: plain values, the items still as their JSON
// text and the extra settings (`Data`) as an optional JSON object text.
struct CRMOffer {
  std::string ExperimentId;
  std::string Id;
  std::string OfferType;
  std::string BundleId;
  std::string Name;
  bool IsOneTime = false;
  TimeSpan Duration{};
  std::string OfferedItems;
  std::int32_t Price = 0;
  float Savings = 0.0f;
  std::string Description;
  std::string ImageLink;
  std::string Currency;
  std::string Data;
};

}  // namespace ashvale
