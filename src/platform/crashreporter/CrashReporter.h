#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace platform {

// Whether the crash reporter notifies unhandled errors on its own once started.
enum class AutoNotify { Off, On };

// The crash reporter's settings, as the app configures them after start.
struct CrashReporterConfiguration {
  bool autoNotify = true;
  bool autoDetectAnrs = false;
  bool autoTrackSessions = false;
  double secondsPerUniqueLog = 0.0;          // identical log messages reported at most once per period
  LogType notifyLevel = LogType::Exception;  // engine log entries reported automatically from this level
  std::string releaseStage;
  int maximumBreadcrumbs = 25;
  std::string scriptingBackend;
  std::string runtimeLevel;
  std::string apiCompatibilityLevel;
};

// One report as it would be delivered: the error, the user, the breadcrumbs at the time, and the
// sections that the notify hook filled.
struct CrashReport {
  std::string errorClass;
  std::string message;
  std::string userId;
  std::string releaseStage;
  std::map<std::string, std::string> userData;
  std::map<std::string, std::map<std::string, std::string>> metadata;
  std::vector<std::string> breadcrumbs;
};

// Stand-in of the crash-reporter SDK: process-wide, thread-safe. It delivers nothing; every report,
// breadcrumb and setting it is given is kept so that the app's use of it can be inspected.
class CrashReporter {
 public:
  using ReportHook = std::function<void(CrashReport&)>;

  // Name of the scene object through which the SDK follows the app's life cycle.
  static constexpr const char* kLifecycleObjectName = "CrashReporterLifecycle";

  // Starts the reporter with the project's API key. Creates the lifecycle object in the current
  // engine, when there is one and it has none yet.
  static void Start(std::string apiKey, AutoNotify autoNotify);
  static bool IsStarted();
  static std::string ApiKey();
  static AutoNotify StartAutoNotify();

  static void SetUser(std::string userId);
  static std::string User();

  static CrashReporterConfiguration Configuration();
  static void SetConfiguration(CrashReporterConfiguration configuration);

  // Builds a report of the error, lets the hook edit it, and keeps it. Ignored before Start.
  static void Notify(std::string errorClass, std::string message, const ReportHook& hook = nullptr);
  // Keeps the newest breadcrumbs, up to the configured maximum (the oldest is dropped first).
  static void LeaveBreadcrumb(std::string message);

  static std::vector<std::string> Breadcrumbs();
  static std::vector<CrashReport> Reports();

  // Back to the state before Start (tests).
  static void Reset();
};

}  // namespace platform
