/*
 * Declares a helper made of static members only, so the program shares one service pointer and one
 * flag and no object is ever needed. Init sets both, and the Track methods read them at each call.
 */
#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

class IAnalyticsService;

// The attribution core's analytics events: "attr_skan" with the step of the ad-network
// attribution. Nothing is sent before Init, nor after an Init with no service.
class NMBRAttributionServiceAnalyticsHelper {
 public:
  static constexpr const char* EventName = "attr_skan";

  // A later call replaces the service for all callers, since the state belongs to the class and
  // not to an object.
  static void Init(IAnalyticsService* analyticsService);

  static void TrackAttributionSKANFunnelMethodInitEvent(int conversionValue, std::int64_t windowTimeLeft,
                                                        std::int64_t windowStart, std::int64_t estimatedAttributionTime);
  static void TrackAttributionSKANMethodUpdateConversionValueAttemptEvent(int currentValue, int newValue);
  static void TrackAttributionSKANMethodUpdateConversionValueSuccessEvent(int conversionValue,
                                                                          std::int64_t windowTimeLeft,
                                                                          std::int64_t estimatedAttributionTime);
  static void TrackAttributionSKANMethodUpdateConversionValueFailEvent(const std::string& reason, int conversionValue,
                                                                       std::int64_t windowTimeLeft,
                                                                       std::int64_t estimatedAttributionTime);

 private:
  // Not owned: the service must stay alive while Track methods may still be called, or be replaced
  // through Init before it goes.
  static inline IAnalyticsService* _analyticsService = nullptr;
  static inline bool _initialized = false;
};

}  // namespace ashvale
