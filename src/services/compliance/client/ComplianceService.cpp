/*
 * Runs the legal checks at start-up and keeps the player's answers in the preference store. Start
 * reads the stored state, builds the dialog canvas and either queues the dialogs that are due or
 * goes straight to CompleteProcess, which starts the sync with the server and raises the boot
 * event one frame later. The dialog controller reports back through the handlers bound in
 * SubscribeController, and these store the answer, raise events and send analytics. After the boot
 * checks a pause notifier can watch for a changed locale and queue dialogs again. Callbacks that
 * may come late check the shared m_alive flag, which Destroy and the destructor clear.
 */
#include "services/compliance/client/ComplianceService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/ApplicationInfo.h"
#include "app/Context.h"
#include "app/IAnalyticsService.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "core/SceneAttachment.h"
#include "net/InstrumentsService.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "services/compliance/QuorvaneComplianceAdapter.h"
#include "services/compliance/Translator.h"
#include "services/compliance/client/AdNetworkList.h"
#include "services/compliance/client/ComplianceUtil.h"
#include "services/compliance/ui/ApplicationPauseNotifier.h"
#include "services/compliance/ui/ComplianceCanvas.h"

namespace ashvale {
namespace {

constexpr const char* kDependencyMissing = "Service dependency did not work";

// The parameters are taken by value because the coroutine outlives the call that starts it. The
// weak pointer keeps the routine from extending the flag's life.
platform::Routine DelayedActionWithRegularWait(double delay, std::function<void()> action,
                                               std::weak_ptr<bool> alive) {
  // Even a zero delay waits for the next frame, so the action does not run inside the caller's own
  // stack.
  if (delay <= 0.0)
    co_await platform::NextFrame{};
  else
    co_await platform::WaitForSeconds{delay};
  const std::shared_ptr<bool> living = alive.lock();
  // Both tests are needed: the lock fails once the service and its flag are gone, while the flag
  // reads false after Destroy, when the object may still exist.
  if (living && *living && action) action();
}

const char* StatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Accept:
      return "Accept";
    case ConsentStatus::Deny:
      return "Deny";
    case ConsentStatus::NoResponse:
      break;
  }
  return "NoResponse";
}

// Reads a JSON array of strings. Empty or malformed text and a value that is not an array give an
// empty list, and entries of another type are skipped: ["a", 2, "b"] gives a and b.
std::vector<std::string> ParseVersions(const std::string& text) {
  std::vector<std::string> versions;
  if (text.empty()) return versions;
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_array()) return versions;
  for (const auto& entry : parsed)
    if (entry.is_string()) versions.push_back(entry.get<std::string>());
  return versions;
}

}  // namespace

ComplianceService::ComplianceService() : ComplianceService(nullptr) {}

ComplianceService::ComplianceService(ComplianceServiceConsts::DeleteDataFromDevice onDeleteDataFromDevice)
    : m_logger(Logger::Factory::Create<ComplianceService>()),
      m_onDeleteDataFromDevice(std::move(onDeleteDataFromDevice)) {}

ComplianceService::~ComplianceService() {
  *m_alive = false;
}

// A factory set before this call supplies the adapter in place of the default one.
void ComplianceService::Awake() {
  m_adapter = m_adapterFactory ? m_adapterFactory() : std::make_unique<QuorvaneComplianceAdapter>();
}

// Looks up five services but requires just the preference store and the user service. The other
// three pointers may stay null after a successful result, so code using them has to check first,
// as SendGdprClientAnalyticsEvent does.
bool ComplianceService::ResolveDependencies() {
  ServiceLocator& locator = ServiceLocator::Instance();
  const auto find = [&locator]<class T>(T*& into) {
    into = locator.HasService<T>() ? &locator.GetService<T>() : nullptr;
  };
  find(m_persistencyService);
  find(m_userService);
  find(m_analyticsService);
  find(m_instrumentsService);
  find(m_coreComplianceService);
  return m_persistencyService && m_userService;
}

