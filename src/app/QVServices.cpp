/*
 * Starts the game's services in two phases that share the facade's static members. Init stores the
 * callback and the registrar, works out the two server profiles and hands a configuration to the
 * core app. The core app's completion event then creates the session object, loads the game
 * services as one batch, runs the steps that need them and marks the facade ready. Authentication
 * of that session later starts the child check and the registrar's own follow-ups. Getters resolve
 * through the service locator, so they work only after the matching registration.
 */
#include "app/QVServices.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/ApplicationInfo.h"
#include "app/AshvaleAppConfig.h"
#include "app/QVApp.h"
#include "app/SettingsFile.h"
#include "core/ErrorReporting.h"
#include "core/JsonInteger.h"
#include "core/QVCoreErrors.h"
#include "core/QVExceptionHelper.h"
#include "core/QVTaskExtensions.h"
#include "core/SceneAttachment.h"
#include "net/CrashReporterAdapter.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

// The "status_code" of an RPC answer envelope {"status_code": int, "payload": JSON}; none when the
// text is not such an envelope.
std::optional<int> ReadStatusCode(const std::string& text) {
  const nlohmann::json envelope = platform::ParseJson<nlohmann::json>(text, /*allowExceptions=*/false);
  if (!envelope.is_object()) return std::nullopt;
  const auto found = envelope.find("status_code");
  // Only a JSON integer counts: a status_code of -3 is read as -3, while "1" as a text or 1.0 as a
  // float gives none.
  if (found == envelope.end() || !found->is_number_integer()) return std::nullopt;
  return JsonIntegerOf<int>(*found);
}

// Both failures are thrown so that RequestChildLockAsync, the caller, logs them in its one
// handler.
void StoreChildMode(int value) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) throw std::runtime_error("no engine is running to store the child-mode preference");
  engine->preferences().SetInt(QVServices::kChildModePreference, value);
  if (!engine->preferences().Save()) throw std::runtime_error("the child-mode preference could not be saved");
}

// Waits frame by frame while the analytics buffer still sends, then destroys the analytics data.
platform::Routine DestroyAnalyticsWhenEmpty(std::shared_ptr<GameServiceRegistrar> game, IAnalyticsService* analytics) {
  while (game && game->AnalyticsHasPendingEvents()) co_await platform::NextFrame{};
  // Reached at once when there is no registrar, as nothing can then report pending events. The
  // routine holds its own share of the registrar, so a Reset during the wait does not end it.
  analytics->DestroyAnalyticsData();
}

}  // namespace

Logger& QVServices::Log() {
  static Logger& logger = Logger::Factory::Create<QVServices>();
  return logger;
}

