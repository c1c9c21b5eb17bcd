#pragma once

#include <chrono>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/EventHandlerList.h"
#include "services/analytics/sdk/Event.h"
#include "services/analytics/sdk/EventMap.h"
#include "services/analytics/sdk/GAnalytics.h"

namespace ashvale {

class GAConfig;
class ThreadDispatcher;

// The in-house event SDK's entry: one process-wide SDK core, made by the first Init with a valid
// configuration. Every call before that is logged and does nothing.
class GA {
 public:
  GA() = delete;

  // True when the application id, the user id and the application version are all set.
  static bool IsValidConfig(const GAConfig& config);
  static void Init(const GAConfig& config, GAnalyticsSetup setup = {});

  static void TrackEvent(const std::string& eventName, const std::optional<EventMap>& parameters);
  static void TrackRevenue(std::int32_t amount, const std::optional<EventMap>& parameters);
  static std::optional<Event> CreateServerRevenueEvent(std::int32_t amount, const std::optional<EventMap>& parameters);
  // Missing ids come from the configuration.
  static void TrackAttribution(const std::string& attributionId, std::string advertisingId, std::string userId,
                               std::string vendorId);
  static void ProcessNewIDFA(const std::string& advertisingId);
  static bool HasPendingEvents();
  // Whether the event buffer's thread has work queued or under way (an upload's answer applied,
  // the next upload asked for).
  static bool HasQueuedTasks();
  // Waits until HasQueuedTasks is false, at most the timeout; true once it is.
  static bool WaitForQueuedTasks(std::chrono::microseconds timeout);
  // None before Init.
  static ThreadDispatcher* GetThreadDispatcher();
  static GAConfig* Config();
  static void DestroyAnalyticsData();

  // None before Init.
  static EventHandlerList<>* OnSessionEnding();
  static EventHandlerList<>* OnSessionEnded();
  static EventHandlerList<>* OnSessionCreated();

  static GAnalytics* Instance() { return s_analytics.load(); }
  // Stops and drops the SDK core (its worker joined, its file written), so that a later Init makes a
  // new one: for a process that runs the game more than once (tests), and for the host after a run
  // that stopped on an error without its quit handler; the game itself never calls it.
  static void Shutdown();

 private:
  static bool CheckInitialized();

  // Never destroyed at process exit (only by Shutdown): a run that ends without its quit handler,
  // the game stopped on an error, must not have the SDK log and write while the program's statics
  // are torn down. Its file holds every event already, line by line. Atomic: other threads (the
  // attribution SDK's callbacks) read it to reach the dispatcher.
  static inline std::atomic<GAnalytics*> s_analytics{nullptr};
};

}  // namespace ashvale
