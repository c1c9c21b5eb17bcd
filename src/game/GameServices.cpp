#include "game/GameServices.h"

#include <any>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "backend/dens/QVNakamaGroupService.h"
#include "core/QVTaskExtensions.h"
#include "app/ApplicationInfo.h"
#include "app/AshvaleAppConfig.h"
#include "app/PerformanceReportingService.h"
#include "app/QVApp.h"
#include "app/TierBasedTuning.h"
#include "assets/AssetBundleService.h"
#include "assets/QVAssetBundleServiceUtility.h"
#include "backend/AppleSignInService.h"
#include "backend/ChinaAuthenticationService.h"
#include "backend/FacebookService.h"
#include "backend/GameBackendService.h"
#include "backend/gbs/GameBackendModuleType.h"
#include "backend/gbs/PersistencyGBSModule.h"
#include "backend/PictovellService.h"
#include "backend/QVAccountService.h"
#include "backend/QVNakamaCloudSave.h"
#include "backend/QVNakamaCloudService.h"
#include "backend/QVNakamaFriendService.h"
#include "backend/QVSocialFriendsService.h"
#include "backend/gbs/AVSocialGBSModule.h"
#include "backend/UserService.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "core/ErrorReporting.h"
#include "economy/BundleService.h"
#include "game/GameCloudSave.h"
#include "net/UiAnalytics.h"
#include "services/ConversionEventTracker.h"
#include "services/QVAnalyticsHelper.h"
#include "game/GameDensHooks.h"
#include "game/ReportManagerHooks.h"
#include "game/experiments/BrellixCRMOfferService.h"
#include "game/experiments/BrellixMessagingAdapter.h"
#include "game/experiments/BrellixVireqAdapter.h"
#include "game/experiments/QVABTestUtils.h"
#include "game/experiments/VireqAssignmentsClient.h"
#include "game/crm/CRMOfferManagementService.h"
#include "services/BXIDService.h"
#include "app/DataAccessLinks.h"
#include "platform/ui/LocalizationRuntime.h"
#include "game/experiments/QVExperimentService.h"
#include "game/experiments/QVExperimentState.h"
#include "game/offers/TimedBundleOffers.h"
#include "net/SignedServiceSettings.h"
#include "net/TimerService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/NkStorageService.h"
#include "save/PersistencyService.h"
#include "save/PlayerPrefsAdapter.h"
#include "app/CRMRedeemData.h"
#include "game/CRMRedeemHooks.h"
#include "services/CRMService.h"
#include "services/ChinaBillingService.h"
#include "services/ChinaEventService.h"
#include "services/ChinaPurchaseLimitService.h"
#include "services/ChinaRemoteService.h"
#include "services/compliance/EngineComplianceListenerService.h"
#include "services/compliance/QuorvaneComplianceAdapter.h"
#include "services/compliance/client/ComplianceService.h"
#include "core/RoutineController.h"
#include "net/WebRequestHttpAdapter.h"
#include "services/GameStatsService.h"
#include "services/IdLinkEvent.h"
#include "services/KVStoreService.h"
#include "services/MessagingService.h"
#include "services/MockBxidService.h"
#include "services/MockCRMAssignmentService.h"
#include "services/MockCRMAttributeManagementService.h"
#include "game/crm/MockCRMOfferManagementService.h"
#include "services/MockCRMOfferService.h"
#include "services/MockCRMUserSegmentationService.h"
#include "services/MockPushNotificationService.h"
#include "services/MockVireqAssignementsAdapter.h"
#include "services/analytics/NMBRAttributionService.h"
#include "services/compliance/NMBRCoreComplianceService.h"
#include "services/QVAnalyticsHelper.h"
#include "services/YuvaloAdsService.h"
#include "services/YuvaloYuvanetAuthAndroidService.h"
#include "services/abtest/ABTestService.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/sdk/GA.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {

std::shared_ptr<IPersistencyService> GameCoreServiceFactory::CreatePersistencyService() {
  return std::make_shared<PersistencyService>(
      std::vector<std::shared_ptr<IDataStoreAdapter>>{std::make_shared<PlayerPrefsAdapter>(OnlyUseStrings::No, "")});
}

