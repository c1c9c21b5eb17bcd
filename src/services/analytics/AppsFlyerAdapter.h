#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "services/analytics/AbstractAnalyticsAdapter.h"
#include "services/analytics/QVAppsFlyerEvent.h"

namespace platform {
class AttributionSdk;
}

namespace ashvale {

class AppsFlyerSceneComponent;
class FrameControlledTaskTickerComponent;
class INMBRCoreComplianceService;
class IUserService;

// What the adapter works with; a none is looked up when it is needed: the process's attribution
// SDK, the compliance and user services of the service locator, the build manifest.
struct AppsFlyerAdapterSetup {
  platform::AttributionSdk* sdk = nullptr;
  INMBRCoreComplianceService* coreComplianceService = nullptr;
  IUserService* userService = nullptr;
  std::function<bool(std::string_view packageId)> isPackageInstalled;
};

// The adapter of the attribution SDK. It starts the SDK on the frame after its own start (unless
// the China Android start-up code started it already), sets the customer user id, forwards the
// revenue and the configured milestone events, and publishes the SDK's device id once the SDK knows
// it (retried by the frame-task ticker) so that the in-house SDK sends the id mapping. The SDK is
// started and handed events only while the tracking consent allows the attribution SDK; a refusal
// met later disables the adapter for the rest of the run. Main thread only.
class AppsFlyerAdapter final : public AbstractAnalyticsAdapter {
 public:
  static constexpr const char* ImplementationId = "AppsFlyer";
  // The provider's date for the provider lock: a provider of a later date replaces an earlier one.
  static constexpr std::chrono::sys_days EffectiveDate{std::chrono::year(2021) / std::chrono::August / 1};
  static constexpr const char* HolderName = "AppsFlyerSceneComponent";
  static constexpr const char* ChinaApplicationClass = "com.quorvane.china.MyApplication";
  static constexpr const char* ChinaAnalyticsPackage = "quorvane/analytics-china-android";
  static constexpr const char* IdMappingEventName = "appsflyer_id_mapping";
  static constexpr const char* PurchaseEventName = "af_purchase";

  explicit AppsFlyerAdapter(AppsFlyerAdapterSetup setup = {});
  ~AppsFlyerAdapter() override;
  AppsFlyerAdapter(const AppsFlyerAdapter&) = delete;
  AppsFlyerAdapter& operator=(const AppsFlyerAdapter&) = delete;

  void Start() override;
  void OnServiceReady() override;
  std::any CreateServerRevenueEvent(int amount, const AnalyticsEventData& parameters) override;
  void TrackRevenue(int amount, const AnalyticsEventData& parameters) override;
  void TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) override;
  void AddConfigFromContext(const std::string&, AnalyticsContextValue) override {}
  void RemoveConfigFromContext(const std::string&) override {}
  void DestroyAnalyticsData() override {}
  void Enable(bool) override;
  bool IsFullyiOS14Compliant() const override { return true; }
  std::string GetImplementationId() const override { return ImplementationId; }

  // The adapter gave up on the SDK for this run: the tracking consent refused it.
  bool IsDisabled() const { return m_disabled; }
  // The holder's ticker, once made.
  FrameControlledTaskTickerComponent* TaskManager() const { return m_taskManager.Get(); }

  // "0.00" of a revenue in hundredths, as the SDK is sent it.
  static std::string FormatRevenue(int amount);

 private:
  bool SetConfigFromContext();
  void InitializeAppsFlyer();
  void CreateAppsFlyerSceneComponentGO();
  void StartAppsFlyer();
  bool CanSkipAppsFlyerInitialization();
  bool SendAttributionId();
  bool SendPushNotificationToken() { return true; }
  void SendEventToAppsFlyer(const QVAppsFlyerEvent& event);
  QVAppsFlyerEvent RevenueEvent(int amount, const AnalyticsEventData& parameters) const;
  // Whether the SDK may be used now; the first refusal disables the adapter, with a warning.
  bool IsSdkAllowed();
  platform::AttributionSdk* Sdk() const;

  AppsFlyerAdapterSetup m_setup;
  std::string _devKey;
  std::optional<std::string> _appId;
  std::optional<bool> _skipiOSNotificationRegistration = false;
  platform::Handle<platform::GameObject> _gameObject;
  platform::Handle<AppsFlyerSceneComponent> _appsFlyerSceneComponent;
  platform::Handle<FrameControlledTaskTickerComponent> m_taskManager;
  std::optional<std::map<std::string, std::string>> _customEventTokenMap;
  bool _isAttributionIdSent = false;
  bool m_subscribedToInitialize = false;
  bool m_disabled = false;
};

}  // namespace ashvale
