/*
 * Runs the in-house event SDK for the analytics service and keeps the record of which one-time
 * events were sent. Start fills the configuration in two steps, identifiers first and then the
 * context settings, and starts the SDK only if the context and the finished configuration both
 * pass. Calls from the service go on to the static GA functions, while implementation events are
 * first brought to the SDK's owner thread and checked against flags in the persistency store. The
 * adapter subscribes to the compliance service, the analytics service and the SDK's session
 * events; Destroy ends these subscriptions before it stops the SDK, and the destructor ends any
 * that are left.
 */
#include "services/analytics/QuorAnalyticsAdapter.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "app/ApplicationInfo.h"
#include "app/ContextInitializer.h"
#include "app/DataAccessLinks.h"
#include "app/IAnalyticsService.h"
#include "app/INMBRPersonalDataAccessService.h"
#include "app/PersonalDataAccessException.h"
#include "core/DateTimeUtils.h"
#include "services/analytics/sdk/GA.h"
#include "services/analytics/sdk/ThreadDispatcher.h"

namespace ashvale {

namespace {

std::int64_t EpochSeconds(std::chrono::sys_seconds time) { return time.time_since_epoch().count(); }

// "yyyy-MM-dd HH:mm:ssZ".
std::string Sortable(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds time{std::chrono::seconds{seconds}};
  // Rounding down, not toward zero, keeps the time of day positive before 1970: -1 gives
  // "1969-12-31 23:59:59Z". For 90061 the day is 1970-01-02 and the remaining 3661 seconds give
  // "1970-01-02 01:01:01Z".
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long long>(clock.hours().count()), static_cast<long long>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()));
  return text;
}

// The event's parameters as the SDK's map, in their order, a null value kept as null.
EventMap ToEventMap(const AnalyticsEventData& data) {
  EventMap map;
  for (const auto& [key, value] : data) map.Set(key, value);
  return map;
}

// Falls back to default-built links when the compliance service or its data access service is
// absent, so callers need no null check before they ask for an identifier or a default.
DataAccessLinks LinksOf(INMBRCoreComplianceService* compliance) {
  if (compliance && compliance->PersonalDataAccessService()) return compliance->PersonalDataAccessService()->DataLinks();
  return DataAccessLinks{};
}

}  // namespace

QuorAnalyticsAdapter::QuorAnalyticsAdapter(IPersistencyService* db, IUserService* userService,
                                           INMBRCoreComplianceService* coreComplianceService,
                                           std::optional<SdkSettings> settings, std::string settingsProblem,
                                           GAnalyticsSetup sdkSetup)
    : AbstractAnalyticsAdapter(Logger::Factory::Create<QuorAnalyticsAdapter>()),
      m_settingsProblem(std::move(settingsProblem)),
      m_sdkSetup(std::move(sdkSetup)),
      m_db(db),
      m_userService(userService),
      m_coreComplianceService(coreComplianceService) {
  // Without settings the configuration stays empty, and that emptiness is what Start and
  // AddConfigFromContext test.
  if (settings) m_config.emplace(*settings, /*setEnvironmentAutomatically=*/true);
  if (m_coreComplianceService) {
    // Subscribed from construction, not from Start, so a consent change before Start reaches the
    // handler too. The handler holds this object's address, so the adapter has to stay where it
    // was built.
    m_coreComplianceService->AddOnAppleAppTrackingTransparencyConsentChanged(
        TrackingConsentChangedHandler::Bind<&QuorAnalyticsAdapter::OnAppleAppTrackingTransparencyConsentChanged>(this));
    m_consentSubscribed = true;
  }
}

QuorAnalyticsAdapter::~QuorAnalyticsAdapter() {
  // The SDK outlives its adapter: no session event may reach a destroyed one.
  SubscribeSessionEvents(false);
  // Does nothing after Destroy, or once an authorized identifier was passed on, because the flag
  // is already down by then.
  UnsubscribeConsent();
  // Destroy has set the pointer to null through SetService, so after it this step leaves the
  // service alone.
  if (m_service)
    m_service->RemoveImplementationEventDelegate(
        ImplementationEventHandler::Bind<&QuorAnalyticsAdapter::OnImplementationEventReceived>(this));
}