// True means that the boot was handed to the core app or that the facade was already ready;
// isReady tells whether the second phase has got through.
bool QVServices::Init(ConfigurationFunction initCallback, Setup setup) {
  if (s_isReady) {
    Log().Debug("Services already initialized, skipping init this request");
    return true;
  }
  // Checked before anything is stored, so a refused call leaves the state of an earlier one
  // untouched. OnCoreAppInitCompleted relies on this check when it dereferences the registrar.
  if (!setup.gameServices) {
    const TypeKey source = TypeKey::Of<QVServices>();
    throw QVExceptionHelper::CreateException(QVCoreErrors::SdkNotConfiguredProperlyToRun, source,
                                             FormatArgs{source.FullName()});
  }
  s_initCallback = std::move(initCallback);
  s_gameServices = std::move(setup.gameServices);
  // The crash reporter takes its user id from the user service once that is registered.
  CrashReporterAdapter::SetUserIdSource([]() -> std::optional<std::string> {
    // Asked anew on each call of the source; without the test, GetUserService would raise 60400003
    // while no user service is registered.
    if (!ServiceLocator::Instance().HasService<IUserService>()) return std::nullopt;
    return GetUserService().GetUserId();
  });

  // Subscribed once, however often Init runs before the boot completes.
  const auto onCompleted = QVApp::InitCompletedHandler::FromFunction(&QVServices::OnCoreAppInitCompleted);
  // Relies on two handlers made from the same function counting as equal; Reset unsubscribes in
  // the same way.
  QVApp::RemoveOnInitCompleted(onCompleted);
  QVApp::AddOnInitCompleted(onCompleted);

  // The contexts and profiles are filled before the core app boots, because the completion
  // callback reads the default profile. A server named through SetGameServerUrl must be set before
  // this point to have an effect on them.
  const SettingsResult settings = SettingsFile::Load(setup.settingsFile);
  if (settings) {
    ContextInitializer::Initialize(settings.Value(), setup.contextProviders);
    LoadServerProfile(&settings.Value());
  } else {
    // Reports the failure and fills the contexts without the settings.
    (void)ContextInitializer::Initialize(setup.settingsFile, setup.contextProviders);
    // Without settings each lookup is reported on its own: four reports when no game server is
    // named, two (the keys) when one is.
    LoadServerProfile(nullptr);
  }

  auto config = std::make_shared<const QVAppConfig>(
      APP_ID, ABTestEventHandler::FromFunction(&QVServices::OnABRegisterSuccess),
      ABTestErrorEventHandler::FromFunction(&QVServices::OnABRegisterFail),
      ABTestEventHandler::FromFunction(&QVServices::OnABExitTest),
      ABTestBootFlowHandler::FromFunction(&QVServices::OnABTestBootFlowCompleted),
      &QVServices::OnDeleteDataFromDeviceCallback, std::nullopt, /*skipUsingFutureDatabaseAdapters=*/true,
      std::string("invariant"), nullptr, /*displayOnboardingOnEachStartIfNotResponded=*/false);
  QVApp::Init(std::move(config), std::move(setup.coreServices));
  return true;
}

void QVServices::LoadServerProfile(const SettingsFile* settings) {
  QVNakamaSessionApi::ServerProfile profile;
  profile.port = kDefaultServerPort;
  profile.isSecure = true;
  // A missing setting is recorded and becomes an empty text, so the boot goes on with an
  // incomplete profile instead of stopping here.
  const auto read = [settings](const char* pointer, const char* what) {
    std::optional<std::string> value = settings ? settings->GetString(pointer) : std::nullopt;
    if (!value || value->empty()) {
      ErrorReporting::RecordException("ServerProfileSettingMissing", std::string("Setting \"") + pointer +
                                                                         "\" is missing, empty or not a text; the "
                                                                         "game-server profile has no " +
                                                                         what);
      return std::string();
    }
    return *value;
  };
  profile.serverKey = read(kServerKeySetting, "server key");
  if (s_gameServer) {
    profile.host = s_gameServer->host;
    profile.port = s_gameServer->port;
    profile.isSecure = s_gameServer->isSecure;
  } else {
    profile.host = read(kServerHostSetting, "host");
  }
  s_defaultServerProfile = std::move(profile);

  QVNakamaSessionApi::ServerProfile cloud;
  cloud.port = kDefaultServerPort;
  cloud.isSecure = true;
  cloud.serverKey = read(kCloudStorageKeySetting, "cloud storage server key");
  // With a named game server both profiles share host, port and scheme and can differ only in
  // their key; port 443 then gives way to the named server's port.
  if (s_gameServer) {
    cloud.host = s_gameServer->host;
    cloud.port = s_gameServer->port;
    cloud.isSecure = s_gameServer->isSecure;
  } else {
    cloud.host = read(kCloudStorageHostSetting, "cloud storage host");
  }
  s_cloudStorageProfile = std::move(cloud);
}

bool QVServices::SetGameServerUrl(const std::string& url, std::string* problem) {
  if (url.empty()) {
    s_gameServer.reset();
    return true;
  }
  // Parsed into a local first, so a bad URL leaves the previously named server in place.
  std::optional<QVNakamaSessionApi::ServerProfile> profile = QVNakamaSessionApi::ParseServerUrl(url, problem);
  if (!profile) return false;
  s_gameServer = std::move(profile);
  return true;
}