// The order matters. The stored state and both locales are read before the dialogs are decided on,
// and the locale preferences are written last, because an empty original locale is what marks a
// device on which this service has not finished a start before.
void ComplianceService::Start() {
  if (!ResolveDependencies()) {
    // Without the preferences or the player id nothing can be asked or stored; the start-up still
    // goes on, as if the player had answered nothing.
    m_logger.Fatal(kDependencyMissing);
    ErrorReporting::RecordException("ComplianceException",
                                    "The compliance service has no preference store or user service; no legal "
                                    "dialog is shown");
    // Set by hand because CompleteProcess is bypassed here; a later call to it then returns
    // without syncing or raising the event again.
    m_processCompleted = true;
    DelayedCall(0.0, [this] { RaiseBootChecksCompleted(ConsentStatus::NoResponse); });
    return;
  }
  platform::Engine* engine = platform::Engine::Current();
  // A square screen counts as portrait, and so does a run without an engine unless m_landscape was
  // set before.
  if (engine) m_landscape = engine->application().screenHeight < engine->application().screenWidth;
  const bool terms = Pref(kTermsStatus);
  const ConsentStatus gdpr = StoredStatus(kConsentStatus);
  // BuildDialogQueue tests this copy for emptiness, so it must hold the value from before the
  // write at the end of Start.
  m_originalLocale = PrefText(kOriginalLocale);
  m_currentLocale = ApplicationInfo::CurrentLocale();
  if (engine) Translator::SwitchTranslationViaSystemLanguageString(engine->application().systemLanguage);
  // The list starts out as the versions accepted earlier, so OnTermOfServiceResult has a version
  // to report even when nothing was amended in this session.
  m_amendedLegalVersions = ParseVersions(PrefText(kAcceptedLegalVersions));
  if (const auto* scale = Context::GetInstance().GetDataAs<float>(ComplianceServiceConsts::ContextName,
                                                                   kRollbackTimeScaleKey)) {
    m_rollbackTimeScale = *scale;
  } else {
    m_logger.Warn("Context has not been initialised with rollback time scale value. It will be set to 1f.");
    m_rollbackTimeScale = 1.0f;
  }

  // Without a canvas nothing can be asked, and the boot checks complete with what is stored. The
  // path by legal version needs both a connection and an earlier legal sync; otherwise the local
  // answers alone decide, with no amendment assumed.
  if (!CreateDialog()) {
    CompleteProcess();
  } else if (InternetReachable() && Pref(kLegalSyncedOnce)) {
    ShowDialogueOrCompleteProcessAccordingToLegalVersion(terms, gdpr);
  } else {
    ShowDialogueOrCompleteProcess(terms, gdpr, false);
  }

  // Only the preferences change here. m_originalLocale keeps the value read above, so an empty one
  // still counts as empty for dialogs built later in this session, until a locale change on resume
  // replaces it.
  const std::string storedOriginal = PrefText(kOriginalLocale);
  if (storedOriginal.empty() || storedOriginal != m_currentLocale)
    m_persistencyService->SetString(kOriginalLocale, m_currentLocale, PreferenceFlush::Later);
  m_persistencyService->SetString(kLastLocale, m_currentLocale, PreferenceFlush::Later);
}

