/*
 * Runs the tracking-consent flow and reports when its two sub-services, tracking authorisation and
 * personal data access, are ready. A consent request goes through an optional onboarding screen to
 * the system prompt or the system settings; the answer ends the screen and reaches the consent
 * listeners. One onboarding can be in progress at a time, held in a member that the completion,
 * prompt and resume handlers share. A pause listener compares the status before and after the
 * application was in the background, to catch changes made in the settings.
 */
#include "services/compliance/NMBRCoreComplianceService.h"

#include <stdexcept>
#include <utility>

#include "app/Context.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "core/QVException.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "services/compliance/ApplicationPauseNotifier.h"
#include "services/compliance/NMBRCoreComplianceAnalyticsHelper.h"
#include "services/compliance/NMBRAppleAppTrackingComplianceService.h"
#include "services/compliance/NMBRPersonalDataAccessService.h"

namespace ashvale {
namespace {

// A missing key gives a null pointer and counts as false, so a feature stays on unless the
// configuration disables it.
bool ReadSwitch(const Context& context, const char* key) {
  const bool* value = context.GetDataAs<bool>(NMBRCoreComplianceService::ContextName, key);
  return value && *value;
}

}  // namespace

NMBRCoreComplianceService::NMBRCoreComplianceService(AppTrackingTransparencyController::ScriptFactory scriptFactory)
    : _logger(Logger::Factory::Create<NMBRCoreComplianceService>()), m_scriptFactory(std::move(scriptFactory)) {}

NMBRCoreComplianceService::~NMBRCoreComplianceService() {
  // Detaches the pause handler. In a destructor the call resolves to this class's own Destroy.
  Destroy();
  // The sub-services live on in the service locator; they must not call back into this one.
  if (_appleAppTrackingServiceInstance)
    _appleAppTrackingServiceInstance->RemoveOnInitialized(
        TrackingComplianceInitializedHandler::Bind<&NMBRCoreComplianceService::OnAppleTrackingServiceInitialized>(
            this));
  if (_personalDataAccessServiceInstance)
    _personalDataAccessServiceInstance->RemoveOnServiceInitialized(
        PersonalDataInitializedHandler::Bind<&NMBRCoreComplianceService::OnPersonalDataAccessServiceInitialized>(
            this));
}

void NMBRCoreComplianceService::Start() {
  const Context& context = Context::GetInstance();
  if (context.HasContext(ContextName)) {
    ReadConfiguration();
  } else {
    // Without its configuration the service still starts, with every switch off: the boot waits
    // for this service, and a game that never gets past it cannot be played at all.
    _logger.Fatal(
        "The context 'NMBRCoreComplianceService' is not defined. NMBRCoreCompliance will not be initialized.");
  }
  // Without a persistency service the onboarding counts as not displayed before.
  _appleATTOnBoardingDisplayedOnAppStartBefore =
      _persistencyService && _persistencyService->GetBool(OnboardingDisplayedKey, false);
  // Comes after the configuration is read, because the tracking switch is handed to the
  // sub-service's constructor and not looked at again there.
  StartSubServices();
  // Says that Start has run through. Readiness of the sub-services is a separate matter, signalled
  // by CheckServiceIsReady.
  _initialized = true;
}

void NMBRCoreComplianceService::ReadConfiguration() {
  const Context& context = Context::GetInstance();
  _flagDisableComplianceGDPR = ReadSwitch(context, DisableGDPRKey);
  _flagDisableComplianceCCPA = ReadSwitch(context, DisableCCPAKey);
  _flagDisableComplianceAppleATT = ReadSwitch(context, DisableAppleATTKey);
}

void NMBRCoreComplianceService::StartSubServices() {
  _logger.Info("Loading core-compliance core services...");
  // The configuration says "disable" and the constructor wants "enabled", hence the negation.
  _appleAppTrackingServiceInstance =
      std::make_shared<NMBRAppleAppTrackingComplianceService>(!_flagDisableComplianceAppleATT, m_scriptFactory);
  // Both handlers are added before the batch is loaded: a sub-service that initialises during
  // loading would otherwise report to nobody, and the ready event would not come.
  _appleAppTrackingServiceInstance->AddOnInitialized(
      TrackingComplianceInitializedHandler::Bind<&NMBRCoreComplianceService::OnAppleTrackingServiceInitialized>(this));
  _personalDataAccessServiceInstance = std::make_shared<NMBRPersonalDataAccessService>();
  _personalDataAccessServiceInstance->AddOnServiceInitialized(
      PersonalDataInitializedHandler::Bind<&NMBRCoreComplianceService::OnPersonalDataAccessServiceInitialized>(this));

  ServiceBatch batch;
  batch.Add<INMBRAppleAppTrackingComplianceService>(_appleAppTrackingServiceInstance);
  batch.Add<INMBRPersonalDataAccessService>(_personalDataAccessServiceInstance);
  ServiceLocator::Instance().LoadServices(batch);
  _logger.Info("Completed loading core-compliance core services..");
}

void NMBRCoreComplianceService::OnAppleTrackingServiceInitialized() {
  // Kept as the baseline for the prompt's result event, which sends it beside the new answer. It
  // is read here because the bridge can first be asked once it is initialised.
  _appStartAppleAppTrackingConsentStatus = _appleAppTrackingServiceInstance->TrackingAuthorizationStatus();
  CheckServiceIsReady(true, std::nullopt);
}

void NMBRCoreComplianceService::OnPersonalDataAccessServiceInitialized() {
  CheckServiceIsReady(std::nullopt, true);
}

// Records the readiness of one sub-service and raises the ready event once both are up. An empty
// argument leaves that sub-service's flag as it is. If tracking reports first, the call (true,
// empty) stops at the personal data check; the later call (empty, true) passes both checks and
// raises the event.
void NMBRCoreComplianceService::CheckServiceIsReady(std::optional<bool> appleTrackingReady,
                                                    std::optional<bool> personalDataReady) {
  if (appleTrackingReady) {
    _isAppleTrackingServiceInitialized = *appleTrackingReady;
    if (*appleTrackingReady) _logger.Debug("Apple Tracking Service is initialized.");
  }
  if (personalDataReady) {
    _isPersonalDataAccessServiceInitialized = *personalDataReady;
    if (*personalDataReady) _logger.Debug("Personal Data Access Service is initialized.");
  }
  if (!_isAppleTrackingServiceInitialized) {
    _logger.Debug("Apple Tracking Service is not initialized yet. Core Compliance Service is not ready.");
    return;
  }
  if (!_isPersonalDataAccessServiceInitialized) {
    _logger.Debug("Personal Data Access Service is not initialized yet. Core Compliance Service is not ready.");
    return;
  }
  if (m_serviceInitializedRaised) return;
  // Set before the handlers run, so a repeated report, even from inside one of them, does not
  // raise the event again.
  m_serviceInitializedRaised = true;
  _logger.Debug("Core Compliance Service is now ready.");
  m_onServiceInitialized.Invoke();
}

INMBRPersonalDataAccessService* NMBRCoreComplianceService::PersonalDataAccessService() const {
  // The service keeps ownership; the pointer is null until Start has created the sub-service.
  return _personalDataAccessServiceInstance.get();
}

// No sub-service or no provider for the advertising id counts as not authorised.
bool NMBRCoreComplianceService::IsIDFAAccessAuthorized() const {
  if (!_personalDataAccessServiceInstance) return false;
  const std::shared_ptr<IPersonalDataAccessProvider> provider =
      _personalDataAccessServiceInstance->GetDataAccessProvider(DataAccessLinks::PlatformAdvertisingIdKey);
  return provider && provider->IsAccessAuthorized().Authorized;
}

bool NMBRCoreComplianceService::IsAppleAppTrackingSupportedOnCurrentDevice() const {
  const auto& sub = _appleAppTrackingServiceInstance;
  // The switch is tested before the support, so a disabled service does not query the bridge.
  return sub && sub->IsEnabled() && sub->IsSupported();
}

AppTrackingAuthorizationStatus NMBRCoreComplianceService::AppleAppTrackingTransparencyUserConsentStatus() const {
  return IsAppleAppTrackingSupportedOnCurrentDevice() ? _appleAppTrackingServiceInstance->TrackingAuthorizationStatus()
                                                      : AppTrackingAuthorizationStatus::NotDetermined;
}

bool NMBRCoreComplianceService::IsAppleAppTrackingTransparencyConsentAuthorized() const {
  // A device that does not ask counts as authorised here, although the status method above gives
  // NotDetermined for it. One answer cannot be derived from the other.
  if (!IsAppleAppTrackingSupportedOnCurrentDevice()) return true;
  return _appleAppTrackingServiceInstance->TrackingAuthorizationStatus() == AppTrackingAuthorizationStatus::Authorized;
}

bool NMBRCoreComplianceService::IsAppleAppTrackingTransparencyConsentDeniedOrRestricted() const {
  if (!_appleAppTrackingServiceInstance) return false;
  // Needs no support check: switched off or unsupported, the sub-service answers NotDetermined,
  // which matches neither status below.
  const AppTrackingAuthorizationStatus status = _appleAppTrackingServiceInstance->TrackingAuthorizationStatus();
  return status == AppTrackingAuthorizationStatus::Restricted || status == AppTrackingAuthorizationStatus::Denied;
}

void NMBRCoreComplianceService::ShowAppleAppTrackingTransparencyPopup(
    std::shared_ptr<INMBRAppleTrackingOnboardingViewController> onboarding) {
  if (!IsAppleAppTrackingSupportedOnCurrentDevice()) return;
  const AppTrackingAuthorizationStatus status = _appleAppTrackingServiceInstance->TrackingAuthorizationStatus();
  if (status != AppTrackingAuthorizationStatus::NotDetermined) {
    // An answer already given goes straight to the consent listeners, with no screen and no
    // prompt.
    CompleteAuthorizationFlow(status);
    return;
  }
  if (onboarding)
    StartOnboarding(onboarding, false);
  else
    RequestTrackingAuthorization();
}

void NMBRCoreComplianceService::RequestUserConsentForAppleAppTrackingTransparency(
    std::shared_ptr<INMBRAppleTrackingOnboardingViewController> onboarding) {
  // Where the device does not ask, the caller's screen is left untouched.
  if (!IsAppleAppTrackingSupportedOnCurrentDevice()) return;
  // Tested after the support check, so a null screen is an error just where the device can ask.
  if (!onboarding) throw std::invalid_argument("trackingOnboardingViewController");
  const AppTrackingAuthorizationStatus status = _appleAppTrackingServiceInstance->TrackingAuthorizationStatus();
  if (status == AppTrackingAuthorizationStatus::Authorized) {
    _logger.Debug("ATT already requested and allowed.");
    // The screen is ended without being shown. The consent listeners are not called, since nothing
    // changed.
    onboarding->Dispose(false, AppTrackingAuthorizationStatus::Authorized);
    return;
  }
  // Once answered, the system prompt cannot come again: only the settings can change the answer.
  StartOnboarding(onboarding, status != AppTrackingAuthorizationStatus::NotDetermined);
}

void NMBRCoreComplianceService::StartOnboarding(
    const std::shared_ptr<INMBRAppleTrackingOnboardingViewController>& onboarding, bool allowOpenPrivacySettings) {
  // Thrown before any member is touched, so the onboarding in progress goes on undisturbed.
  if (_appleTrackingOnboardingViewController)
    throw QVException(0, "There is already Apple Tracking Onboarding in progress. Wait for it to finish.");
  // The state is complete before the screen is shown, because a screen may finish inside Show and
  // the completion handler reads these members.
  _appleTrackingOnboardingViewController = onboarding;
  _allowOpenPrivacySettings = allowOpenPrivacySettings;
  _redirectedToPrivacySettings = false;
  const auto handler = OnboardingCompleteHandler::Bind<
      &NMBRCoreComplianceService::OnShowAppleAppTrackingTransparencyPopupWithOnboarding>(this);
  // Failures in here are logged and recorded and do not reach the caller, unlike the exception
  // above. If the flow was already finalised before the throw, the stored pointer no longer
  // matches and the screen is not disposed a second time.
  try {
    onboarding->AddOnComplete(handler);
    onboarding->Show(*this);
    // Saved once Show has returned, so a display that threw is not remembered as shown. The
    // variant that leads to the settings is not recorded.
    if (!allowOpenPrivacySettings && _persistencyService)
      _persistencyService->SetBool(OnboardingDisplayedKey, true, PreferenceFlush::Now);
  } catch (const std::exception& error) {
    _logger.Error("Cannot show Apple Tracking Onboarding UI due to unexpected exception.", error);
    ErrorReporting::RecordException(error, "Cannot show Apple Tracking Onboarding UI due to unexpected exception.");
    // The screen never came: it is ended with the current answer, so whoever waits for it (the
    // game-data load) goes on.
    if (_appleTrackingOnboardingViewController == onboarding)
      FinalizeOnboarding(false, _appleAppTrackingServiceInstance->TrackingAuthorizationStatus());
  }
}

// Continues after the player's choice on the screen. Cancel ends the flow with the current status.
// Otherwise an open question leads to the system prompt, and an answered one leads to the settings
// if this onboarding allows it or else ends the flow.
void NMBRCoreComplianceService::OnShowAppleAppTrackingTransparencyPopupWithOnboarding(
    INMBRAppleTrackingOnboardingViewController* /*sender*/, const NBMRAppleTrackingOnboardingCompleteEventArgs& args) {
  // Read again instead of reusing the value from the start of the onboarding, as it may have
  // changed while the screen was open.
  const AppTrackingAuthorizationStatus status = AppleAppTrackingTransparencyUserConsentStatus();
  if (args.Status == NMBRAppleTrackingOnboardingStatus::Cancel) {
    _logger.Debug("Onboarding UI returned Cancel for requesting Tracking Authorization. Canceled.");
    FinalizeOnboarding(false, status);
    CompleteAuthorizationFlow(status);
    return;
  }
  _logger.Debug("Onboarding UI returned Ok for requesting Tracking Authorization. Requesting authorization...");
  if (status == AppTrackingAuthorizationStatus::NotDetermined) {
    // The screen stays in progress during the prompt; the prompt's callback finalises it.
    RequestTrackingAuthorization();
  } else if (_allowOpenPrivacySettings) {
    // The flow ends when the application comes back from the settings.
    _redirectedToPrivacySettings = true;
    // Installed before the settings open, so the pause on leaving is seen and its status cached
    // for the comparison on return.
    SetupBackgroundListener();
    _appleAppTrackingServiceInstance->OpenTrackingPreferences();
  } else {
    _logger.Debug("Not allowed to show iOS Tracking Preferences and ATT already answered. Cannot continue.");
    FinalizeOnboarding(false, status);
    CompleteAuthorizationFlow(status);
  }
}

void NMBRCoreComplianceService::RequestTrackingAuthorization() {
  // The callback holds a bare this, so the service has to outlive an open prompt.
  _appleAppTrackingServiceInstance->RequestTrackingAuthorization(
      [this](AppTrackingAuthorizationStatus status) { ShowAppleAppTrackingTransparencyPopupCallback(status); });
  NMBRCoreComplianceAnalyticsHelper::TrackATTFunnelPopupShowStepShownEvent(
      AppleAppTrackingTransparencyUserConsentStatus(), NMBRCoreComplianceAnalyticsHelper::kSourceAppStart);
}

void NMBRCoreComplianceService::ShowAppleAppTrackingTransparencyPopupCallback(AppTrackingAuthorizationStatus status) {
  // The screen is gone before the consent listeners run, so one of them can start another
  // onboarding. Without a screen this step does nothing, which is the case of a prompt requested
  // directly.
  FinalizeOnboarding(true, status);
  CompleteAuthorizationFlow(status);
  NMBRCoreComplianceAnalyticsHelper::TrackATTFunnelStepPopupShowResultEvent(status,
                                                                            _appStartAppleAppTrackingConsentStatus);
}

// Ends the onboarding in progress, if there is one. The first argument tells the screen whether
// the system prompt was requested; the second is the status to finish with.
void NMBRCoreComplianceService::FinalizeOnboarding(bool popupRequested, AppTrackingAuthorizationStatus status) {
  if (!_appleTrackingOnboardingViewController) return;
  _logger.Debug("Finalizing Apple Tracking Onboarding...");
  // Forgotten first: a screen whose Dispose starts the next onboarding finds none in progress.
  const std::shared_ptr<INMBRAppleTrackingOnboardingViewController> onboarding =
      std::move(_appleTrackingOnboardingViewController);
  _appleTrackingOnboardingViewController = nullptr;
  _redirectedToPrivacySettings = false;
  // Detached before Dispose, so a completion raised while the screen closes does not re-enter the
  // flow.
  onboarding->RemoveOnComplete(OnboardingCompleteHandler::Bind<
                               &NMBRCoreComplianceService::OnShowAppleAppTrackingTransparencyPopupWithOnboarding>(this));
  try {
    onboarding->Dispose(popupRequested, status);
  } catch (const std::exception& error) {
    // Goes no further, so the caller still reaches its next step, such as informing the consent
    // listeners.
    _logger.Error("Apple Tracking Onboarding View Controller cannot be disposed and throwed an exception.", error);
  }
}

// Informs the listeners even if the status is the same as before, for instance NotDetermined after
// a cancel, so they can also take it as the end of the flow. From then on the pause listener
// watches for later changes.
void NMBRCoreComplianceService::CompleteAuthorizationFlow(AppTrackingAuthorizationStatus status) {
  m_onConsentChanged.Invoke(this, status);
  SetupBackgroundListener();
}

// Can be called repeatedly: once installed it returns at once, and after a failed attempt a later
// call tries again.
void NMBRCoreComplianceService::SetupBackgroundListener() {
  if (_backgroundListenerInstalled) return;
  const auto& sub = _appleAppTrackingServiceInstance;
  if (!sub || !sub->IsEnabled() || !sub->IsSupported()) {
    _logger.Debug(
        "Cannot setup Background Listener for ATT Status changes due to Platform is not supported or enabled.");
    return;
  }
  ApplicationPauseNotifier* notifier = ApplicationPauseNotifier::GetInstance(platform::Engine::Current());
  if (!notifier) return;
  _logger.Debug("Setting up Background Listener for ATT Status changes.");
  const auto handler = ApplicationPauseHandler::Bind<&NMBRCoreComplianceService::OnApplicationPauseStatus>(this);
  // Removing first keeps the handler registered once, even if it was still in the list.
  notifier->RemoveOnApplicationPauseStatus(handler);
  notifier->AddOnApplicationPauseStatus(handler);
  m_pauseNotifier = notifier;
  _backgroundListenerInstalled = true;
}

// Caches the status on pause and compares it on resume. With Denied cached and Authorized on
// return, the listeners get Authorized; with Denied both times they are not called.
void NMBRCoreComplianceService::OnApplicationPauseStatus(bool paused) {
  const AppTrackingAuthorizationStatus status = AppleAppTrackingTransparencyUserConsentStatus();
  if (paused) {
    _logger.Debug("Application goes to Paused state. Caching current Authorization value: {0}", FormatText(status));
    _cachedStatus = status;
    return;
  }
  if (_appleTrackingOnboardingViewController) {
    // A screen that did not lead to the settings reports its result through its own completion or
    // the prompt's callback. Reporting here as well would tell the listeners twice.
    if (!_redirectedToPrivacySettings) {
      _logger.Debug("Onboarding UI is active. We don't do anything...");
      _cachedStatus.reset();
      return;
    }
    _logger.Debug("Onboarding UI is active and redirected to Privacy Settings. Finalizing the result.");
    _redirectedToPrivacySettings = false;
    // Passes false because this route went through the settings and not the system prompt.
    FinalizeOnboarding(false, status);
  }
  // A resume without a cached value, as when no pause was seen before it, counts as unchanged.
  if (_cachedStatus && *_cachedStatus != status) {
    _logger.Debug("Application goes to Resume state. Current Authorization value: {0}, Cached value: {1}",
                  FormatText(status), FormatText(*_cachedStatus));
    m_onConsentChanged.Invoke(this, status);
  } else {
    _logger.Debug("Application goes to Resume state. In and Out Authorization values are the same.");
  }
  // Dropped after use, so a later resume is not compared with an old pause.
  _cachedStatus.reset();
}

void NMBRCoreComplianceService::OpenAppleAppTrackingTransparencyPreferencesInSettings() {
  if (!IsAppleAppTrackingSupportedOnCurrentDevice()) return;
  _appleAppTrackingServiceInstance->OpenTrackingPreferences();
  // Counts openings through this method; the onboarding's way to the settings calls the
  // sub-service directly and does not send this event.
  NMBRCoreComplianceAnalyticsHelper::TrackATTFunnelOpenSettingStepEvent();
}

// May run twice, once from outside and once from the destructor: the second run finds the notifier
// already cleared and changes nothing.
void NMBRCoreComplianceService::Destroy() {
  if (ApplicationPauseNotifier* notifier = m_pauseNotifier.Get())
    notifier->RemoveOnApplicationPauseStatus(
        ApplicationPauseHandler::Bind<&NMBRCoreComplianceService::OnApplicationPauseStatus>(this));
  m_pauseNotifier = {};
  // Cleared with the notifier, so the listener can be installed again by a later flow.
  _backgroundListenerInstalled = false;
}

}  // namespace ashvale
