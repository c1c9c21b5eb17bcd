#pragma once

#include <string>

#include "services/analytics/AbstractAnalyticsAdapter.h"

namespace ashvale {

// The adapter that stands for the attribution SDK in the development editor: it logs each call at
// Debug and sends nothing. Ready once started; its session events are never raised.
class MockAnalyticsAdapter final : public AbstractAnalyticsAdapter {
 public:
  static constexpr const char* ImplementationId = "Mock";

  MockAnalyticsAdapter();

  void Start() override;
  std::any CreateServerRevenueEvent(int amount, const AnalyticsEventData& parameters) override;
  void TrackRevenue(int amount, const AnalyticsEventData& parameters) override;
  void TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) override;
  void AddConfigFromContext(const std::string& key, AnalyticsContextValue value) override;
  void RemoveConfigFromContext(const std::string& key) override;
  void DestroyAnalyticsData() override;
  void Enable(bool isEnabled) override;
  void Destroy() override;
  std::string GetImplementationId() const override { return ImplementationId; }
};

}  // namespace ashvale