// The flag is cleared first, so delayed calls and the scene listener do nothing from here on, even
// if they are still queued.
void ComplianceService::Destroy() {
  *m_alive = false;
  if (ComplianceDialogController* controller = m_controller.Get()) {
    // The handlers hold a plain pointer to this service, so they are taken off before the canvas
    // is handed to the engine for destruction.
    SubscribeController(*controller, false);
    // The canvas is the service's own: it goes with it.
    if (platform::Engine* engine = platform::Engine::Current()) engine->Destroy(&controller->gameObject());
  }
  m_controller.Reset();
  if (compliance_ui::ApplicationPauseNotifier* notifier = m_pauseNotifier.Get())
    notifier->RemoveOnApplicationPauseStatus(
        EventHandlerList<bool>::Handler::Bind<&ComplianceService::OnApplicationPauseStatus>(this));
  // The listener number belongs to the engine that gave it out. If another engine is current by
  // now, the number means nothing there and the stored pointer may no longer be valid, so it is
  // not used.
  if (m_sceneListenerEngine && m_sceneListener >= 0 && platform::Engine::Current() == m_sceneListenerEngine)
    m_sceneListenerEngine->RemoveSceneLoadedListener(m_sceneListener);
  m_sceneListener = -1;
  m_sceneListenerEngine = nullptr;
}

// --- The dialogs -----------------------------------------------------------------------------

bool ComplianceService::CreateDialog() {
  // A false result means that there is no dialog at all, and Start then completes the process
  // without asking.
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    m_logger.Debug("No Resources found as {0}", ComplianceCanvas::kName);
    return false;
  }
  ComplianceDialogController* controller = ComplianceCanvas::Create(*engine, m_landscape);
  if (!controller) return false;
  // The canvas stays for the privacy settings and the resume watch, over every later scene.
  engine->DontDestroyOnLoad(&controller->gameObject());
  // The controller gets its service before its events are bound and before a dialog is queued.
  controller->SetClientService(this);
  m_controller = controller;
  SubscribeController(*controller, true);
  return true;
}

// Adds or removes the same set of handlers. Keeping both directions in one list means that each
// handler added by CreateDialog is also taken off by Destroy; a new event belongs here and not at
// the call sites.
void ComplianceService::SubscribeController(ComplianceDialogController& c, bool subscribe) {
  using Self = ComplianceService;
// Event is pasted behind Add or Remove to name the controller's method, and the trailing arguments
// are the event's parameter types, none for an event without parameters. They must match the bound
// method's signature or the line does not compile.
#define ASHVALE_COMPLIANCE_SUBSCRIBE(Event, Method, ...)                                      \
  do {                                                                                        \
    const auto handler = EventHandlerList<__VA_ARGS__>::Handler::Bind<&Self::Method>(this); \
    if (subscribe)                                                                             \
      c.Add##Event(handler);                                                                   \
    else                                                                                       \
      c.Remove##Event(handler);                                                                \
  } while (false)
  // This binding serves the boot queue alone: CompleteProcess takes it off again, so queues shown
  // later do not come back to it.
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnQueueCompleted, CompleteProcess);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnTermOfServiceResult, OnTermOfServiceResult, bool);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnConsentResult, OnConsentResult, bool);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnShow, OnDialogShow, DialogType);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnHide, OnDialogHide, DialogType, bool);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnConsentResultWithImmediateSync, OnConsentResultWithImmediateSync, bool,
                               ConsentStatus);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnCCPAResultWithImmediateSync, OnCCPAResultWithImmediateSync, bool, ConsentStatus);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnShowMyData, OnShowMyData, std::string);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnConfirmation, OnConfirmation, std::string, std::string);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnRequestCode, OnRequestCode, std::optional<std::string>);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnRequestNewCode, OnRequestNewCode, std::string);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnShowMyDataRequest, OnShowMyDataRequest);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnDeleteDataRequest, OnDeleteDataRequest, bool);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnDeleteDataConfirmedRequest, OnDeleteDataConfirmedRequest, bool);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnDeletedDataResult, OnDeletedDataRequest);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnPrivacyPolicyOpenRequest, OnPrivacyPolicyOpenRequest, DialogType);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnTermsOfServiceOpenRequest, OnTermsOfServiceOpenRequest, DialogType);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnQuorPrivacyPolicyOpenRequest, OnQuorPrivacyPolicyOpenRequest, DialogType);
  ASHVALE_COMPLIANCE_SUBSCRIBE(OnLegalAdsOpenRequest, OnLegalAdsOpenRequest, DialogType);
