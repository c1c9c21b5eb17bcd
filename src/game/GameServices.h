#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CoreServiceFactory.h"
#include "app/GameServiceRegistrar.h"
#include "app/IAnalyticsAdapter.h"
#include "app/IAnalyticsService.h"
#include "app/IPushNotificationService.h"
#include "app/QVServices.h"
#include "backend/PictovellApiAdapter.h"
#include "backend/QVAccountServiceSettings.h"
#include "backend/gbs/GameSparksSender.h"
#include "game/OutsideEndpoints.h"
#include "net/TimerServiceSettings.h"
#include "platform/support/FacebookSdk.h"
#include "services/CRMServiceConsts.h"
#include "services/ChinaEventServiceConsts.h"
#include "services/KVStoreServiceConsts.h"
#include "services/abtest/QuorABTestApiAdapter.h"
#include "services/analytics/sdk/SdkSettings.h"

namespace ashvale {

// The core services of the four core-app tiers, with their implementations.
class GameCoreServiceFactory final : public CoreServiceFactory {
 public:
  // complianceServer: the full compliance service's server in place of its production address
  // (empty: the client's own).
  explicit GameCoreServiceFactory(ABTestServerSettings abTestServer = {}, SdkSettingsResult eventSdk = {},
                                  std::string complianceServer = {})
      : m_abTestServer(std::move(abTestServer)),
        m_eventSdk(std::move(eventSdk)),
        m_complianceServer(std::move(complianceServer)) {}
  std::shared_ptr<IPersistencyService> CreatePersistencyService() override;
  std::shared_ptr<IUserService> CreateUserService() override;
  std::shared_ptr<INMBRCoreComplianceService> CreateCoreComplianceService() override;
  std::shared_ptr<IAnalyticsService> CreateAnalyticsService() override;
  void AddEngineComplianceListener(ServiceBatch& batch) override;
  std::shared_ptr<INMBRAttributionService> CreateAttributionService() override;
  // This edition's fixed-answer compliance service; the full one (with its dialogs and server) after
  // UseFullComplianceServiceForTests(true).
  std::shared_ptr<IComplianceService> CreateComplianceService(
      const DeleteDataFromDeviceHandler& onDeleteDataFromDevice) override;
  std::shared_ptr<IABTestService> CreateABTestService() override;

  // Test seam: the starts after this call bind the full compliance service in place of the
  // edition's fixed-answer one (false, the shipped state, goes back).
  static void UseFullComplianceServiceForTests(bool full) { s_fullComplianceService = full; }

 private:
  ABTestServerSettings m_abTestServer;
  SdkSettingsResult m_eventSdk;
  std::string m_complianceServer;
  static inline bool s_fullComplianceService = false;
};

// Adapters the analytics service of the next start lists after its own (the in-house and the
// attribution adapter), in order: the host's log; none by default.
void SetAnalyticsAdapters(std::vector<std::shared_ptr<IAnalyticsAdapter>> adapters);

// The outside endpoints' addresses the starts after this call use in place of their settings
// (OutsideEndpoints::Read checked them); the default, none given, reads every one from its settings.
void UseOutsideEndpoints(OutsideEndpoints endpoints);

// The 28 game services in their registration order, and the start-up steps of the game's layers.
class GameServices final : public GameServiceRegistrar {
 public:
  explicit GameServices(TimerServiceSettings timerSettings, ChinaEventServiceSettings eventSettings = {},
                        KVStoreServiceSettings kvStoreSettings = {}, std::string chinaBackendUrl = {},
                        QVAccountServiceSettings accountSettings = {},
                        PictovellServiceSettings reportSettings = {}, CRMServiceSettings crmSettings = {})
      : m_timerSettings(std::move(timerSettings)),
        m_eventSettings(std::move(eventSettings)),
        m_kvStoreSettings(std::move(kvStoreSettings)),
        m_chinaBackendUrl(std::move(chinaBackendUrl)),
        m_accountSettings(std::move(accountSettings)),
        m_reportSettings(std::move(reportSettings)),
        m_crmSettings(std::move(crmSettings)) {}