std::shared_ptr<IUserService> GameCoreServiceFactory::CreateUserService() {
  return std::make_shared<UserService>();
}

std::shared_ptr<INMBRCoreComplianceService> GameCoreServiceFactory::CreateCoreComplianceService() {
  return std::make_shared<NMBRCoreComplianceService>();
}

namespace {
std::vector<std::shared_ptr<IAnalyticsAdapter>>& AnalyticsAdapters() {
  static std::vector<std::shared_ptr<IAnalyticsAdapter>> s_adapters;
  return s_adapters;
}
}  // namespace

void SetAnalyticsAdapters(std::vector<std::shared_ptr<IAnalyticsAdapter>> adapters) {
  AnalyticsAdapters() = std::move(adapters);
}

bool GameServices::AnalyticsHasPendingEvents() { return GA::HasPendingEvents(); }

std::shared_ptr<IAnalyticsService> GameCoreServiceFactory::CreateAnalyticsService() {
  // No list of its own: the service builds its default adapters and lists these after them.
  AnalyticsServiceSetup setup;
  setup.appended = AnalyticsAdapters();
  setup.eventSdk = m_eventSdk.settings;
  setup.eventSdkProblem = m_eventSdk.error;
  return std::make_shared<AnalyticsService>(std::move(setup));
}

void GameCoreServiceFactory::AddEngineComplianceListener(ServiceBatch& batch) {
  batch.Add<EngineComplianceListenerService>(std::make_shared<EngineComplianceListenerService>());
}

std::shared_ptr<INMBRAttributionService> GameCoreServiceFactory::CreateAttributionService() {
  return std::make_shared<NMBRAttributionService>();
}

std::shared_ptr<IComplianceService> GameCoreServiceFactory::CreateComplianceService(
    const DeleteDataFromDeviceHandler& onDeleteDataFromDevice) {
  if (!s_fullComplianceService) return CoreServiceFactory::CreateComplianceService(onDeleteDataFromDevice);
  auto service = std::make_shared<ComplianceService>(onDeleteDataFromDevice);
  if (!m_complianceServer.empty()) {
    service->SetAdapterFactory([url = m_complianceServer]() -> std::unique_ptr<IComplianceAdapter> {
      const auto web = [](double seconds) {
        return std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(),
                                                       static_cast<float>(seconds));
      };
      // The named server answers under "/v2" as the production one does.
      return std::make_unique<QuorvaneComplianceAdapter>(
          web(ComplianceServiceConsts::Api::HttpTimeout20F), web(ComplianceServiceConsts::Api::HttpTimeout3F),
          Environment::Production, QuorvaneComplianceAdapter::ConfiguredSecret(), url + "/v2");
    });
  }
  return service;
}

std::shared_ptr<IABTestService> GameCoreServiceFactory::CreateABTestService() {
  return std::make_shared<ABTestService>(m_abTestServer);
}

