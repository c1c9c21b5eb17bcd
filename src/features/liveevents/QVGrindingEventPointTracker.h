#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "game/GameActionTypeID.h"
#include "game/PlayedBoard.h"

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;

// In a grinding event's level: a running estimate of the event points still lying on the board as
// event-currency objects, recounted at most every updateInterval seconds and only after a board
// action that can change it. While tracking, every analytics event carries the sum as
// "event_level_points_left". A member of the game context (its calls reach the context in use);
// main thread only; nothing is saved.
class QVGrindingEventPointTracker {
 public:
  // The tracker the calls reach: the game context's in use, else the process one.
  static QVGrindingEventPointTracker& Current() { return ContextSlot<QVGrindingEventPointTracker>::Current(); }
  QVGrindingEventPointTracker() = default;
  // A tracker still tracking stops listening to the board's actions.
  ~QVGrindingEventPointTracker();
  QVGrindingEventPointTracker(const QVGrindingEventPointTracker&) = delete;
  QVGrindingEventPointTracker& operator=(const QVGrindingEventPointTracker&) = delete;

  static constexpr std::int64_t updateInterval = 10;

  // One board object as the tally reads it.
  struct TalliedObject {
    const MatchObjectDefinition* definition = nullptr;
    bool onDeadCell = false;
  };
  using ObjectSource = std::function<std::vector<TalliedObject>()>;
  using Clock = std::function<std::int64_t()>;

  static std::int32_t EventPointsSum() { return Current().m_eventPointsSum; }
  static bool TrackEventPoints() { return Current().m_trackEventPoints; }
  static bool MapChanged() { return Current().m_mapChanged; }

  // On and dirty: the next TryUpdate tallies at once. Listens to the board's actions.
  static void StartTracking();
  // Off; the last sum stays readable but is no longer reported.
  static void EndTracking();
  // The level's per-frame step: a tally when tracking, dirty and the next time has come.
  static void TryUpdate();
  static void TallyPointValues();
  static void OnGameAction(GameActionTypeID actionId, DrawnObject* target, std::int32_t actionCount);
  // Whether the action can change the event points on the board.
  static bool MarksMapChanged(GameActionTypeID actionId);
  // The points of one object: none on a dead cell, without strength or without an event-currency
  // tap; else its Activate points when at least 1, else its strength rounded half to even.
  static std::int32_t PointsOf(const MatchObjectDefinition& definition, bool onDeadCell);
  static void LogAdhoc(std::string_view text);

  // The board whose objects the tally counts (the game's board context until one is given): the
  // installing context's board.
  static void UseBoard(PlayedBoard board) { Current().m_board = std::move(board); }
  // The board's objects (none: those of the board given) and the synced Unix seconds (none:
  // QVDate::CurrentUnixTimeInS_Synced) of this tracker; tests set their own.
  void SetObjectSource(ObjectSource source) { m_objects = std::move(source); }
  void SetClock(Clock clock) { m_clock = std::move(clock); }

 private:
  std::int32_t m_eventPointsSum = 0;
  bool m_trackEventPoints = false;
  bool m_mapChanged = false;
  std::int64_t m_nextUpdateTimestamp = 0;
  PlayedBoard m_board;
  ObjectSource m_objects;
  Clock m_clock;
};

}  // namespace ashvale