void QVServices::OnCoreAppInitCompleted() {
  GameServiceRegistrar& game = *s_gameServices;
  game.OnCoreServicesStarted();
  CrashReporterAdapter::AssignUserId();

  platform::EngineLog::Log("[Nakama] Connect to server: " + s_defaultServerProfile.host);
  // The session must exist before the game services, which receive a reference to it. The handler
  // is added before they load, so a sign-in made by a starting service still reaches
  // OnNakamaAuthenticate.
  s_nakamaSession = std::make_shared<QVNakamaSessionApi>(s_defaultServerProfile);
  s_nakamaSession->AddOnAuthenticate(
      QVNakamaSessionApi::AuthenticateHandler::FromFunction(&QVServices::OnNakamaAuthenticate));

  const std::string userId = GetUserService().GetUserId();
  const std::string appVersion = ApplicationInfo::Version();

  const ServiceBatch batch = game.CreateGameServices({*s_nakamaSession, userId, appVersion});
  // The game service getters used below raise 60400003 until this batch is loaded.
  ServiceLocator::Instance().LoadServices(batch);

  game.CloudSaveFixOnLaunch(GetDB());
  game.ReadPersistedABTestConfigToContext();
  GetBXIDService().GetBXID([](const std::string& bxid) { ErrorReporting::SetBxid(bxid); },
                           [](const std::string& error) { Log().Warn("The BXID could not be read: {0}", error); });
  GetBundleService().RefreshBundleData();
  GetAppleAdapter().Initialize();
  game.StartCloudSaveManager();
  ErrorReporting::RecordUserId(userId);
  // The segments are only logged, and a failed fetch does not hold up the start.
  GetCRMUserSegmentationService().FetchUserSegments(
      [](const std::vector<std::string>& segments) {
        platform::EngineLog::Log("---------------->> FetchUserSegments.SUCCESS!!");
        std::string line = "---------------->> Segments: ";
        for (const std::string& segment : segments) line += segment + " ";
        platform::EngineLog::Log(line);
      },
      [](const std::string&) { platform::EngineLog::Log("---------------->> FetchUserSegments.ERROR!!"); });
  GetCRMService().SetUserAttributesEnabled(AshvaleAppConfig::Settings().CRMServerAttributesEnabled);

  // Set before the two calls below so that code they run already sees isReady as true. An
  // exception in an earlier step leaves it false, and Init can then be run again.
  s_isReady = true;

  game.OnServicesReady(userId);
  // The callback's answer is dropped: false does not take back the ready state.
  if (s_initCallback) (void)s_initCallback();

  game.SetPushExternalUserId(userId);
  GetMessagingService().SavePushNotificationContact();
}

IYuvanetAuthService* QVServices::GetYuvaloAuthService() {
  // Tested first so that an absent service gives null instead of 60400003; callers have to check
  // the pointer.
  if (!ServiceLocator::Instance().HasService<IYuvanetAuthService>()) {
    Log().Error("Trying to retrieve ChinaAuthService before it was created!");
    return nullptr;
  }
  return &Get<IYuvanetAuthService>();
}

IPerformanceReportingService* QVServices::GetPerformanceService(bool allowNull) {
  if (allowNull && !ServiceLocator::Instance().HasService<IPerformanceReportingService>()) return nullptr;
  return &Get<IPerformanceReportingService>();
}

bool QVServices::InitBackendService() {
  if (ServiceLocator::Instance().HasService<IGameBackendService>()) return false;
  // The backend's scene object, kept across scene loads; the service never reads it.
  if (platform::Engine* engine = platform::Engine::Current()) {
    if (platform::GameObject* backendObject = engine->InstantiateTemplate(GameBackendResource))
      engine->DontDestroyOnLoad(backendObject);
  }
  std::shared_ptr<IGameBackendService> service = s_gameServices ? s_gameServices->CreateGameBackendService() : nullptr;
  if (!service) {
    Log().Error("No game-backend service to register");
    return false;
  }
  ServiceBatch batch;
  batch.Add<IGameBackendService>(std::move(service));
  ServiceLocator::Instance().LoadServices(batch);
  return true;
}

