#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ContextInitializer.h"
#include "app/CoreServiceFactory.h"
#include "app/GameServiceRegistrar.h"
#include "app/IABTestService.h"
#include "app/IAdsService.h"
#include "app/IAnalyticsService.h"
#include "app/IAppleSignInService.h"
#include "app/IAssetBundleService.h"
#include "app/IAuthenticationService.h"
#include "app/IBXIDService.h"
#include "app/IBundleService.h"
#include "app/ICRMAttributeManagementService.h"
#include "app/ICRMOfferManagementService.h"
#include "app/ICRMOfferService.h"
#include "app/ICRMService.h"
#include "app/ICRMUserSegmentationService.h"
#include "app/IChinaBillingService.h"
#include "app/IChinaEventService.h"
#include "app/ICloudService.h"
#include "app/IComplianceService.h"
#include "app/IFacebookService.h"
#include "app/IGameBackendService.h"
#include "app/IGameStatsService.h"
#include "app/IMessagingService.h"
#include "app/INMBRPersonalDataAccessService.h"
#include "app/IPerformanceReportingService.h"
#include "app/IPersistencyService.h"
#include "app/IPictovellService.h"
#include "app/IPurchaseLimitService.h"
#include "app/IStartupLogging.h"
#include "app/IUserService.h"
#include "app/IYuvanetAuthService.h"
#include "app/QVNakamaSessionApi.h"
#include "app/ServiceLocator.h"
#include "core/ITimerService.h"
#include "platform/async/Task.h"

namespace ashvale {

class ISocialModuleFriendService;
class Logger;
class MockPushNotificationService;
class QVExperimentService;

// The static facade through which game code reaches the services. Init fills the configuration
// contexts and boots the core app; when the core app reports completion, the facade opens the
// game-server session object, registers the game services, runs its follow-up steps and calls the
// game's configuration function. Main thread only.
class QVServices {
 public:
  // A start-up step: true when it completed.
  using ConfigurationFunction = std::function<bool()>;

  // What Init needs besides the game's configuration function.
  struct Setup {
    std::filesystem::path settingsFile;  // the build settings (content/config/settings.json)
    ContextInitializer::Providers contextProviders;
    std::shared_ptr<CoreServiceFactory> coreServices;
    std::shared_ptr<GameServiceRegistrar> gameServices;
  };

  static constexpr const char* APP_ID = "ashvalecna";
  static constexpr const char* kServerKeySetting = "/nakama/serverKey";
  static constexpr const char* kServerHostSetting = "/nakama/host";
  static constexpr const char* kCloudStorageKeySetting = "/cloudStorage/serverKey";
  static constexpr const char* kCloudStorageHostSetting = "/cloudStorage/host";
  static constexpr int kDefaultServerPort = 443;
  static constexpr const char* kChildModePreference = "child_mode_on";
  static constexpr const char* kIsChildRpc = "is_child";

  QVServices() = delete;

  // The start-up entry. Stores the configuration function, fills the contexts and boots the core
  // app, whose completion runs the game registration. Ignored once the facade is ready. Raises what
  // the core boot raises (60400005 for an empty app id) and what the registration raises.
  static bool Init(ConfigurationFunction initCallback, Setup setup);

  // False until the game services are registered and the follow-up steps have run.
  static bool isReady() { return s_isReady; }

  static QVNakamaSessionApi::ServerProfile GetDefaultServerProfile() { return s_defaultServerProfile; }
  // Where cloud save's remote store is: the settings' "/cloudStorage/host" and
  // "/cloudStorage/serverKey" on port 443 over https, or the host's game server (its host, port and
  // scheme) when it names one; the key stays the settings' own.
  static QVNakamaSessionApi::ServerProfile GetCloudStorageProfile() { return s_cloudStorageProfile; }
  // The game server the host names by its URL (QVNakamaSessionApi::ParseServerUrl): its host, port
  // and scheme replace the settings' ones when the services start; the server key stays the
  // settings' own. An empty URL: the settings' profile, and no sign-in when the services start.
  // False, with the reason, for a URL that is not one; nothing changes then.
  static bool SetGameServerUrl(const std::string& url, std::string* problem = nullptr);
  // True when the host named a game server: the friend service signs in when it starts.
  static bool HasGameServer() { return s_gameServer.has_value(); }
  // The one game-server session object, created by the completion callback.
  static const std::shared_ptr<QVNakamaSessionApi>& nakamaSession() { return s_nakamaSession; }
  static void SetNakamaSession(std::shared_ptr<QVNakamaSessionApi> session) { s_nakamaSession = std::move(session); }

