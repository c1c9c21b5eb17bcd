/*
 * Brings up the core services in tiers, with static state for the whole boot. Init checks its
 * input and starts tier 1; from there event handlers drive the boot, each recording its signal in
 * a flag and calling a check function that loads the next tier once the flags it needs are set.
 * The compliance handlers are attached before their service batch is loaded, so a signal raised
 * while the batch loads is kept. Once tier 2 is up, dispatched analytics events are forwarded to
 * the analytics service.
 */
#include "app/QVApp.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <locale>
#include <map>
#include <stdexcept>

#include "app/Context.h"
#include "app/CoreAppContextInitializer.h"
#include "app/MockComplianceService.h"
#include "app/ServiceLocator.h"
#include "core/QVCoreErrors.h"
#include "core/QVErrorRepository.h"
#include "core/QVExceptionHelper.h"
#include "core/TaskSchedulerService.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

constexpr const char* kAnalyticsContext = "AnalyticsService";
constexpr const char* kAnalyticsTrackEvent = "analytics_event_track";
// A payload must carry its event's name under this key, or OnAnalyticsEventTrack drops the event.
constexpr const char* kEventNameKey = "event_name";

const char* Flag(bool value) {
  return value ? "True" : "False";
}

std::string CultureDisplayName(const std::locale& locale) {
  const std::string name = locale.name();
  if (name == "C" || name == "POSIX") return "Invariant Language (Invariant Country)";
  return name;
}

// A payload value as text; a value that is not a text reads as the empty text.
std::string PayloadText(const std::any& value) {
  // The pointer form of any_cast answers null for another type instead of throwing. The match is
  // exact, so an int 3 falls through both tests and becomes the empty text.
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  // A null pointer is tested first because building a std::string from null is undefined.
  if (const auto* chars = std::any_cast<const char*>(&value)) return *chars ? std::string(*chars) : std::string();
  return {};
}

}  // namespace

Logger& QVApp::Log() {
  // Bound on the first call, so the logger is not created before something is logged.
  static Logger& logger = Logger::Factory::Create<QVApp>();
  return logger;
}

void QVApp::Init(std::shared_ptr<const QVAppConfig> config, std::shared_ptr<CoreServiceFactory> factory) {
  if (s_initialized) {
    Log().Debug("Quorvane Core App already initialized, skipping init this request!!!");
    return;
  }
  Log().Debug("Starting initialization Quorvane Core App =================================================");
  s_appConfig = config;
  // After this move factory is empty, which is why the check below reads s_factory. config is
  // copied instead, as it is still used further down.
  s_factory = std::move(factory);
  ResetBootFlags();

  // Runs ahead of the configuration check, so the culture is changed even when that check then
  // throws.
  if (config && config->ForceCultureThreadInfo()) ForceThreadCulture(*config->ForceCultureThreadInfo());

  Log().Info("Starting QVErrorRepository...");
  QVErrorRepository::Start();

  // The null test has to stay first, since Validate is called through the pointer. Tiers 3 and 4
  // use the configuration and rely on this check having passed.
  if (!config || !config->Validate() || !s_factory) {
    const TypeKey source = TypeKey::Of<QVApp>();
    throw QVExceptionHelper::CreateException(QVCoreErrors::SdkNotConfiguredProperlyToRun, source,
                                             FormatArgs{source.FullName()});
  }

  Log().Info("Creating CoreApp context.");
  CoreAppContextInitializer::Run(config->QVAppId());
  const Context& context = Context::GetInstance();
  // Both contexts must exist. A false value does not stop the boot; it makes AppId and RunMode
  // throw, even if only the analytics context is absent.
  s_ctxInitialized =
      context.HasContext(CoreAppContextInitializer::CoreAppContext) && context.HasContext(kAnalyticsContext);
  Log().Info(std::string("Starting core frameworks... [") + Flag(s_ctxInitialized) + "]");

  // If the services signal while they load, the later tiers run inside this call and the app can
  // be initialized when Init returns.
  LoadTier1();
}

