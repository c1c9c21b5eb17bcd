#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/EventHandlerList.h"
#include "services/analytics/sdk/DictionaryFile.h"
#include "services/analytics/sdk/Event.h"
#include "services/analytics/sdk/EventMap.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/IBuffer.h"
#include "services/analytics/sdk/Session.h"
#include "services/analytics/sdk/ThreadDispatcher.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class IHttpAdapter;
class INMBRCoreComplianceService;
class IPersistencyService;
class ISceneAdapter;
class Logger;

// What the SDK core is built on; a none is made (scene adapter, sender) or looked up in the service
// locator (compliance, preferences).
struct GAnalyticsSetup {
  ISceneAdapter* sceneAdapter = nullptr;
  IHttpAdapter* sender = nullptr;
  INMBRCoreComplianceService* coreComplianceService = nullptr;
  IPersistencyService* preferences = nullptr;
  BufferOptions bufferOptions;
};

// The in-house event SDK's core behind GA: the event buffer, the store of session counters and
// install flag, the session, the owner-thread dispatcher and the scene adapter. Made on the main
// thread, which becomes the owner; tracking from another thread hops to it and waits.
class GAnalytics {
 public:
  static constexpr const char* Filename = "quor_analytics_store";
  static constexpr const char* BufferFilename = "quor_analytics_buffer";
  static constexpr const char* IsInstallSent = "installSent";
  static constexpr const char* PostLoginEventName = "post_login";
  static constexpr const char* IdMappingEventName = "id_mapping";

  explicit GAnalytics(GAConfig config, GAnalyticsSetup setup = {});
  ~GAnalytics();
  GAnalytics(const GAnalytics&) = delete;
  GAnalytics& operator=(const GAnalytics&) = delete;

  void TrackEvent(const std::string& eventName, const std::optional<EventMap>& parameters);
  void TrackRevenue(std::int32_t amount, const std::optional<EventMap>& parameters);
  std::optional<Event> CreateServerRevenueEvent(std::int32_t amount, const std::optional<EventMap>& parameters);
  void TrackAttribution(const std::string& attributionId, const std::string& advertisingId,
                        const std::string& userId, const std::string& vendorId);
  void ProcessNewIDFA(const std::string& advertisingId);
  bool HasPendingEvents() const;
  bool HasQueuedTasks() const;
  bool WaitForQueuedTasks(std::chrono::microseconds timeout) const;
  void DestroyAnalyticsData();

  EventHandlerList<>& OnSessionEnding() { return m_onSessionEnding; }
  EventHandlerList<>& OnSessionEnded() { return m_onSessionEnded; }
  EventHandlerList<>& OnSessionCreated() { return m_onSessionCreated; }

  GAConfig& Config() { return m_config; }
  ThreadDispatcher& GetThreadDispatcher() { return m_threadDispatcher; }
  IBuffer* Buffer() const { return m_buffer.get(); }
  const Session* CurrentSession() const { return m_session.get(); }
  bool IsDestroyed() const { return m_analyticsDataDestroyed; }

  // The pause and quit handlers the scene adapter calls.
  void OnPause(bool paused);
  void Terminate();

  // The payload key of the attribution id in the id mapping: the first name set, else "adid".
  static void SetAttributionIdField(const std::string& name);
  static std::string GetAttributionIdField();
  static bool IsAttributionEvent(const Event& event) { return GAConfig::IsAttributionEvent(event); }

 private:
  void InitAdapter();
  void InitBuffer();
  void InitSession();
  void KillSession();
  void KillBuffer();
  void DestroyAdapter();
  void TrackInstall();
  void TrackLogin();
  void TrackPostLogin();
  // None while paused (no session): nothing can be built then.
  std::optional<Event> GetEvent(EventType type, std::optional<EventMap> payload,
                                const std::optional<std::string>& eventName, std::int32_t amount);
  void SendEvent(const Event& event);
  void SendAttribution(const Event& event);
  Event GetAttributionEvent(const std::string& attributionId, const std::string& advertisingId,
                            const std::string& vendorId);
  bool IsANewSession() const;
  // Runs the call on the owner thread, waiting for it when made on another.
  template <class F>
  void OnOwnerThread(const char* what, F&& call);

  EventHandlerList<> m_onSessionEnding;
  EventHandlerList<> m_onSessionEnded;
  EventHandlerList<> m_onSessionCreated;
  ISceneAdapter* m_adapter = nullptr;
  platform::GameObject* m_object = nullptr;  // the scene object made for the scene adapter
  std::unique_ptr<IHttpAdapter> m_ownHttpAdapter;
  IHttpAdapter* m_httpAdapter = nullptr;
  std::unique_ptr<IBuffer> m_buffer;
  GAConfig m_config;
  std::unique_ptr<DictionaryFile> m_storage;
  std::unique_ptr<Session> m_session;
  std::int64_t m_lastIndex = -1;
  bool m_isPaused = false;
  bool m_terminated = false;
  bool m_analyticsDataDestroyed = false;
  Logger& m_logger;
  INMBRCoreComplianceService* m_coreComplianceService = nullptr;
  IPersistencyService* m_preferences = nullptr;
  BufferOptions m_bufferOptions;
  ThreadDispatcher m_threadDispatcher;
};

}  // namespace ashvale