#undef ASHVALE_COMPLIANCE_SUBSCRIBE
}

// BuildDialogQueue returns false when nothing is due, and the process then completes at once.
// Otherwise the first dialog is shown and CompleteProcess follows from the controller's queue
// event.
void ComplianceService::ShowDialogueOrCompleteProcess(bool terms, ConsentStatus gdpr, bool isLegalAmended) {
  ComplianceDialogController* controller = m_controller.Get();
  if (controller && BuildDialogQueue(terms, gdpr, isLegalAmended))
    controller->Dequeue();
  else
    CompleteProcess();
}

// Decides which dialogs are due and fills the controller's queue, but does not show it; the caller
// does that with Dequeue when the result is true. On false no queue was built and no preference
// about the terms was changed.
bool ComplianceService::BuildDialogQueue(bool localTermsOfServiceStatus, ConsentStatus localGDPRConsentStatus,
                                         bool isLegalAmended) {
  ComplianceDialogController* controller = m_controller.Get();
  if (!controller || !m_persistencyService) return false;
  // The notice is due when the terms are not accepted or no original locale was stored. Terms
  // accepted with an empty locale therefore still bring it up, as the existing-player variant
  // chosen below.
  const bool needNotice = !localTermsOfServiceStatus || m_originalLocale.empty();
  bool needConsent = false;
  bool eea = false;
  // A locale that cannot be read leaves eea false, so the consent dialog is left out while the
  // notice can still be queued.
  try {
    eea = Util::IsEEAUser(m_currentLocale);
  } catch (const ComplianceArgumentException& error) {
    m_logger.Error("The device locale cannot be read for the GDPR region: {0}", std::string(error.what()));
  }
  if (eea) {
    const bool showedOnce = Pref(kConsentShowedOnce);
    const bool changed = IsAdNetworksChanged();
    const bool firstTime = localGDPRConsentStatus == ConsentStatus::NoResponse;
    // A changed network list asks again whatever was answered before. Without a change the dialog
    // needs both no stored answer and no earlier showing: a stored Deny gives false, and so does
    // NoResponse after the dialog was shown once.
    const bool want = changed || (firstTime && !showedOnce);
    m_logger.Debug(
        "GDPRConsent Visibility Status Detection for EEA User: {0} (First Time = {1}, Showed Once = {2}), Is Ad "
        "Network List Changed : {3}",
        want, firstTime, showedOnce, changed);
    // The skip flag from the context is looked up last and can only suppress a dialog that is due.
    needConsent = want && !IsGDPRConsentDialogSkippingNeeded();
  }
  if (!isLegalAmended && !needNotice && !needConsent) return false;
  ComplianceDialogController::DialogQueue& queue = controller->BuildQueue();
  if (isLegalAmended || needNotice) {
    const bool existingPlayer = localTermsOfServiceStatus && m_originalLocale.empty();
    queue.Add(DialogType::Notice, Options{{DialogOptions::ExistingPlayerFirstTimeAfterBrellix, existingPlayer},
                                          {DialogOptions::IsLegalAmendedSinceClientAccepts, isLegalAmended}});
    // Clearing the synced mark makes CompleteProcess take the SyncTermsOfService branch, so the
    // renewed acceptance is sent.
    if (existingPlayer) SetPref(kTermsSynced, false);
    // The earlier acceptance is withdrawn until OnTermOfServiceResult sets it again. If the app is
    // closed while the notice is open, the next start reads the terms as not accepted and shows
    // the notice once more.
    if (isLegalAmended) SetPref(kTermsStatus, false);
  }
  // Added after the notice, so that the terms come first when both are due.
  if (needConsent) queue.Add(DialogType::GDPRConsent, Options{{DialogOptions::ShowWithAllowDeny, true}});
  return true;
}

