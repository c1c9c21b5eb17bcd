/*
 * Keeps a throttled estimate of the event points left on the board. StartTracking hooks
 * OnGameAction into the board's actions; that listener only marks the board as changed, and
 * TryUpdate later does the recount by summing PointsOf over the objects. The flag, the next
 * allowed time and the sum live in the tracker that Current() gives, so the static calls and the
 * listener share them. Without StartTracking, TryUpdate does nothing.
 */
#include "features/liveevents/QVGrindingEventPointTracker.h"

#include <cmath>
#include <string>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/QVDate.h"
#include "features/liveevents/QVEventManager.h"
#include "game/GameActionHandler.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<QVGrindingEventPointTracker>();
  return logger;
}

// Built afresh on each call, so removal relies on delegates made from the same function comparing
// equal.
GameActionHandler::ActionDelegate Listener() {
  return GameActionHandler::ActionDelegate::FromFunction(&QVGrindingEventPointTracker::OnGameAction);
}

std::vector<QVGrindingEventPointTracker::TalliedObject> BoardObjects(const PlayedBoard& board) {
  std::vector<QVGrindingEventPointTracker::TalliedObject> objects;
  // Handles that no longer resolve and objects without a definition are left out.
  for (const auto& handle : board.Registries().GetAllDrawnObjects())
    if (const DrawnObject* object = handle.Get(); object && object->Definition())
      objects.push_back({object->Definition(), object->OnAnyDeadCell()});
  return objects;
}

}  // namespace

void QVGrindingEventPointTracker::StartTracking() {
  Current().m_trackEventPoints = true;
  Current().m_mapChanged = true;
  // Zero lies before any real clock time, so the first TryUpdate passes the time test.
  Current().m_nextUpdateTimestamp = 0;
  // Added once, however often a level load starts tracking again.
  GameActionHandler::OnAction.RemoveListener(Listener());
  GameActionHandler::OnAction.AddListener(Listener());
}

void QVGrindingEventPointTracker::EndTracking() {
  Current().m_trackEventPoints = false;
  GameActionHandler::OnAction.RemoveListener(Listener());
}

void QVGrindingEventPointTracker::TryUpdate() {
  if (!Current().m_trackEventPoints || !Current().m_mapChanged) return;
  const std::int64_t now = Current().m_clock ? Current().m_clock() : QVDate::CurrentUnixTimeInS_Synced();
  if (now < Current().m_nextUpdateTimestamp) return;
  // With a tally at 1000 the next is due at 1010; a match at 1003 sets the flag again and is
  // counted by the first call from 1010 on, together with any other action in between.
  Current().m_nextUpdateTimestamp = now + updateInterval;
  Current().m_mapChanged = false;
  TallyPointValues();
}

std::int32_t QVGrindingEventPointTracker::PointsOf(const MatchObjectDefinition& definition, bool onDeadCell) {
  if (onDeadCell || definition.Strength <= 0.0f) return 0;
  if (!definition.TapBehavior || !definition.TapBehavior->IsEventCurrencyTapBehaviour()) return 0;
  const std::int32_t score = QVEventManager::GetActionRewardValue(GameActionTypeID::Activate, &definition, 1).score;
  // A score of 0 or less means no usable reward value, so the strength stands in; a strength of
  // 0.4 still gives 0.
  if (score >= 1) return score;
  // The default rounding mode rounds half to even: 2.5 gives 2, 3.5 gives 4.
  return static_cast<std::int32_t>(std::nearbyint(definition.Strength));
}

void QVGrindingEventPointTracker::TallyPointValues() {
  // Starts from zero each time, so objects gone from the board drop out of the sum.
  Current().m_eventPointsSum = 0;
  for (const TalliedObject& object : Current().m_objects ? Current().m_objects() : BoardObjects(Current().m_board))
    if (object.definition) Current().m_eventPointsSum += PointsOf(*object.definition, object.onDeadCell);
  LogAdhoc("Event points left on the board: " + std::to_string(Current().m_eventPointsSum));
}

bool QVGrindingEventPointTracker::MarksMapChanged(GameActionTypeID actionId) {
  switch (actionId) {
    case GameActionTypeID::Create:
    case GameActionTypeID::Match:
    case GameActionTypeID::Match5Plus:
    case GameActionTypeID::HealLandCell:
    case GameActionTypeID::HarvestFrom:
    case GameActionTypeID::HealDeadLandWithMatch:
    case GameActionTypeID::MatchOnDeadLand:
    case GameActionTypeID::CloudDungeon:
    case GameActionTypeID::Match5Groups:
    case GameActionTypeID::DupeJarOpened:
    case GameActionTypeID::FogUnloked:
    case GameActionTypeID::Match3: return true;
    default: return false;
  }
}

void QVGrindingEventPointTracker::OnGameAction(GameActionTypeID actionId, DrawnObject*, std::int32_t) {
  // Set, never cleared here: an action that does not count leaves an earlier mark waiting for its
  // tally.
  if (MarksMapChanged(actionId)) Current().m_mapChanged = true;
}

void QVGrindingEventPointTracker::LogAdhoc(std::string_view text) { Log().Debug(text); }

QVGrindingEventPointTracker::~QVGrindingEventPointTracker() {
  // Tests its own flag, not that of Current(), as the tracker being destroyed need not be the one
  // in use.
  if (m_trackEventPoints) GameActionHandler::OnAction.RemoveListener(Listener());
}

}  // namespace ashvale
