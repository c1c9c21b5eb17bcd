#pragma once

namespace platform {

// Stand-in of the engine's built-in usage analytics: it collects nothing, it records its switches
// so that what the game decided about them can be read back. Process-wide, like the engine's own.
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

  // Back to the engine's defaults (tests).
  static void Reset();
};

}  // namespace platform
