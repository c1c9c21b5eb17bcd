/*
 * Runs the life cycle of an ordered list of analytics adapters and hands calls on to them. Awake
 * reads the context, settles the attribution provider against the stored lock, builds the list and
 * wakes the adapters; Start starts them in order and opens the service for tracking. Calls to
 * adapters go through one guard that catches exceptions, so one failing adapter does not keep the
 * call from the next. Consent changes can add an attribution adapter or switch it off later, while
 * payloads from implementation events are cached by adapter id.
 */
#include "services/analytics/AnalyticsService.h"

#include <exception>
#include <utility>

#include "app/ApplicationInfo.h"
#include "app/Context.h"
#include "core/ErrorReporting.h"
#include "net/Logger.h"
#include "services/analytics/AdjustAdapter.h"
#include "services/analytics/AppsFlyerAdapter.h"
#include "services/analytics/MockAnalyticsAdapter.h"
#include "services/analytics/QuorAnalyticsAdapter.h"

namespace ashvale {
namespace {

constexpr const char* kNoContext =
    "The context 'AnalyticsService' is not defined. Analytics Service will not be initialized.";
constexpr const char* kNotReady =
    "You cannot use this service, because it is not ready. Please make sure that is properly booted.";
constexpr const char* kSaving = "Saving Tracking Attribution Provider '{0}' for locking it to use future launches.";

// Set while an adapter's failure is being reported: the report sends an analytics event of its own,
// and a second failure then is only logged, so a throwing adapter cannot report itself in a loop.
thread_local bool t_reportingAdapterFailure = false;

bool HasContext() { return Context::GetInstance().HasContext(AnalyticsService::ContextName); }

}  // namespace

Logger& AnalyticsService::Log() {
  static Logger& logger = Logger::Factory::Create<AnalyticsService>();
  return logger;
}

// Leaves the factory, the appended adapters and the SDK settings empty, so without a list Awake
// builds the default one for the device platform.
AnalyticsService::AnalyticsService(std::optional<AnalyticsAdapterList> implementations)
    : AnalyticsService(AnalyticsServiceSetup{std::move(implementations), {}, DeviceInfo::Platform(), nullptr, {}, {}, {}}) {}

AnalyticsService::AnalyticsService(AnalyticsServiceSetup setup)
    : m_givenImplementations(std::move(setup.implementations)),
      m_appended(std::move(setup.appended)),
      m_platform(setup.platform),
      m_createAttributionAdapter(std::move(setup.createAttributionAdapter)),
      m_eventSdk(std::move(setup.eventSdk)),
      m_eventSdkProblem(std::move(setup.eventSdkProblem)),
      m_eventSdkSetup(std::move(setup.eventSdkSetup)) {
  // A given list is visible through Implementations() before Awake. An empty list still counts as
  // given, so Awake then builds no default adapters.
  if (m_givenImplementations) m_implementations = *m_givenImplementations;
  Log().Info("Initializing AnalyticsService...");
}

std::vector<ServiceDependency> AnalyticsService::Dependencies() {
  return {ServiceDependency::Of<IPersistencyService>(m_db), ServiceDependency::Of<IUserService>(m_userService),
          ServiceDependency::Of<INMBRCoreComplianceService>(m_coreComplianceService)};
}

// An unknown id gets the epoch, 1970-01-01, which is earlier than the 2015-01-01 of Adjust and so
// loses a date comparison against it.
std::chrono::sys_days AnalyticsService::EffectiveDateOf(const std::string& implementationId) {
  if (implementationId == AppsFlyerAdapter::ImplementationId) return AppsFlyerAdapter::EffectiveDate;
  if (implementationId == AdjustAdapter::ImplementationId) return AdjustAdapter::EffectiveDate;
  return std::chrono::sys_days{};
}

// --- Start-up ---------------------------------------------------------------------------------

void AnalyticsService::Awake() {
  // The order matters: the context supplies the requested provider, the lock may replace it, and
  // only the settled id may be used to create the attribution adapter below.
  SetConfigFromContext();
  SetupTrackingAttributionProvider();
  if (m_coreComplianceService)
    m_coreComplianceService->AddOnAppleAppTrackingTransparencyConsentChanged(
        TrackingConsentChangedHandler::Bind<&AnalyticsService::AppleAppTransparencyTrackingStatusChangeListener>(this));

  // A given list replaces only the default adapters; the provider lock above is still settled and
  // the appended adapters below still join.
  if (!m_givenImplementations) {
    m_implementations = {std::make_shared<QuorAnalyticsAdapter>(m_db, m_userService, m_coreComplianceService,
                                                                m_eventSdk, m_eventSdkProblem, m_eventSdkSetup)};
    std::shared_ptr<IAnalyticsAdapter> attribution = CreateActiveAttributionAdapter();
    // The attribution adapter waits only where a compliant adapter runs on a device that asks for
    // tracking consent and the player has not answered yet; it joins on the first answer.
    const bool promptPending =
        m_coreComplianceService && m_coreComplianceService->IsAppleAppTrackingSupportedOnCurrentDevice() &&
        m_coreComplianceService->AppleAppTrackingTransparencyUserConsentStatus() ==
            AppTrackingAuthorizationStatus::NotDetermined;
    // Without a compliance service no prompt can be pending, so the adapter goes straight on to
    // the run mode check. An adapter held back here is dropped, and the consent listener creates a
    // new one.
    if (!attribution->IsFullyiOS14Compliant() || !promptPending) AddActiveAttributionAdapter(std::move(attribution));
  }
  for (const auto& adapter : m_appended)
    if (adapter) m_implementations.push_back(adapter);

  if (m_db)
    m_db->AddOnAdapterFailed(AdapterFailedHandler::Bind<&AnalyticsService::OnAdapterFailureEvent>(this));
  // Set before the context check, because a missing context ends Awake early and Destroy must
  // still take out the handlers added above.
  m_subscribed = true;

  if (!HasContext()) {
    Log().Fatal(kNoContext);
    return;
  }
  const auto* environment = Context::GetInstance().GetDataAs<ashvale::Environment>(ContextName, "Environment");
  m_environment = environment ? *environment : ApplicationInfo::Environment();
  // The loop runs over a copy, since an adapter added to the member list during a wake could
  // reallocate it and invalidate the iterator.
  for (const auto& adapter : std::vector(m_implementations)) {
    if (!adapter) continue;
    Guarded(*adapter, "Awake", [&] {
      // The service is set first, so that an adapter can already call back into it from its own
      // Awake.
      adapter->SetService(this);
      adapter->Awake();
    });
  }
}

// Entries that are absent leave the member defaults in place: provider Adjust, run mode Normal and
// no forced downgrade.
void AnalyticsService::SetConfigFromContext() {
  if (!HasContext()) {
    Log().Fatal(kNoContext);
    return;
  }
  const Context& context = Context::GetInstance();
  if (context.ContainsData(ContextName, "AttributionImplementationId")) {
    // A value that is not a text names no provider; validation turns it into the default one.
    const auto* id = context.GetDataAs<std::string>(ContextName, "AttributionImplementationId");
    // An entry that is present but not a text gives an empty id, which ends up as AppsFlyer,
    // whereas an absent entry keeps Adjust.
    m_activeAttributionImplementationId = id ? *id : std::string();
  }
  if (const auto* mode = context.GetDataAs<ATTAttributionAdapterRunMode>(ContextName, "ATTAttributionRunMode"))
    m_attAttributionAdapterRunMode = *mode;
  if (const auto* force = context.GetDataAs<bool>(ContextName, "AttributionImplementationForceToUseOlderVersion"))
    m_forceToUseOlderVersionOfAttributionProvider = *force;
}

// The comparison is exact and case-sensitive, so "adjust" is not accepted and becomes AppsFlyer.
// The second argument only words the log line.
std::string AnalyticsService::ValidProviderId(const std::string& id, const char* whose) const {
  if (id == AppsFlyerId || id == AdjustId) return id;
  Log().Debug("The {0} Tracking Attribution Provider '{1}' is not valid, so '{2}' is used.", whose, id, AppsFlyerId);
  return AppsFlyerId;
}

// Settles the requested provider against the one saved by an earlier launch. A later effective
// date wins, an earlier one wins only when forced, and in the other cases the saved provider
// stays. With Adjust saved and AppsFlyer requested, the switch goes through if the date of
// AppsFlyer is after 2015-01-01; the way back then needs the force setting.
void AnalyticsService::SetupTrackingAttributionProvider() {
  const std::string requested = ValidProviderId(m_activeAttributionImplementationId, "requested");
  m_activeAttributionImplementationId = requested;
  if (!m_db) {
    Log().Debug("No preference store: Tracking Attribution Provider '{0}' is used without a lock.", requested);
    return;
  }
  // With nothing saved yet there is nothing to compare, so the requested provider becomes the lock
  // for later launches.
  if (!m_db->HasKey(TrackingAttributionImplIdKey)) {
    Log().Debug(kSaving, requested);
    m_db->SetString(TrackingAttributionImplIdKey, requested, PreferenceFlush::Now);
    return;
  }
  // A saved id that is not valid is treated as AppsFlyer, so the date comparison below only ever
  // sees the two known ids.
  const std::string stored = ValidProviderId(m_db->GetString(TrackingAttributionImplIdKey, ""), "stored");
  if (stored == requested) {
    Log().Debug("Using Tracking Attribution Provider '{0}'.", requested);
    return;
  }
  const auto requestedDate = EffectiveDateOf(requested);
  const auto storedDate = EffectiveDateOf(stored);
  // Both dates must differ for a switch. Equal dates fail this test and the next one, so the saved
  // provider is kept even when force is set.
  if (requestedDate < storedDate && m_forceToUseOlderVersionOfAttributionProvider) {
    Log().Warn("Forced to use an older version of Tracking Attribution Provider '{0}' over '{1}'.", requested, stored);
  } else if (requestedDate > storedDate) {
    Log().Warn("Switching to a newer version of Tracking Attribution Provider from '{0}' to '{1}'", stored, requested);
  } else {
    m_activeAttributionImplementationId = stored;
    Log().Error(
        "Switching back to an older version of Tracking Attribution Provider as in this case '{0}' over '{1}', cannot "
        "be allowed. Use context to force it, if you really need that.",
        requested, stored);
  }
  // At this point the active id holds the outcome of whichever branch ran, so the lock and the
  // adapter created later agree.
  Log().Debug(kSaving, m_activeAttributionImplementationId);
  m_db->SetString(TrackingAttributionImplIdKey, m_activeAttributionImplementationId, PreferenceFlush::Now);
}

// Each call asks for an adapter for the settled id, and the callers use the result without a null
// check, so a custom factory has to return an adapter for both ids.
std::shared_ptr<IAnalyticsAdapter> AnalyticsService::CreateActiveAttributionAdapter() const {
  if (m_createAttributionAdapter) return m_createAttributionAdapter(m_activeAttributionImplementationId);
  if (m_activeAttributionImplementationId == AppsFlyerId) return std::make_shared<AppsFlyerAdapter>();
  return std::make_shared<AdjustAdapter>();
}

// Used during Awake to apply the run mode. Normal lists the adapter on every platform. The other
// modes differ by platform: iOS lists it only for Off with consent already authorized, the editor
// gets a mock in its place, and other platforms list it as usual. An adapter that is not listed is
// released on return.
void AnalyticsService::AddActiveAttributionAdapter(std::shared_ptr<IAnalyticsAdapter> adapter) {
  switch (m_attAttributionAdapterRunMode) {
    case ATTAttributionAdapterRunMode::Normal:
      Log().Debug("[Awake] Platform is iOS and ATTAdjustAdapterRunMode is Normal, so adding attribution adapter defined");
      AddActiveAttributionAdapterInstanceToImplementations(std::move(adapter), false);
      return;
    case ATTAttributionAdapterRunMode::Off:
    case ATTAttributionAdapterRunMode::RunOffline:
    case ATTAttributionAdapterRunMode::RunDisabled:
      if (m_platform == Platform::Ios) {
        const bool authorised = m_coreComplianceService &&
                                m_coreComplianceService->AppleAppTrackingTransparencyUserConsentStatus() ==
                                    AppTrackingAuthorizationStatus::Authorized;
        if (m_attAttributionAdapterRunMode == ATTAttributionAdapterRunMode::Off && authorised)
          AddActiveAttributionAdapterInstanceToImplementations(std::move(adapter), false);
      } else if (m_platform == Platform::Editor) {
        AddActiveAttributionAdapterInstanceToImplementations(std::make_shared<MockAnalyticsAdapter>(), false);
      } else {
        AddActiveAttributionAdapterInstanceToImplementations(std::move(adapter), false);
      }
      return;
  }
}

void AnalyticsService::AddActiveAttributionAdapterInstanceToImplementations(std::shared_ptr<IAnalyticsAdapter> adapter,
                                                                            bool afterInit) {
  const std::string id = adapter->GetImplementationId();
  // Ids are unique among adapters added here; a second one with the same id is refused and the
  // listed one stays.
  if (GetImplementationById(id)) {
    Log().Warn("Attribution Implementation already added. Cannot be adding twice: '{0}'", id);
    return;
  }
  // During Awake it is enough to list the adapter, because the loops in Awake and Start still have
  // to run over it.
  if (!afterInit) {
    m_implementations.push_back(std::move(adapter));
    return;
  }
  // A late adapter runs the life cycle the others ran at start-up before it joins the fan-out.
  Guarded(*adapter, "Start", [&] {
    // The three steps share one guard, so an exception in Awake also skips the adapter's Start;
    // the adapter is listed afterwards either way.
    adapter->SetService(this);
    adapter->Awake();
    adapter->Start();
  });
  m_implementations.push_back(adapter);
  // The ready notice sent by the service's own Start does not reach an adapter that joins later,
  // so it is given here.
  if (adapter->IsReady()) Guarded(*adapter, "OnServiceReady", [&] { adapter->OnServiceReady(); });
}

// Starts the adapters in list order and stops at the first one that is not ready. With three
// adapters and the second not ready, the third is never started and the service stays closed for
// tracking.
void AnalyticsService::Start() {
  for (const auto& adapter : std::vector(m_implementations)) {
    if (!adapter) continue;
    // An exception here is caught by the guard, so the readiness check that follows decides
    // whether the start counts.
    Guarded(*adapter, "Start", [&] { adapter->Start(); });
    if (!adapter->IsReady()) {
      Log().Fatal("'{0}' AnalyticsAdapter is not ready. Please check the Config.", adapter->GetImplementationId());
      return;
    }
  }
  // Set before the notice goes out, so an adapter that tracks an event from OnServiceReady is not
  // turned away by CheckIfReady.
  m_isReady = true;
  ForEachAdapter("OnServiceReady", [](IAnalyticsAdapter& adapter) { adapter.OnServiceReady(); });
}

void AnalyticsService::Destroy() {
  ForEachAdapter("Destroy", [](IAnalyticsAdapter& adapter) { adapter.Destroy(); });
  // The compliance and preference services outlive a destroyed service only by the locator's
  // order: the subscriptions go with it, so no signal reaches a service that is gone.
  if (!m_subscribed) return;
  // Cleared first, so a second Destroy does not remove the handlers again. The handlers below must
  // be bound to the same methods and object as in Awake to match.
  m_subscribed = false;
  if (m_coreComplianceService)
    m_coreComplianceService->RemoveOnAppleAppTrackingTransparencyConsentChanged(
        TrackingConsentChangedHandler::Bind<&AnalyticsService::AppleAppTransparencyTrackingStatusChangeListener>(this));
  if (m_db)
    m_db->RemoveOnAdapterFailed(AdapterFailedHandler::Bind<&AnalyticsService::OnAdapterFailureEvent>(this));
}

// --- Fan-out --------------------------------------------------------------------------------------

template <class Operation>
void AnalyticsService::Guarded(IAnalyticsAdapter& adapter, const char* operation, Operation&& run) const {
  try {
    run();
  } catch (const std::exception& error) {
    const std::string id = adapter.GetImplementationId();
    Log().Error("'{0}' AnalyticsAdapter failed in {1}: {2}", id, operation, error.what());
    // For example, an adapter fails in TrackEvent, the report sends its own event through
    // TrackEvent, and the same adapter fails again: that inner failure has been logged above and
    // ends here.
    if (t_reportingAdapterFailure) return;
    t_reportingAdapterFailure = true;
    try {
      ErrorReporting::RecordKey("analytics_adapter", id);
      ErrorReporting::RecordException(error);
    } catch (...) {
      // The report is best effort; the fan-out goes on.
    }
    // Reached after a failed report too, since the inner catch takes everything; otherwise later
    // failures on this thread would no longer be reported.
    t_reportingAdapterFailure = false;
  }
}

template <class Operation>
void AnalyticsService::ForEachAdapter(const char* operation, Operation&& run) const {
  // A copy: an adapter joining while the call is handed out (a consent answer) waits for the next.
  for (const auto& adapter : AnalyticsAdapterList(m_implementations))
    if (adapter) Guarded(*adapter, operation, [&] { run(*adapter); });
}

// Logs on every refused call. The callers drop the call and do not queue it for later.
bool AnalyticsService::CheckIfReady() const {
  if (m_isReady) return true;
  Log().Fatal(kNotReady);
  return false;
}

void AnalyticsService::TrackEvent(const std::string& eventName, const AnalyticsEventData& data) {
  if (!CheckIfReady()) return;
  ForEachAdapter("TrackEvent", [&](IAnalyticsAdapter& adapter) { adapter.TrackEvent(eventName, data); });
}

void AnalyticsService::TrackRevenue(int amount, const AnalyticsEventData& parameters) {
  if (!CheckIfReady()) return;
  ForEachAdapter("TrackRevenue", [&](IAnalyticsAdapter& adapter) { adapter.TrackRevenue(amount, parameters); });
}

// Asks one adapter and not the whole list, with no check that the service is ready. An empty id,
// an unknown id and an adapter that throws all give an empty result.
std::any AnalyticsService::CreateServerRevenueEvent(const std::string& implementationId, int amount,
                                                    const AnalyticsEventData& parameters) {
  if (implementationId.empty()) return {};
  IAnalyticsAdapter* adapter = GetImplementationById(implementationId);
  if (!adapter) return {};
  std::any event;
  Guarded(*adapter, "CreateServerRevenueEvent", [&] { event = adapter->CreateServerRevenueEvent(amount, parameters); });
  return event;
}

// Does not ask for readiness, so it reaches the listed adapters even when Start stopped early. The
// same holds for the two configuration calls below.
void AnalyticsService::DestroyAnalyticsData() {
  ForEachAdapter("DestroyAnalyticsData", [](IAnalyticsAdapter& adapter) { adapter.DestroyAnalyticsData(); });
}

void AnalyticsService::AddConfigFromContext(const std::string& key, ContextValue value) {
  // The value is passed on without a move, because each adapter in the list needs it intact.
  ForEachAdapter("AddConfigFromContext", [&](IAnalyticsAdapter& adapter) { adapter.AddConfigFromContext(key, value); });
}

void AnalyticsService::RemoveConfigFromContext(const std::string& key) {
  ForEachAdapter("RemoveConfigFromContext", [&](IAnalyticsAdapter& adapter) { adapter.RemoveConfigFromContext(key); });
}

// Returns the first match. The list keeps ownership, so the pointer must not be deleted or kept
// beyond the adapter's place in the list.
IAnalyticsAdapter* AnalyticsService::GetImplementationById(const std::string& id) const {
  for (const auto& adapter : m_implementations)
    if (adapter && adapter->GetImplementationId() == id) return adapter.get();
  return nullptr;
}

// --- Subscriptions ----------------------------------------------------------------------------

void AnalyticsService::AddImplementationEventDelegate(const ImplementationEventHandler& handler) {
  // These handlers are held by the service itself, so events published by an adapter that joins
  // later reach them as well.
  m_implementationEventDelegate.Add(handler);
}

void AnalyticsService::RemoveImplementationEventDelegate(const ImplementationEventHandler& handler) {
  m_implementationEventDelegate.Remove(handler);
}

void AnalyticsService::AddOnSessionEnding(const AnalyticsSessionHandler& handler) {
  // The session handlers are not stored here: each add or remove goes to the adapters listed at
  // the moment of the call.
  ForEachAdapter("AddOnSessionEnding", [&](IAnalyticsAdapter& adapter) { adapter.AddOnSessionEnding(handler); });
}
void AnalyticsService::RemoveOnSessionEnding(const AnalyticsSessionHandler& handler) {
  ForEachAdapter("RemoveOnSessionEnding", [&](IAnalyticsAdapter& adapter) { adapter.RemoveOnSessionEnding(handler); });
}
void AnalyticsService::AddOnSessionEnded(const AnalyticsSessionHandler& handler) {
  ForEachAdapter("AddOnSessionEnded", [&](IAnalyticsAdapter& adapter) { adapter.AddOnSessionEnded(handler); });
}
void AnalyticsService::RemoveOnSessionEnded(const AnalyticsSessionHandler& handler) {
  ForEachAdapter("RemoveOnSessionEnded", [&](IAnalyticsAdapter& adapter) { adapter.RemoveOnSessionEnded(handler); });
}
void AnalyticsService::AddOnSessionCreated(const AnalyticsSessionHandler& handler) {
  ForEachAdapter("AddOnSessionCreated", [&](IAnalyticsAdapter& adapter) { adapter.AddOnSessionCreated(handler); });
}
void AnalyticsService::RemoveOnSessionCreated(const AnalyticsSessionHandler& handler) {
  ForEachAdapter("RemoveOnSessionCreated", [&](IAnalyticsAdapter& adapter) { adapter.RemoveOnSessionCreated(handler); });
}

// --- Implementation events ----------------------------------------------------------------------

void AnalyticsService::PublishEvent(const AnalyticsImplementationEvent& ev) {
  // The payloads are kept even before the service is ready: the attribution integration reads
  // them once the game is up.
  if (ev.Type == TrackingProviderConversionEvent::TypeText) {
    // Both the type text and the actual class must match before a payload is stored. A newer
    // payload replaces the earlier one for the same adapter id.
    if (const auto* conversion = dynamic_cast<const TrackingProviderConversionEvent*>(&ev))
      m_trackingProviderConversionPayload[ev.ImplementationId] = conversion->Payload;
  } else if (ev.Type == TrackingProviderAppOpenAttributionEvent::TypeText) {
    if (const auto* appOpen = dynamic_cast<const TrackingProviderAppOpenAttributionEvent*>(&ev))
      m_trackingProviderAppOpenAttributionPayload[ev.ImplementationId] = appOpen->Payload;
  }
  // Before the service is ready, only the caching above takes effect; subscribers do not get the
  // event later.
  if (!CheckIfReady()) return;
  try {
    m_implementationEventDelegate.Invoke(ev);
  } catch (const std::exception& error) {
    Log().Error("An implementation event subscriber failed on '{0}': {1}", ev.Type, error.what());
    // Shares the flag with the adapter guard, so a subscriber failing on an event caused by a
    // running report is logged but not reported again.
    if (t_reportingAdapterFailure) return;
    t_reportingAdapterFailure = true;
    ErrorReporting::RecordException(error);
    t_reportingAdapterFailure = false;
  }
}

std::optional<AnalyticsPayload> AnalyticsService::GetTrackingProviderConversionPayload(
    const std::string& implementationId) const {
  const auto found = m_trackingProviderConversionPayload.find(implementationId);
  // No value means that nothing was cached for this id, which differs from a cached payload that
  // is empty.
  if (found == m_trackingProviderConversionPayload.end()) return std::nullopt;
  return found->second;
}

std::optional<AnalyticsPayload> AnalyticsService::GetTrackingProviderAppOpenAttributionPayload(
    const std::string& implementationId) const {
  const auto found = m_trackingProviderAppOpenAttributionPayload.find(implementationId);
  if (found == m_trackingProviderAppOpenAttributionPayload.end()) return std::nullopt;
  return found->second;
}

// --- Signals of other services -------------------------------------------------------------------

void AnalyticsService::OnAdapterFailureEvent(IPersistencyService*, const AdapterFailedEventArgs& args) {
  AnalyticsEventData data;
  // Preference values can be of several kinds, so each is turned into text before it becomes an
  // event parameter.
  for (const auto& [key, value] : args.Payload) data.Insert(key, PreferenceValueText(value));
  // Goes through the normal readiness check, so a store failure signalled before the service is
  // ready sends no event.
  TrackEvent("data_adapter_inconsistency", data);
}

void AnalyticsService::AppleAppTransparencyTrackingStatusChangeListener(INMBRCoreComplianceService*,
                                                                        AppTrackingAuthorizationStatus status) {
  Log().Debug("AppleAppTransparencyTrackingStatusChangeListener received status change signal {0}", status);
  // This instance first serves to ask whether the provider's adapter is compliant. It is released
  // on return unless one of the branches below lists it.
  std::shared_ptr<IAnalyticsAdapter> adapter = CreateActiveAttributionAdapter();
  if (adapter->IsFullyiOS14Compliant()) {
    // A compliant adapter follows the consent by itself: it only has to be listed.
    if (!GetImplementationById(adapter->GetImplementationId()))
      AddActiveAttributionAdapterInstanceToImplementations(std::move(adapter), true);
    return;
  }
  switch (status) {
    case AppTrackingAuthorizationStatus::Restricted:
    case AppTrackingAuthorizationStatus::Denied:
      // The switch-off must go to the adapter already in the list, not to the new instance above,
      // which was never started. With none listed there is nothing to disable.
      if (IAnalyticsAdapter* listed = GetImplementationById(m_activeAttributionImplementationId))
        Guarded(*listed, "Enable", [&] { listed->Enable(false); });
      return;
    case AppTrackingAuthorizationStatus::Authorized:
      // If the adapter is already listed, the call logs a warning and leaves the list unchanged.
      AddActiveAttributionAdapterInstanceToImplementations(std::move(adapter), true);
      return;
    case AppTrackingAuthorizationStatus::NotDetermined:
      return;
  }
}

}  // namespace ashvale
