#pragma once

#include <chrono>
#include <string>

#include "services/analytics/AbstractAnalyticsAdapter.h"

namespace ashvale {

// The adapter of the older attribution provider, kept for the provider lock: it does nothing and
// never becomes ready, so a service that has to use it stays not ready.
class AdjustAdapter final : public AbstractAnalyticsAdapter {
 public:
  static constexpr const char* ImplementationId = "Adjust";
  static constexpr std::chrono::sys_days EffectiveDate{std::chrono::year(2015) / std::chrono::January / 1};

  AdjustAdapter() : AbstractAnalyticsAdapter(Logger::Factory::Create<AdjustAdapter>()) {}

  std::any CreateServerRevenueEvent(int, const AnalyticsEventData&) override { return {}; }
  void TrackRevenue(int, const AnalyticsEventData&) override {}
  void TrackEvent(const std::string&, const AnalyticsEventData&) override {}
  void AddConfigFromContext(const std::string&, AnalyticsContextValue) override {}
  void RemoveConfigFromContext(const std::string&) override {}
  void DestroyAnalyticsData() override {}
  void Enable(bool) override {}
  std::string GetImplementationId() const override { return ImplementationId; }
};

}  // namespace ashvale
