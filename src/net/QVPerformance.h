#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// Named markers around measured stretches and a launch-complete mark for an outside benchmarking
// tool. The tool is absent in this edition: sessions and uploads do nothing, markers only keep a
// name, and misuse is written to the engine log with the tag "[GameBench]".
class QVPerformance {
 public:
  static bool IsAutomatic() { return false; }
  static void StartSession(bool /*restoreMarker*/) {}
  // Stops the active marker and keeps its name active.
  static void EndSession();
  // Stops the active marker (silently), then makes markerName the active one.
  static void MarkStart(const std::string& markerName);
  // The active marker's name, which is cleared; none (with a warning) without one.
  static std::optional<std::string> MarkStop();
  static void MarkLaunchComplete();
  static void UploadMetrics() {}
  static const std::optional<std::string>& ActiveMarker() { return Held().activeMarker; }

  // The active marker and the launch mark of the game context in use, else the process ones; new
  // ones are as at a process's start.
  struct Kept {
    std::optional<std::string> activeMarker;
    bool isLaunchComplete = false;
  };

  // "[<seconds since start-up>] [GameBench] <message>" to the information, warning or error log.
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);

 private:
  static std::string Tagged(std::string_view message);
  static Kept& Held();
};

}  // namespace ashvale
