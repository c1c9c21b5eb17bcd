// The dragon: its definition and targets, the Being overrides, interruption, travel and missions.
// Its per-frame state machine and the work it does sit in MonsterStates.cpp, above the modules
// they drive (MonsterAnim, MonsterWorkTargets).

#include "game/creatures/Monster.h"

#include <cmath>
#include <limits>
#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Component_Constructible.h"
#include "board/Component_RotatesWithMovement.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "game/creatures/Component_ProjectileLauncher.h"
#include "game/creatures/DragonIntent.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/MonsterDefinition.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

bool InAHomeArea(const DrawnObject& object) {
  return object.Context().Game().InAHomeArea();
}

}  // namespace

// Gives the dragon its own idle range of 2.5 to 5.5 seconds in place of whatever timer the base
// set up.
Monster::Monster() : m_userCampIntent(std::make_unique<DragonIntent>()) {
  m_idleTimer = Timer(k_idleTimeMin, k_idleTimeMax);
}

// Defined here because the header only forward-declares DragonIntent, and a unique_ptr needs the
// complete type to delete it.
Monster::~Monster() = default;

const MonsterDefinition* Monster::MonsterDef() const {
  const MatchObjectDefinition* definition = Definition();
  return definition != nullptr ? definition->AsMonsterDef() : nullptr;
}

// Decided by dragon power, not by the type of the definition, so it can differ from whether
// MonsterDef returns one.
bool Monster::IsDragon() const {
  const MatchObjectDefinition* definition = Definition();
  return definition != nullptr && definition->HasDragonPower();
}

DrawnObject* Monster::EnemyTarget() const {
  DrawnObject* target = ActionTarget();
  return target != nullptr && target->IsAnEnemy() ? target : nullptr;
}

float Monster::FrameSeconds() const {
  return static_cast<float>(engine().clock().deltaTime());
}

// The handler is fetched on first use and then kept. While the homes service gives none, each call
// asks again and returns one inert-by-default object shared by all dragons, so callers can use the
// reference without a check.
AMonsterSleepBehaviourHandler& Monster::MonsterSleepBehaviourHandler() {
  if (!m_sleepBehaviour) m_sleepBehaviour = Creatures().Homes().GetSleepBehaviour(*this);
  static AMonsterSleepBehaviourHandler none;
  return m_sleepBehaviour ? *m_sleepBehaviour : none;
}

// ---------------------------------------------------------------------------------------------
// Being overrides

void Monster::SetToIdle() {
  Being::SetToIdle();
  // The harvest meter belongs to the Harvest state; its progress bar is detached before the meter
  // is dropped, since afterwards there is nothing left to detach it through.
  if (m_harvestMeter) {
    m_harvestMeter->DetachProgressBar();
    m_harvestMeter.reset();
  }
  MonsterState = MonsterStateID::Idle;
  // Going idle also ends a player's order, and with it the faster movement of UserDirectedSpeed.
  AutonomyLevel = AutonomyLevelID::Autonomous;
}

void Monster::SetToWander() {
  Being::SetToWander();
  MonsterState = MonsterStateID::Wander;
}

float Monster::GetWanderSpeed() const {
  float speed = WalkSpeed() * BeingDefinition::k_WanderSpeedFactor;
  // The speed-up needs the Wander state, camp autonomy off, and either a home area or the resource
  // collection event. It is a factor of 15, so a wander speed of 1.3 becomes 19.5.
  if (MonsterState == MonsterStateID::Wander && !Creatures().CampAutonomyOn() &&
      (InAHomeArea(*this) || Creatures().InAnEventArea_Type1_ResourceCollection()))
    speed *= k_ultrafastSpeedMultiplier;
  return speed;
}

float Monster::WalkSpeed() const {
  const BeingDefinition* definition = BeingDef();
  return definition != nullptr ? definition->WalkSpeed() : 0.0f;
}

// An order from the player makes the dragon five times as fast: 2.0 becomes 10.0.
float Monster::UserDirectedSpeed(float speed) const {
  return AutonomyLevel == AutonomyLevelID::UserDirected ? speed * k_userDirectedMoveSpeedMultiplier : speed;
}

void Monster::CarryAndDrop(DrawnObject& carryObject) {
  MonsterState = MonsterStateID::DropItem;
  Being::CarryAndDrop(carryObject);
  // Only this pause is shorter: the idle pause itself keeps its range.
  m_idleTimer.TimeTravelTo(Globals::Random(k_idleTimeJustHarvestedMin, k_idleTimeJustHarvestedMax));
}

