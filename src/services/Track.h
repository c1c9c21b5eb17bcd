#pragma once

namespace ashvale {

// The player's analytics data-sharing switch, on until the player turns it off. It lives for the
// process. Main thread only.
class Track {
 public:
  static bool Enabled() { return s_enabled; }
  static void Enable() { s_enabled = true; }
  static void Disable() { s_enabled = false; }

 private:
  static inline bool s_enabled = true;
};

}  // namespace ashvale
