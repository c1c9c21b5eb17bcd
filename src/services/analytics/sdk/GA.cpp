#include "services/analytics/sdk/GA.h"

#include <utility>

#include "net/Logger.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/ThreadDispatcher.h"

namespace ashvale {

namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<GA>();
  return logger;
}

bool Empty(const std::optional<std::string>& value) { return !value || value->empty(); }

}  // namespace

bool GA::IsValidConfig(const GAConfig& config) {
  if (Empty(config.ApplicationId())) {
    Log().Info("Config does not provide an application identifier.");
    return false;
  }
  if (Empty(config.UserUniqueId())) {
    Log().Info("Config does not provide a unique user identifier.");
    return false;
  }
  if (Empty(config.ApplicationVersion())) {
    Log().Info("Config does not provide an Application Version, events will not be logged without a version.");
    return false;
  }
  return true;
}

void GA::Init(const GAConfig& config, GAnalyticsSetup setup) {
  if (!IsValidConfig(config)) {
    Log().Info("Invalid configuration provided.");
    return;
  }
  if (s_analytics) {
    Log().Info("Already initialized, no action taken.");
    return;
  }
  s_analytics.store(new GAnalytics(config, std::move(setup)));
}

bool GA::CheckInitialized() {
  if (s_analytics) return true;
  Log().Info("SDK has not been initialized. Initialize it first with QuorAnalytics.Init().");
  return false;
}

void GA::TrackEvent(const std::string& eventName, const std::optional<EventMap>& parameters) {
  if (CheckInitialized()) Instance()->TrackEvent(eventName, parameters);
}

void GA::TrackRevenue(std::int32_t amount, const std::optional<EventMap>& parameters) {
  if (CheckInitialized()) Instance()->TrackRevenue(amount, parameters);
}

std::optional<Event> GA::CreateServerRevenueEvent(std::int32_t amount, const std::optional<EventMap>& parameters) {
  if (!CheckInitialized()) return std::nullopt;
  return Instance()->CreateServerRevenueEvent(amount, parameters);
}

void GA::TrackAttribution(const std::string& attributionId, std::string advertisingId, std::string userId,
                          std::string vendorId) {
  if (!CheckInitialized()) return;
  GAConfig& config = Instance()->Config();
  if (advertisingId.empty()) {
    advertisingId = config.IDFA().value_or(std::string());
    if (advertisingId.empty()) Log().Info("You need to provide IDFA either via parameter or in Config for Attribution.");
    vendorId = config.IDFV().value_or(std::string());
  }
  if (userId.empty()) userId = config.UserUniqueId().value_or(std::string());
  Instance()->TrackAttribution(attributionId, advertisingId, userId, vendorId);
}

void GA::ProcessNewIDFA(const std::string& advertisingId) {
  if (!CheckInitialized()) return;
  if (advertisingId.empty()) {
    Log().Info("You need to provide a valid value via parameter for setting new IDFA value.");
    return;
  }
  Instance()->ProcessNewIDFA(advertisingId);
}

bool GA::HasPendingEvents() { return Instance() && Instance()->HasPendingEvents(); }
bool GA::HasQueuedTasks() { return Instance() && Instance()->HasQueuedTasks(); }
bool GA::WaitForQueuedTasks(std::chrono::microseconds timeout) {
  return !Instance() || Instance()->WaitForQueuedTasks(timeout);
}

ThreadDispatcher* GA::GetThreadDispatcher() {
  GAnalytics* analytics = Instance();
  return analytics ? &analytics->GetThreadDispatcher() : nullptr;
}

GAConfig* GA::Config() { return Instance() ? &Instance()->Config() : nullptr; }

void GA::DestroyAnalyticsData() {
  if (CheckInitialized()) Instance()->DestroyAnalyticsData();
}

EventHandlerList<>* GA::OnSessionEnding() { return Instance() ? &Instance()->OnSessionEnding() : nullptr; }
EventHandlerList<>* GA::OnSessionEnded() { return Instance() ? &Instance()->OnSessionEnded() : nullptr; }
EventHandlerList<>* GA::OnSessionCreated() { return Instance() ? &Instance()->OnSessionCreated() : nullptr; }

void GA::Shutdown() {
  GAnalytics* analytics = s_analytics.exchange(nullptr);
  delete analytics;
}

}  // namespace ashvale
