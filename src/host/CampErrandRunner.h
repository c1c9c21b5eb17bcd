#pragma once

#include <optional>
#include <string>

#include "host/errands/CampErrand.h"
#include "platform/engine/TouchScript.h"

namespace platform {
class Input;
}

namespace ashvale::host {

// Plays one camp errand's touches through the engine's input, a piece at a time, as a touch script
// is played (the same checked taps: on screen and on top). An errand that is not over within its
// seconds of game time is given up, its finger lifted. Main thread only.
class CampErrandRunner {
 public:
  // How an errand ended.
  struct Report {
    std::string feature;
    std::string action;
    std::string outcome;  // what the errand says it did; empty: nothing changed
    std::string givenUp;  // why it was given up; empty when it played to its end
  };

  // Starts the errand of the offer (one that offers an errand).
  void Start(CampFeatureOffer offer);
  bool Running() const { return m_errand != nullptr; }
  const std::string& Feature() const { return m_feature; }

  // One frame of `dt` game seconds: the touches due go to the input. The report once the errand is
  // over or given up.
  std::optional<Report> Step(platform::Input& input, double dt);

 private:
  std::optional<Report> End(std::string givenUp);

  std::unique_ptr<CampErrand> m_errand;
  std::optional<platform::TouchScriptPlayer> m_piece;
  std::string m_feature;
  std::string m_action;
  double m_secondsLeft = 0.0;
  // The errand's first touch waits this long after its start: the merging's last tap (a double tap
  // is two taps within 0.6 s) and the object it moved are over by then.
  static constexpr double kSettleSeconds = 1.0;
  double m_settleLeft = 0.0;
  std::string m_waitLogged;
};

}  // namespace ashvale::host
