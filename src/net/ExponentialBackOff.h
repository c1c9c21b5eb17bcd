#pragma once

#include <cstdint>

namespace ashvale {

// Retry intervals in milliseconds that grow by a factor up to a cap. Next() answers the current
// interval and then advances it; there is no reset (a fresh instance starts over).
class ExponentialBackOff {
 public:
  static constexpr std::int32_t defaultInitialInterval = 500;
  static constexpr std::int32_t defaultMaxInterval = 3'600'000;  // one hour
  static constexpr float defaultMultiplier = 4.0f;

  ExponentialBackOff() : ExponentialBackOff(defaultInitialInterval, defaultMaxInterval, defaultMultiplier) {}
  ExponentialBackOff(std::int32_t initialIntervalMs, std::int32_t maxIntervalMs, float factor)
      : maxInterval(maxIntervalMs), multiplier(factor), currentInterval(initialIntervalMs) {}

  std::int32_t Next();
  // currentInterval = min(floor(multiplier * currentInterval), maxInterval), the product and the
  // floor in single precision.
  void IncrementInterval();

  std::int32_t CurrentInterval() const { return currentInterval; }

 private:
  std::int32_t maxInterval;
  float multiplier;
  std::int32_t currentInterval;
};

}  // namespace ashvale
