/*
 * Runs the SDK core from construction to shutdown: it sets up the store, scene adapter, sender,
 * buffer and session, then turns tracking calls into events. A tracking call moves to the owner
 * thread where needed, GetEvent builds the event from the current session, and SendEvent passes it
 * to the buffer, which does the uploading. The session exists only between resume and pause, so
 * nothing can be built while paused. Terminate ends the session and the buffer once, and the flags
 * it and DestroyAnalyticsData set turn later calls away.
 */
#include "services/analytics/sdk/GAnalytics.h"

#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "services/analytics/sdk/BufferAsync.h"
#include "services/analytics/sdk/BufferAsyncThreadOptimizedWithTULMA4275Fix.h"
#include "services/analytics/sdk/EventFactory.h"
#include "services/analytics/sdk/HttpAdapter.h"
#include "services/analytics/sdk/PathProvider.h"
#include "services/analytics/sdk/SceneAdapter.h"

namespace ashvale {

namespace {

// The lock and the field are function-local statics, made on first use, so the field name can be
// set before any GAnalytics exists.
std::mutex& AttributionFieldLock() {
  static std::mutex lock;
  return lock;
}
std::optional<std::string>& AttributionField() {
  static std::optional<std::string> field;
  return field;
}

// An unregistered service and a locator that throws both give null, so a missing service does not
// stop the SDK from starting.
template <class T>
T* LookUp() {
  try {
    ServiceLocator& locator = ServiceLocator::Instance();
    return locator.HasService<T>() ? &locator.GetService<T>() : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Empty without a persistent data folder: then nothing is stored.
std::string DataPath(const char* name) {
  const std::string base = PathProvider::persistentDataPath();
  return base.empty() ? std::string() : base + "/" + name;
}

}  // namespace

// The order of the steps matters. The session reads the store, the buffer is built on the adapter
// and the sender, and the install and login events need both a session to be built in and a buffer
// to go to.
GAnalytics::GAnalytics(GAConfig config, GAnalyticsSetup setup)
    : m_adapter(setup.sceneAdapter),
      m_httpAdapter(setup.sender),
      m_config(std::move(config)),
      m_logger(Logger::Factory::Create<GAnalytics>()),
      m_coreComplianceService(setup.coreComplianceService ? setup.coreComplianceService
                                                          : LookUp<INMBRCoreComplianceService>()),
      m_preferences(setup.preferences ? setup.preferences : LookUp<IPersistencyService>()),
      m_bufferOptions(std::move(setup.bufferOptions)) {
  m_logger.Info("Initializing Quor Analytics in DEBUG mode.");
  m_storage = std::make_unique<DictionaryFile>(m_config.FileCipher(), Filename, "", "");
  InitAdapter();
  InitBuffer();
  InitSession();
  // TrackInstall sets the key tested here, so a store that keeps it gives one install event, while
  // a login is tracked at every construction.
  if (!m_storage->HasKey(IsInstallSent)) TrackInstall();
  TrackLogin();
}

// Terminate may have run already through the quit handler. The dispatcher is stopped last, after
// the session's handlers have run; OnOwnerThread catches the error that a call from another thread
// then gets.
GAnalytics::~GAnalytics() {
  if (!m_terminated) Terminate();
  m_threadDispatcher.Terminate();
}

// --- Start-up ---------------------------------------------------------------------------------

void GAnalytics::InitAdapter() {
  m_logger.Info("Initializing scene adapter");
  // An adapter passed in the setup needs no engine. Without one, a missing engine throws out of
  // the constructor, so no core comes into being.
  if (!m_adapter) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) throw std::runtime_error("the event SDK needs a running engine for its scene object");
    m_object = engine->CreateGameObject("_quor_analytics");
    m_adapter = m_object->AddComponent<SceneAdapter>();
  }
  // Listeners already on the adapter are dropped first, so that one pause or quit is not handled
  // twice. The new ones capture this, which is why DestroyAdapter has to take them off again.
  m_adapter->RemoveListeners();
  m_adapter->AddListeners([this](bool paused) { OnPause(paused); }, [this] { Terminate(); });
  m_adapter->SetThreadDispatcher(&m_threadDispatcher);
  // The own sender keeps a reference to the scene adapter, so it can be made only once the adapter
  // is settled.
  if (!m_httpAdapter) {
    m_ownHttpAdapter = std::make_unique<HttpAdapter>(*m_adapter);
    m_httpAdapter = m_ownHttpAdapter.get();
  }
}

void GAnalytics::InitBuffer() {
  m_logger.Debug("Initializing buffer.");
  // Does nothing on the first call. With a buffer in place, the old one is persisted and let go
  // before a new one is made on the same path.
  KillBuffer();
  const std::string path = DataPath(BufferFilename);
  const SdkFileCipher& cipher = m_config.FileCipher();
  switch (m_config.GetBufferType()) {
    case BufferType::AsyncThreadOptimized:
      m_buffer = std::make_unique<BufferAsyncThreadOptimized>(path, cipher, m_config, *m_adapter, *m_httpAdapter,
                                                              m_bufferOptions);
      break;
    case BufferType::Async:
      m_buffer = std::make_unique<BufferAsync>(path, cipher, m_config, *m_adapter, *m_httpAdapter, m_bufferOptions);
      break;
    case BufferType::AsyncThreadOptimized_WithTULMA4275Fix:
      m_buffer = std::make_unique<BufferAsyncThreadOptimizedWithTULMA4275Fix>(
          path, cipher, m_config, *m_adapter, *m_httpAdapter, m_preferences, m_bufferOptions);
      break;
    // Sync, and any value without a case of its own, gets the synchronous buffer.
    default:
      m_buffer = std::make_unique<BufferSync>(path, cipher, m_config, *m_adapter, *m_httpAdapter, m_bufferOptions);
      break;
  }
  m_buffer->KickQueue();
}

void GAnalytics::KillBuffer() {
  if (!m_buffer) return;
  m_buffer->Persist();
  m_buffer->DestroyBuffer();
  m_buffer.reset();
}

void GAnalytics::InitSession() {
  m_logger.Debug("Initializing session.");
  KillSession();
  // The session must be in place before TrackLogin below, since GetEvent gives nothing without
  // one.
  m_session = std::make_unique<Session>(*m_storage);
  m_logger.Debug("Creating session: {0}", m_session->GetIndex());
  if (IsANewSession()) {
    m_logger.Debug("It's a new session, tracking new login.");
    TrackLogin();
  }
  m_onSessionCreated.Invoke();
}

bool GAnalytics::IsANewSession() const {
  // An index of -1 means that no session has ended in this object yet, so the constructor's own
  // login is not doubled. After a pause at index 4, a session with index 5 counts as new and
  // tracks a login, while index 4 again continues the old one silently.
  return m_lastIndex != -1 && m_session && m_lastIndex != m_session->GetIndex();
}

void GAnalytics::KillSession() {
  if (!m_session) return;
  // The ending handlers run while the session still exists, so an event they track can still be
  // built; the ended handlers run after it is gone.
  m_onSessionEnding.Invoke();
  m_lastIndex = m_session->GetIndex();
  m_session->EndSession();
  // The store is written after EndSession so that what the session left in it reaches the file.
  m_storage->Write();
  m_session.reset();
  m_onSessionEnded.Invoke();
}

void GAnalytics::OnPause(bool paused) {
  // A repeated pause or resume is ignored: a second resume would otherwise end the running session
  // and start another.
  if (m_analyticsDataDestroyed || m_terminated || paused == m_isPaused) return;
  if (paused)
    KillSession();
  else
    InitSession();
  m_isPaused = paused;
}

void GAnalytics::Terminate() {
  if (m_terminated) return;
  // Set before the session ends, so a handler that calls Terminate again returns at once.
  m_terminated = true;
  KillSession();
  // KillSession returns early when the SDK is paused, so the store is written here as well.
  m_storage->Write();
  if (m_buffer) m_buffer->DestroyBuffer();
  DestroyAdapter();
}

void GAnalytics::DestroyAdapter() {
  m_logger.Info("Destroying scene adapter.");
  if (!m_adapter) return;
  // An object made here belonged to the engine, so with the engine gone both pointers are dead and
  // may only be cleared, not called through.
  if (m_object && !platform::Engine::Current()) {
    // The engine, and with it the scene object and its adapter, is gone already.
    m_object = nullptr;
    m_adapter = nullptr;
    return;
  }
  m_adapter->RemoveListeners();
  m_adapter->SetThreadDispatcher(nullptr);
  if (m_object) {
    if (platform::Engine* engine = platform::Engine::Current()) engine->Destroy(m_object);
    m_object = nullptr;
  }
}

// --- Standard events --------------------------------------------------------------------------

void GAnalytics::TrackInstall() {
  m_logger.Info("Tracking install.");
  if (std::optional<Event> event = GetEvent(EventType::Install, std::nullopt, std::nullopt, 0)) SendEvent(*event);
  m_storage->SetString(IsInstallSent, "True", true);
}

void GAnalytics::TrackLogin() {
  m_logger.Info("Tracking login.");
  if (std::optional<Event> event = GetEvent(EventType::Login, std::nullopt, std::nullopt, 0)) SendEvent(*event);
  TrackPostLogin();
}

void GAnalytics::TrackPostLogin() {
  m_logger.Info("Tracking post login.");
  EventMap payload;
  // An id that is not set goes out as an empty string, so the payload has the same keys each time.
  payload.Set("idfa", m_config.IDFA().value_or(std::string()));
  payload.Set("idfv", m_config.IDFV().value_or(std::string()));
  payload.Set("platform", "android");
  payload.Set("app_version", m_config.ApplicationVersion().value_or(std::string()));
  payload.Set("sdk_version", GAConfig::InternalSDKVersion);
  payload.Set("v", "1");
  std::optional<Event> event = GetEvent(EventType::Event, std::move(payload), std::string(PostLoginEventName), 0);
  if (!event) return;
  // Without a compliance service the key is left out; it is not sent as False.
  if (m_coreComplianceService && event->p)
    event->p->Set("idfa_authorized", m_coreComplianceService->IsIDFAAccessAuthorized() ? "True" : "False");
  SendEvent(*event);
}

// --- Tracking ---------------------------------------------------------------------------------

template <class F>
void GAnalytics::OnOwnerThread(const char* what, F&& call) {
  if (m_threadDispatcher.IsOnOwnerThread()) {
    call();
    return;
  }
  m_logger.Debug("CrossThread call detected. {0} will be calling on Main thread.", what);
  try {
    // The lambda captures by reference, which holds only because the dispatcher waits for the call
    // to finish before returning.
    m_threadDispatcher.RunOnOwnerThread([&] { call(); });
  } catch (const OwnerThreadTerminatedError&) {
    m_logger.Warn("{0} was called from another thread after the SDK stopped; nothing was tracked.", what);
  }
}

void GAnalytics::TrackEvent(const std::string& eventName, const std::optional<EventMap>& parameters) {
  OnOwnerThread("TrackEvent", [&] {
    // The flag is tested inside the lambda, so it is read on the owner thread when the event is
    // about to be built.
    if (m_analyticsDataDestroyed) return;
    m_logger.Info("Tracking Event.");
    if (std::optional<Event> event = GetEvent(EventType::Event, parameters.value_or(EventMap{}), eventName, 0))
      SendEvent(*event);
  });
}

void GAnalytics::TrackRevenue(std::int32_t amount, const std::optional<EventMap>& parameters) {
  OnOwnerThread("TrackRevenue", [&] {
    if (m_analyticsDataDestroyed) return;
    m_logger.Info("Tracking Revenue.");
    if (std::optional<Event> event = GetEvent(EventType::Revenue, parameters.value_or(EventMap{}), std::nullopt, amount))
      SendEvent(*event);
  });
}

// Uses the same builder as TrackRevenue but hands the event to the caller and leaves the buffer
// alone. The result is none after the data was destroyed, while paused, or when building failed.
std::optional<Event> GAnalytics::CreateServerRevenueEvent(std::int32_t amount,
                                                          const std::optional<EventMap>& parameters) {
  if (m_analyticsDataDestroyed) return std::nullopt;
  m_logger.Info("Creating Server Revenue Event.");
  return GetEvent(EventType::ServerRevenue, parameters.value_or(EventMap{}), std::nullopt, amount);
}

void GAnalytics::TrackAttribution(const std::string& attributionId, const std::string& advertisingId,
                                  const std::string&, const std::string& vendorId) {
  OnOwnerThread("TrackAttribution", [&] {
    if (m_analyticsDataDestroyed) return;
    m_logger.Info("Tracking Attribution.");
    SendAttribution(GetAttributionEvent(attributionId, advertisingId, vendorId));
  });
}

void GAnalytics::ProcessNewIDFA(const std::string& advertisingId) {
  if (m_analyticsDataDestroyed) return;
  // With A configured, B replaces it and a new post-login event reports it. A again, an empty id,
  // or a configuration that has no id yet ends in the warning alone.
  if (!advertisingId.empty() && m_config.IDFA() && *m_config.IDFA() != advertisingId) {
    m_logger.Info("Processing IDFA changes...");
    m_config.SetIDFA(advertisingId);
    TrackPostLogin();
    return;
  }
  m_logger.Warn("New IDFA is not valid so cannot be processed.");
}

std::optional<Event> GAnalytics::GetEvent(EventType type, std::optional<EventMap> payload,
                                          const std::optional<std::string>& eventName, std::int32_t amount) {
  if (!m_session) {
    // Paused: there is no session to build the event in. The caller goes on.
    m_logger.Warn("An analytics event was tracked while the SDK is paused and was not kept: {0}",
                  eventName.value_or(EventTypeCode(type)));
    return std::nullopt;
  }
  // An exception from the factory stops here as a logged error, so a bad event costs only itself
  // and not the caller.
  try {
    return EventFactory::CreateEvent(*m_session, type, std::move(payload), eventName, amount, m_config);
  } catch (const std::exception& error) {
    m_logger.Error("An analytics event could not be built: {0}", error.what());
    return std::nullopt;
  }
}

Event GAnalytics::GetAttributionEvent(const std::string& attributionId, const std::string& advertisingId,
                                      const std::string& vendorId) {
  EventMap payload;
  payload.Set(GetAttributionIdField(), attributionId);
  payload.Set("idfa", advertisingId);
  payload.Set("idfv", vendorId);
  payload.Set("platform", "android");
  payload.Set("attr_platform", "");
  std::optional<Event> event = GetEvent(EventType::Event, std::move(payload), std::string(IdMappingEventName), 0);
  // A failed build becomes a default Event, and SendAttribution drops an event that has no type.
  return event.value_or(Event{});
}

void GAnalytics::SendEvent(const Event& event) {
  // Terminate leaves the buffer object in place after DestroyBuffer, so the pointer alone does not
  // tell whether sending is possible.
  if (!m_buffer || m_terminated) return;
  // The event's text is built only for a line that is written.
  if (m_logger.IsLoggable(LogLevel::Info)) m_logger.Info("Sending event: {0}", event.ToJson());
  m_buffer->Send(event);
}

void GAnalytics::SendAttribution(const Event& event) {
  if (!m_buffer || m_terminated || !event.e) return;
  // The event's text is built only for a line that is written.
  if (m_logger.IsLoggable(LogLevel::Info)) m_logger.Info("Sending attribution: {0}", event.ToJson());
  m_buffer->Send(event);
}

bool GAnalytics::HasPendingEvents() const { return m_buffer && m_buffer->HasPendingEvents(); }
bool GAnalytics::HasQueuedTasks() const { return m_buffer && m_buffer->HasQueuedTasks(); }
bool GAnalytics::WaitForQueuedTasks(std::chrono::microseconds timeout) const {
  // With no buffer there is nothing to wait for, which counts as done.
  return !m_buffer || m_buffer->WaitForQueuedTasks(timeout);
}

void GAnalytics::DestroyAnalyticsData() {
  if (m_analyticsDataDestroyed) return;
  m_logger.Warn("Analytics data will be destroyed");
  // Terminate writes the store, so it has to come before the removal or the file would be back
  // afterwards.
  Terminate();
  try {
    for (const char* name : {"quor_analytics_store", "quor_analytics_store.signature", "quor_analytics_store.tmp",
                             "quor_analytics_store.signature.tmp", "quor_analytics_buffer", "quor_analytics_buffer.tmp",
                             "quor_analytics_buffer.quarantine"}) {
      // Removing a file that is not there is no error. A real failure throws and leaves the flag
      // unset, so a later call goes through the names again.
      if (const std::string path = DataPath(name); !path.empty()) std::filesystem::remove(path);
    }
    m_analyticsDataDestroyed = true;
  } catch (const std::exception& error) {
    m_logger.Error("An error occured while deleting analytics data", error);
  }
}

// --- Attribution id field ---------------------------------------------------------------------

void GAnalytics::SetAttributionIdField(const std::string& name) {
  std::lock_guard lock(AttributionFieldLock());
  // The first name wins, and later calls only log a warning, even when they pass the same name.
  if (AttributionField()) {
    Logger::Factory::Create<GAnalytics>().Warn("Attribution Id Field cannot be sending twice.");
    return;
  }
  AttributionField() = name;
  Logger::Factory::Create<GAnalytics>().Debug("Attribution ID Field changed to '{0}'", name);
}

std::string GAnalytics::GetAttributionIdField() {
  std::lock_guard lock(AttributionFieldLock());
  return AttributionField().value_or("adid");
}

}  // namespace ashvale