namespace {

OutsideEndpoints& EndpointsInUse() {
  static OutsideEndpoints s_endpoints;
  return s_endpoints;
}

// A service given one address serves every environment from it in place of its settings' table.
void UseForEveryEnvironment(std::map<Environment, std::string>& urls, const std::string& given) {
  if (given.empty()) return;
  for (const Environment environment :
       {Environment::Development, Environment::Test, Environment::Staging, Environment::Production})
    urls[environment] = given;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The A/B test server's addresses from <contentDir>/config/rest.json, or the given one; none (logged
// and reported) when the file or its entry is unusable, so every A/B call then fails at once and the
// game plays on.
ABTestServerSettings ReadABTestServerSettings(const std::filesystem::path& restFile, const std::string& given) {
  ABTestServerSettings settings;
  if (given.empty()) {
    ABTestSettingsResult parsed = ParseABTestServerSettings(FileText(restFile));
    if (!parsed.settings)
      ErrorReporting::RecordException("ABTestSettingsInvalid", parsed.error + " (" + restFile.string() + ")");
    else
      settings = std::move(*parsed.settings);
  }
  UseForEveryEnvironment(settings.urls, given);
  settings.environment = [] { return ApplicationInfo::Environment(); };
  return settings;
}

// The event service's address and secret from <contentDir>/config/rest.json (the given address in
// place of its table); none (reported) when the entry is unusable, so every event request then fails
// at once and the game plays on.
ChinaEventServiceSettings ReadChinaEventServiceSettings(const std::filesystem::path& restFile,
                                                        const std::string& given) {
  ChinaEventSettingsResult parsed = ParseChinaEventServiceSettings(FileText(restFile));
  ChinaEventServiceSettings settings;
  if (!parsed.settings) {
    ErrorReporting::RecordException("ChinaEventSettingsInvalid", parsed.error + " (" + restFile.string() + ")");
  } else {
    settings = std::move(*parsed.settings);
  }
  UseForEveryEnvironment(settings.urlMappings, given);
  settings.environment = [] { return ApplicationInfo::Environment(); };
  return settings;
}

// The key-value store's address and secret from <contentDir>/config/rest.json (the given address in
// place of its table); none (reported) when the entry is unusable, so every store request then fails
// at once and the features read the cache.
KVStoreServiceSettings ReadKVStoreServiceSettings(const std::filesystem::path& restFile, const std::string& given) {
  KVStoreSettingsResult parsed = ParseKVStoreServiceSettings(FileText(restFile));
  KVStoreServiceSettings settings;
  if (!parsed.settings) {
    ErrorReporting::RecordException("KVStoreSettingsInvalid", parsed.error + " (" + restFile.string() + ")");
  } else {
    settings = std::move(*parsed.settings);
  }
  UseForEveryEnvironment(settings.urlMappings, given);
  settings.environment = [] { return ApplicationInfo::Environment(); };
  return settings;
}

// The China back end's base address: the given one, or /chinaBackend/url of
// <contentDir>/config/rest.json; empty (reported) when the entry is unusable, so every
// purchase-limit and back-end login request then fails at once.
std::string ReadChinaBackendUrl(const std::filesystem::path& restFile, const std::string& given) {
  if (!given.empty()) return given;
  std::ifstream in(restFile, std::ios::binary);
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json::json_pointer pointer("/chinaBackend/url");
  if (!settings.is_object() || !settings.contains(pointer) || !settings.at(pointer).is_string() ||
      !IsSecureOrLoopbackUrl(settings.at(pointer).get<std::string>())) {
    ErrorReporting::RecordException("ChinaBackendSettingsInvalid",
                                    "no https address at /chinaBackend/url (" + restFile.string() + ")");
    return {};
  }
  return settings.at(pointer).get<std::string>();
}

// The account service's addresses and secret from <contentDir>/config/rest.json (/qvAccount; the
// given address in place of its table), the secret possibly from the environment; none (reported)
// when the entry is unusable, so register and login then fail at once and the game plays on.
QVAccountServiceSettings ReadQVAccountServiceSettings(const std::filesystem::path& restFile,
                                                      const std::string& given) {
  QVAccountSettingsResult parsed = ParseQVAccountServiceSettings(FileText(restFile));
  QVAccountServiceSettings settings;
  if (!parsed.settings) {
    ErrorReporting::RecordException("QVAccountSettingsInvalid", parsed.error + " (" + restFile.string() + ")");
  } else {
    settings = std::move(*parsed.settings);
  }
  UseForEveryEnvironment(settings.urlMappings, given);
  settings.environment = [] { return ApplicationInfo::Environment(); };
  return settings;
}

// The report service's addresses from <contentDir>/config/rest.json (/pictovell/urls; the given
// address in place of them); none (reported) when the entry is unusable, so every report and state
// call then fails at once. Its calls carry the account service's token when one is held.
PictovellServiceSettings ReadPictovellServiceSettings(const std::filesystem::path& restFile,
                                                      const std::string& given) {
  PictovellServiceSettings settings;
  std::ifstream in(restFile, std::ios::binary);
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json::json_pointer pointer("/pictovell/urls");
  if (root.is_object() && root.contains(pointer) && root.at(pointer).is_object()) {
    for (const auto& [name, url] : root.at(pointer).items()) {
      const std::optional<Environment> environment = ParseEnvironment(name);
      if (!environment || !url.is_string() || !IsSecureOrLoopbackUrl(url.get<std::string>())) {
        ErrorReporting::RecordException("PictovellSettingsInvalid",
                                        "no https address at /pictovell/urls/" + name + " (" + restFile.string() + ")");
        continue;
      }
      settings.urlMappings[*environment] = url.get<std::string>();
    }
  } else {
    ErrorReporting::RecordException("PictovellSettingsInvalid",
                                    "no addresses at /pictovell/urls (" + restFile.string() + ")");
  }
  UseForEveryEnvironment(settings.urlMappings, given);
  settings.environment = [] { return ApplicationInfo::Environment(); };
  settings.accountToken = [] {
    return ServiceLocator::Instance().HasService<IQVAccountService>()
               ? ServiceLocator::Instance().GetService<IQVAccountService>().GetQVAccountToken()
               : std::string();
  };
  return settings;
}

// The CRM service's addresses and secret from <contentDir>/config/rest.json (/crm; the given address
// in place of its table), the secret possibly from ASHVALE_CRM_SECRET; none (reported) when the
// entry is unusable, so every redeem then fails at once and the game plays on.
CRMServiceSettings ReadCRMServiceSettings(const std::filesystem::path& restFile, const std::string& given) {
  CRMSettingsResult parsed = ParseCRMServiceSettings(FileText(restFile));
  CRMServiceSettings settings;
  if (!parsed.settings) {
    ErrorReporting::RecordException("CRMSettingsInvalid", parsed.error + " (" + restFile.string() + ")");
  } else {
    settings = std::move(*parsed.settings);
  }
  if (const char* secret = std::getenv("ASHVALE_CRM_SECRET"); secret && *secret) settings.sharedSecret = secret;
  UseForEveryEnvironment(settings.urlMappings, given);
  settings.environment = [] { return ApplicationInfo::Environment(); };
  return settings;
}

// The parent company's services to bind, read once the settings are known; none: the local ones.
struct ParentCompanyBinding {
  VireqServiceSettings settings;
  std::string pushProductId;
};

std::optional<ParentCompanyBinding>& ParentBinding() {
  static std::optional<ParentCompanyBinding> binding;
  return binding;
}

// The app id and signing values from the settings, the address the start gave (none: the local
// services). Unusable
// settings are reported and leave the local services bound.
void ReadParentCompanyBinding(const std::filesystem::path& contentDir, const std::string& given) {
  ParentBinding().reset();
  if (given.empty()) return;
  const std::string settingsText = FileText(contentDir / "config" / "settings.json");
  const nlohmann::json rest{{"vireq", {{"url", given}}}};
  VireqSettingsResult parsed = ParseVireqServiceSettings(settingsText, rest.dump());
  if (!parsed.settings) {
    ErrorReporting::RecordException("ParentCompanySettingsInvalid",
                                    parsed.error + "; the local CRM services stay bound");
    return;
  }
  ParentCompanyBinding binding{std::move(*parsed.settings), {}};
  const nlohmann::json settings = nlohmann::json::parse(settingsText, nullptr, false);
  const nlohmann::json::json_pointer product("/pushMessaging/senderProjectNumber");
  if (settings.is_object() && settings.contains(product) && settings.at(product).is_string())
    binding.pushProductId = settings.at(product).get<std::string>();
  ParentBinding() = std::move(binding);
}

// The push registration with the parent company, over the services it finds when it runs.
std::shared_ptr<IMessagingAdapter> ParentMessagingAdapter(const ParentCompanyBinding& parent) {
  BrellixMessagingAdapter::Sources push;
  push.push = []() -> IPushNotificationService* {
    return ServiceLocator::Instance().HasService<MockPushNotificationService>()
               ? &QVServices::GetPushNotificationService<MockPushNotificationService>()
               : nullptr;
  };
  push.bxid = []() -> IBXIDService* {
    return ServiceLocator::Instance().HasService<IBXIDService>() ? &QVServices::GetBXIDService() : nullptr;
  };
  push.deviceId = [] { return DataAccessLinks().DeviceId(); };
  push.locale = [] { return platform::LocalizationRuntime::CurrentLanguageCode(); };
  IPersistencyService* preferences =
      ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
  return std::make_shared<BrellixMessagingAdapter>(parent.settings, parent.pushProductId, std::move(push), preferences);
}

}  // namespace

void UseOutsideEndpoints(OutsideEndpoints endpoints) { EndpointsInUse() = std::move(endpoints); }

ServiceBatch GameServices::CreateGameServices(const Registration& registration) {
  const ChinaRemoteService::Config partner{QVServices::APP_ID, registration.userId, "android", registration.appVersion};
  const std::optional<ParentCompanyBinding>& parent = ParentBinding();
  std::shared_ptr<IBXIDService> bxid;
  if (parent)
    bxid = std::make_shared<BXIDService>(parent->settings.baseUrl);
  else
    bxid = std::make_shared<MockBxidService>();
  auto assignments = std::make_shared<MockVireqAssignementsAdapter>();
  // The partner login over the partner SDK, telling the China back end of each login.
  auto yuvanetAuth = std::make_shared<YuvaloYuvanetAuthAndroidService>(partner, m_chinaBackendUrl);
  auto billing = std::make_shared<ChinaBillingService>();
  billing->uiCallback = &ChinaAuthenticationService::ShowErrorPopup;
  auto purchaseLimit = std::make_shared<ChinaPurchaseLimitService>(partner, m_chinaBackendUrl);
  purchaseLimit->SetUICallback(&ChinaAuthenticationService::ShowErrorPopup);
  // The counters are the signed-in player's: each request carries the partner's login token.
  purchaseLimit->SetLoginToken([partnerLogin = std::weak_ptr<YuvaloYuvanetAuthAndroidService>(yuvanetAuth)] {
    const std::shared_ptr<YuvaloYuvanetAuthAndroidService> live = partnerLogin.lock();
    return live ? live->LoginToken() : std::string();
  });
  const std::shared_ptr<QVNakamaSessionApi> session = registration.session.shared_from_this();
  // The older backend's scene object: its client comes with the game-backend service here, so the
  // object carries nothing.
  if (platform::Engine* engine = platform::Engine::Current(); engine && !engine->HasTemplate(QVServices::GameBackendResource))
    engine->RegisterTemplate(QVServices::GameBackendResource, [](platform::GameObject&) {});
  CRMServiceSettings crm = m_crmSettings;
  crm.appId = QVServices::APP_ID;
  crm.appVersion = registration.appVersion;
  crm.platform = "android";

  // The local CRM services as shipped, or the parent company's: one assignments client for offers and
  // assignments, the preference-backed offer service over them, and the push registration under the
  // player's BXID.
  std::shared_ptr<ICRMOfferService> offerService;
  std::shared_ptr<ICRMAssignmentService> assignmentService;
  std::shared_ptr<ICRMOfferManagementService> offerManagement;
  std::shared_ptr<MessagingService> messaging;
  if (parent) {
    auto vireq = std::make_shared<BrellixVireqAdapter>(parent->settings, BrellixVireqUtils::EnvironmentDevelopment);
    offerService = std::make_shared<BrellixCRMOfferService>(vireq);
    assignmentService = std::make_shared<BrellixCRMAssignmentService>(vireq);
    offerManagement = std::make_shared<CRMOfferManagementService>();
    messaging = std::make_shared<MessagingService>(
        std::vector<std::shared_ptr<IMessagingAdapter>>{ParentMessagingAdapter(*parent)});
  } else {
    offerService = std::make_shared<MockCRMOfferService>();
    assignmentService = std::make_shared<MockCRMAssignmentService>();
    offerManagement = std::make_shared<MockCRMOfferManagementService>();
    messaging = std::make_shared<MessagingService>();
  }

  ServiceBatch batch;
  std::shared_ptr<ISocialModuleFriendService> friends;
  if (s_legacyFriendService && s_gameBackendClient) {
    // The older backend's friend service needs its game-backend service from the start.
    batch.Add<IGameBackendService>(CreateGameBackendService());
    friends = std::make_shared<QVSocialFriendsService>();
  } else {
    friends = std::make_shared<QVNakamaFriendService>(session);
  }
  if (s_facebookSdk) batch.Add<IFacebookService>(std::make_shared<FacebookService>(s_facebookSdk));
  batch.Add<MockPushNotificationService>(std::make_shared<MockPushNotificationService>())
      .Add<IAppleSignInService>(std::make_shared<AppleSignInService>())
      .Add<IQVAccountService>(std::make_shared<QVAccountService>(m_accountSettings))
      .Add<IAdsService>(std::make_shared<YuvaloAdsService>())
      .Add<IPurchaseLimitService>(purchaseLimit)
      .Add<IYuvanetAuthService>(yuvanetAuth)
      .Add<IAuthenticationService>(std::make_shared<ChinaAuthenticationService>())
      .Add<INkStorageService>(std::make_shared<NkStorageService>())
      .Add<IChinaEventService>(std::make_shared<ChinaEventService>(partner, m_eventSettings))
      .Add<ICRMOfferService>(offerService)
      .Add<ICRMAssignmentService>(assignmentService)
      .Add<ICRMOfferManagementService>(offerManagement)
      .Add<ICRMAttributeManagementService>(std::make_shared<MockCRMAttributeManagementService>())
      .Add<ICRMUserSegmentationService>(std::make_shared<MockCRMUserSegmentationService>())
      .Add<IKVStoreService>(std::make_shared<KVStoreService>(partner, m_kvStoreSettings))
      .Add<IGameStatsService>(std::make_shared<GameStatsService>())
      .Add<IBundleService>(std::make_shared<BundleService>(TimedBundleOffers::ServiceHooks()))
      .Add<ITimerService>(std::make_shared<TimerService>(m_timerSettings))
      .Add<ISocialModuleFriendService>(friends)
      .Add<ICloudService>(std::make_shared<QVNakamaCloudService>(session))
      .Add<IChinaBillingService>(billing)
      .Add<ICRMService>(std::make_shared<CRMService>(crm))
      .Add<IAssetBundleService>(std::make_shared<AssetBundleService>())
      .Add<IMessagingService>(messaging)
      .Add<IPictovellService>(std::make_shared<PictovellService>(m_reportSettings))
      .Add<IPerformanceReportingService>(std::make_shared<PerformanceReportingService>())
      .Add<IBXIDService>(bxid)
      .Add<QVExperimentService>(std::make_shared<QVExperimentService>(assignments, bxid));
  return batch;
}

void GameServices::OnCoreServicesStarted() {
  QVAnalyticsHelper::CreateSessionId();
  // The components below the analytics layer report their buttons through this sender.
  UiAnalytics::SetSender(&QVAnalyticsHelper::SendUIEvent);
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::core_services_init);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::core_services_init);
  if (platform::Engine* engine = platform::Engine::Current())
    IdLinkEvent::LinkDeviceId(engine->application().deviceUniqueIdentifier);
  // The asset-bundle logger, configuration and level-map sources, before any game service boots.
  QVAssetBundleServiceUtility::Init();
}