// The service is not owned. A null service only ends the current subscription, which is how
// Destroy uses this method.
void QuorAnalyticsAdapter::SetService(IAnalyticsService* service) {
  const auto handler = ImplementationEventHandler::Bind<&QuorAnalyticsAdapter::OnImplementationEventReceived>(this);
  if (service) service->AddImplementationEventDelegate(handler);
  if (m_service) m_service->RemoveImplementationEventDelegate(handler);
  m_service = service;
}

// --- Start ------------------------------------------------------------------------------------

void QuorAnalyticsAdapter::Start() {
  if (!m_config) {
    Log().Error("The event SDK settings cannot be used: {0}. Analytics Service will not be initialized.",
                m_settingsProblem.empty() ? std::string("none were given") : m_settingsProblem);
    m_isReady = false;
    return;
  }
  // Has to run before ReadContext, which takes the application version set here as its starting
  // value.
  SetupAttribution();
  if (!Context::GetInstance().HasContext(ContextName)) {
    Log().Fatal("The context 'AnalyticsService' is not defined. Analytics Service will not be initialized.");
    m_isReady = false;
    return;
  }
  if (!ReadContext()) {
    m_isReady = false;
    return;
  }
  // Checked last, because the identifiers and the context settings are part of what is validated.
  // An invalid configuration ends here, before the SDK is touched.
  m_isReady = GA::IsValidConfig(*m_config);
  if (!m_isReady) return;
  const bool wasRunning = GA::Instance() != nullptr;
  GA::Init(*m_config, m_sdkSetup);
  // True only when there was no SDK instance before Init and there is one after it, so Destroy
  // leaves alone an SDK that was already running.
  m_startedSdk = !wasRunning && GA::Instance() != nullptr;
  SubscribeSessionEvents(true);
}

void QuorAnalyticsAdapter::SetupAttribution() {
  m_config->SetApplicationVersion(ApplicationInfo::Version());
  const DataAccessLinks links = LinksOf(m_coreComplianceService);
  std::optional<std::string> idfa;
  // The advertising id is requested only when access is authorized, and the request can still be
  // refused by an exception. No authorization, a refusal and an empty answer all leave the
  // optional empty and lead to the default id below.
  if (m_coreComplianceService && m_coreComplianceService->IsIDFAAccessAuthorized()) {
    try {
      idfa = links.PlatformAdvertisingId();
    } catch (const PersonalDataAccessNotAuthorizedException&) {
      idfa.reset();
    }
  }
  m_config->SetIDFA(idfa.value_or(links.DefaultPlatformAdvertisingId));
  // No authorization is checked beforehand for the vendor id: a refusal shows only as the
  // exception, which gives the same default as an empty answer.
  try {
    m_config->SetIDFV(links.PlatformVendorId().value_or(links.DefaultPlatformVendorId));
  } catch (const PersonalDataAccessNotAuthorizedException&) {
    m_config->SetIDFV(links.DefaultPlatformVendorId);
  }
  if (m_userService) m_config->SetUserId(m_userService->GetUserId());
}

