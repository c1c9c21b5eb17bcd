#include "host/CampErrandRunner.h"

#include "board/DragAndDropTypes.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/MasterObjectMover.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Input.h"

namespace ashvale::host {

void CampErrandRunner::Start(CampFeatureOffer offer) {
  m_errand = std::move(offer.errand);
  m_feature = std::move(offer.feature);
  m_action = std::move(offer.action);
  m_secondsLeft = offer.seconds;
  m_settleLeft = kSettleSeconds;
  m_piece.reset();
  // What the merging held is let go, as a player's tap on empty ground does.
  if (Game::Instance() && Game::Instance()->CurrentLevel()) MasterObjectMover::Instance().DeselectActiveObject(FromObjectDeselect::No);
  m_waitLogged.clear();
}

std::optional<CampErrandRunner::Report> CampErrandRunner::End(std::string givenUp) {
  Report report{m_feature, m_action, m_errand ? m_errand->Outcome() : std::string(), std::move(givenUp)};
  m_errand.reset();
  m_piece.reset();
  return report;
}

std::optional<CampErrandRunner::Report> CampErrandRunner::Step(platform::Input& input, double dt) {
  if (!m_errand) return std::nullopt;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return End("the game is not running");
  m_secondsLeft -= dt;
  if (m_secondsLeft < 0.0) {
    // The errand's finger may be down mid-drag: it is lifted, so the merging that resumes starts clean.
    for (const platform::Touch& touch : input.touches())
      if (touch.fingerId == CampErrand::kErrandFinger) input.Release(CampErrand::kErrandFinger);
    const std::string_view awaited = m_piece ? m_piece->Awaiting() : std::string_view();
    return End(awaited.empty() ? std::string("it took too long")
                               : "waited too long for " + std::string(awaited));
  }
  if (m_settleLeft > 0.0) {
    m_settleLeft -= dt;
    return std::nullopt;
  }
  if (!m_piece || m_piece->Done()) {
    // A piece's last touch is taken by the input before the next piece is asked for: the errand
    // looks at the screen the touches made.
    if (m_piece && (input.PendingSteps() > 0 || input.touchCount() > 0)) return std::nullopt;
    const std::optional<std::string> next = m_errand->NextTouches();
    if (!next) return End({});
    platform::TouchScriptParseResult parsed = platform::ParseTouchScript(*next);
    if (!parsed.script) {
      platform::EngineLog::LogError("Session: the " + m_feature + " errand's touches do not read: " + parsed.message);
      return End("its touches do not read");
    }
    m_piece.emplace(std::move(*parsed.script), ScreenPointOfScriptPoint, [] { return true; });
    m_piece->SetUIPathToScreen([engine](std::string_view path) { return ScreenPointOfUIPath(*engine, path); });
    m_piece->SetUIPathShown(
        [this, engine](std::string_view path) { return UIPathReadyForTap(*engine, path, m_waitLogged); });
  }
  m_piece->Feed(input, dt);
  return std::nullopt;
}

}  // namespace ashvale::host