void GameServices::OnServicesReady(const std::string& userId) {
  TierBasedTuning::Instance().LogValues();
  QVAnalyticsHelper::SendTierBasedLoginEvent();
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::additional_services_init);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::additional_services_init);
  GameDensHooks::StartAnalytics();
  if (const auto& init = ReportManagerHooks::Get().init) init();
  if (s_attributionIntegration && ServiceLocator::Instance().HasService<IAnalyticsService>() &&
      ServiceLocator::Instance().HasService<MockPushNotificationService>())
    s_attributionIntegration(QVServices::GetAnalytics(), QVServices::GetPushNotificationService(), userId);
  if (s_gameBackendClient) (void)QVServices::InitBackendService();
  if (s_facebookSdk && ServiceLocator::Instance().HasService<IFacebookService>())
    ServiceLocator::Instance().GetService<IFacebookService>().Initialize();
}

namespace {
ReportManagerHooks& ReportHooks() {
  static ReportManagerHooks hooks;
  return hooks;
}
}  // namespace

void ReportManagerHooks::Set(ReportManagerHooks hooks) { ReportHooks() = std::move(hooks); }
const ReportManagerHooks& ReportManagerHooks::Get() { return ReportHooks(); }

namespace {
CRMRedeemHooks& RedeemHooks() {
  static CRMRedeemHooks hooks;
  return hooks;
}
}  // namespace