// Shared by Init and Reset. It clears only the waits and the tier guards; the service pointers,
// s_ctxInitialized and s_initialized are left to the callers.
void QVApp::ResetBootFlags() {
  // A new boot: every wait starts unanswered.
  s_flagComplianceServiceCompletedEventReceived = false;
  s_flagQVAppCoreInitCompletedEventReceived = false;
  s_flagAppleATTComplianceCompletedEventReceived = false;
  s_flagTier1ServiceLoadCompleted = s_flagTier2ServiceLoadCompleted = false;
  s_flagTier3ServiceLoadCompleted = s_flagTier4ServiceLoadCompleted = false;
  s_coreComplianceServiceLoadCompleted = false;
  s_tier2Started = s_tier4Started = false;
}

void QVApp::ForceThreadCulture(const std::string& culture) {
  Log().Debug("Current Culture = {0}", CultureDisplayName(std::locale()));
  std::string lower = culture;
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  std::locale chosen = std::locale::classic();
  // Compared in lower case, so "Invariant" and "INVARIANT" also select the classic locale.
  if (lower == "invariant") {
    Log().Debug("Culture info overwriting for current thread to Invariant");
  } else {
    Log().Debug("Culture info overwriting for current thread: {0}", culture);
    // std::locale throws for a name the system does not know. Returning from the handler skips the
    // global call below, so a bad name costs an error line and not the boot.
    try {
      chosen = std::locale(culture);
    } catch (const std::runtime_error&) {
      Log().Error("Culture \"{0}\" is not available on this system; the culture is left unchanged", culture);
      return;
    }
  }
  // The global locale is the one of the current thread and the default of every thread and
  // stream created afterwards.
  std::locale::global(chosen);
  Log().Debug("Current Culture After Modification = {0}", CultureDisplayName(chosen));
}

void QVApp::LoadTier1() {
  Log().Info("Loading Tier 1 core services...");
  s_nmbrCoreComplianceService = s_factory->CreateCoreComplianceService();
  // Subscribed before LoadServices: a signal raised during the batch finds the tier 1 flag still
  // false and only sets its own, and the check at the end of this method then starts tier 2.
  s_nmbrCoreComplianceService->AddOnServiceInitialized(
      ComplianceInitializedHandler::FromFunction(&QVApp::OnCoreComplianceServiceInitialized));
  s_nmbrCoreComplianceService->AddOnAppleAppTrackingTransparencyConsentChanged(
      TrackingConsentChangedHandler::FromFunction(&QVApp::OnTrackingConsentChanged));

  ServiceBatch batch;
  batch.Add<IPersistencyService>(s_factory->CreatePersistencyService());
  batch.Add<IUserService>(s_factory->CreateUserService());
  batch.Add<INMBRCoreComplianceService>(s_nmbrCoreComplianceService);
  ServiceLocator::Instance().LoadServices(batch);

  Log().Info("Completed loading Tier 1 core services...");
  s_flagTier1ServiceLoadCompleted = true;
  CheckAndContinueLoadingTier2Services();
}

void QVApp::OnCoreComplianceServiceInitialized() {
  s_coreComplianceServiceLoadCompleted = true;
  Log().Info("=== NMBRCoreComplianceService.OnInitialized received... call ContinueWithTier2");
  CheckAndContinueLoadingTier2Services();
}

void QVApp::CheckAndContinueLoadingTier2Services() {
  Log().Info(std::string("=== CheckAndContinueLoadingTier2Services: [_flagTier1ServiceLoadCompleted:") +
             Flag(s_flagTier1ServiceLoadCompleted) +
             "][_coreComplianceServiceLoadCompleted:" + Flag(s_coreComplianceServiceLoadCompleted) + "]");
  if (!s_flagTier1ServiceLoadCompleted || !s_coreComplianceServiceLoadCompleted) return;
  // A compliance signal that repeats (or arrives while tier 2 loads) never loads tier 2 again.
  if (s_tier2Started) return;
  // Set before LoadTier2, so a signal raised while that call is running stops at the guard above.
  s_tier2Started = true;
  LoadTier2();
  // LoadTier2 also loads tier 3, so this flag means both are registered. Boot checks that finish
  // during the tier 3 batch therefore cannot start tier 4 early; CheckCompletion below picks them
  // up.
  s_flagQVAppCoreInitCompletedEventReceived = true;
  CheckCompletion();
}