// Tells whether the app's network list differs from the one the player last answered for. The
// caller must have checked the preference store, which is used here without a test.
bool ComplianceService::IsAdNetworksChanged() {
  const std::string version = ApplicationInfo::Version();
  const std::string controlled = PrefText(kNetworkListAppVersion);
  // A list already checked under this app version is not compared again. With 1.2 stored, version
  // 1.2 stops here, while version 1.3 goes on to the comparison.
  if (!controlled.empty() && controlled == version) return false;
  const std::string lastRead = PrefText(kLastReadNetworkList);
  platform::Engine* engine = platform::Engine::Current();
  const auto resource =
      engine ? engine->resources().LoadText(AdNetworkList::kResourceName) : std::optional<platform::TextAsset>();
  if (!resource) {
    m_logger.Debug("[GDPR] Generated network list is null");
    return false;
  }
  // A resource exists but no answer was recorded for one yet, which counts as a change.
  if (lastRead.empty()) {
    m_logger.Debug("[GDPR] Last read network list is empty");
    return true;
  }
  const std::optional<AdNetworkList> generated = AdNetworkList::Parse(resource->text);
  const std::optional<AdNetworkList> consented = AdNetworkList::Parse(lastRead);
  if (!generated) {
    // A list the app cannot read changes nothing the player consented to.
    m_logger.Error("The app's ad network list \"{0}\" does not read", AdNetworkList::kResourceName);
    ErrorReporting::RecordException("ComplianceException", "The ad network list resource does not read");
    return false;
  }
  // An equal list marks this version as checked, so later starts take the short way out above. A
  // differing list leaves the mark alone: the question stays open over restarts until
  // SetLastReadAdNetworks records an answer. A stored copy that does not parse counts as changed.
  if (consented && generated->Equals(*consented)) {
    m_persistencyService->SetString(kNetworkListAppVersion, version, PreferenceFlush::Later);
    return false;
  }
  return true;
}

// Stores the resource text as it stands together with the app version. The two belong together:
// the text is what a later version is compared with, and the version is what spares this one the
// comparison.
void ComplianceService::SetLastReadAdNetworks() {
  platform::Engine* engine = platform::Engine::Current();
  const auto resource =
      engine ? engine->resources().LoadText(AdNetworkList::kResourceName) : std::optional<platform::TextAsset>();
  if (!resource) {
    m_logger.Debug("[GDPR] Network list is null");
    return;
  }
  m_logger.Debug("[GDPR] Last read ad network list saved");
  m_persistencyService->SetString(kLastReadNetworkList, resource->text, PreferenceFlush::Later);
  m_persistencyService->SetString(kNetworkListAppVersion, ApplicationInfo::Version(), PreferenceFlush::Later);
}

bool ComplianceService::IsGDPRConsentDialogSkippingNeeded() const {
  const auto* skip =
      Context::GetInstance().GetDataAs<bool>(ComplianceServiceConsts::ContextName, kGDPRSkipConsentKey);
  // A context without the entry means that the dialog is not skipped.
  return skip && *skip;
}

bool ComplianceService::IsCCPAConsentDialogSkippingNeeded() const {
  const auto* skip =
      Context::GetInstance().GetDataAs<bool>(ComplianceServiceConsts::ContextName, kCCPASkipConsentKey);
  return skip && *skip;
}

void ComplianceService::OnTermOfServiceResult(bool) {
  SetPref(kTermsStatus, true);
  std::string legalVersion;
  // The test also guards back(), which needs a non-empty list. With a and b in it, both are stored
  // and b is reported; with none, the event goes out without a legal version.
  if (!m_amendedLegalVersions.empty()) {
    StoreAmendedLegalVersions();
    legalVersion = m_amendedLegalVersions.back();
  }
  SendGdprClientAnalyticsEvent("tos_notice", "accept", legalVersion);
}

