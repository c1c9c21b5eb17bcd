#pragma once

#include <chrono>
#include <string>

#include "services/analytics/AbstractAnalyticsAdapter.h"

namespace ashvale {

// The adapter of the attribution SDK of the newer provider. It follows the tracking consent by
// itself (fully compliant). This build has no attribution SDK yet: the adapter is ready once
// started and drops what it is handed.
class AppsFlyerAdapter final : public AbstractAnalyticsAdapter {
 public:
  static constexpr const char* ImplementationId = "AppsFlyer";
  // The provider's date for the provider lock: a provider of a later date replaces an earlier one.
  static constexpr std::chrono::sys_days EffectiveDate{std::chrono::year(2021) / std::chrono::August / 1};

  AppsFlyerAdapter() : AbstractAnalyticsAdapter(Logger::Factory::Create<AppsFlyerAdapter>()) {}

  void Start() override { m_isReady = true; }
  std::any CreateServerRevenueEvent(int, const AnalyticsEventData&) override { return {}; }
  void TrackRevenue(int, const AnalyticsEventData&) override {}
  void TrackEvent(const std::string&, const AnalyticsEventData&) override {}
  void AddConfigFromContext(const std::string&, AnalyticsContextValue) override {}
  void RemoveConfigFromContext(const std::string&) override {}
  void DestroyAnalyticsData() override {}
  void Enable(bool) override { Log().Debug("AppsFlyer is fully iOS 14 compliant. So no need for enabling or disabling."); }
  bool IsFullyiOS14Compliant() const override { return true; }
  std::string GetImplementationId() const override { return ImplementationId; }
};

}  // namespace ashvale
