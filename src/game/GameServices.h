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
  explicit GameCoreServiceFactory(ABTestServerSettings abTestServer = {}, SdkSettingsResult eventSdk = {})
      : m_abTestServer(std::move(abTestServer)), m_eventSdk(std::move(eventSdk)) {}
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
  static inline bool s_fullComplianceService = false;
};

// Adapters the analytics service of the next start lists after its own (the in-house and the
// attribution adapter), in order: the host's log; none by default.
void SetAnalyticsAdapters(std::vector<std::shared_ptr<IAnalyticsAdapter>> adapters);

// The A/B test server's addresses from <contentDir>/config/rest.json; none (logged and reported)
// when the file or its entry is unusable, so every A/B call then fails at once and the game plays on.
ABTestServerSettings ReadABTestServerSettings(const std::filesystem::path& restFile);
// An A/B test server for every environment in place of the REST settings' addresses (empty: none).
// False with the reason for an address that is neither https nor http to a loopback host.
bool SetABTestServerUrl(const std::string& url, std::string* problem);

// The event service's address and secret from <contentDir>/config/rest.json; none (reported) when
// the entry is unusable, so every event request then fails at once and the game plays on.
ChinaEventServiceSettings ReadChinaEventServiceSettings(const std::filesystem::path& restFile);
// An event service for every environment in place of the REST settings' addresses (empty: none).
// False with the reason for an address that is neither https nor http to a loopback host.
bool SetChinaEventServerUrl(const std::string& url, std::string* problem);
// The key-value store's address and secret from <contentDir>/config/rest.json; none (reported) when
// the entry is unusable, so every store request then fails at once and the features read the cache.
KVStoreServiceSettings ReadKVStoreServiceSettings(const std::filesystem::path& restFile);
// A key-value store for every environment in place of the REST settings' addresses (empty: none).
// False with the reason for an address that is neither https nor http to a loopback host.
bool SetKVStoreServerUrl(const std::string& url, std::string* problem);
// The China back end's base address from <contentDir>/config/rest.json (/chinaBackend/url), or the
// one SetChinaBackendUrl named; empty (reported) when the entry is unusable, so every purchase-limit
// and back-end login request then fails at once.
std::string ReadChinaBackendUrl(const std::filesystem::path& restFile);
// A China back end in place of the REST settings' address (empty: none). False with the reason for
// an address that is neither https nor http to a loopback host.
bool SetChinaBackendUrl(const std::string& url, std::string* problem);
// The account service's addresses and secret from <contentDir>/config/rest.json (/qvAccount), the
// secret possibly from the environment; none (reported) when the entry is unusable, so register and
// login then fail at once and the game plays on.
QVAccountServiceSettings ReadQVAccountServiceSettings(const std::filesystem::path& restFile);
// An account service for every environment in place of the REST settings' addresses (empty: none).
// False with the reason for an address that is neither https nor http to a loopback host.
bool SetQVAccountServerUrl(const std::string& url, std::string* problem);
// The report service's addresses from <contentDir>/config/rest.json (/pictovell/urls); none
// (reported) when the entry is unusable, so every report and state call then fails at once. Its
// calls carry the account service's token when one is held.
PictovellServiceSettings ReadPictovellServiceSettings(const std::filesystem::path& restFile);
// A report service for every environment in place of the REST settings' addresses (empty: none).
// False with the reason for an address that is neither https nor http to a loopback host.
bool SetPictovellServerUrl(const std::string& url, std::string* problem);
// The CRM service's addresses and secret from <contentDir>/config/rest.json (/crm), the secret
// possibly from ASHVALE_CRM_SECRET; none (reported) when the entry is unusable, so every redeem then
// fails at once and the game plays on.
CRMServiceSettings ReadCRMServiceSettings(const std::filesystem::path& restFile);
// A CRM service for every environment in place of the REST settings' addresses (empty: none). False
// with the reason for an address that is neither https nor http to a loopback host.
bool SetCRMServerUrl(const std::string& url, std::string* problem);
// Binds the parent company's own services against that base address in place of the local ones:
// the player-id mapping, the offer and assignment requests, the preference-backed offer service and
// the push registration (empty: the local services, as shipped). False with the reason for an
// address that is neither https nor http to a loopback host.
bool SetParentCompanyServerUrl(const std::string& url, std::string* problem);
// The compliance server for every environment in place of the production address (empty: the
// client's own). False with the reason for an address that is neither https nor http to a loopback
// host. Only the full compliance service calls it.
bool SetComplianceServerUrl(const std::string& url, std::string* problem);
// A time endpoint in place of the build settings' /timer/timeEndpointUrl (empty: none). False with
// the reason for an address that is neither https nor http to a loopback host.
bool SetTimeEndpointUrl(const std::string& url, std::string* problem);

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
