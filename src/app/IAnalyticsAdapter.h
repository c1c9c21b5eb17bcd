#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>

#include "app/AnalyticsEventData.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

class IAnalyticsService;

// A parameterless session callback of an analytics implementation.
using AnalyticsSessionHandler = platform::Delegate<void()>;
// A value an implementation adds to the events it builds, read when each is built (none: the key
// is left out).
using AnalyticsContextValue = std::function<std::optional<std::string>()>;

// One analytics implementation behind the analytics service (the in-house SDK, an attribution SDK,
// a log). The service calls Awake, Start and Destroy as part of its own life cycle.
class IAnalyticsAdapter {
 public:
  virtual ~IAnalyticsAdapter() = default;

  virtual void AddOnSessionEnding(const AnalyticsSessionHandler& handler) = 0;
  virtual void RemoveOnSessionEnding(const AnalyticsSessionHandler& handler) = 0;
  virtual void AddOnSessionEnded(const AnalyticsSessionHandler& handler) = 0;
  virtual void RemoveOnSessionEnded(const AnalyticsSessionHandler& handler) = 0;
  virtual void AddOnSessionCreated(const AnalyticsSessionHandler& handler) = 0;
  virtual void RemoveOnSessionCreated(const AnalyticsSessionHandler& handler) = 0;

  virtual void SetService(IAnalyticsService* service) = 0;
  virtual IAnalyticsService* GetService() const = 0;
  // The implementation's revenue event, built and not sent; empty when it builds none. Amounts are
  // in hundredths of the currency unit, the currency code in "isoCurrencyCode".
  virtual std::any CreateServerRevenueEvent(int amount, const AnalyticsEventData& parameters) = 0;
  virtual void TrackRevenue(int amount, const AnalyticsEventData& parameters) = 0;
  virtual void TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) = 0;
  virtual void AddConfigFromContext(const std::string& key, AnalyticsContextValue value) = 0;
  virtual void RemoveConfigFromContext(const std::string& key) = 0;
  virtual void Start() = 0;
  virtual void Awake() = 0;
  virtual void Destroy() = 0;
  virtual bool IsReady() const = 0;
  virtual std::string GetImplementationId() const = 0;
  virtual void DestroyAnalyticsData() = 0;
  // True for an implementation that follows the tracking consent by itself.
  virtual bool IsFullyiOS14Compliant() const = 0;
  virtual void Enable(bool isEnabled) = 0;
  // Called once the service and every adapter of its start are ready.
  virtual void OnServiceReady() = 0;
};

}  // namespace ashvale
