#pragma once

#include <mutex>

namespace platform {

// Stand-in of the screenshot package that captures a configured set of screen sizes. Headless, a
// shot sequence runs until FinishShotSequence is called (by a test or the host).
class ScreenshotPackage {
 public:
  static bool IsTakingShots() {
    std::lock_guard lock(Mutex());
    return State().takingShots;
  }
  static void StartShotSequence() {
    std::lock_guard lock(Mutex());
    State().takingShots = true;
    ++State().sequencesStarted;
  }
  static void FinishShotSequence() {
    std::lock_guard lock(Mutex());
    State().takingShots = false;
  }
  static int SequencesStarted() {
    std::lock_guard lock(Mutex());
    return State().sequencesStarted;
  }
  static void Reset() {
    std::lock_guard lock(Mutex());
    State() = Recorded{};
  }

 private:
  struct Recorded {
    bool takingShots = false;
    int sequencesStarted = 0;
  };
  static Recorded& State() {
    static Recorded recorded;
    return recorded;
  }
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
};

}  // namespace platform
