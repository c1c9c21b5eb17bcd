#pragma once

#include <string>

#include "services/analytics/AbstractAttributionProvider.h"

namespace ashvale {

// The attribution provider of the older attribution SDK: registered on every platform, it only
// logs its start.
class AdjustAttributionProvider final : public AbstractAttributionProvider {
 public:
  static constexpr const char* ProviderId = "ADJUST";

  AdjustAttributionProvider(NMBRAttributionService& service, IPersistencyService* persistencyService,
                            IAnalyticsService* analyticsService);

  void Awake() override {}
  void Start() override;
  void Destroy() override {}
  std::string GetProviderId() const override { return ProviderId; }
  bool SendAttributionProviderEvent(const std::string&, const Parameters&) override { return false; }
  void SendRevenueEvent(int, const std::string&, const Parameters&) override {}
};

}  // namespace ashvale