// The answer is stored before the event is raised, so a listener that asks GetGDPRConsentStatus
// already gets the new one.
void ComplianceService::OnConsentResult(bool allowed) {
  const ConsentStatus status = allowed ? ConsentStatus::Accept : ConsentStatus::Deny;
  StoreStatus(kConsentStatus, status);
  // Marks the new answer as not yet sent to the server, whatever was synced before.
  SetPref(kConsentSynced, false);
  // Written without an immediate flush, like the network list below; the PersistData call at the
  // end covers both.
  SetPref(kConsentShowedOnce, true, false);
  SetLastReadAdNetworks();
  RaiseConsentEvent(m_onGDPRConsentChanged, status);
  SendGdprClientAnalyticsEvent("consent_notice", allowed ? "accept" : "deny");
  m_persistencyService->PersistData();
}

void ComplianceService::OnDialogShow(DialogType type) {
  // The names are the funnel types that the analytics events carry. A dialog without one returns
  // from the default case and sends nothing.
  const char* funnel = nullptr;
  switch (type) {
    case DialogType::Notice:
      funnel = "tos_notice";
      break;
    case DialogType::CCPAConsent:
      funnel = "ccpa_consent_notice";
      break;
    case DialogType::CCPAConsentConfirmation:
      funnel = "ccpa_consent_confirmation";
      break;
    case DialogType::GDPRConsent:
      funnel = "consent_notice";
      break;
    case DialogType::PrivacySettings:
      funnel = "privacy_settings";
      break;
    case DialogType::ShowMyData:
      funnel = "show_my_data";
      break;
    case DialogType::DeleteMyData:
      funnel = "delete_my_data";
      break;
    default:
      return;
  }
  SendGdprClientAnalyticsEvent(funnel, "visible");
}

void ComplianceService::OnDialogHide(DialogType type, bool closeAction) {
  // Only a close by the player's action is reported; a dialog hidden for another reason sends no
  // event.
  if (!closeAction) return;
  if (type == DialogType::PrivacySettings) SendGdprClientAnalyticsEvent("privacy_settings", "close");
  if (type == DialogType::Error) SendGdprClientAnalyticsEvent("error", "close");
}

// Reached from Start directly or from the controller when the boot queue has run out. It takes its
// own handler off first, so that queues built later, such as the one after a resume, do not end
// here.
void ComplianceService::CompleteProcess() {
  if (ComplianceDialogController* controller = m_controller.Get())
    controller->RemoveOnQueueCompleted(EventHandlerList<>::Handler::Bind<&ComplianceService::CompleteProcess>(this));
  // The flag keeps the sync and the boot event to one run, even if both ways lead here.
  if (m_processCompleted) return;
  m_processCompleted = true;
  if (InternetReachable()) {
    // Terms that are already synced go straight on to the steps that follow them; otherwise the
    // terms are sent first. Offline, neither starts, and the synced marks stay as they are for a
    // later start.
    if (Pref(kTermsSynced))
      SyncAfterTermsOfService();
    else
      SyncTermsOfService();
  }
  // The locale watch is needed only while a consent answer may still be missing.
  if (!Pref(kConsentShowedOnce) || StoredStatus(kConsentStatus) == ConsentStatus::NoResponse) WatchResume();
  // The status is read when the callback runs, not when it is queued, so an answer stored in
  // between is the one reported. The one-frame wait also lets code that runs after Start in the
  // same frame add its listener in time.
  DelayedCall(0.0, [this] { RaiseBootChecksCompleted(StoredStatus(kConsentStatus)); });
}

void ComplianceService::RaiseBootChecksCompleted(ConsentStatus status) {
  m_logger.Info("Compliance boot checks completed with GDPR status {0}", StatusName(status));
  if (m_onBootChecksCompleted.Empty()) return;
  m_onBootChecksCompleted.Invoke(this, ComplianceEventArgs(status, kSdkVersion));
}

