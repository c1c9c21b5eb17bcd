#pragma once

namespace ashvale {

// When the progress that counted actions moved (a quest's count, merge by merge) is written: at the
// game's own save rhythm rather than once per action. While some is pending it is written once per
// auto-save interval of play, in a frame in which the scene changes or the game shuts down, and at once
// when the application pauses or quits. Every other save of the season (a quest started, completed
// or claimed, a reward, the gold pass, a store grant) is written when it happens, by the progress
// manager itself. Main thread only.
class RoyalPassPendingSave {
 public:
  // One frame of `seconds` of play. With progress pending, it is written once `interval` seconds
  // have passed since it became pending, or at once when `sceneEnding` (a scene change or the
  // shutdown has begun).
  static void OnFrame(double seconds, double interval, bool sceneEnding);
  // The application pauses or quits: what is pending is written now.
  static void Flush();
  // The play time the pending progress has waited so far.
  static double PendingSeconds();
};

}  // namespace ashvale
