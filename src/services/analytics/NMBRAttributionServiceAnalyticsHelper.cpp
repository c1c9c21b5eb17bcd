/*
 * Reports the steps of an ad-network attribution as analytics events that share one name and
 * differ in their "method" and "status" values. The Track methods turn their numbers into decimal
 * text, build a list of keys and values, and pass it with the two static fields to one local
 * function. That function alone decides whether the event goes out, so the Track methods hold no
 * checks of their own. Init has to run first.
 */
#include "services/analytics/NMBRAttributionServiceAnalyticsHelper.h"

#include <utility>

#include "app/AnalyticsEventData.h"
#include "app/IAnalyticsService.h"

namespace ashvale {
namespace {

// An int argument widens to 64 bits without loss, so one function serves both conversion values
// and times; -1 becomes "-1".
std::string Text(std::int64_t value) { return std::to_string(value); }

}  // namespace

void NMBRAttributionServiceAnalyticsHelper::Init(IAnalyticsService* analyticsService) {
  _analyticsService = analyticsService;
  _initialized = true;
}

namespace {

// The fields come in as arguments because this free function cannot reach the class's private
// members.
void Send(IAnalyticsService* service, bool initialized, AnalyticsEventData data) {
  if (!initialized || !service) return;
  service->TrackEvent(NMBRAttributionServiceAnalyticsHelper::EventName, data);
}

}  // namespace

void NMBRAttributionServiceAnalyticsHelper::TrackAttributionSKANFunnelMethodInitEvent(
    int conversionValue, std::int64_t windowTimeLeft, std::int64_t windowStart, std::int64_t estimatedAttributionTime) {
  Send(_analyticsService, _initialized,
       {{"method", "method_init"},
        {"cv", Text(conversionValue)},
        {"attr_win_left", Text(windowTimeLeft)},
        {"attr_win_started", Text(windowStart)},
        {"est_attr_time", Text(estimatedAttributionTime)}});
}

void NMBRAttributionServiceAnalyticsHelper::TrackAttributionSKANMethodUpdateConversionValueAttemptEvent(int currentValue,
                                                                                                       int newValue) {
  // An attempt carries the old and the new value under keys of their own; the success and fail
  // events carry a single "cv".
  Send(_analyticsService, _initialized,
       {{"method", "method_updatecv"}, {"status", "attempt"}, {"crr_cv", Text(currentValue)}, {"new_cv", Text(newValue)}});
}

void NMBRAttributionServiceAnalyticsHelper::TrackAttributionSKANMethodUpdateConversionValueSuccessEvent(
    int conversionValue, std::int64_t windowTimeLeft, std::int64_t estimatedAttributionTime) {
  Send(_analyticsService, _initialized,
       {{"method", "method_updatecv"},
        {"status", "success"},
        {"cv", Text(conversionValue)},
        {"attr_win_left", Text(windowTimeLeft)},
        {"est_attr_time", Text(estimatedAttributionTime)}});
}

void NMBRAttributionServiceAnalyticsHelper::TrackAttributionSKANMethodUpdateConversionValueFailEvent(
    const std::string& reason, int conversionValue, std::int64_t windowTimeLeft, std::int64_t estimatedAttributionTime) {
  Send(_analyticsService, _initialized,
       {{"method", "method_updatecv"},
        {"status", "fail"},
        {"reason", reason},
        {"cv", Text(conversionValue)},
        {"attr_win_left", Text(windowTimeLeft)},
        {"est_attr_time", Text(estimatedAttributionTime)}});
}

}  // namespace ashvale
