#include "net/CrashReporterAdapter.h"

#include <mutex>
#include <utility>

#include "platform/crashreporter/CrashReporter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

struct AdapterState {
  std::mutex mutex;
  CrashReporterAdapter::UserIdSource userIdSource;
  CrashReporterAdapter::PartnerIdSource partnerIdSource;
};

AdapterState& State() {
  static AdapterState state;
  return state;
}

platform::Preferences* EnginePreferences() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->preferences() : nullptr;
}

}  // namespace

void CrashReporterAdapter::Initialise(std::string_view apiKey) {
  if (apiKey.empty()) {
    ErrorReporting::LogInternalError("No API key is set: the crash reporter is not started");
    return;
  }
  platform::CrashReporter::Start(std::string(apiKey), platform::AutoNotify::On);

  if (platform::Preferences* preferences = EnginePreferences()) {
    const std::string userId = preferences->GetString(UserIdKey);
    if (!userId.empty()) platform::CrashReporter::SetUser(userId);
  }

  platform::CrashReporterConfiguration configuration = platform::CrashReporter::Configuration();
  configuration.autoNotify = true;
  configuration.autoDetectAnrs = true;
  configuration.autoTrackSessions = true;
  configuration.secondsPerUniqueLog = 5.0;
  configuration.notifyLevel = platform::LogType::Exception;
  configuration.releaseStage = GetReleaseStage();
  configuration.maximumBreadcrumbs = 25;
  configuration.scriptingBackend = GetScriptingBackend();
  configuration.runtimeLevel = GetRuntimeLevel();
  configuration.apiCompatibilityLevel = GetApiCompatibilityLevel();
  platform::CrashReporter::SetConfiguration(std::move(configuration));

  if (platform::Engine* engine = platform::Engine::Current()) {
    if (platform::GameObject* lifecycle = engine->Find(platform::CrashReporter::kLifecycleObjectName))
      engine->DontDestroyOnLoad(lifecycle);
  }
}

void CrashReporterAdapter::AssignUserId() {
  UserIdSource source;
  {
    std::lock_guard lock(State().mutex);
    source = State().userIdSource;
  }
  const std::optional<std::string> userId = source ? source() : std::nullopt;
  if (!userId) {
    platform::EngineLog::LogError(
        "CrashReporterAdapter: the user service is not initialised yet, no user id to assign");
    return;
  }
  platform::CrashReporter::SetUser(*userId);
  if (platform::Preferences* preferences = EnginePreferences()) preferences->SetString(UserIdKey, *userId);
}

void CrashReporterAdapter::ClearUserIdCache() {
  if (platform::Preferences* preferences = EnginePreferences()) preferences->DeleteKey(UserIdKey);
}

std::string CrashReporterAdapter::GetReleaseStage() {
  return "production";
}
std::string CrashReporterAdapter::GetScriptingBackend() {
  return "Native";
}
std::string CrashReporterAdapter::GetRuntimeLevel() {
  return "C++20";
}
std::string CrashReporterAdapter::GetApiCompatibilityLevel() {
  return "C++20 standard library";
}

void CrashReporterAdapter::SetUserIdSource(UserIdSource source) {
  std::lock_guard lock(State().mutex);
  State().userIdSource = std::move(source);
}

void CrashReporterAdapter::SetPartnerIdSource(PartnerIdSource source) {
  std::lock_guard lock(State().mutex);
  State().partnerIdSource = std::move(source);
}

void CrashReporterAdapter::NotifyPlainException(const std::string& message, const ErrorKeys* keys) {
  Notify(PlainExceptionClass, message, keys);
}

void CrashReporterAdapter::NotifyException(const std::exception& error) {
  Notify(platform::ExceptionTypeName(error), error.what(), nullptr);
}

void CrashReporterAdapter::LeaveBreadcrumb(const std::string& message) {
  platform::CrashReporter::LeaveBreadcrumb(message);
}

void CrashReporterAdapter::Notify(std::string errorClass, std::string message, const ErrorKeys* keys) {
  PartnerIdSource partnerId;
  {
    std::lock_guard lock(State().mutex);
    partnerId = State().partnerIdSource;
  }
  platform::CrashReporter::Notify(std::move(errorClass), std::move(message),
                                  [&partnerId, keys](platform::CrashReport& report) {
                                    report.userData[PartnerIdEntry] = partnerId ? partnerId() : std::string();
                                    if (keys) {
                                      auto& section = report.metadata[KeysSection];
                                      section.insert(keys->begin(), keys->end());
                                    }
                                  });
}

}  // namespace ashvale