void ComplianceService::WatchResume() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  // The listener below hears only of scenes loaded from now on, so the present scene is attached
  // by hand.
  OnActiveSceneChanged();
  // A negative number means that no listener is registered, which keeps a repeated call from
  // adding a second one. The engine is kept along with the number because Destroy needs both.
  if (m_sceneListener < 0) {
    m_sceneListenerEngine = engine;
    m_sceneListener = engine->AddSceneLoadedListener([this, alive = std::weak_ptr<bool>(m_alive)](const std::string&) {
      const auto living = alive.lock();
      if (living && *living) OnActiveSceneChanged();
    });
  }
}

// Attaches the pause handler to the notifier object of the present scene, and makes object and
// component when they are missing.
void ComplianceService::OnActiveSceneChanged() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  const auto handler = EventHandlerList<bool>::Handler::Bind<&ComplianceService::OnApplicationPauseStatus>(this);
  // The handler comes off the old notifier first, because the search by name may find that same
  // object again and the handler would then be called twice for one pause.
  if (compliance_ui::ApplicationPauseNotifier* old = m_pauseNotifier.Get()) old->RemoveOnApplicationPauseStatus(handler);
  m_pauseNotifier.Reset();
  platform::GameObject* object = engine->Find(compliance_ui::ApplicationPauseNotifier::kObjectName);
  if (!object) object = engine->CreateGameObject(compliance_ui::ApplicationPauseNotifier::kObjectName);
  auto* notifier = object->GetComponent<compliance_ui::ApplicationPauseNotifier>();
  if (!notifier) notifier = object->AddComponent<compliance_ui::ApplicationPauseNotifier>();
  notifier->AddOnApplicationPauseStatus(handler);
  m_pauseNotifier = notifier;
}

// Only a resume with a changed locale does something. The previous locale becomes the original
// one, both are stored, and the dialogs are decided on anew for the new region.
void ComplianceService::OnApplicationPauseStatus(bool paused) {
  if (paused || !m_persistencyService) return;
  const std::string now = ApplicationInfo::CurrentLocale();
  if (now == m_currentLocale) return;
  m_originalLocale = m_currentLocale;
  m_currentLocale = now;
  m_persistencyService->SetString(kLastLocale, m_currentLocale, PreferenceFlush::Later);
  m_persistencyService->SetString(kOriginalLocale, m_originalLocale, PreferenceFlush::Later);
  ComplianceDialogController* controller = m_controller.Get();
  // The terms are passed as accepted, so with a known previous locale the notice stays out and
  // only the consent dialog can be queued, for instance after a change from a US to a German
  // locale.
  if (controller && BuildDialogQueue(true, StoredStatus(kConsentStatus), false)) controller->Dequeue();
}

// Without the analytics service the event is logged as failed and dropped, so the handlers that
// call this need no test of their own. An empty legal version is left out of the data.
void ComplianceService::SendGdprClientAnalyticsEvent(const std::string& type, const std::string& step,
                                                     const std::string& legalVersion) {
  if (!m_analyticsService) {
    m_logger.Fatal(kDependencyMissing);
    return;
  }
  AnalyticsEventData data;
  data.Set("type", type);
  data.Set("step", step);
  data.Set("sdk_version", std::string(kSdkVersion));
  if (!legalVersion.empty()) data.Set("legal_version", legalVersion);
  m_analyticsService->TrackEvent("gdpr_funnel", data);
}

// --- The interface's queries -----------------------------------------------------------------

ConsentStatus ComplianceService::GetCCPAConsentStatus() {
  return StoredStatus(kCcpaStatus);
}

ConsentStatus ComplianceService::GetGDPRConsentStatus() {
  return StoredStatus(kConsentStatus);
}

