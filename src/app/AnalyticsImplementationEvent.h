#pragma once

#include <any>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/AnalyticsEventData.h"

namespace ashvale {

// An attribution payload: the provider's answer, key by key.
using AnalyticsPayload = std::map<std::string, nlohmann::json>;

// A message published on the analytics service for its subscribers (chiefly the in-house adapter):
// what an implementation learnt or wants sent. Not changed after construction.
class AnalyticsImplementationEvent {
 public:
  AnalyticsImplementationEvent(std::string implementationId, std::string type, std::any data)
      : ImplementationId(std::move(implementationId)), Type(std::move(type)), Data(std::move(data)) {}
  AnalyticsImplementationEvent(std::string type, std::any data)
      : AnalyticsImplementationEvent(std::string(), std::move(type), std::move(data)) {}
  virtual ~AnalyticsImplementationEvent() = default;

  const std::string ImplementationId;
  const std::string Type;
  const std::any Data;
};

// An event the in-house SDK should send on behalf of an implementation (once per install when
// OnlyOnce is set).
class TrackEventRequest final : public AnalyticsImplementationEvent {
 public:
  static constexpr const char* TypeText = "TrackEvent";
  TrackEventRequest(std::string implementationId, std::string eventName, AnalyticsEventData parameters,
                    bool onlyOnce)
      : AnalyticsImplementationEvent(std::move(implementationId), TypeText, std::any()),
        EventName(std::move(eventName)),
        Parameters(std::move(parameters)),
        OnlyOnce(onlyOnce) {}

  const std::string EventName;
  const AnalyticsEventData Parameters;
  const bool OnlyOnce;
};

// The attribution SDK's own device id, for the in-house id mapping.
class TrackingProviderAttributionEvent final : public AnalyticsImplementationEvent {
 public:
  static constexpr const char* TypeText = "TrackingProviderAttribution";
  TrackingProviderAttributionEvent(std::string implementationId, std::string advertisingId)
      : AnalyticsImplementationEvent(std::move(implementationId), TypeText, std::any()),
        AdvertisingId(std::move(advertisingId)) {}

  const std::string AdvertisingId;
};

// The attribution provider's conversion data of the install.
class TrackingProviderConversionEvent final : public AnalyticsImplementationEvent {
 public:
  static constexpr const char* TypeText = "TrackingProviderConversion";
  TrackingProviderConversionEvent(std::string implementationId, AnalyticsPayload payload)
      : AnalyticsImplementationEvent(std::move(implementationId), TypeText, std::any()), Payload(std::move(payload)) {}

  const AnalyticsPayload Payload;
};

// The attribution provider's data of an app opened through a link.
class TrackingProviderAppOpenAttributionEvent final : public AnalyticsImplementationEvent {
 public:
  static constexpr const char* TypeText = "TrackingProviderAppOpenAttribution";
  TrackingProviderAppOpenAttributionEvent(std::string implementationId, AnalyticsPayload payload)
      : AnalyticsImplementationEvent(std::move(implementationId), TypeText, std::any()), Payload(std::move(payload)) {}

  const AnalyticsPayload Payload;
};

// A new conversion value of the store's install attribution, always from the "Adjust" provider.
class AdjustIOS14SKANConversionValueUpdateEvent final : public AnalyticsImplementationEvent {
 public:
  static constexpr const char* TypeText = "AdjustSKANConversionValueUpdate";
  explicit AdjustIOS14SKANConversionValueUpdateEvent(int conversionValue)
      : AnalyticsImplementationEvent("Adjust", TypeText, std::any()), IOS14SKANConversionValue(conversionValue) {}

  const int IOS14SKANConversionValue;
};

}  // namespace ashvale