void CRMRedeemHooks::Set(CRMRedeemHooks hooks) { RedeemHooks() = std::move(hooks); }
const CRMRedeemHooks& CRMRedeemHooks::Get() { return RedeemHooks(); }

void GameServices::CloudSaveFixOnLaunch(IPersistencyService& preferences) { QVCloudSaveFix::OnLaunch(preferences); }

void GameServices::StartCloudSaveManager() { GameCloudSave::Start(); }

void GameServices::ReadPersistedABTestConfigToContext() {
  QVABTestUtils::ReadPersistedABTestConfigToContext(QVServices::GetDB());
}

void GameServices::OnABTestRegistered(const ABTestInstanceData& data) {
  QVABTestUtils::PersistAndLoadToContextABTestConfigOnRegisterSuccess(QVServices::GetDB(), &data.variantData,
                                                                      data.testSlug);
  QVExperimentState::SetData(std::nullopt, data.variantData, ExperimentSource::QUOR_AB);
  // The test may have switched dens on after the sign-in.
  if (const std::shared_ptr<QVNakamaSessionApi>& session = QVServices::nakamaSession(); session && session->isAuthenticated())
    StartDens(*session);
}

void GameServices::OnABTestDataCleared() {
  QVABTestUtils::DeleteAllABTestData(QVServices::GetDB());
  QVExperimentState::ClearData(ExperimentSource::QUOR_AB);
}

