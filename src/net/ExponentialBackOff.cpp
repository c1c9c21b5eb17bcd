#include "net/ExponentialBackOff.h"

#include <cmath>
#include <limits>

namespace ashvale {

std::int32_t ExponentialBackOff::Next() {
  const std::int32_t interval = currentInterval;
  IncrementInterval();
  return interval;
}

void ExponentialBackOff::IncrementInterval() {
  const float product = std::floor(multiplier * static_cast<float>(currentInterval));
  // Compared in double so that the cap is exact; a product past the cap (or not a number) is the cap,
  // which also keeps the conversion to 32 bits in range.
  if (!(static_cast<double>(product) < static_cast<double>(maxInterval))) {
    currentInterval = maxInterval;
  } else if (static_cast<double>(product) <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    currentInterval = std::numeric_limits<std::int32_t>::min();
  } else {
    currentInterval = static_cast<std::int32_t>(product);
  }
}

}  // namespace ashvale