  // A new analytics session id, the load events core_services_init and the device id's link.
  void OnCoreServicesStarted() override;
  ServiceBatch CreateGameServices(const Registration& registration) override;
  // The device-tier values to the log, the tier-based login event and the load events
  // additional_services_init, the den analytics, the report manager and the attribution
  // integration.
  void OnServicesReady(const std::string& userId) override;
  // The attribution integration's set-up, which lives above the game: called once the services are
  // ready with the analytics service, the push service and the user id. None: nothing is set up.
  using AttributionIntegrationStart =
      std::function<void(IAnalyticsService& analytics, IPushNotificationService& push, const std::string& userId)>;
  static void SetAttributionIntegration(AttributionIntegrationStart start) {
    s_attributionIntegration = std::move(start);
  }
  void SetPushExternalUserId(const std::string& userId) override;
  // Cloud save: the device-mapping fix's launch step (inert), and the cloud-save manager made and
  // started once the services are registered.
  void CloudSaveFixOnLaunch(IPersistencyService& preferences) override;
  void StartCloudSaveManager() override;
  // The registered test's variant becomes the A/B source of the experiment configuration; a failed
  // registration or a left test drops that source.
  void ReadPersistedABTestConfigToContext() override;
  void OnABTestRegistered(const ABTestInstanceData& data) override;
  void OnABTestDataCleared() override;
  // An owed camp copy is uploaded a few frames after a sign-in, once the game data is loaded.
  void UploadCampForFriends() override;
  // The game-server user id of the session's account to the id-link analytics.
  void LinkNakamaId(const QVNakamaSessionApi& session) override;
  void StartDens(QVNakamaSessionApi& session) override;
  // The dens screens start the den service themselves once they are in the build: the sign-in
  // hands the start to them.
  static void SetDensStart(std::function<void()> start) { s_densStart = std::move(start); }
  // The older game-backend service over the client the test seam gave (none: no client).
  std::shared_ptr<IGameBackendService> CreateGameBackendService() override;
  // Test seam: start-ups after this call QVServices::InitBackendService once the game services are
  // ready, with this client of the older backend; null (the shipped state) calls nothing.
  static void SetGameBackendClientForTests(std::shared_ptr<IGameSparksSender> client) {
    s_gameBackendClient = std::move(client);
  }
  // Test seam: with a client of the older backend set too, start-ups after this call register the
  // game-backend service with the game services and the older backend's friend service in place of
  // the game server's; false (the shipped state) keeps the game server's.
  static void SetLegacyFriendServiceForTests(bool on) { s_legacyFriendService = on; }
  // Test seam: start-ups after this call register a Facebook service over this SDK with the game
  // services (ahead of the account service, which links its logins) and initialise it once they are
  // ready; null (the shipped state) registers none.
  static void SetFacebookSdkForTests(std::shared_ptr<platform::FacebookSdk> sdk) { s_facebookSdk = std::move(sdk); }
  // The in-house event SDK's buffer: the player's data deletion waits until it is empty.
  bool AnalyticsHasPendingEvents() override;

 private:
  TimerServiceSettings m_timerSettings;
  ChinaEventServiceSettings m_eventSettings;
  KVStoreServiceSettings m_kvStoreSettings;
  std::string m_chinaBackendUrl;
  QVAccountServiceSettings m_accountSettings;
  PictovellServiceSettings m_reportSettings;
  CRMServiceSettings m_crmSettings;
  static inline std::function<void()> s_densStart;
  static inline AttributionIntegrationStart s_attributionIntegration;
  static inline std::shared_ptr<IGameSparksSender> s_gameBackendClient;
  static inline bool s_legacyFriendService = false;
  static inline std::shared_ptr<platform::FacebookSdk> s_facebookSdk;
};

// Boots the services: the configuration contexts from <contentDir>/config/settings.json, the core
// app's tiers, the game-server session object and the 28 game services; then calls
// onServicesReady (the game's post-services step). Needs the running engine (preferences, scene
// host). Returns whether the services are up now: false when the boot raised an error (it is
// reported and logged), and false too while the core app waits for its compliance service, which
// is ready on the next frame (onServicesReady runs then).
bool StartServices(const std::filesystem::path& contentDir,
                   QVServices::ConfigurationFunction onServicesReady = nullptr);

}  // namespace ashvale