void GameServices::SetPushExternalUserId(const std::string& userId) {
  QVServices::GetPushNotificationService<MockPushNotificationService>().SetExternalUserId(userId, {}, [] {});
}

void GameServices::UploadCampForFriends() {
  QVNakamaCloudSave::UploadCampForFriends();
}

void GameServices::LinkNakamaId(const QVNakamaSessionApi& session) {
  IdLinkEvent::LinkNakama(session.account() ? session.account()->user.Id : std::string());
}

void GameServices::StartDens(QVNakamaSessionApi& session) {
  if (!AshvaleAppConfig::DEN_FEATURE_ENABLED()) return;
  if (QVNakamaGroupService::InitState() != QVNakamaGroupService::InitializationState::Uninitialized) return;
  if (s_densStart) {
    s_densStart();
    return;
  }
  std::shared_ptr<QVNakamaSessionApi> shared = session.weak_from_this().lock();
  if (!shared) {
    platform::EngineLog::LogError("[Dens] The game-server session is not shared; the den service does not start");
    return;
  }
  QVTaskExtensions::DoNotAwait(QVNakamaGroupService::InitializeAsync(std::move(shared)));
}

std::shared_ptr<IGameBackendService> GameServices::CreateGameBackendService() {
  GameBackendModuleHost host;
  host.sender = s_gameBackendClient;
  return std::make_shared<GameBackendService>(std::move(host));
}

