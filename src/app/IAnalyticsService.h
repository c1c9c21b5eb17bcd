#pragma once

#include <any>
#include <optional>
#include <string>

#include "app/AnalyticsEventData.h"
#include "app/AnalyticsImplementationEvent.h"
#include "app/IAnalyticsAdapter.h"
#include "core/IService.h"
#include "net/Environment.h"

namespace ashvale {

using ImplementationEventHandler = platform::Delegate<void(const AnalyticsImplementationEvent& ev)>;

// The analytics service of the second boot tier: every analytics call of the program goes through
// it to its adapters.
class IAnalyticsService : public IService {
 public:
  using ContextValue = AnalyticsContextValue;

  // Subscribers of the implementation events published on the service.
  virtual void AddImplementationEventDelegate(const ImplementationEventHandler& handler) = 0;
  virtual void RemoveImplementationEventDelegate(const ImplementationEventHandler& handler) = 0;
  // Session callbacks, handed at once to every adapter listed at the time of the call.
  virtual void AddOnSessionEnding(const AnalyticsSessionHandler& handler) = 0;
  virtual void RemoveOnSessionEnding(const AnalyticsSessionHandler& handler) = 0;
  virtual void AddOnSessionEnded(const AnalyticsSessionHandler& handler) = 0;
  virtual void RemoveOnSessionEnded(const AnalyticsSessionHandler& handler) = 0;
  virtual void AddOnSessionCreated(const AnalyticsSessionHandler& handler) = 0;
  virtual void RemoveOnSessionCreated(const AnalyticsSessionHandler& handler) = 0;

  virtual ashvale::Environment Environment() const = 0;
  virtual bool IsReady() const = 0;
  // The revenue event the named adapter builds, not sent; empty for an empty id, an id of no
  // adapter or an adapter that builds none.
  virtual std::any CreateServerRevenueEvent(const std::string& implementationId, int amount,
                                            const AnalyticsEventData& parameters) = 0;
  // Amount in hundredths of the currency unit; the currency code in "isoCurrencyCode".
  virtual void TrackRevenue(int amount, const AnalyticsEventData& parameters) = 0;
  // Hands one event to the adapters. The data is the event's insertion-ordered map of key to
  // optional text.
  virtual void TrackEvent(const std::string& eventName, const AnalyticsEventData& data) = 0;
  virtual void PublishEvent(const AnalyticsImplementationEvent& ev) = 0;
  // Deletes the local analytics data.
  virtual void DestroyAnalyticsData() = 0;
  // The last payload published for the implementation; none before the first.
  virtual std::optional<AnalyticsPayload> GetTrackingProviderConversionPayload(
      const std::string& implementationId) const = 0;
  virtual std::optional<AnalyticsPayload> GetTrackingProviderAppOpenAttributionPayload(
      const std::string& implementationId) const = 0;
  // The first listed adapter with the id; nullptr when none.
  virtual IAnalyticsAdapter* GetImplementationById(const std::string& id) const = 0;

  // A value the adapters add to every later event under the key (the in-house SDK's payload
  // additions); adding a key again replaces its function. The A/B test service reaches the service
  // only through this interface, so these two live here as well.
  virtual void AddConfigFromContext(const std::string& key, ContextValue value) = 0;
  virtual void RemoveConfigFromContext(const std::string& key) = 0;
};

}  // namespace ashvale
