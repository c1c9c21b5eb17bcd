#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DeviceInfo.h"
#include "app/EventHandlerList.h"
#include "app/IAnalyticsService.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "services/analytics/ATTAttributionAdapterRunMode.h"
#include "services/analytics/sdk/GAnalytics.h"
#include "services/analytics/sdk/SdkSettings.h"

namespace ashvale {

class Logger;

using AnalyticsAdapterList = std::vector<std::shared_ptr<IAnalyticsAdapter>>;
// Builds a fresh attribution adapter for a provider id.
using AttributionAdapterFactory = std::function<std::shared_ptr<IAnalyticsAdapter>(const std::string& id)>;

// What an analytics service is built with.
struct AnalyticsServiceSetup {
  // The adapters in fan-out order; none: the default list built at wake (the in-house adapter and,
  // as the tracking consent allows, the attribution adapter of the locked provider).
  std::optional<AnalyticsAdapterList> implementations;
  // Adapters listed after those (the host's log).
  AnalyticsAdapterList appended;
  // The device platform, which decides how a held-back attribution run mode is served.
  Platform platform = DeviceInfo::Platform();
  // Attribution adapters by provider id; none: the provider's own adapter.
  AttributionAdapterFactory createAttributionAdapter;
  // The in-house event SDK's build settings for the default in-house adapter; none: that adapter
  // does not start (eventSdkProblem says why).
  std::optional<SdkSettings> eventSdk;
  std::string eventSdkProblem;
  // What the in-house SDK core is built on (tests give their own sender).
  GAnalyticsSetup eventSdkSetup;
};

// The one analytics entry point of the program (tier 2 of the core app). It fans every call out to
// its ordered list of adapters, once all of them started ready; locks the attribution provider
// across launches in the preference store, never falling back to a provider of an older date
// unless configuration forces it; lets the attribution adapter join late when the player answers
// the tracking question; caches the attribution payloads and forwards implementation events to
// their subscribers; and reports the preference store's inconsistencies as analytics events. An
// adapter that throws is reported and the remaining adapters still get the call. Main thread only.
class AnalyticsService final : public AbstractService, public IAnalyticsService {
 public:
  static constexpr const char* ContextName = "AnalyticsService";
  static constexpr const char* TrackingAttributionImplIdKey = "TrackingAttributionImplId";
  static constexpr const char* AppsFlyerId = "AppsFlyer";
  static constexpr const char* AdjustId = "Adjust";

  explicit AnalyticsService(std::optional<AnalyticsAdapterList> implementations = std::nullopt);
  explicit AnalyticsService(AnalyticsServiceSetup setup);

  std::vector<ServiceDependency> Dependencies() override;
  void Awake() override;
  void Start() override;
  void Destroy() override;

  void AddImplementationEventDelegate(const ImplementationEventHandler& handler) override;
  void RemoveImplementationEventDelegate(const ImplementationEventHandler& handler) override;
  void AddOnSessionEnding(const AnalyticsSessionHandler& handler) override;
  void RemoveOnSessionEnding(const AnalyticsSessionHandler& handler) override;
  void AddOnSessionEnded(const AnalyticsSessionHandler& handler) override;
  void RemoveOnSessionEnded(const AnalyticsSessionHandler& handler) override;
  void AddOnSessionCreated(const AnalyticsSessionHandler& handler) override;
  void RemoveOnSessionCreated(const AnalyticsSessionHandler& handler) override;

  ashvale::Environment Environment() const override { return m_environment; }
  void SetEnvironment(ashvale::Environment environment) { m_environment = environment; }
  bool IsReady() const override { return m_isReady; }
  std::any CreateServerRevenueEvent(const std::string& implementationId, int amount,
                                    const AnalyticsEventData& parameters) override;
  void TrackRevenue(int amount, const AnalyticsEventData& parameters) override;
  void TrackEvent(const std::string& eventName, const AnalyticsEventData& data) override;
  void PublishEvent(const AnalyticsImplementationEvent& ev) override;
  void DestroyAnalyticsData() override;
  std::optional<AnalyticsPayload> GetTrackingProviderConversionPayload(
      const std::string& implementationId) const override;
  std::optional<AnalyticsPayload> GetTrackingProviderAppOpenAttributionPayload(
      const std::string& implementationId) const override;
  IAnalyticsAdapter* GetImplementationById(const std::string& id) const override;
  void AddConfigFromContext(const std::string& key, ContextValue value) override;
  void RemoveConfigFromContext(const std::string& key) override;

  // The attribution provider in use ("AppsFlyer" or "Adjust").
  const std::string& ActiveAttributionImplementationId() const { return m_activeAttributionImplementationId; }
  // The adapters in fan-out order.
  const AnalyticsAdapterList& Implementations() const { return m_implementations; }

  // The effective date of a provider: a later one may replace an earlier one in the lock.
  static std::chrono::sys_days EffectiveDateOf(const std::string& implementationId);

 private:
  static Logger& Log();

  void SetConfigFromContext();
  void SetupTrackingAttributionProvider();
  std::string ValidProviderId(const std::string& id, const char* whose) const;
  std::shared_ptr<IAnalyticsAdapter> CreateActiveAttributionAdapter() const;
  void AddActiveAttributionAdapter(std::shared_ptr<IAnalyticsAdapter> adapter);
  void AddActiveAttributionAdapterInstanceToImplementations(std::shared_ptr<IAnalyticsAdapter> adapter, bool afterInit);
  bool CheckIfReady() const;
  // Runs one adapter operation; an exception is logged and reported, and the caller goes on.
  template <class Operation>
  void Guarded(IAnalyticsAdapter& adapter, const char* operation, Operation&& run) const;
  template <class Operation>
  void ForEachAdapter(const char* operation, Operation&& run) const;

  void OnAdapterFailureEvent(IPersistencyService* sender, const AdapterFailedEventArgs& args);
  void AppleAppTransparencyTrackingStatusChangeListener(INMBRCoreComplianceService* sender,
                                                        AppTrackingAuthorizationStatus status);

  EventHandlerList<const AnalyticsImplementationEvent&> m_implementationEventDelegate;
  IPersistencyService* m_db = nullptr;
  IUserService* m_userService = nullptr;
  INMBRCoreComplianceService* m_coreComplianceService = nullptr;
  std::string m_activeAttributionImplementationId = AdjustId;
  ATTAttributionAdapterRunMode m_attAttributionAdapterRunMode = ATTAttributionAdapterRunMode::Normal;
  bool m_forceToUseOlderVersionOfAttributionProvider = false;
  std::map<std::string, AnalyticsPayload> m_trackingProviderConversionPayload;
  std::map<std::string, AnalyticsPayload> m_trackingProviderAppOpenAttributionPayload;
  std::optional<AnalyticsAdapterList> m_givenImplementations;
  AnalyticsAdapterList m_appended;
  AnalyticsAdapterList m_implementations;
  bool m_isReady = false;
  ashvale::Environment m_environment = ashvale::Environment::Unknown;
  Platform m_platform;
  AttributionAdapterFactory m_createAttributionAdapter;
  std::optional<SdkSettings> m_eventSdk;
  std::string m_eventSdkProblem;
  GAnalyticsSetup m_eventSdkSetup;
  // The handlers subscribed at wake, so that Destroy takes out exactly these.
  bool m_subscribed = false;
};

}  // namespace ashvale
