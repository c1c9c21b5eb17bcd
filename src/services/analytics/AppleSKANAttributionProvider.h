#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/analytics/AbstractAttributionProvider.h"
#include "services/analytics/AppleSKANNative.h"

namespace ashvale {

// The ad-network attribution provider (iOS, where the attribution core manages the conversion
// value): it opens a window of `_attributionWindowTimeLimit` seconds at its first start, sends the
// first-install conversion value 0 and then raises the conversion value for each registered
// milestone, never lowering it, until the window has passed. Its record persists under
// "nmbr-skan-attr-data". Main thread only.
class AppleSKANAttributionProvider final : public AbstractAttributionProvider {
 public:
  static constexpr const char* ProviderId = "APPLE-SKAN20";
  static constexpr const char* FirstInstallEventKey = "f6e0c134-47f3-4b02-b86b-2070fbb126f3";
  static constexpr int DefaultWindowTimeLimit = 86400;
  // Seconds after an update at which the attribution is expected, whatever the window.
  static constexpr std::int64_t EstimatedAttributionDelay = 86400;

  AppleSKANAttributionProvider(NMBRAttributionService& service, IPersistencyService* persistencyService,
                               IAnalyticsService* analyticsService, std::shared_ptr<IAppleSKANNative> native);

  void Awake() override;
  void Start() override;
  void Destroy() override {}
  std::string GetProviderId() const override { return ProviderId; }
  bool SendAttributionProviderEvent(const std::string& eventKey, const Parameters& parameters) override;
  void SendRevenueEvent(int amount, const std::string& isoCurrencyCode, const Parameters& parameters) override;

  // Raises the conversion value to a strictly higher one while the window is open; otherwise the
  // fail event says why ("not_supported", "attr_window_completed", "cv_lower").
  bool SendUpdateConversionValue(int newValue);

  bool IsEnabled() const { return _attributionProviderEnabled; }
  const std::optional<NMBRAppleSKANAppAttributionProviderData>& ProviderData() const { return _providerData; }
  int AttributionWindowTimeLimit() const { return _attributionWindowTimeLimit; }

 private:
  bool IsSupportedAndEnabled();
  bool IsAttributionWindowCompleted();
  std::int64_t AttributionWindowTimeLeft() const;
  void LogNotStarting(bool supportedAndEnabled, bool completed);
  bool PersistProviderData();
  std::int64_t Now() const;

  std::shared_ptr<IAppleSKANNative> m_native;
  std::optional<NMBRAppleSKANAppAttributionProviderData> _providerData;
  bool _attributionWindowCompletedFlag = false;
  int _attributionWindowTimeLimit = DefaultWindowTimeLimit;
};

}  // namespace ashvale
