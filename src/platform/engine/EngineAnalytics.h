#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class EngineAnalyticsInstance;

// Stand-in of the engine's built-in usage analytics: it collects nothing, it records its switches
// so that what the game decided about them can be read back. The calls reach the latest
// EngineAnalyticsInstance alive, else the process one (like the engine's own). Any thread.
class EngineAnalytics {
 public:
  struct Switches {
    // Starts by itself when the first scene loads unless this is turned off first.
    bool initializeOnStartup = true;
    bool enabled = true;
    bool limitUserTracking = false;
    bool deviceStatsEnabled = true;
    bool performanceReportingEnabled = true;
    // ResumeInitialization was called: the analytics run.
    bool initialized = false;
    int resumeCount = 0;
  };

  static Switches Current();

  static void SetInitializeOnStartup(bool value);
  static void SetEnabled(bool value);
  static void SetLimitUserTracking(bool value);
  static void SetDeviceStatsEnabled(bool value);
  static void SetPerformanceReportingEnabled(bool value);
  // Starts the analytics held back by a turned-off automatic start.
  static void ResumeInitialization();

  // The engine's answer to a custom event.
  enum class Result { Ok, NotInitialized, AnalyticsDisabled, TooManyItems, SizeLimitReached, TooManyRequests,
                      InvalidData, UnsupportedPlatform };
  // A custom event's parameter: a text or an integer.
  using Value = std::variant<std::string, std::int32_t>;
  using Parameters = std::vector<std::pair<std::string, Value>>;
  struct CustomEventRecord {
    std::string name;
    Parameters parameters;
  };
  // Called with every custom event handed over (the host writes them to its log).
  using CustomEventListener = std::function<void(const std::string& name, const Parameters& parameters)>;

  // Hands a custom event to the engine's analytics: it is recorded (the latest 256 are kept), the
  // listener hears it, and the scripted answer (Ok unless scripted) comes back.
  static Result CustomEvent(const std::string& name, const Parameters& parameters);
  static std::vector<CustomEventRecord> CustomEvents();
  static void ClearCustomEvents();
  static void ScriptCustomEventAnswer(Result answer);
  static void SetCustomEventListener(CustomEventListener listener);
  // "<name> <compact JSON of the parameters>", integers as numbers.
  static std::string Describe(const std::string& name, const Parameters& parameters);

 private:
  // The instance in use, else the process one; the caller holds the analytics' lock.
  static EngineAnalyticsInstance& InUse();
};

// The engine analytics of one run, at the engine's defaults when made: while it lives the calls
// reach it; the instance made before it answers again after it. Made and let go in the reverse
// order of their making.
class EngineAnalyticsInstance {
 public:
  EngineAnalyticsInstance();
  ~EngineAnalyticsInstance();
  EngineAnalyticsInstance(const EngineAnalyticsInstance&) = delete;
  EngineAnalyticsInstance& operator=(const EngineAnalyticsInstance&) = delete;

 private:
  friend class EngineAnalytics;
  struct Process {};
  // The process instance: answers when no other lives, never in use itself.
  explicit EngineAnalyticsInstance(Process) {}
  EngineAnalytics::Switches m_switches;
  std::deque<EngineAnalytics::CustomEventRecord> m_sent;
  EngineAnalytics::Result m_answer = EngineAnalytics::Result::Ok;
  EngineAnalytics::CustomEventListener m_listener;
  EngineAnalyticsInstance* m_previous = nullptr;
};

}  // namespace platform
