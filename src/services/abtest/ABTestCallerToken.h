#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/RoutineController.h"

namespace ashvale {

class Logger;

// Where the A/B test calls get their caller's token: the game-server session's, which the A/B test
// server checks against the player a call is about.
class IABTestCallerToken {
 public:
  using Ready = std::function<void(std::optional<std::string> token)>;
  virtual ~IABTestCallerToken() = default;
  // Hands the token to `ready` exactly once, at once or in a later frame; none when there is no
  // signed-in session to take one from (the call then goes without).
  virtual void Fetch(Ready ready) = 0;
};

// The token of the game's one game-server session (QVServices). A game without a game server has
// none, at once. Otherwise the A/B flow starts with the core services, before the session object
// is made and before it signs in: the token comes once the session object is there (a frame later)
// and its sign-in has ended (the one the game makes at start, joined rather than repeated); none
// when the sign-in fails (the session then holds no token), or when no session object is made
// within the wait.
class GameServerCallerToken final : public IABTestCallerToken {
 public:
  explicit GameServerCallerToken(double maxWaitSeconds,
                                 std::unique_ptr<IRoutineController> routines = std::make_unique<RoutineController>());
  void Fetch(Ready ready) override;

 private:
  static platform::Routine Wait(Ready ready, double maxWaitSeconds, Logger& log);

  double m_maxWaitSeconds;
  std::unique_ptr<IRoutineController> m_routines;
  Logger& m_log;
};

}  // namespace ashvale
