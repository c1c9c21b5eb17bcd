#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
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

// What the crash reporter keeps: its start, user, configuration, breadcrumbs and reports.
struct CrashReporterState {
  bool started = false;
  std::string apiKey;
  AutoNotify autoNotify = AutoNotify::Off;
  std::string userId;
  CrashReporterConfiguration configuration;
  std::deque<std::string> breadcrumbs;
  std::vector<CrashReport> reports;
};

class CrashReporterInstance;

// Stand-in of the crash-reporter SDK: thread-safe. It delivers nothing; every report, breadcrumb
// and setting it is given is kept (in the latest CrashReporterInstance alive, else for the process)
// so that the app's use of it can be inspected.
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

 private:
  friend class CrashReporterInstance;
  // The state of the instance in use, else the process state; the caller holds Mutex().
  static CrashReporterState& State();
  static std::mutex& Mutex();
};

// A crash reporter as before its start: while it lives the reporter's calls reach it; the one in use
// before it answers again after it. Made and let go in the reverse order of their making.
class CrashReporterInstance {
 public:
  CrashReporterInstance();
  ~CrashReporterInstance();
  CrashReporterInstance(const CrashReporterInstance&) = delete;
  CrashReporterInstance& operator=(const CrashReporterInstance&) = delete;

 private:
  friend class CrashReporter;
  CrashReporterState m_state;
  CrashReporterInstance* m_previous = nullptr;
  static inline CrashReporterInstance* s_current = nullptr;
};

}  // namespace platform