bool QuorAnalyticsAdapter::ReadContext() {
  std::string applicationId;
  if (!SetConfigFromContext(applicationId, "ApplicationId", Mandatory, "String")) return false;
  m_config->SetApplicationId(applicationId);
  // The version already in the configuration goes in as the initial value, and whatever the
  // variable holds after the context was read is written back.
  std::string applicationVersion = m_config->ApplicationVersion().value_or(std::string());
  if (!SetConfigFromContext(applicationVersion, "ApplicationVersion", 0, "String")) return false;
  m_config->SetApplicationVersion(applicationVersion);

  const Context& context = Context::GetInstance();
  if (context.ContainsData(ContextName, "PayloadExtras")) {
    // Leaving the entry out is fine, but an entry of another type yields null here and makes the
    // whole start fail. Compare the buffer type below, where null just selects Sync.
    const auto* extras = context.GetDataAs<StringFunctionMap>(ContextName, "PayloadExtras");
    if (!extras) {
      Log().Error("The context does not contain a valid {0}. It should be type of {1}.", "PayloadExtras",
                  "Dictionary<string, Func<string>>");
      return false;
    }
    for (const auto& [key, provider] : *extras) m_config->SetPayloadAddition(key, provider);
  }
  if (const auto* bufferType = context.GetDataAs<BufferType>(ContextName, "BufferType"))
    m_config->SetBufferType(*bufferType);
  else
    m_config->SetBufferType(BufferType::Sync);
  // Emptied first, so that a repeated read does not keep dates for names the context no longer
  // lists.
  m_revokeEventPersistencyDict.clear();
  if (const auto* revoke = context.GetDataAs<UtcDateMap>(ContextName, "RevokeEventPersistence"))
    for (const auto& [name, date] : *revoke) m_revokeEventPersistencyDict[name] = date;
  return true;
}

void QuorAnalyticsAdapter::SubscribeSessionEvents(bool subscribe) {
  EventHandlerList<>* ending = GA::OnSessionEnding();
  EventHandlerList<>* ended = GA::OnSessionEnded();
  EventHandlerList<>* created = GA::OnSessionCreated();
  // If one of the lists is missing nothing is changed, so the three subscriptions come and go
  // together. Comparing with the flag makes a repeated request do nothing: after Destroy, the
  // destructor's request for false returns here.
  if (!ending || !ended || !created || subscribe == m_sessionSubscribed) return;
  // Built from the same method and object in both directions, so that Remove names the handler
  // that Add was given.
  const auto onEnding = AnalyticsSessionHandler::Bind<&QuorAnalyticsAdapter::OnSdkSessionEnding>(this);
  const auto onEnded = AnalyticsSessionHandler::Bind<&QuorAnalyticsAdapter::OnSdkSessionEnded>(this);
  const auto onCreated = AnalyticsSessionHandler::Bind<&QuorAnalyticsAdapter::OnSdkSessionCreated>(this);
  if (subscribe) {
    ending->Add(onEnding);
    ended->Add(onEnded);
    created->Add(onCreated);
  } else {
    ending->Remove(onEnding);
    ended->Remove(onEnded);
    created->Remove(onCreated);
  }
  m_sessionSubscribed = subscribe;
}

void QuorAnalyticsAdapter::UnsubscribeConsent() {
  if (m_consentSubscribed && m_coreComplianceService)
    m_coreComplianceService->RemoveOnAppleAppTrackingTransparencyConsentChanged(
        TrackingConsentChangedHandler::Bind<&QuorAnalyticsAdapter::OnAppleAppTrackingTransparencyConsentChanged>(this));
  // Lowered even when nothing was removed, so a later call does not reach for a compliance service
  // that may be gone.
  m_consentSubscribed = false;
}

void QuorAnalyticsAdapter::Destroy() {
  // Comes before GA::Shutdown below, so session events raised while the SDK stops are not passed
  // on by this adapter.
  SubscribeSessionEvents(false);
  // The compliance service is destroyed with the other services and may be freed before this
  // adapter: the consent subscription ends here, while both still stand.
  UnsubscribeConsent();
  SetService(nullptr);
  // The services go down with the game: the SDK this adapter started ends with them (its file
  // written), so that services started again start a fresh SDK on their own scene.
  if (m_startedSdk) GA::Shutdown();
  // Cleared so that a second Destroy cannot stop an SDK started by someone else in the meantime.
  m_startedSdk = false;
}

// --- Forwarding -------------------------------------------------------------------------------

void QuorAnalyticsAdapter::TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) {
  // A repeated key rejects the whole event rather than one of its values, and this is tested
  // before the list is turned into a map.
  if (eventData.DuplicateKey()) {
    Log().Error("The event {0} has the key {1} twice and is not sent.", eventName, *eventData.DuplicateKey());
    return;
  }
  GA::TrackEvent(eventName, ToEventMap(eventData));
}

