#include "services/abtest/ABTestCallerToken.h"

#include <chrono>
#include <utility>

#include "app/QVNakamaSessionApi.h"
#include "app/QVServices.h"
#include "net/Logger.h"
#include "platform/engine/EngineTime.h"

namespace ashvale {

GameServerCallerToken::GameServerCallerToken(double maxWaitSeconds, std::unique_ptr<IRoutineController> routines)
    : m_maxWaitSeconds(maxWaitSeconds),
      m_routines(std::move(routines)),
      m_log(Logger::Factory::Create<GameServerCallerToken>()) {}

void GameServerCallerToken::Fetch(Ready ready) {
  if (!QVServices::HasGameServer() || !m_routines) {
    ready(std::nullopt);
    return;
  }
  m_routines->Start(Wait(std::move(ready), m_maxWaitSeconds, m_log));
}

platform::Routine GameServerCallerToken::Wait(Ready ready, double maxWaitSeconds, Logger& log) {
  // Counted on the game's clock: a fixed-step run waits the same game time however fast it runs.
  const double deadline = platform::EngineRealtimeNow() + maxWaitSeconds;
  while (!QVServices::nakamaSession() && platform::EngineRealtimeNow() < deadline) co_await platform::NextFrame{};
  const std::shared_ptr<QVNakamaSessionApi> session = QVServices::nakamaSession();
  if (!session) {
    log.Warn("No game-server session was made within {0} seconds; the A/B test call goes without a caller token",
             maxWaitSeconds);
    ready(std::nullopt);
    co_return;
  }
  // A sign-in that failed gave up its session. The server judges the token's age by its own clock:
  // a device clock set ahead may call a session expired that the server still takes, so a session
  // with an account counts as signed in here, and no second sign-in is started for it.
  const auto signedIn = [&session] {
    return session->session() && !session->session()->AuthToken.empty() && session->account();
  };
  if (QVNakamaSessionApi::HasAttemptUnderWay() || !signedIn()) {
    const platform::Task<RpcResponseCode> signIn = QVNakamaSessionApi::AuthenticateSessionAsync(session);
    while (!signIn.IsCompleted()) co_await platform::NextFrame{};
  }
  if (!signedIn()) {
    log.Warn("The game-server sign-in did not succeed; the A/B test call goes without a caller token");
    ready(std::nullopt);
    co_return;
  }
  ready(session->session()->AuthToken);
}

}  // namespace ashvale