void QVApp::LoadTier2() {
  Log().Info("Loading Tier 2 core services...");
  s_analyticsService = s_factory->CreateAnalyticsService();
  ServiceBatch batch;
  batch.Add<IAnalyticsService>(s_analyticsService);
  s_factory->AddEngineComplianceListener(batch);
  ServiceLocator::Instance().LoadServices(batch);
  Log().Info("Completed starting Tier 2 core services...");

  const auto listener = EventDispatcher::EventDispatchAction::FromFunction(&QVApp::OnAnalyticsEventTrack);
  // Removing before adding keeps one registration when a boot is started again; otherwise an event
  // could be tracked twice. This relies on delegates made from the same function comparing equal.
  EventDispatcher::RemoveEventListener(kAnalyticsTrackEvent, listener);
  (void)EventDispatcher::AddEventListener(kAnalyticsTrackEvent, listener, false);

  s_flagTier2ServiceLoadCompleted = true;
  LoadTier3();
}

void QVApp::LoadTier3() {
  Log().Info("Loading Tier 3 core services...");
  std::shared_ptr<IComplianceService> compliance =
      s_factory->CreateComplianceService(s_appConfig ? s_appConfig->OnDeleteDataFromDeviceCallback() : nullptr);
  if (!compliance) compliance = std::make_shared<MockComplianceService>();
  compliance->AddOnBootChecksCompleted(ComplianceEventHandler::FromFunction(&QVApp::OnComplianceBootChecksCompleted));
  s_nmbrCoreAttributionService = s_factory->CreateAttributionService();

  ServiceBatch batch;
  batch.Add<INMBRAttributionService>(s_nmbrCoreAttributionService);
  batch.Add<IComplianceService>(compliance);
  batch.Add<ITaskSchedulerService>(std::make_shared<TaskSchedulerService>());
  ServiceLocator::Instance().LoadServices(batch);

  s_flagTier3ServiceLoadCompleted = true;
  Log().Debug("Waiting loading Tier 3 core services for Compliance boot event...");
}

// Answers two of the three waits, so after this signal only the core-init flag can still hold back
// tier 4.
void QVApp::OnComplianceBootChecksCompleted(IComplianceService*, const ComplianceEventArgs&) {
  s_flagComplianceServiceCompletedEventReceived = true;
  Log().Info(
      "Game running on a non-iOS Device. Do not check if Apple AppTracking supported on current device, continue "
      "execution.");
  s_flagAppleATTComplianceCompletedEventReceived = true;
  CheckCompletion();
}

void QVApp::OnTrackingConsentChanged(INMBRCoreComplianceService* sender, AppTrackingAuthorizationStatus status) {
  // The handler removes itself, so the first change settles the question. The status is only
  // logged: a refusal lets the boot go on just as a consent does.
  if (sender)
    sender->RemoveOnAppleAppTrackingTransparencyConsentChanged(
        TrackingConsentChangedHandler::FromFunction(&QVApp::OnTrackingConsentChanged));
  Log().Info("=== QVApp received AppTrackingAuthorizationStatus change signal -- {0}", FormatText(status));
  s_flagAppleATTComplianceCompletedEventReceived = true;
  CheckCompletion();
}

void QVApp::CheckCompletion() {
  if (!s_flagComplianceServiceCompletedEventReceived || !s_flagQVAppCoreInitCompletedEventReceived ||
      !s_flagAppleATTComplianceCompletedEventReceived)
    return;
  // A compliance signal repeated after completion is ignored.
  if (s_tier4Started) return;
  // Set before LoadTier4 so that a signal raised during the load cannot enter it a second time.
  s_tier4Started = true;
  Log().Info("Completed starting Tier 3 core services...");
  Log().Debug("Compliance Service boot complete event received... Continuing to initialize...");
  LoadTier4();
  // Set before the handlers are invoked, so they see Initialized() as true.
  s_initialized = true;
  Log().Debug("Starting initialization Quorvane Core App ended successfully! =============================");
  if (!s_onInitCompleted.Empty()) s_onInitCompleted.Invoke();
}