void QuorAnalyticsAdapter::TrackRevenue(int amount, const AnalyticsEventData& parameters) {
  GA::TrackRevenue(amount, ToEventMap(parameters));
}

void QuorAnalyticsAdapter::AddConfigFromContext(const std::string& key, AnalyticsContextValue value) {
  if (!m_config) return;
  // A context value that gives none (or a missing function) is a null field.
  GAConfig::PayloadFunction provider = [value = std::move(value)]() -> std::optional<std::string> {
    return value ? value() : std::nullopt;
  };
  // The running SDK builds its events from its own copy of the configuration.
  if (GAConfig* running = GA::Config()) running->SetPayloadAddition(key, provider);
  // The move has to come last: done before the copy for the running SDK, it would leave that one
  // with an emptied function.
  m_config->SetPayloadAddition(key, std::move(provider));
}

void QuorAnalyticsAdapter::RemoveConfigFromContext(const std::string& key) {
  if (m_config) m_config->RemovePayloadAddition(key);
  // Both copies need the removal, or the running SDK would go on adding the field. This one is
  // done even when the adapter has no configuration.
  if (GAConfig* running = GA::Config()) running->RemovePayloadAddition(key);
}

void QuorAnalyticsAdapter::DestroyAnalyticsData() { GA::DestroyAnalyticsData(); }

void QuorAnalyticsAdapter::Enable(bool isEnabled) {
  Log().Info("Enable is called with parameter: {0}", isEnabled ? "True" : "False");
}

// --- Implementation events --------------------------------------------------------------------

void QuorAnalyticsAdapter::OnImplementationEventReceived(const AnalyticsImplementationEvent& ev) {
  ThreadDispatcher* dispatcher = GA::GetThreadDispatcher();
  // Without a dispatcher, or already on the owner thread, the event is handled directly on the
  // calling thread.
  if (dispatcher && !dispatcher->IsOnOwnerThread()) {
    try {
      // The event is captured by reference, so this depends on RunOnOwnerThread not returning
      // before the lambda has finished.
      dispatcher->RunOnOwnerThread([this, &ev] {
        Log().Debug("Tracking attribution called outside of Main thread. Executing on Main thread.");
        HandleImplementationEvent(ev);
      });
    } catch (const OwnerThreadTerminatedError&) {
      Log().Warn("An implementation event came after the event SDK stopped; it was not handled.");
    }
    return;
  }
  HandleImplementationEvent(ev);
}

void QuorAnalyticsAdapter::HandleImplementationEvent(const AnalyticsImplementationEvent& ev) {
  // Without a store nothing is handled, not even requests that are free to repeat.
  if (!m_db) return;
  if (ev.Type == TrackingProviderAttributionEvent::TypeText) {
    // The type text and the real class must both match; an event with the right text but another
    // class is ignored.
    const auto* attribution = dynamic_cast<const TrackingProviderAttributionEvent*>(&ev);
    if (!attribution) return;
    if (m_db->GetBool(AttributionSentKey, false) && !ShouldRevokePersistency(AttributionRevokeName)) {
      Log().Debug("Adjust attribution sent previously. Skipping resending.");
      return;
    }
    GA::TrackAttribution(attribution->AdvertisingId, "", "", "");
    // Stored after the SDK call, so a stop between the two leads to a repeat rather than a loss.
    m_db->SetBool(AttributionSentKey, true, PreferenceFlush::Later);
    SaveRevokePersistency(AttributionRevokeName);
    return;
  }
  if (ev.Type == TrackEventRequest::TypeText) {
    const auto* request = dynamic_cast<const TrackEventRequest*>(&ev);
    if (!request) return;
    const std::string key = EventSentKeyPrefix + request->EventName;
    // The revoke date is looked at only for a one-time event whose flag is set. Other requests
    // pass straight through and leave no flag behind.
    if (request->OnlyOnce && m_db->GetBool(key, false) && !ShouldRevokePersistency(request->EventName)) {
      Log().Debug("Event {0} sent previously. Skipping resending due to this event is required only one time.",
                  request->EventName);
      return;
    }
    TrackEvent(request->EventName, request->Parameters);
    if (request->OnlyOnce) {
      m_db->SetBool(key, true, PreferenceFlush::Later);
      SaveRevokePersistency(request->EventName);
    }
  }
}

