#pragma once

#include <mutex>

#include "platform/support/RecordedState.h"

namespace platform {

// What the ScreenshotPackage stand-in has been told and holds.
struct ScreenshotPackageRecord {
  bool takingShots = false;
  int sequencesStarted = 0;
};

// Stand-in of the screenshot package that captures a configured set of screen sizes. Headless, a
// shot sequence runs until FinishShotSequence is called (by a test or the host).
class ScreenshotPackage : public RecordedState<ScreenshotPackageRecord> {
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
};

}  // namespace platform
