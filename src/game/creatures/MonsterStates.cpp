// The dragon's behaviour: the per-frame state machine, the autonomous choice, and the harvest,
// build, work, attack and home updates, which drive the animation and work-target modules that take
// the dragon.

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
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterAnim.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterWorkTargets.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

bool InAHomeArea(const DrawnObject& object) {
  return object.Context().Game().InAHomeArea();
}

}  // namespace

// Lets a dragon that drops a building site by itself go straight on to build it. A drop forced by
// the player leaves the dragon's state alone, and so does an item that is no site or cannot be
// reserved.
void Monster::JustDroppedCarryItem(DrawnObject& carryItem, bool wasForcedByPlayerInteraction) {
  if (wasForcedByPlayerInteraction) return;
  if (carryItem.gameObject().GetComponent<Component_Constructible>() == nullptr) return;
  // Reserving comes before any field changes, so a refusal leaves the dragon as it was.
  if (!MonsterWorkTargets::TryReserveForBuild(carryItem, *this)) return;
  m_actionTarget = platform::Handle<DrawnObject>(&carryItem);
  MonsterState = MonsterStateID::Build;
  BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::EnRoute;
  AutonomyLevel = AutonomyLevelID::Autonomous;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void Monster::Update() {
  DrawnObject::Update();
  const BoardServices& services = Context().Services();
  // The base update above runs even while paused; the dragon's own behaviour needs a current
  // level, a running simulation and an idle match state.
  if (!services.HasCurrentLevel() || services.IsSimulationPaused()) return;
  if (MatchState() != MatchStateID::Idle) return;
  MonsterUpdate();
}

void Monster::MonsterUpdate() {
  s_playedUserDirectedFeedbackThisFrame = false;
  switch (MonsterState) {
    case MonsterStateID::Idle:
      Update_Idle();
      break;
    case MonsterStateID::Attack:
      Update_Attack();
      break;
    case MonsterStateID::Harvest:
      Update_Harvest();
      break;
    case MonsterStateID::Build:
      Update_Build();
      break;
    case MonsterStateID::WorkOn:
      Update_WorkOn();
      break;
    case MonsterStateID::DropItem:
      BeingUpdate_DropItem();
      break;
    case MonsterStateID::Wander:
      BeingUpdate_Wander();
      break;
    case MonsterStateID::Sleep:
      Update_SleepOrRelax(HomeEnterReasonID::Sleep);
      break;
    case MonsterStateID::Relax:
      Update_SleepOrRelax(HomeEnterReasonID::Relax);
      break;
    // A dragon on a mission takes no step here, so nothing in this switch brings it out of that
    // state.
    case MonsterStateID::OnDragonMission:
      break;
  }
}

void Monster::Update_Idle() {
  if (!Cheat_AllAutonomyOn) return;
  m_idleTimer.Update(FrameSeconds());
  // The timer also runs while the dragon is selected or highlighted, so one let go after the timer
  // is done chooses on its next idle update.
  if (!Selected() && Highlight() == nullptr && m_idleTimer.Done()) ChooseAnAutonomousAction();
}

// ---------------------------------------------------------------------------------------------
// The autonomous choice

void Monster::ChooseAnAutonomousAction() {
  const std::vector<DrawnObject*> enemies = GetPotentialEnemyTargets();
  if (!enemies.empty()) {
    if (DrawnObject* closest = GetClosestEnemy(*this, enemies)) InitiateAttackOn(*closest);
    // Having enemies in range ends the choice here, so a dragon does not go to sleep or start work
    // beside one.
    return;
  }
  MonsterServices& services = Creatures();
  const bool home = InAHomeArea(*this);
  bool chosen = false;
  // Homes are asked for in a home area only. ValueNotSet and HomeNotFound both count as not chosen
  // and let the search go on.
  if (home) chosen = MonsterSleepBehaviourHandler().TrySleepBehaviour(*this) == eSleepRelaxRequestResponse::Success;
  if (!services.CampAutonomyOn()) {
    // With camp autonomy off, the dragon starts no work by itself in a home area or a
    // resource-collection event. In other places it still goes on to build or harvest.
    if (home || chosen || services.InAnEventArea_Type1_ResourceCollection()) return;
  } else if (chosen) {
    return;
  }

  const MonsterDefinition* definition = MonsterDef();
  const bool builder = definition != nullptr && definition->MonsterType == MonsterTypeID::Builder;
  // A builder skips the chance draw. The reservation is the last condition, so no site is taken
  // unless the cheaper tests have passed.
  if ((builder || Globals::Chance(k_buildChanceForNonBuilder)) &&
      MonsterWorkTargets::BuildingAvailableForWork(Registries()) &&
      MonsterWorkTargets::TryReserveABuildTarget(*this, AutonomyLevelID::Autonomous))
    return;

  // The general cap on harvesters holds everywhere. The stricter one, which allows no second
  // harvester, is added only in a home area while the total dragon power is exactly 2.
  if (definition != nullptr && definition->Harvests && !HarvesterCapHit() &&
      (!home || Registries().TotalDragonPower != 2 || !HarvesterCapForHomeStartHit())) {
    const Board* board = GetBoard();
    // A full board shows the hint and skips the search, and the dragon then falls through to the
    // filler action.
    if (board != nullptr && board->BoardTooFullForBeingToHarvest()) {
      services.ShowRedInfoText(*this, services.LocalisedTerm(k_infoNeedMoreSpace));
    } else if (TryFindHarvestTarget()) {
      return;
    }
  }
  PickFillerAction();
}

void Monster::PickFillerAction() {
  // Over a dead tile the dragon idles unless the chance draw lets it wander; elsewhere it wanders
  // without a draw.
  if (IsOverDeadTile() && !Globals::Chance(k_wanderChanceIfOverDeadTiles)) {
    SetToIdle();
    return;
  }
  SetToWander();
}

bool Monster::HarvesterCapHit() {
  // Dragons in DropItem count too, because a successful harvest goes on to carrying and dropping.
  // With 3 allowed, 2 harvesting and 1 dropping reach the cap.
  return CountNumInState(MonsterStateID::Harvest) + CountNumInState(MonsterStateID::DropItem) >=
         NumConcurrentHarvestersAllowed();
}

bool Monster::HarvesterCapForHomeStartHit() {
  return CountNumInState(MonsterStateID::Harvest) + CountNumInState(MonsterStateID::DropItem) > 0;
}

// ---------------------------------------------------------------------------------------------
// Attack

std::vector<DrawnObject*> Monster::GetPotentialEnemyTargets() const {
  std::vector<DrawnObject*> targets;
  for (const auto& handle : Enemy::Enemies())
    if (Enemy* enemy = handle.Get(); enemy != nullptr && CanAutonomouslyAttack(*enemy)) targets.push_back(enemy);
  // Breakables are looked at only when no enemy can be attacked, so enemies take precedence even
  // over a nearer breakable.
  if (!targets.empty()) return targets;
  for (const auto& handle : Registries().livingDragonBreakables)
    if (DrawnObject* object = handle.Get(); object != nullptr && CanAutonomouslyAttack(*object))
      targets.push_back(object);
  return targets;
}

DrawnObject* Monster::GetClosestEnemy(const Monster& from, const std::vector<DrawnObject*>& list) {
  DrawnObject* closest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (DrawnObject* object : list) {
    if (object == nullptr) continue;
    const float dx = object->X() - from.X();
    const float dy = object->Y() - from.Y();
    // The squared distance is enough for comparing and saves the root: offsets (3, 4) give 25 and
    // beat (0, 6) with 36. On a tie the earlier entry stays. The result is null if the list holds
    // no object.
    const float distance = dx * dx + dy * dy;
    if (distance < best) {
      best = distance;
      closest = object;
    }
  }
  return closest;
}

bool Monster::CanAutonomouslyAttack(const DrawnObject& target) const {
  if (target.IsAnEnemy()) {
    if (!target.BeingIsAttackable()) return false;
  } else if (!MonsterWorkTargets::AvailableForGeneralUse(target)) {
    return false;
  }
  const BeingDefinition* definition = BeingDef();
  const float range = definition != nullptr ? definition->AttackInitiationRange : 0.0f;
  // The range is a square around the dragon, not a circle: with a range of 3, a target 2.9 away on
  // both axes qualifies although it is about 4.1 away. Without a definition the range is 0 and the
  // strict comparison refuses every target.
  return std::fabs(target.X() - X()) < range && std::fabs(target.Y() - Y()) < range;
}

// Sets the target and the opening sub-state together, since Update_Attack reads both on the next
// update. The launcher started here is stopped again in StopAttacking.
void Monster::InitiateAttackOn(DrawnObject& enemy) {
  SetFlipTarget(&enemy);
  MonsterState = MonsterStateID::Attack;
  BeingSubstate_InBattleState = BeingSubstate_InBattleID::GetIntoPosition;
  m_actionTarget = platform::Handle<DrawnObject>(&enemy);
  if (Component_ProjectileLauncher* launcher = ProjectileLauncher()) launcher->StartShootingAt(enemy);
  ChooseDesiredAttackPosition();
}

void Monster::Update_Attack() {
  DrawnObject* target = ActionTarget();
  if (BadActionTarget() || target == nullptr) {
    // StopAttacking comes before SetToIdle because it still needs the action target to sign off
    // from it; it copes with a target that is already gone.
    StopAttacking();
    SetToIdle();
    return;
  }
  const BeingDefinition* definition = BeingDef();
  const float fast = definition != nullptr ? definition->FastSpeed() : 0.0f;
  switch (BeingSubstate_InBattleState) {
    case BeingSubstate_InBattleID::GetIntoPosition:
      BeingUpdate_Attack_GetIntoPosition(*target, fast);
      break;
    case BeingSubstate_InBattleID::JustArrivedAtTarget:
      target->Attackers_DragonStartedAttacking();
      // The sub-state moves on in the same step, so one arrival is reported to the target once.
      BeingSubstate_InBattleState = BeingSubstate_InBattleID::Attacking;
      break;
    case BeingSubstate_InBattleID::Attacking:
      BeingUpdate_Attack_Attacking(fast);
      break;
    case BeingSubstate_InBattleID::NONE:
      SetToIdle();
      break;
  }
}

void Monster::StopAttacking() {
  if (DrawnObject* target = ActionTarget(); target != nullptr && target->HasDragonAttackers())
    target->Attackers_DragonFinishedAttacking();
  ClearFlipTarget();
  if (DrawnObject* target = ActionTarget(); target != nullptr && ProjectileLauncher() != nullptr)
    ProjectileLauncher()->StopShootingAt(*target);
}

// ---------------------------------------------------------------------------------------------
// Harvest

bool Monster::TryFindHarvestTarget() {
  const DragonIntent& intent = UserCampIntent();
  if (intent.ItemsAvailableForIntent(Context(), MonsterStateID::Harvest)) {
    DrawnObject* target = intent.Target.Get();
    if (target != nullptr && target->Verify() &&
        MonsterWorkTargets::TryReserveForHarvest(*target, *this, AutonomyLevelID::Autonomous)) {
      InitiateHarvestOnReservedObject(*target, AutonomyLevelID::Autonomous);
      return true;
    }
    if (const auto* list = Registries().drawnObjectLists.Find(intent.TargetDef))
      if (TryFindHarvestTarget_Shuffled(*list)) return true;
  }
  return TryFindHarvestTarget_Shuffled(Registries().harvestables);
}

bool Monster::TryFindHarvestTarget_Shuffled(const std::vector<platform::Handle<DrawnObject>>& list) {
  // Taken out while walked, so a choice made inside the walk shuffles into lists of its own.
  std::vector<platform::Handle<DrawnObject>> scratch = std::move(m_shuffleScratch);
  std::vector<platform::Handle<DrawnObject>> shuffled = std::move(m_shuffled);
  Globals::RandomizedListCopy(list, scratch, shuffled);
  const bool found = TryFindHarvestTarget_FromList(shuffled);
  // Clearing drops the handles but keeps the memory, and moving both buffers back lets the next
  // search reuse it.
  shuffled.clear();
  m_shuffleScratch = std::move(scratch);
  m_shuffled = std::move(shuffled);
  return found;
}

bool Monster::TryFindHarvestTarget_FromList(const std::vector<platform::Handle<DrawnObject>>& list) {
  for (const auto& handle : list) {
    DrawnObject* object = handle.Get();
    // Reserving is itself the test: the first object that accepts the reservation is taken, so
    // another search cannot be given the same one between a check and a claim.
    if (object == nullptr || !MonsterWorkTargets::TryReserveForHarvest(*object, *this, AutonomyLevelID::Autonomous))
      continue;
    InitiateHarvestOnReservedObject(*object, AutonomyLevelID::Autonomous);
    return true;
  }
  return false;
}

// Runs one harvest from the walk to the finished item. The work capacity is spent in
// FinishHarvest, so a harvest broken off earlier costs none.
void Monster::Update_Harvest() {
  DrawnObject* target = ActionTarget();
  if (BadActionTarget() || target == nullptr) {
    StopHarvesting();
    SetToIdle();
    return;
  }
  switch (BeingSubState_UseObjectState) {
    case BeingSubState_UseObjectStateID::EnRoute:
      Update_EnRoute(UserDirectedSpeed(WalkSpeed()));
      break;
    case BeingSubState_UseObjectStateID::JustArrivedAtObject: {
      const MonsterDefinition* definition = MonsterDef();
      const float multiplier = definition != nullptr ? definition->HarvestSpeedMultiplier() : 1.0f;
      // The multiplier shortens the time: 6 seconds at a multiplier of 2 take 3. A multiplier of
      // zero or less counts as 1, which avoids a division by zero or a negative time.
      m_harvestSecondsLeft = target->Definition()->HarvestSeconds / (multiplier > 0.0f ? multiplier : 1.0f);
      BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::UsingObject;
      m_harvestMeter =
          Context().Services().AttachProgressMeter(gameObject(), k_harvestMeterTemplate, 0.0f, LabelSearch::Off);
      MonsterAnim::PlayHarvest(*this);
      break;
    }
    case BeingSubState_UseObjectStateID::UsingObject:
      // A target picked up by the player ends the harvest before this frame's time is counted.
      if (target->Selected()) {
        StopHarvesting();
        SetToIdle();
        return;
      }
      m_harvestSecondsLeft -= FrameSeconds();
      if (m_harvestSecondsLeft <= 0.0f) {
        FinishHarvest();
        // Returns at once because FinishHarvest has let go of the meter and the target and may
        // have put the dragon in another state.
        return;
      }
      break;
    case BeingSubState_UseObjectStateID::NONE:
    case BeingSubState_UseObjectStateID::StartUsingObject:
      break;
  }
  UpdateHarvestProgressMeter();
}

void Monster::UpdateHarvestProgressMeter() {
  const DrawnObject* target = ActionTarget();
  if (!m_harvestMeter || target == nullptr || target->Definition() == nullptr) return;
  const MonsterDefinition* definition = MonsterDef();
  const float multiplier = definition != nullptr ? definition->HarvestSpeedMultiplier() : 1.0f;
  // Must match the time worked out on arrival, or the meter would not start at 0. With a total of
  // 3 seconds and 0.75 left, the value is (3 - 0.75) / 3 = 0.75.
  const float total = target->Definition()->HarvestSeconds / (multiplier > 0.0f ? multiplier : 1.0f);
  if (total <= 0.0f) return;
  const float value = (total - m_harvestSecondsLeft) / total;
  // Changes too small to matter are not passed on to the meter.
  if (std::fabs(value - m_harvestMeter->Value()) > 1e-5f) m_harvestMeter->SetValue(value);
}

void Monster::FinishHarvest() {
  if (m_harvestMeter) {
    m_harvestMeter->DetachProgressBar();
    m_harvestMeter.reset();
  }
  DrawnObject* target = ActionTarget();
  // The name is taken before the harvest, so the log line does not depend on the target
  // afterwards.
  const std::string targetName = target != nullptr ? target->PrefabName() : std::string();
  DrawnObject* harvested = target != nullptr ? MonsterWorkTargets::Harvest(*target) : nullptr;
  LogAdhoc("harvested " + targetName + (harvested != nullptr ? " into " + harvested->PrefabName() : " (nothing)"));
  // Counts as work even when the harvest yields nothing.
  TryUseAWorkCapacity();
  // Clears the action target, so it has to come before CarryAndDrop: run afterwards, it would wipe
  // any target set for the drop.
  StopHarvesting();
  // A harvest that gives nothing ends without carrying.
  if (harvested == nullptr) {
    SetToIdle();
    return;
  }
  CarryAndDrop(*harvested);
}

void Monster::StopHarvesting() {
  MonsterAnim::StopHarvest(*this);
  if (DrawnObject* target = ActionTarget()) {
    // The reservation is released while the target is still known; clearing the handle first would
    // leave the object reserved.
    MonsterWorkTargets::ReleaseFromHarvestReservation(*target, *this);
    m_actionTarget = {};
  }
}

// ---------------------------------------------------------------------------------------------
// Build and work

void Monster::Update_Build() {
  DrawnObject* target = ActionTarget();
  if (BadActionTarget() || target == nullptr) {
    StopBuilding();
    SetToIdle();
    return;
  }
  switch (BeingSubState_UseObjectState) {
    case BeingSubState_UseObjectStateID::EnRoute:
      Update_EnRoute(UserDirectedSpeed(WalkSpeed()));
      break;
    case BeingSubState_UseObjectStateID::JustArrivedAtObject:
      BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::UsingObject;
      MonsterAnim::PlayBuild(*this);
      // Building uses up capacity on arrival, unlike harvesting, so a build broken off later has
      // already been paid for.
      TryUseAWorkCapacity();
      break;
    case BeingSubState_UseObjectStateID::UsingObject: {
      if (target->Selected()) {
        StopBuilding();
        SetToIdle();
        return;
      }
      auto* site = target->gameObject().GetComponent<Component_Constructible>();
      const MonsterDefinition* definition = MonsterDef();
      const float multiplier = definition != nullptr ? definition->BuildSpeedMultiplier() : 1.0f;
      const platform::Handle<DrawnObject> targetHandle(target);
      // Progress is counted in seconds of work: a frame of 0.02 seconds at a multiplier of 1.5
      // adds 0.03.
      if (site != nullptr) site->AddProgress(FrameSeconds() * multiplier);
      // A target that is no building site ends the build in the same way as a finished one.
      if (site == nullptr || site->Done() || targetHandle.Get() == nullptr) {
        StopBuilding();
        SetToIdle();
      }
      break;
    }
    case BeingSubState_UseObjectStateID::NONE:
    case BeingSubState_UseObjectStateID::StartUsingObject:
      break;
  }
}

void Monster::StopBuilding() {
  MonsterAnim::StopBuild(*this);
  if (DrawnObject* target = ActionTarget()) {
    MonsterWorkTargets::ReleaseFromUse(*target, *this);
    m_actionTarget = {};
  }
}

void Monster::Update_WorkOn() {
  DrawnObject* target = ActionTarget();
  if (BadActionTarget() || target == nullptr) {
    StopWorkingOn();
    SetToIdle();
    return;
  }
  switch (BeingSubState_UseObjectState) {
    case BeingSubState_UseObjectStateID::EnRoute:
      Update_EnRoute(UserDirectedSpeed(WalkSpeed()));
      break;
    case BeingSubState_UseObjectStateID::JustArrivedAtObject:
      BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::UsingObject;
      MonsterAnim::PlayBuild(*this);
      TryUseAWorkCapacity();
      // Restarted on arrival, so a partly run period from earlier work does not shorten this one.
      m_workOnTimer.Reset();
      break;
    case BeingSubState_UseObjectStateID::UsingObject:
      m_workOnTimer.Update(FrameSeconds());
      if (target->Selected()) {
        StopWorkingOn();
        SetToIdle();
        return;
      }
      // One full timer period adds up to the dragon's visible level: at level 3 with a 10-second
      // timer, a frame of 0.5 seconds adds 0.15, and 20 such frames add 3. The test for a positive
      // time guards the division.
      if (const MatchObjectDefinition* kind = Definition(); kind != nullptr && m_workOnTimer.OriginalTime() > 0.0f)
        MonsterWorkTargets::AddWorkProgress(
            *target, FrameSeconds() / m_workOnTimer.OriginalTime() * static_cast<float>(kind->VisibleLevel));
      if (m_workOnTimer.Done()) {
        // Each further period is paid for as it begins, the first having been paid for on arrival.
        // With no capacity left the dragon stops.
        if (m_workCapacityLeft > 0) {
          m_workOnTimer.Reset();
          TryUseAWorkCapacity();
        } else {
          StopWorkingOn();
          SetToIdle();
        }
      }
      break;
    case BeingSubState_UseObjectStateID::NONE:
    case BeingSubState_UseObjectStateID::StartUsingObject:
      break;
  }
}

void Monster::StopWorkingOn() {
  // Working on an object plays the build animation, so the build stop ends it.
  MonsterAnim::StopBuild(*this);
  m_actionTarget = {};
}

// ---------------------------------------------------------------------------------------------
// Homes, interruption, travel and missions

void Monster::Update_SleepOrRelax(HomeEnterReasonID reason) {
  DrawnObject* home = ActionTarget();
  if (BadActionTarget() || home == nullptr || Selected() || Highlight() != nullptr) {
    SetToIdle();
    return;
  }
  MonsterServices& services = Creatures();
  switch (BeingSubState_UseObjectState) {
    case BeingSubState_UseObjectStateID::EnRoute: {
      float speed = WalkSpeed();
      // In a home area the dragon walks at the faster or slower user-directed pace when camp
      // autonomy is off and the dragon pause is enabled; all three conditions must hold.
      if (!services.CampAutonomyOn() && services.DragonPauseEnabled() && InAHomeArea(*this))
        speed *= k_userDirectedMoveSpeedMultiplier;
      Update_EnRoute(speed);
      break;
    }
    case BeingSubState_UseObjectStateID::JustArrivedAtObject:
      // The limit is checked again on arrival, because the board may have emptied during the walk.
      // A relaxing dragon is then no longer in excess and idles outside, while a sleeper goes in
      // regardless.
      if (reason == HomeEnterReasonID::Sleep || IsBoardOverActiveMonsterLimit(services)) {
        // The wait lasts as long as the animation, so the dragon enters the home once it has been
        // seen going inside.
        m_monsterStateDelay.Set(MonsterAnim::k_PlayGoInside_AnimTime);
        BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::StartUsingObject;
        MonsterAnim::PlayGoInside(*this, home);
      } else {
        SetToIdle();
      }
      break;
    case BeingSubState_UseObjectStateID::StartUsingObject:
      m_monsterStateDelay.Update(FrameSeconds());
      if (m_monsterStateDelay.Done()) {
        services.Homes().EnterHome(*home, *this, reason, false);
        // Moving on to UsingObject keeps EnterHome from being called again on the next frame.
        BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::UsingObject;
      }
      break;
    // Inside the home there is nothing to do per frame; waking and leaving go through the home
    // services.
    case BeingSubState_UseObjectStateID::UsingObject:
    case BeingSubState_UseObjectStateID::NONE:
      break;
  }
}

}  // namespace ashvale