// For an event "level_1" the flag is "EventSent_level_1" and the date key
// "EventSent_level_1_RevokeDate". Attribution has a fixed flag name without the prefix, so its
// date key is "AttributionSent_RevokeDate".
std::string QuorAnalyticsAdapter::GetRevokePersistencyDbKey(const std::string& name) {
  if (name == AttributionRevokeName) return std::string(AttributionSentKey) + RevokeDateSuffix;
  return EventSentKeyPrefix + name + RevokeDateSuffix;
}

// Tells whether a set flag may be ignored once more. With a revoke date of 1000 and no stored
// date, the answer is false at time 999 and true at 1000. After SaveRevokePersistency has stored
// 1000, the test 1000 >= 1000 gives false again, until a later date is configured and reached.
bool QuorAnalyticsAdapter::ShouldRevokePersistency(const std::string& name) const {
  try {
    const auto found = m_revokeEventPersistencyDict.find(name);
    if (found == m_revokeEventPersistencyDict.end()) return false;
    const std::int64_t revoke = EpochSeconds(found->second);
    if (DateTimeUtils::GetCurrentEpochSeconds() < revoke) return false;
    const std::int64_t last = m_db->GetLong(GetRevokePersistencyDbKey(name), 0);
    if (last >= revoke) return false;
    Log().Debug("Revoking event persistence for '{0}' event with time '{1}', previous revoking date: '{2}'", name,
                Sortable(revoke), last < 1 ? std::string("N/A") : Sortable(last));
    return true;
  } catch (const std::exception&) {
    // A failed check counts as "not revoked", so an error cannot cause a one-time event to be sent
    // again.
    Log().Error("Something went wrong during the checking the eligibility of revoking event persistency.");
    return false;
  }
}

void QuorAnalyticsAdapter::SaveRevokePersistency(const std::string& name) {
  const auto found = m_revokeEventPersistencyDict.find(name);
  if (found == m_revokeEventPersistencyDict.end()) return;
  const std::int64_t revoke = EpochSeconds(found->second);
  Log().Debug("Saving revoke persistence check point for '{0}' event with time '{1}'", name, Sortable(revoke));
  // Stores the configured date itself, not the time of sending, because ShouldRevokePersistency
  // compares it with the configured date.
  m_db->SetLong(GetRevokePersistencyDbKey(name), revoke, PreferenceFlush::Later);
  // Called after the caller has set the sent flag and the date is set too. Names without a
  // configured date have returned earlier and do not reach it.
  m_db->PersistData();
}

void QuorAnalyticsAdapter::OnAppleAppTrackingTransparencyConsentChanged(INMBRCoreComplianceService*,
                                                                        AppTrackingAuthorizationStatus status) {
  // The reported status alone is not enough: the compliance service must also confirm the access
  // before the identifier is read.
  if (status != AppTrackingAuthorizationStatus::Authorized || !m_coreComplianceService ||
      !m_coreComplianceService->IsIDFAAccessAuthorized())
    return;
  try {
    const std::optional<std::string> idfa = LinksOf(m_coreComplianceService).PlatformAdvertisingId();
    GA::ProcessNewIDFA(idfa.value_or(std::string()));
  } catch (const PersonalDataAccessNotAuthorizedException&) {
    // The subscription is kept after a refusal, so a later consent change can try again.
    return;
  }
  // One successful hand-over is enough, so the handler removes itself, from within its own
  // notification. Lowering the flag keeps UnsubscribeConsent from removing it a second time.
  m_coreComplianceService->RemoveOnAppleAppTrackingTransparencyConsentChanged(
      TrackingConsentChangedHandler::Bind<&QuorAnalyticsAdapter::OnAppleAppTrackingTransparencyConsentChanged>(this));
  m_consentSubscribed = false;
}

}  // namespace ashvale