namespace {

// The timer service's view of the server clock, for the application settings.
class TimerServerTime final : public AshvaleAppConfig::ServerTime {
 public:
  bool isDirty() const override { return QVServices::GetTimerService().isDirty(); }
  double RemoteLocalTimeDelta() const override { return QVServices::GetTimerService().RemoteLocalTimeDelta(); }
};

// The timer settings of <contentDir>/config/settings.json, or the given time endpoint alone.
TimerServiceSettings ReadTimerSettings(const std::filesystem::path& settingsFile, const std::string& given) {
  TimerServiceSettingsResult parsed = ParseTimerServiceSettings(FileText(settingsFile));
  if (!given.empty()) return TimerServiceSettings{given};
  if (!parsed.Ok()) {
    ErrorReporting::RecordException("TimerSettingsInvalid", parsed.error);
    return {};
  }
  return std::move(*parsed.settings);
}

}  // namespace

bool StartServices(const std::filesystem::path& contentDir, QVServices::ConfigurationFunction onServicesReady) {
  const std::filesystem::path settingsFile = contentDir / "config" / "settings.json";
  static const TimerServerTime s_serverTime;
  AshvaleAppConfig::SetSources({[]() -> IPersistencyService* {
                                  return ServiceLocator::Instance().HasService<IPersistencyService>()
                                             ? &QVServices::GetDB()
                                             : nullptr;
                                },
                                // The game root hands in its assignment client once the services are up.
                                nullptr,
                                []() -> const AshvaleAppConfig::ServerTime* {
                                  return QVServices::HasTimerService() ? &s_serverTime : nullptr;
                                }});

  QVServices::Setup setup;
  setup.settingsFile = settingsFile;
  // The older game-backend service's extra module types.
  setup.contextProviders.enabledModules = [] {
    return std::any(std::vector<GameBackendModuleType>{GameBackendModuleType::Of<PersistencyGBSModule>(),
                                                       GameBackendModuleType::Of<AVSocialGBSModule>()});
  };
  // The attribution core's conversion ids and their values.
  setup.contextProviders.skanCustomEventMap = [] { return std::any(ConversionEventTracker::EventMap()); };
  // The report reasons and cooldown of the report manager.
  const ReportManagerHooks& reports = ReportManagerHooks::Get();
  setup.contextProviders.userReportReasons = reports.userReportReasons;
  setup.contextProviders.groupReportReasons = reports.groupReportReasons;
  setup.contextProviders.messageReportReasons = reports.messageReportReasons;
  setup.contextProviders.userReportCooldown = reports.userReportCooldown;
  // The redeem handlers and the attribute providers of the CRM service.
  const CRMRedeemHooks& redeems = CRMRedeemHooks::Get();
  // Without the redeems the map is empty: the CRM service starts and every code fails.
  setup.contextProviders.redeemCodeImpl = redeems.redeemCodeImpl ? redeems.redeemCodeImpl : [] {
    return std::any(RedeemCodeImplMap("redeemcodeimpl", "GameServices"));
  };
  setup.contextProviders.redeemGiftImpl = redeems.redeemGiftImpl;
  setup.contextProviders.crmPayload = redeems.payload;
  // The addresses the start gave, read once for every service made here.
  const OutsideEndpoints& endpoints = EndpointsInUse();
  const std::filesystem::path restFile = contentDir / "config" / "rest.json";
  setup.coreServices = std::make_shared<GameCoreServiceFactory>(
      ReadABTestServerSettings(restFile, endpoints.Url(OutsideEndpointId::ABTestServer)), ReadSdkSettings(settingsFile),
      endpoints.Url(OutsideEndpointId::ComplianceServer));
  ReadParentCompanyBinding(contentDir, endpoints.Url(OutsideEndpointId::ParentCompanyServer));
  setup.gameServices = std::make_shared<GameServices>(
      ReadTimerSettings(settingsFile, endpoints.Url(OutsideEndpointId::TimeEndpoint)),
      ReadChinaEventServiceSettings(restFile, endpoints.Url(OutsideEndpointId::EventServer)),
      ReadKVStoreServiceSettings(restFile, endpoints.Url(OutsideEndpointId::KVStoreServer)),
      ReadChinaBackendUrl(restFile, endpoints.Url(OutsideEndpointId::ChinaBackend)),
      ReadQVAccountServiceSettings(restFile, endpoints.Url(OutsideEndpointId::AccountServer)),
      ReadPictovellServiceSettings(restFile, endpoints.Url(OutsideEndpointId::ReportServer)),
      ReadCRMServiceSettings(restFile, endpoints.Url(OutsideEndpointId::CRMServer)));
  // The core app boots at once or a frame later, once its compliance service is ready; the line
  // that says the services are up is written when they are.
  auto whenReady = [onServicesReady = std::move(onServicesReady)] {
    platform::EngineLog::Log("Services: core app booted, game services ready");
    return onServicesReady ? onServicesReady() : true;
  };
  try {
    QVServices::Init(std::move(whenReady), std::move(setup));
  } catch (const std::exception& error) {
    ErrorReporting::RecordException("ServicesBootFailed", error.what());
    return false;
  }
  if (!QVServices::isReady())
    platform::EngineLog::Log(std::string("Services: core app ") + (QVApp::Initialized() ? "booted" : "not booted yet") +
                             ", the game services start once it has");
  return QVServices::isReady();
}

}  // namespace ashvale
