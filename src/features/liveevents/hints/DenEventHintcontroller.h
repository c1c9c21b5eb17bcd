#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/data/CategoryID.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "features/liveevents/hints/DenHintSearch.h"
#include "game/GameActionTypeID.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class DrawnObject;

// The den-event hints on the board: while a wishing-well goal runs it marks, after a pause, a group
// of alike objects the player could merge toward the goal, with one effect per object (at most
// maximumActiveHints). A merge removes the marks and starts the pause again; a new goal or its end
// removes them too. Searches only while no mark shows, at most once per delay, and only for a goal
// of a category or a chain.
class DenEventHintcontroller final : public platform::Component {
 public:
  using GoalConfig = QVEventWishingWell::GoalConfig;

  static constexpr const char* kTemplateName = "DenHintController";

  // What the controller asks of the live events; the defaults are theirs. Tests replace them.
  struct Services {
    // The player is in the event's level and the event is playable.
    std::function<bool()> inPlayableEventLevel;
    // The wishing well's active goal with the player's record; false without one.
    std::function<bool(const GoalConfig*& goal, std::optional<LeaderboardRecordMetadata>& record)> activeGoal;
    // The record's goal is over (no record, no end time, or past it).
    std::function<bool(const std::optional<LeaderboardRecordMetadata>& record)> goalExpired;
    // The object lists of the board played; none: no board. Left empty: those of the board below.
    std::function<const DenHintSearch::ObjectLists*()> objectLists;
    // The board the game plays (the game's board context unless given).
    PlayedBoard board;
  };
  static void SetServices(Services services);
  static const Services& GetServices();

  DenEventHintcontroller() : platform::Component(platform::Ticks::Update) {}

  // Template fields.
  float delay = 3.0f;
  std::string hintEffect;
  std::int32_t maximumActiveHints = 3;

  CategoryID goalCategory = CategoryID::ANY;
  std::string goalChain;

  void SetGoalVariables(const GoalConfig& goal, const std::optional<LeaderboardRecordMetadata>& record);
  void ResetHints(GameActionTypeID action, DrawnObject* target, std::int32_t count);
  void RemoveAllEffects();
  // One search-and-mark pass, then the wait.
  platform::Routine ShowDenHints();

  const std::vector<std::vector<DrawnObject*>>& HintObjects() const { return _hintObjects; }
  const std::vector<platform::Handle<DrawnObject>>& Targets() const { return targets; }
  std::size_t ActiveEffectCount() const;
  bool RoutineRunning() const { return _routine.IsRunning(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  platform::Routine HintSequence();
  void StartHintSequence();

  std::optional<LeaderboardRecordMetadata> _metadata;
  std::vector<std::vector<DrawnObject*>> _hintObjects;
  std::vector<platform::Handle<DrawnObject>> targets;
  std::vector<platform::Handle<platform::GameObject>> activeEffects;
  platform::RoutineHandle _routine;
  bool _subscribed = false;
};

// "DenHintController" (the controller with its pause, mark limit and effect) and its effect.
void RegisterDenHintTemplates(platform::Engine& engine);

}  // namespace ashvale