  // Getters: the registered service of the type; 60400003 when none is registered.
  static IPersistencyService& GetDB() { return Get<IPersistencyService>(); }
  static IUserService& GetUserService() { return Get<IUserService>(); }
  static IAnalyticsService& GetAnalytics() { return Get<IAnalyticsService>(); }
  static IComplianceService& GetComplianceService() { return Get<IComplianceService>(); }
  static IABTestService& GetABTestService() { return Get<IABTestService>(); }
  static INMBRPersonalDataAccessService& GetPersonalDataAccessService() {
    return Get<INMBRPersonalDataAccessService>();
  }
  // The push service, registered under its own class (include its header to call this).
  template <class T = MockPushNotificationService>
  static T& GetPushNotificationService() {
    return Get<T>();
  }
  static IAppleSignInService& GetAppleAdapter() { return Get<IAppleSignInService>(); }
  static IAdsService& GetAdsService() { return Get<IAdsService>(); }
  static IPurchaseLimitService& GetChinaPublishingService() { return Get<IPurchaseLimitService>(); }
  // Logs an error and answers none while the partner login service is not registered.
  static IYuvanetAuthService* GetYuvaloAuthService();
  static IAuthenticationService& AuthService() { return Get<IAuthenticationService>(); }
  static IChinaEventService& GetChinaEventService() { return Get<IChinaEventService>(); }
  static ICRMOfferService& GetBrellixCrmServiceForOffer() { return Get<ICRMOfferService>(); }
  static ICRMOfferManagementService& GetCRMOfferService() { return Get<ICRMOfferManagementService>(); }
  static ICRMAttributeManagementService& GetCRMAttributeService() { return Get<ICRMAttributeManagementService>(); }
  static ICRMUserSegmentationService& GetCRMUserSegmentationService() { return Get<ICRMUserSegmentationService>(); }
  static IGameStatsService& GetGameStatsService() { return Get<IGameStatsService>(); }
  static IBundleService& GetBundleService() { return Get<IBundleService>(); }
  static ITimerService& GetTimerService() { return Get<ITimerService>(); }
  static bool HasTimerService() { return ServiceLocator::Instance().HasService<ITimerService>(); }
  // The friend service (include app/ISocialModuleFriendService.h to call this).
  template <class T = ISocialModuleFriendService>
  static T& GetFriendService() {
    return Get<T>();
  }
  static ICloudService& GetCloudService() { return Get<ICloudService>(); }
  static IChinaBillingService& GetBillingService() { return Get<IChinaBillingService>(); }
  static ICRMService& GetCRMService() { return Get<ICRMService>(); }
  static IAssetBundleService& GetAssetBundleService() { return Get<IAssetBundleService>(); }
  static IMessagingService& GetMessagingService() { return Get<IMessagingService>(); }
  static IPictovellService& GetPictovellService() { return Get<IPictovellService>(); }
  // With allowNull, none instead of 60400003 when no performance service is registered.
  static IPerformanceReportingService* GetPerformanceService(bool allowNull);
  static IBXIDService& GetBXIDService() { return Get<IBXIDService>(); }
  // The experiment resolver, registered under its own class (include its header to call this).
  template <class T = QVExperimentService>
  static T& GetExperimentService() {
    return Get<T>();
  }
  static IGameBackendService& GetGameBackendService() { return Get<IGameBackendService>(); }
  static IFacebookService& GetFacebookAdapter() { return Get<IFacebookService>(); }
  static IStartupLogging& GetStartupLogging() { return Get<IStartupLogging>(); }

  // Registers the older game-backend service after instantiating its scene object
  // "GameBackendNimbrel"; false when it is already registered or the game gives none. Nothing in the
  // start-up calls it.
  static constexpr const char* GameBackendResource = "GameBackendNimbrel";
  static bool InitBackendService();

  // Subscribed to the session's authentication: the child-lock check, the camp upload check and
  // the id link.
  static void OnNakamaAuthenticate(QVNakamaSessionApi& sessionApi);
  // The child-lock check, fire and forget.
  static void RequestChildLock(QVNakamaSessionApi& sessionApi);
  // The child-lock check: asks the game server whether the player is a child and stores the
  // preference "child_mode_on" (1 for status 1, 0 for status -3, unchanged otherwise). Never
  // fails: a failure is logged and changes nothing.
  static platform::Task<void> RequestChildLockAsync(std::shared_ptr<QVNakamaSessionApi> sessionApi);

  // Callbacks given to the core app.
  static void OnABRegisterSuccess(IABTestService* sender, const ABTestEventArgs& args);
  static void OnABRegisterFail(IABTestService* sender, const ABTestErrorArgs& args);
  static void OnABExitTest(IABTestService* sender, const ABTestEventArgs& args);
  static void OnABTestBootFlowCompleted(IABTestService* sender);
  static void OnDeleteDataFromDeviceCallback();
  static void OnCRMRedeemGiftSuccess() {}
  static void OnCRMRedeemGiftFail() {}

  // Forgets the facade's state (and the core app's) so that a test can start again.
  static void Reset();

 private:
  template <class T>
  static T& Get() {
    return ServiceLocator::Instance().GetService<T>();
  }
  static Logger& Log();
  static void LoadServerProfile(const SettingsFile* settings);
  static void OnCoreAppInitCompleted();

  static inline QVNakamaSessionApi::ServerProfile s_defaultServerProfile;
  static inline QVNakamaSessionApi::ServerProfile s_cloudStorageProfile;
  static inline std::optional<QVNakamaSessionApi::ServerProfile> s_gameServer;
  static inline ConfigurationFunction s_initCallback;
  static inline std::shared_ptr<QVNakamaSessionApi> s_nakamaSession;
  static inline std::shared_ptr<GameServiceRegistrar> s_gameServices;
  static inline bool s_isReady = false;
};

}  // namespace ashvale
