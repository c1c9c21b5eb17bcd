/*
 * Waits, looks for objects the player could merge toward the running goal, and hangs an effect on
 * some of them. Update polls the goal and stores it in goalCategory, goalChain and _metadata; the
 * HintSequence routine reads these after a pause and calls ShowDenHints, which fills targets and
 * activeEffects. A non-empty activeEffects holds off the next search, so RemoveAllEffects is what
 * lets hints appear again. The goal, the event's state and the object lists come through one set
 * of services shared by the controllers.
 */
#include "features/liveevents/hints/DenEventHintcontroller.h"

#include <algorithm>
#include <utility>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/hints/DenHintSearch.h"
#include "game/GameActionHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

using Listener = platform::SerialEvent<GameActionTypeID, DrawnObject*, std::int32_t>::Listener;

DenEventHintcontroller::Services DefaultServices(const PlayedBoard& board) {
  DenEventHintcontroller::Services services;
  services.board = board;
  services.inPlayableEventLevel = [] { return QVEventManager::IsPlayerInEventLevelAndEventIsPlayable(); };
  services.activeGoal = [](const QVEventWishingWell::GoalConfig*& goal,
                           std::optional<LeaderboardRecordMetadata>& record) {
    return QVEventWishingWell::TryGetActiveGoalConfig(goal, record);
  };
  services.goalExpired = [](const std::optional<LeaderboardRecordMetadata>& record) {
    return QVEventWishingWell::IsWishingWellGoalExpired(record);
  };
  services.objectLists = [board]() -> const DenHintSearch::ObjectLists* {
    return &board.Registries().drawnObjectLists;
  };
  return services;
}

DenEventHintcontroller::Services& Installed() {
  static DenEventHintcontroller::Services services = DefaultServices(PlayedBoard());
  return services;
}

std::string CategoryText(CategoryID category) {
  return std::to_string(static_cast<std::int32_t>(category));
}

}  // namespace

void DenEventHintcontroller::SetServices(Services services) {
  // Taken before the move below, while services.board still holds the caller's board, so a default
  // objectLists reads that board and not the one installed earlier.
  Services defaults = DefaultServices(services.board);
  Services& installed = Installed();
  installed = std::move(services);
  if (!installed.inPlayableEventLevel) installed.inPlayableEventLevel = std::move(defaults.inPlayableEventLevel);
  if (!installed.activeGoal) installed.activeGoal = std::move(defaults.activeGoal);
  if (!installed.goalExpired) installed.goalExpired = std::move(defaults.goalExpired);
  if (!installed.objectLists) installed.objectLists = std::move(defaults.objectLists);
}

const DenEventHintcontroller::Services& DenEventHintcontroller::GetServices() {
  return Installed();
}

void DenEventHintcontroller::Awake() {
  GameActionHandler::OnAction.AddListener(Listener::Bind<&DenEventHintcontroller::ResetHints>(this));
  _subscribed = true;
}

void DenEventHintcontroller::OnEnable() {
  StartHintSequence();
}

void DenEventHintcontroller::OnDisable() {
  RemoveAllEffects();
  StopAllRoutines();
}

void DenEventHintcontroller::OnDestroy() {
  // The subscription lasts from Awake to here, also while the object is disabled, so a merge can
  // reach ResetHints on an inactive object.
  if (_subscribed)
    GameActionHandler::OnAction.RemoveListener(Listener::Bind<&DenEventHintcontroller::ResetHints>(this));
  _subscribed = false;
  RemoveAllEffects();
}

void DenEventHintcontroller::StartHintSequence() {
  if (_routine.IsRunning()) return;
  _routine = StartRoutine(HintSequence());
}

void DenEventHintcontroller::Update() {
  const Services& services = GetServices();
  const GoalConfig* goal = nullptr;
  std::optional<LeaderboardRecordMetadata> record;
  if (services.activeGoal(goal, record) && goal) SetGoalVariables(*goal, record);
  // The goal can run out without a new one taking its place, so marks still showing are checked
  // against the stored record.
  if (!activeEffects.empty() && services.goalExpired(_metadata)) RemoveAllEffects();
}

void DenEventHintcontroller::SetGoalVariables(const GoalConfig& goal,
                                              const std::optional<LeaderboardRecordMetadata>& record) {
  const std::string chain = goal.ActionParams.Chain.value_or(std::string());
  // Update passes the goal in again and again; without this return the marks would be removed as
  // soon as they were made. A missing chain counts as an empty one.
  if (goal.ActionParams.Category == goalCategory && chain == goalChain) return;
  goalCategory = goal.ActionParams.Category;
  goalChain = chain;
  _metadata = record;
  // The running pause is not restarted: a new goal that comes 3 seconds into a 4 second pause can
  // be searched for 1 second later.
  RemoveAllEffects();
}

