#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "app/AnalyticsImplementationEvent.h"
#include "app/AnalyticsRevenueEvent.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "services/analytics/AbstractAnalyticsAdapter.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/GAnalytics.h"
#include "services/analytics/sdk/SdkSettings.h"

namespace ashvale {

// The adapter of the in-house event SDK, always first in the service's list. At start it fills the
// SDK's configuration (the identifiers the core compliance service allows, the user id, the
// "AnalyticsService" settings) and starts the SDK; then it forwards every event and revenue call,
// and turns the implementation events published on the service into SDK calls, sending the
// one-time ones once per installation (a configured revoke date re-opens a flag once).
class QuorAnalyticsAdapter final : public AbstractAnalyticsAdapter {
 public:
  static constexpr const char* ImplementationId = "QuorAnalytics";
  static constexpr const char* AttributionSentKey = "AttributionSent";
  static constexpr const char* EventSentKeyPrefix = "EventSent_";
  static constexpr const char* RevokeDateSuffix = "_RevokeDate";
  static constexpr const char* AttributionRevokeName = "Attribution";

  // The SDK settings (file cipher, service addresses) come from the build settings; without them
  // the adapter does not start (`settingsProblem` says why). `sdkSetup` is what the SDK core is
  // built on (tests give their own sender and scene adapter).
  QuorAnalyticsAdapter(IPersistencyService* db, IUserService* userService,
                       INMBRCoreComplianceService* coreComplianceService, std::optional<SdkSettings> settings,
                       std::string settingsProblem = {}, GAnalyticsSetup sdkSetup = {});
  ~QuorAnalyticsAdapter() override;

  void SetService(IAnalyticsService* service) override;
  void Start() override;
  // Unsubscribes and ends the SDK it started.
  void Destroy() override;
  // The in-house revenue event of the purchase (an AnalyticsRevenueEvent), for its verification.
  std::any CreateServerRevenueEvent(int amount, const AnalyticsEventData& parameters) override {
    return AnalyticsRevenueEvent{ImplementationId, amount, parameters};
  }
  void TrackRevenue(int amount, const AnalyticsEventData& parameters) override;
  void TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) override;
  // Sets (or replaces) the extra payload field of the key; removing an absent key does nothing.
  void AddConfigFromContext(const std::string& key, AnalyticsContextValue value) override;
  void RemoveConfigFromContext(const std::string& key) override;
  void DestroyAnalyticsData() override;
  void Enable(bool isEnabled) override;
  std::string GetImplementationId() const override { return ImplementationId; }

  void OnImplementationEventReceived(const AnalyticsImplementationEvent& ev);
  void OnAppleAppTrackingTransparencyConsentChanged(INMBRCoreComplianceService* sender,
                                                    AppTrackingAuthorizationStatus status);

  const std::optional<GAConfig>& Config() const { return m_config; }

 private:
  void UnsubscribeConsent();
  void SetupAttribution();
  bool ReadContext();
  bool ShouldRevokePersistency(const std::string& name) const;
  void SaveRevokePersistency(const std::string& name);
  static std::string GetRevokePersistencyDbKey(const std::string& name);
  void HandleImplementationEvent(const AnalyticsImplementationEvent& ev);
  void SubscribeSessionEvents(bool subscribe);
  void OnSdkSessionEnding() { m_onSessionEnding.Invoke(); }
  void OnSdkSessionEnded() { m_onSessionEnded.Invoke(); }
  void OnSdkSessionCreated() { m_onSessionCreated.Invoke(); }

  std::optional<GAConfig> m_config;
  std::string m_settingsProblem;
  GAnalyticsSetup m_sdkSetup;
  IPersistencyService* m_db = nullptr;
  IUserService* m_userService = nullptr;
  INMBRCoreComplianceService* m_coreComplianceService = nullptr;
  std::map<std::string, std::chrono::sys_seconds> m_revokeEventPersistencyDict;
  bool m_consentSubscribed = false;
  bool m_sessionSubscribed = false;
  bool m_startedSdk = false;
};

}  // namespace ashvale
