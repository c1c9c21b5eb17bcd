#include "platform/crashreporter/CrashReporter.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/engine/Engine.h"

namespace platform {
namespace {

struct ReporterState {
  std::mutex mutex;
  bool started = false;
  std::string apiKey;
  AutoNotify autoNotify = AutoNotify::Off;
  std::string userId;
  CrashReporterConfiguration configuration;
  std::deque<std::string> breadcrumbs;
  std::vector<CrashReport> reports;
};

ReporterState& State() {
  static ReporterState state;
  return state;
}

void TrimBreadcrumbs(ReporterState& state) {
  const auto limit = static_cast<std::size_t>(std::max(0, state.configuration.maximumBreadcrumbs));
  while (state.breadcrumbs.size() > limit) state.breadcrumbs.pop_front();
}

}  // namespace

void CrashReporter::Start(std::string apiKey, AutoNotify autoNotify) {
  {
    ReporterState& state = State();
    std::lock_guard lock(state.mutex);
    state.started = true;
    state.apiKey = std::move(apiKey);
    state.autoNotify = autoNotify;
  }
  Engine* engine = Engine::Current();
  if (engine && !engine->Find(kLifecycleObjectName)) engine->CreateGameObject(kLifecycleObjectName);
}

bool CrashReporter::IsStarted() {
  std::lock_guard lock(State().mutex);
  return State().started;
}

std::string CrashReporter::ApiKey() {
  std::lock_guard lock(State().mutex);
  return State().apiKey;
}

AutoNotify CrashReporter::StartAutoNotify() {
  std::lock_guard lock(State().mutex);
  return State().autoNotify;
}

void CrashReporter::SetUser(std::string userId) {
  std::lock_guard lock(State().mutex);
  State().userId = std::move(userId);
}

std::string CrashReporter::User() {
  std::lock_guard lock(State().mutex);
  return State().userId;
}

CrashReporterConfiguration CrashReporter::Configuration() {
  std::lock_guard lock(State().mutex);
  return State().configuration;
}

void CrashReporter::SetConfiguration(CrashReporterConfiguration configuration) {
  std::lock_guard lock(State().mutex);
  State().configuration = std::move(configuration);
  TrimBreadcrumbs(State());
}

void CrashReporter::Notify(std::string errorClass, std::string message, const ReportHook& hook) {
  CrashReport report;
  {
    ReporterState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.started) return;
    report.errorClass = std::move(errorClass);
    report.message = std::move(message);
    report.userId = state.userId;
    report.releaseStage = state.configuration.releaseStage;
    report.breadcrumbs.assign(state.breadcrumbs.begin(), state.breadcrumbs.end());
  }
  // The hook runs unlocked: it may read app state that reports errors of its own.
  if (hook) hook(report);
  ReporterState& state = State();
  std::lock_guard lock(state.mutex);
  state.reports.push_back(std::move(report));
}

void CrashReporter::LeaveBreadcrumb(std::string message) {
  ReporterState& state = State();
  std::lock_guard lock(state.mutex);
  state.breadcrumbs.push_back(std::move(message));
  TrimBreadcrumbs(state);
}

std::vector<std::string> CrashReporter::Breadcrumbs() {
  std::lock_guard lock(State().mutex);
  return {State().breadcrumbs.begin(), State().breadcrumbs.end()};
}

std::vector<CrashReport> CrashReporter::Reports() {
  std::lock_guard lock(State().mutex);
  return State().reports;
}

void CrashReporter::Reset() {
  ReporterState& state = State();
  std::lock_guard lock(state.mutex);
  state.started = false;
  state.apiKey.clear();
  state.autoNotify = AutoNotify::Off;
  state.userId.clear();
  state.configuration = {};
  state.breadcrumbs.clear();
  state.reports.clear();
}

}  // namespace platform