// Returns false, with the state left as it was, for a dragon asleep, relaxing or on a mission. The
// working states first run their own stop method and then share the reset to idle at the end.
bool Monster::SetToIdleIfInterruptible(bool allowForceDropOfItem) {
  switch (MonsterState) {
    case MonsterStateID::Sleep:
    case MonsterStateID::Relax:
    case MonsterStateID::OnDragonMission:
      return false;
    case MonsterStateID::Attack:
      StopAttacking();
      break;
    case MonsterStateID::Harvest:
      StopHarvesting();
      break;
    case MonsterStateID::Build:
      StopBuilding();
      break;
    case MonsterStateID::WorkOn:
      StopWorkingOn();
      break;
    case MonsterStateID::DropItem:
      // With allowForceDropOfItem false the drop is not even attempted, so a carrying dragon goes
      // on carrying. With it true, a failed drop also leaves the dragon in DropItem.
      if (!allowForceDropOfItem || !TryForceDropCarriedItem(false)) return false;
      break;
    case MonsterStateID::Idle:
    case MonsterStateID::Wander:
      break;
  }
  SetToIdle();
  return true;
}

void Monster::Save_TryForceAllMonstersToIdle() {
  // Handles may have outlived their dragon, hence the null test. Passing false means that a dragon
  // carrying an item is left to finish.
  for (const auto& handle : Monsters())
    if (Monster* monster = handle.Get()) monster->SetToIdleIfInterruptible(false);
}

void Monster::ForceSleep() {
  // InAHome is also true for a dragon still walking to its home, so the homes service is asked
  // whether it is really inside. For one still on its way the idle request is refused, as its
  // state is Sleep or Relax, but the sleep request is made all the same.
  if (!InAHome() || !Creatures().Homes().IsInsideAHome(*this)) {
    SetToIdleIfInterruptible(true);
    MonsterSleepBehaviourHandler().TrySendToSleep(*this);
    return;
  }
  // A relaxer inside a home becomes one of its sleepers.
  Creatures().Homes().MakeRelaxerASleeper(*this);
}

eSleepRelaxRequestResponse Monster::TrySendToRelax() {
  return MonsterSleepBehaviourHandler().TrySendToRelax(*this);
}

void Monster::DEBUG_TrySendToSleep() {
  MonsterSleepBehaviourHandler().TrySendToSleep(*this);
}

Component_MonsterHome* Monster::HomeCurrentlyInside() const {
  return m_homeCurrentlyInside.Get();
}

void Monster::SetHomeCurrentlyInside(platform::Handle<Component_MonsterHome> home) {
  m_homeCurrentlyInside = std::move(home);
}

// The first half of a home visit: this sets the target with the dragon en route, and SetInsideHome
// later repeats target and state with the sub-state switched to using the object. InAHome is true
// from here on, not only after arrival.
void Monster::SetHomeAsTarget(DrawnObject& home, HomeEnterReasonID reason) {
  m_actionTarget = platform::Handle<DrawnObject>(&home);
  MonsterState = reason == HomeEnterReasonID::Sleep ? MonsterStateID::Sleep : MonsterStateID::Relax;
  BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::EnRoute;
  AutonomyLevel = AutonomyLevelID::Autonomous;
}

void Monster::SetInsideHome(DrawnObject& home, HomeEnterReasonID reason) {
  m_actionTarget = platform::Handle<DrawnObject>(&home);
  MonsterState = reason == HomeEnterReasonID::Sleep ? MonsterStateID::Sleep : MonsterStateID::Relax;
  BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::UsingObject;
}

// The home object is recorded before the state changes; the dragon then leaves Sleep or Relax for
// Wander or Idle, so InAHome turns false.
void Monster::ExitedHome(bool setToWander, DrawnObject* homeObject) {
  m_beingHomeObject = platform::Handle<DrawnObject>(homeObject);
  if (setToWander)
    SetToWander();
  else
    SetToIdle();
}

void Monster::TravelOffGrid() {
  const Board* board = GetBoard();
  if (board == nullptr) return;
  const platform::Vector2 destination = board->GetRandomOffGridPosition(1.0f);
  // SetToIdle must come first, because it sets the state to Idle and would undo the Wander set
  // below. The state is assigned directly rather than through SetToWander, so that the base
  // class's wander setup does not run on top of the chosen destination.
  SetToIdle();
  m_travelDestination = destination;
  MonsterState = MonsterStateID::Wander;
  BeingSubState_DropItemState = BeingSubState_DropItemID::EnRoute;
}

void Monster::SetToOnDragonMission() {
  // Calls the base version on purpose: the override would set MonsterState to Idle, and the
  // InAHome test below, which reads that state, would then miss a dragon that is in a home.
  Being::SetToIdle();
  TryForceDropCarriedItem(true);
  if (InAHome()) {
    Creatures().Homes().ForceDragonOutOfHome(*this, HomeExitMovementID::OverlapHome, false, true);
    RefreshWorkCapacity(0);
  }
  SetActiveState(false);
  // Set only after the home has been dealt with, since InAHome depends on the old state. From here
  // SetToIdleIfInterruptible refuses the dragon until it returns.
  MonsterState = MonsterStateID::OnDragonMission;
  RootObject().SetActive(false);
}

void Monster::ReturnFromDragonMission() {
  // Uses SetToIdle directly, because SetToIdleIfInterruptible would refuse a dragon whose state is
  // OnDragonMission. The state is already Idle when the root object becomes active again.
  SetToIdle();
  RootObject().SetActive(true);
}

}  // namespace ashvale