void QVServices::OnNakamaAuthenticate(QVNakamaSessionApi& sessionApi) {
  RequestChildLock(sessionApi);
  if (s_gameServices) {
    s_gameServices->UploadCampForFriends();
    s_gameServices->LinkNakamaId(sessionApi);
    s_gameServices->StartDens(sessionApi);
  }
}

void QVServices::RequestChildLock(QVNakamaSessionApi& sessionApi) {
  // The check outlives this call, so it needs a share in the session. The lock comes back empty
  // when no shared_ptr owns the object.
  std::shared_ptr<QVNakamaSessionApi> owned = sessionApi.weak_from_this().lock();
  if (!owned) {
    Log().Error("RequestChildLock: the session object is not shared; the check is skipped");
    return;
  }
  QVTaskExtensions::DoNotAwait(RequestChildLockAsync(std::move(owned)));
}

platform::Task<void> QVServices::RequestChildLockAsync(std::shared_ptr<QVNakamaSessionApi> sessionApi) {
  // The co_await lies inside the try, so a failed call to the server ends in the log as well.
  try {
    if (!sessionApi || !sessionApi->session()) throw std::runtime_error("the game-server session is not authenticated");
    const std::string payload = platform::DumpJson(nlohmann::json{{"nimbrel_id", GetUserService().GetUserId()}});
    const platform::nakama::RpcResult result =
        co_await sessionApi->client().RpcAsync(*sessionApi->session(), kIsChildRpc, payload);
    const std::optional<int> status = ReadStatusCode(result.Payload);
    if (!status) throw std::runtime_error("the answer of \"is_child\" is not an RPC response with a status code");
    // Any other status, such as 0 or 2, matches neither branch and keeps the stored preference.
    if (*status == 1) {
      StoreChildMode(1);
    } else if (*status == -3) {
      StoreChildMode(0);
    }
  } catch (const std::exception& error) {
    Log().Error("RequestChildLock failed: {0}", std::string(error.what()));
  }
}

void QVServices::OnABRegisterSuccess(IABTestService*, const ABTestEventArgs& args) {
  if (s_gameServices) s_gameServices->OnABTestRegistered(args.InstanceData);
}

// A failed registration and leaving a test end in the same registrar call, which clears the test
// data.
void QVServices::OnABRegisterFail(IABTestService*, const ABTestErrorArgs&) {
  if (s_gameServices) s_gameServices->OnABTestDataCleared();
}

void QVServices::OnABExitTest(IABTestService*, const ABTestEventArgs&) {
  if (s_gameServices) s_gameServices->OnABTestDataCleared();
}

void QVServices::OnABTestBootFlowCompleted(IABTestService*) {}

void QVServices::OnDeleteDataFromDeviceCallback() {
  if (s_gameServices) s_gameServices->DeleteSaveData();
  GetDB().DeleteAll();
  if (platform::Engine* engine = platform::Engine::Current()) {
    // This also removes the child-mode preference, which stays absent until a later check stores
    // it again.
    engine->preferences().DeleteAll();
    if (!engine->preferences().Save()) Log().Error("The emptied engine preferences could not be saved");
  }
  // Runs on over later frames, so this callback returns without waiting for the analytics buffer
  // to empty.
  SceneAttachment::AttachRoutine(DestroyAnalyticsWhenEmpty(s_gameServices, &GetAnalytics()));
  CrashReporterAdapter::ClearUserIdCache();
}

void QVServices::Reset() {
  // Unsubscribed before the registrar is released, since the completion callback dereferences it.
  QVApp::RemoveOnInitCompleted(QVApp::InitCompletedHandler::FromFunction(&QVServices::OnCoreAppInitCompleted));
  QVApp::Reset();
  s_defaultServerProfile = {};
  s_cloudStorageProfile = {};
  s_gameServer.reset();
  s_initCallback = nullptr;
  s_nakamaSession.reset();
  s_gameServices.reset();
  s_isReady = false;
}

}  // namespace ashvale
