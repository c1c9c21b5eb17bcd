#include "platform/engine/EngineAnalytics.h"

#include <mutex>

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

void EngineAnalytics::Reset() {
  std::lock_guard lock(SwitchMutex());
  State() = Switches{};
}

}  // namespace platform