void DenEventHintcontroller::ResetHints(GameActionTypeID action, DrawnObject* /*target*/, std::int32_t /*count*/) {
  if (action != GameActionTypeID::Match) return;
  // The old loop is stopped first, so that two do not run side by side; the new one begins with
  // its pause. With a delay of 4, a merge 3 seconds into the wait puts the next search 4 seconds
  // after that merge.
  StopAllRoutines();
  RemoveAllEffects();
  // An inactive object gets its loop from OnEnable instead.
  if (gameObject().activeInHierarchy()) _routine = StartRoutine(HintSequence());
}

void DenEventHintcontroller::RemoveAllEffects() {
  // The effects hang under the marked objects and may be gone with them, so a handle can be empty
  // here.
  for (const auto& effect : activeEffects)
    if (platform::GameObject* object = effect.Get()) engine().Destroy(object);
  activeEffects.clear();
  targets.clear();
}

std::size_t DenEventHintcontroller::ActiveEffectCount() const {
  return static_cast<std::size_t>(std::count_if(activeEffects.begin(), activeEffects.end(),
                                                [](const auto& effect) { return effect.Get() != nullptr; }));
}

platform::Routine DenEventHintcontroller::HintSequence() {
  while (true) {
    co_await platform::WaitForSeconds{delay};
    const Services& services = GetServices();
    // A goal by chain carries the category ANY: only a goal of neither category nor chain has
    // nothing to hint.
    const bool hasGoal = goalCategory != CategoryID::ANY || !goalChain.empty();
    // After a pass that found a group the next test comes two delays later, one waited in
    // ShowDenHints and one here; after a pass without candidates it comes after one.
    if (services.inPlayableEventLevel() && !services.goalExpired(_metadata) && activeEffects.empty() && hasGoal)
      co_await ShowDenHints();
  }
}

platform::Routine DenEventHintcontroller::ShowDenHints() {
  platform::EngineLog::Log("HINTS: Generating Hints for " + CategoryText(goalCategory) + " or " + goalChain);
  _hintObjects.clear();
  targets.clear();
  const DenHintSearch::ObjectLists* lists = GetServices().objectLists();
  DenHintSearch::Result found = lists ? DenHintSearch::Find(*lists, goalCategory, goalChain) : DenHintSearch::Result{};
  _hintObjects = std::move(found.candidates);
  // Find gives targets whenever it gives candidates, so past this return found.targets.front()
  // exists.
  if (_hintObjects.empty()) {
    platform::EngineLog::Log("HINTS: no valid hints");
    co_return;
  }
  for (DrawnObject* object : found.targets) targets.emplace_back(object);
  platform::EngineLog::Log("HINTS: Targets are " + found.targets.front()->gameObject().Name() + " and we have " +
                           std::to_string(found.targets.size()) + " of them");
  // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
  // count. With a limit of 3, 5 targets get 3 marks and 2 targets get 2.
  const std::size_t marks = std::min(static_cast<std::size_t>(std::max(maximumActiveHints, 0)), found.targets.size());
  for (std::size_t i = 0; i < marks && !hintEffect.empty(); ++i) {
    DrawnObject* object = found.targets[i];
    platform::GameObject& root = object->Root();
    platform::GameObject* effect = engine().InstantiateTemplate(hintEffect, &root.transform());
    if (!effect) continue;
    effect->transform().SetPosition(root.transform().position());
    activeEffects.emplace_back(effect);
  }
  co_await platform::WaitForSeconds{delay};
}

void RegisterDenHintTemplates(platform::Engine& engine) {
  static constexpr const char* kEffect = "ParticleRoot_DenHint";
  // Names already registered are left alone, so a repeated call changes nothing. The effect's
  // template adds nothing to its object.
  if (!engine.HasTemplate(kEffect)) engine.RegisterTemplate(kEffect, [](platform::GameObject&) {});
  if (!engine.HasTemplate(DenEventHintcontroller::kTemplateName)) {
    engine.RegisterTemplate(DenEventHintcontroller::kTemplateName, [](platform::GameObject& root) {
      auto* controller = root.AddComponent<DenEventHintcontroller>();
      // A pause of a few seconds between hints, and at most three marks.
      controller->delay = 4.0f;
      controller->maximumActiveHints = 3;
      controller->hintEffect = kEffect;
    });
  }
}

}  // namespace ashvale