void QVApp::LoadTier4() {
  Log().Info("Loading Tier 4 core services...");
  std::shared_ptr<IABTestService> abTests = s_factory->CreateABTestService();
  // The app's callbacks are attached before the service is loaded, so they are in place for
  // results reported during the load.
  abTests->AddOnRegisterTestSuccess(s_appConfig->OnABTestRegisterSuccessCallback());
  abTests->AddOnRegisterTestFail(s_appConfig->OnABTestRegisterFailCallback());
  abTests->AddOnExitTest(s_appConfig->OnABTestExitTestCallback());
  abTests->AddOnBootFlowCompleted(s_appConfig->OnABTestBootFlowCompletedCallback());
  ServiceBatch batch;
  batch.Add<IABTestService>(abTests);
  ServiceLocator::Instance().LoadServices(batch);
  s_flagTier4ServiceLoadCompleted = true;
  Log().Info("Completed starting Tier 4 core services...");
}

void QVApp::OnAnalyticsEventTrack(const std::string&, const EventDispatcher::Payload& payload) {
  AnalyticsEventData data;
  for (const auto& [key, value] : payload) data.Set(key, PayloadText(value));
  const AnalyticsEventData::Value* name = data.Find(kEventNameKey);
  // Tests in order for a missing key, an absent value and an empty text. The service is null
  // before tier 2 and after Reset, and the event is then dropped.
  if (!name || !*name || (*name)->empty() || !s_analyticsService) return;
  // The name is passed separately but also stays in data under its own key.
  s_analyticsService->TrackEvent(**name, data);
}

std::string QVApp::AppId() {
  if (!s_ctxInitialized)
    throw QVExceptionHelper::CreateException(QVCoreErrors::ServiceParametersAreNotSetInContext, TypeKey::Of<QVApp>(),
                                             FormatArgs{"CoreAppConsts.Context.KEY__QV_APP_ID"});
  const auto* appId = Context::GetInstance().GetDataAs<std::string>(CoreAppContextInitializer::CoreAppContext,
                                                                    CoreAppContextInitializer::KEY__QV_APP_ID);
  return appId ? *appId : std::string();
}

Mode QVApp::RunMode() {
  if (!s_ctxInitialized)
    throw QVExceptionHelper::CreateException(QVCoreErrors::ServiceParametersAreNotSetInContext, TypeKey::Of<QVApp>(),
                                             FormatArgs{"CoreAppConsts.Context.KEY__APP_RUN_MODE"});
  const auto* mode = Context::GetInstance().GetDataAs<Mode>(CoreAppContextInitializer::CoreAppContext,
                                                            CoreAppContextInitializer::KEY__APP_RUN_MODE);
  return mode ? *mode : Mode::Debug;
}

// The attribution service is created in tier 3; until then this and the time stamp answer with
// their fallbacks.
bool QVApp::IsFirstInstallSession() {
  return s_nmbrCoreAttributionService && s_nmbrCoreAttributionService->IsFirstInstallSession();
}

std::int64_t QVApp::GetFirstInstallTimestamp() {
  return s_nmbrCoreAttributionService ? s_nmbrCoreAttributionService->GetFirstInstallTimestamp() : -1;
}

void QVApp::Reset() {
  // The handlers come off while the service pointer is still held. Otherwise a service kept alive
  // elsewhere could signal later and act on the cleared state.
  if (s_nmbrCoreComplianceService) {
    s_nmbrCoreComplianceService->RemoveOnServiceInitialized(
        ComplianceInitializedHandler::FromFunction(&QVApp::OnCoreComplianceServiceInitialized));
    s_nmbrCoreComplianceService->RemoveOnAppleAppTrackingTransparencyConsentChanged(
        TrackingConsentChangedHandler::FromFunction(&QVApp::OnTrackingConsentChanged));
  }
  EventDispatcher::RemoveEventListener(
      kAnalyticsTrackEvent, EventDispatcher::EventDispatchAction::FromFunction(&QVApp::OnAnalyticsEventTrack));
  s_ctxInitialized = false;
  s_appConfig.reset();
  s_factory.reset();
  ResetBootFlags();
  s_nmbrCoreComplianceService.reset();
  s_nmbrCoreAttributionService.reset();
  s_analyticsService.reset();
  s_onInitCompleted.Clear();
  s_initialized = false;
}

}  // namespace ashvale
