#pragma once

#include <map>
#include <string>

#include "app/AnalyticsRevenueEvent.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "services/analytics/AbstractAnalyticsAdapter.h"

namespace ashvale {

// The adapter of the in-house event SDK, always first in the service's list. This build has no
// event SDK yet: the adapter is ready once started with the "AnalyticsService" context present, and
// drops what it is handed, keeping only the payload additions the SDK will attach to every event.
class QuorAnalyticsAdapter final : public AbstractAnalyticsAdapter {
 public:
  static constexpr const char* ImplementationId = "QuorAnalytics";

  // Built on the preference store, the user service and the core compliance service, which the
  // event SDK reads; the drop-all adapter needs none of them.
  QuorAnalyticsAdapter(IPersistencyService* db, IUserService* userService,
                       INMBRCoreComplianceService* coreComplianceService);

  void Start() override;
  // The event SDK's revenue event of the purchase (an AnalyticsRevenueEvent), for its verification.
  std::any CreateServerRevenueEvent(int amount, const AnalyticsEventData& parameters) override {
    return AnalyticsRevenueEvent{ImplementationId, amount, parameters};
  }
  void TrackRevenue(int, const AnalyticsEventData&) override {}
  void TrackEvent(const std::string&, const AnalyticsEventData&) override {}
  // Sets (or replaces) the extra payload field of the key; removing an absent key does nothing.
  void AddConfigFromContext(const std::string& key, AnalyticsContextValue value) override;
  void RemoveConfigFromContext(const std::string& key) override { m_payloadAdditions.erase(key); }
  void DestroyAnalyticsData() override {}
  void Enable(bool isEnabled) override;
  std::string GetImplementationId() const override { return ImplementationId; }

  const std::map<std::string, AnalyticsContextValue>& PayloadAdditions() const { return m_payloadAdditions; }

 private:
  std::map<std::string, AnalyticsContextValue> m_payloadAdditions;
};

}  // namespace ashvale