bool ComplianceService::IsGDPRApplies() {
  try {
    // Before Start has read the locale the member is empty and is passed on as no locale, not as
    // an empty text.
    return Util::IsEEAUser(m_currentLocale.empty() ? std::nullopt : std::optional<std::string>(m_currentLocale));
  } catch (const ComplianceArgumentException& error) {
    // A device without a locale is not known to be in the area; the callers go on without GDPR.
    m_logger.Error("The device locale cannot be read for the GDPR region: {0}", std::string(error.what()));
    return false;
  }
}

bool ComplianceService::IsCCPADenied() {
  return GetCCPAConsentStatus() == ConsentStatus::Deny;
}

// For CCPA only a denial counts as applying, since a stored Accept or no answer puts no limit on
// the callers; GDPR applies by region, whatever was answered.
bool ComplianceService::IsAnyComplianceApplies() {
  return IsGDPRApplies() || IsCCPADenied();
}

ConsentStatus ComplianceService::GetCurrentComplianceConsentStatus() {
  // A CCPA denial outranks the GDPR answer: Deny there with Accept for GDPR gives Deny. With CCPA
  // accepted, the GDPR answer decides inside the area, and outside it the result is NoResponse.
  if (IsCCPADenied()) return GetCCPAConsentStatus();
  if (IsGDPRApplies()) return GetGDPRConsentStatus();
  return ConsentStatus::NoResponse;
}

// --- Helpers ---------------------------------------------------------------------------------

bool ComplianceService::InternetReachable() {
  platform::Engine* engine = platform::Engine::Current();
  // Each state other than NotReachable counts as connected; without an engine the device counts as
  // offline.
  return engine && engine->application().internetReachability != platform::NetworkReachability::NotReachable;
}

void ComplianceService::DelayedCall(double amount, std::function<void()> callback) {
  // The routine gets the flag as a weak pointer, so a callback that captures this is dropped once
  // the service is destroyed.
  SceneAttachment::AttachRoutine(DelayedActionWithRegularWait(amount, std::move(callback), m_alive));
}

bool ComplianceService::Pref(const char* key, bool fallback) const {
  // Without a store the caller's fallback is returned, so queries also work before Start has
  // resolved the services.
  return m_persistencyService ? m_persistencyService->GetBool(key, fallback) : fallback;
}

void ComplianceService::SetPref(const char* key, bool value, bool flush) {
  if (m_persistencyService)
    m_persistencyService->SetBool(key, value, flush ? PreferenceFlush::Now : PreferenceFlush::Later);
}

ConsentStatus ComplianceService::StoredStatus(const char* key) const {
  const int value = m_persistencyService ? m_persistencyService->GetInt(key, 0) : 0;
  // StoreStatus writes the enumerator's number, so Accept must stay 1 and Deny 2 for stored
  // answers to read back. Zero, a missing key and every other number give NoResponse.
  return value == 1 ? ConsentStatus::Accept : value == 2 ? ConsentStatus::Deny : ConsentStatus::NoResponse;
}

void ComplianceService::StoreStatus(const char* key, ConsentStatus status) {
  if (m_persistencyService) m_persistencyService->SetInt(key, static_cast<int>(status), PreferenceFlush::Now);
}

std::string ComplianceService::PrefText(const char* key) const {
  return m_persistencyService ? m_persistencyService->GetString(key, "") : std::string();
}

void ComplianceService::RaiseConsentEvent(
    const EventHandlerList<IComplianceService*, const ComplianceEventArgs&>& event, ConsentStatus status) {
  // Without listeners the event arguments are not built.
  if (event.Empty()) return;
  event.Invoke(this, ComplianceEventArgs(status, kSdkVersion));
}

// Written as a JSON array, the form ParseVersions reads at the next start, and flushed at once so
// that the acceptance survives a sudden exit.
void ComplianceService::StoreAmendedLegalVersions() {
  if (m_persistencyService)
    m_persistencyService->SetString(kAcceptedLegalVersions, nlohmann::json(m_amendedLegalVersions).dump(),
                                    PreferenceFlush::Now);
}

}  // namespace ashvale
