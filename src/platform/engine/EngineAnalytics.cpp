#include "platform/engine/EngineAnalytics.h"

#include <deque>
#include <mutex>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

std::mutex& SwitchMutex() {
  static std::mutex mutex;
  return mutex;
}

EngineAnalytics::Switches& State() {
  static EngineAnalytics::Switches switches;
  return switches;
}

constexpr std::size_t kKeptCustomEvents = 256;

struct CustomEventState {
  std::deque<EngineAnalytics::CustomEventRecord> sent;
  EngineAnalytics::Result answer = EngineAnalytics::Result::Ok;
  EngineAnalytics::CustomEventListener listener;
};

CustomEventState& Custom() {
  static CustomEventState state;
  return state;
}

}  // namespace

EngineAnalytics::Switches EngineAnalytics::Current() {
  std::lock_guard lock(SwitchMutex());
  return State();
}

void EngineAnalytics::SetInitializeOnStartup(bool value) {
  std::lock_guard lock(SwitchMutex());
  State().initializeOnStartup = value;
}

void EngineAnalytics::SetEnabled(bool value) {
  std::lock_guard lock(SwitchMutex());
  State().enabled = value;
}

void EngineAnalytics::SetLimitUserTracking(bool value) {
  std::lock_guard lock(SwitchMutex());
  State().limitUserTracking = value;
}

void EngineAnalytics::SetDeviceStatsEnabled(bool value) {
  std::lock_guard lock(SwitchMutex());
  State().deviceStatsEnabled = value;
}

void EngineAnalytics::SetPerformanceReportingEnabled(bool value) {
  std::lock_guard lock(SwitchMutex());
  State().performanceReportingEnabled = value;
}

void EngineAnalytics::ResumeInitialization() {
  std::lock_guard lock(SwitchMutex());
  State().initialized = true;
  ++State().resumeCount;
}

EngineAnalytics::Result EngineAnalytics::CustomEvent(const std::string& name, const Parameters& parameters) {
  CustomEventListener listener;
  Result answer;
  {
    std::lock_guard lock(SwitchMutex());
    CustomEventState& state = Custom();
    state.sent.push_back({name, parameters});
    if (state.sent.size() > kKeptCustomEvents) state.sent.pop_front();
    listener = state.listener;
    answer = state.answer;
  }
  if (listener) listener(name, parameters);
  return answer;
}

std::vector<EngineAnalytics::CustomEventRecord> EngineAnalytics::CustomEvents() {
  std::lock_guard lock(SwitchMutex());
  return {Custom().sent.begin(), Custom().sent.end()};
}

void EngineAnalytics::ClearCustomEvents() {
  std::lock_guard lock(SwitchMutex());
  Custom().sent.clear();
}

void EngineAnalytics::ScriptCustomEventAnswer(Result answer) {
  std::lock_guard lock(SwitchMutex());
  Custom().answer = answer;
}

void EngineAnalytics::SetCustomEventListener(CustomEventListener listener) {
  std::lock_guard lock(SwitchMutex());
  Custom().listener = std::move(listener);
}

std::string EngineAnalytics::Describe(const std::string& name, const Parameters& parameters) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) {
    if (const auto* text = std::get_if<std::string>(&value))
      object[key] = *text;
    else
      object[key] = std::get<std::int32_t>(value);
  }
  return name + " " + object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void EngineAnalytics::Reset() {
  std::lock_guard lock(SwitchMutex());
  State() = Switches{};
  Custom() = CustomEventState{};
}

}  // namespace platform
