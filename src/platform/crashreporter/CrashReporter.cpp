/*
 * Records breadcrumbs and error reports in memory, in the state of the current
 * CrashReporterInstance or, without one, in a process-wide state. Each public call takes the one
 * mutex before it looks up that state, and the getters return copies that stay valid after
 * unlocking. Notify combines the user, release stage and breadcrumbs into a report, lets a hook
 * edit it and then stores it.
 */
#include "platform/crashreporter/CrashReporter.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/engine/Engine.h"

namespace platform {
namespace {

using ReporterState = CrashReporterState;

void TrimBreadcrumbs(ReporterState& state) {
  // A negative maximum counts as 0, which keeps no breadcrumbs; cast directly, it would become a
  // huge limit.
  const auto limit = static_cast<std::size_t>(std::max(0, state.configuration.maximumBreadcrumbs));
  while (state.breadcrumbs.size() > limit) state.breadcrumbs.pop_front();
}

}  // namespace

std::mutex& CrashReporter::Mutex() {
  // Never deleted, so code running during static destruction can still lock it.
  static auto* mutex = new std::mutex();
  return *mutex;
}

// Call with Mutex() held, and keep the reference no longer than the lock: s_current can change
// once it is released.
CrashReporterState& CrashReporter::State() {
  static auto* process = new CrashReporterState();
  return CrashReporterInstance::s_current ? CrashReporterInstance::s_current->m_state : *process;
}

CrashReporterInstance::CrashReporterInstance() {
  std::lock_guard lock(CrashReporter::Mutex());
  m_previous = s_current;
  s_current = this;
}

CrashReporterInstance::~CrashReporterInstance() {
  std::lock_guard lock(CrashReporter::Mutex());
  // An instance that is no longer current leaves s_current alone, so a newer one stays in place.
  if (s_current == this) s_current = m_previous;
}

void CrashReporter::Start(std::string apiKey, AutoNotify autoNotify) {
  {
    std::lock_guard lock(Mutex());
    ReporterState& state = State();
    state.started = true;
    state.apiKey = std::move(apiKey);
    state.autoNotify = autoNotify;
  }
  Engine* engine = Engine::Current();
  // The lookup keeps a repeated Start from adding a second object under this name. The lock is
  // already released here, so engine code may call back into the reporter.
  if (engine && !engine->Find(kLifecycleObjectName)) engine->CreateGameObject(kLifecycleObjectName);
}

bool CrashReporter::IsStarted() {
  std::lock_guard lock(Mutex());
  return State().started;
}

std::string CrashReporter::ApiKey() {
  std::lock_guard lock(Mutex());
  return State().apiKey;
}

AutoNotify CrashReporter::StartAutoNotify() {
  std::lock_guard lock(Mutex());
  return State().autoNotify;
}

void CrashReporter::SetUser(std::string userId) {
  std::lock_guard lock(Mutex());
  State().userId = std::move(userId);
}

std::string CrashReporter::User() {
  std::lock_guard lock(Mutex());
  return State().userId;
}

CrashReporterConfiguration CrashReporter::Configuration() {
  std::lock_guard lock(Mutex());
  return State().configuration;
}

void CrashReporter::SetConfiguration(CrashReporterConfiguration configuration) {
  std::lock_guard lock(Mutex());
  State().configuration = std::move(configuration);
  // Applies a lowered limit at once instead of at the next breadcrumb.
  TrimBreadcrumbs(State());
}

void CrashReporter::Notify(std::string errorClass, std::string message, const ReportHook& hook) {
  CrashReport report;
  {
    std::lock_guard lock(Mutex());
    ReporterState& state = State();
    if (!state.started) return;
    report.errorClass = std::move(errorClass);
    report.message = std::move(message);
    report.userId = state.userId;
    report.releaseStage = state.configuration.releaseStage;
    report.breadcrumbs.assign(state.breadcrumbs.begin(), state.breadcrumbs.end());
  }
  // The hook runs unlocked: it may read app state that reports errors of its own.
  if (hook) hook(report);
  // The state is looked up again, so the report goes to whichever instance is current after the
  // hook. If the hook throws, nothing is stored.
  std::lock_guard lock(Mutex());
  ReporterState& state = State();
  state.reports.push_back(std::move(report));
}

void CrashReporter::LeaveBreadcrumb(std::string message) {
  std::lock_guard lock(Mutex());
  ReporterState& state = State();
  state.breadcrumbs.push_back(std::move(message));
  // With a maximum of 2, adding "c" to "a", "b" leaves "b", "c".
  TrimBreadcrumbs(state);
}

std::vector<std::string> CrashReporter::Breadcrumbs() {
  std::lock_guard lock(Mutex());
  return {State().breadcrumbs.begin(), State().breadcrumbs.end()};
}

std::vector<CrashReport> CrashReporter::Reports() {
  std::lock_guard lock(Mutex());
  return State().reports;
}

}  // namespace platform
