/*
 * Routes the static analytics calls that touch state to one instance, under a single lock shared
 * by all instances. Making an instance puts it in front of the one used before, linked through
 * m_previous, and destroying it puts that one back; with none left, a process instance made on
 * first need answers. CustomEvent also runs a listener, which it does after letting go of the
 * lock.
 */
#include "platform/engine/EngineAnalytics.h"

#include <deque>
#include <mutex>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

constexpr std::size_t kKeptCustomEvents = 256;

// The instance in use (none: the process one), and the lock over it and every instance's state.
struct AnalyticsState {
  std::mutex mutex;
  EngineAnalyticsInstance* current = nullptr;
};

// Never deleted, so a call made while static objects are being destroyed still finds a valid
// mutex.
AnalyticsState& Shared() {
  static auto* state = new AnalyticsState();
  return *state;
}

std::mutex& SwitchMutex() { return Shared().mutex; }

}  // namespace

EngineAnalyticsInstance::EngineAnalyticsInstance() {
  std::lock_guard lock(SwitchMutex());
  m_previous = Shared().current;
  Shared().current = this;
}

EngineAnalyticsInstance::~EngineAnalyticsInstance() {
  std::lock_guard lock(SwitchMutex());
  // With A made, then B, destroying B puts A back and destroying A puts back null, which InUse()
  // answers with the process instance.
  if (Shared().current == this) Shared().current = m_previous;
}

EngineAnalyticsInstance& EngineAnalytics::InUse() {
  if (Shared().current) return *Shared().current;
  // The Process tag picks the constructor that neither locks nor registers itself; the default one
  // would lock the mutex the caller already holds.
  static auto* process = new EngineAnalyticsInstance(EngineAnalyticsInstance::Process{});
  return *process;
}

EngineAnalytics::Switches EngineAnalytics::Current() {
  std::lock_guard lock(SwitchMutex());
  return InUse().m_switches;
}

void EngineAnalytics::SetInitializeOnStartup(bool value) {
  std::lock_guard lock(SwitchMutex());
  InUse().m_switches.initializeOnStartup = value;
}

void EngineAnalytics::SetEnabled(bool value) {
  std::lock_guard lock(SwitchMutex());
  InUse().m_switches.enabled = value;
}

void EngineAnalytics::SetLimitUserTracking(bool value) {
  std::lock_guard lock(SwitchMutex());
  InUse().m_switches.limitUserTracking = value;
}

void EngineAnalytics::SetDeviceStatsEnabled(bool value) {
  std::lock_guard lock(SwitchMutex());
  InUse().m_switches.deviceStatsEnabled = value;
}

void EngineAnalytics::SetPerformanceReportingEnabled(bool value) {
  std::lock_guard lock(SwitchMutex());
  InUse().m_switches.performanceReportingEnabled = value;
}

void EngineAnalytics::ResumeInitialization() {
  std::lock_guard lock(SwitchMutex());
  InUse().m_switches.initialized = true;
  ++InUse().m_switches.resumeCount;
}

EngineAnalytics::Result EngineAnalytics::CustomEvent(const std::string& name, const Parameters& parameters) {
  CustomEventListener listener;
  Result answer;
  {
    std::lock_guard lock(SwitchMutex());
    EngineAnalyticsInstance& state = InUse();
    state.m_sent.push_back({name, parameters});
    // The 257th event pushes out the oldest, so memory stays bounded when nobody clears the
    // record.
    if (state.m_sent.size() > kKeptCustomEvents) state.m_sent.pop_front();
    // Copied here and called after the lock is released: the listener may then call these methods
    // itself without deadlock, and replacing it meanwhile does not destroy the one being called.
    listener = state.m_listener;
    answer = state.m_answer;
  }
  if (listener) listener(name, parameters);
  return answer;
}

std::vector<EngineAnalytics::CustomEventRecord> EngineAnalytics::CustomEvents() {
  std::lock_guard lock(SwitchMutex());
  return {InUse().m_sent.begin(), InUse().m_sent.end()};
}

void EngineAnalytics::ClearCustomEvents() {
  std::lock_guard lock(SwitchMutex());
  InUse().m_sent.clear();
}

void EngineAnalytics::ScriptCustomEventAnswer(Result answer) {
  std::lock_guard lock(SwitchMutex());
  InUse().m_answer = answer;
}

void EngineAnalytics::SetCustomEventListener(CustomEventListener listener) {
  std::lock_guard lock(SwitchMutex());
  InUse().m_listener = std::move(listener);
}

std::string EngineAnalytics::Describe(const std::string& name, const Parameters& parameters) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) {
    if (const auto* text = std::get_if<std::string>(&value))
      object[key] = *text;
    else
      object[key] = std::get<std::int32_t>(value);
  }
  // Bytes that are not valid UTF-8 become the replacement character, where the default handler
  // would throw.
  return name + " " + object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
