/*
 * Advances a creature's walking, carrying, wandering and attacking in small steps, where a call
 * moves the root, changes a sub-state or waits. Dropping and wandering share
 * BeingSubState_DropItemState and m_idleTimer, so only one of them can be in progress. A drop
 * pauses, picks a block, walks there and checks the block again before letting go; a failed check
 * leads back to the pause. Ending a carry passes through SetToIdle, which also clears the chosen
 * block. Targets sit in handles that are looked up again in each step, because the object may be
 * gone since the last frame.
 */
#include "game/creatures/Being.h"

#include <cmath>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/Component_RotatesWithMovement.h"
#include "board/LootOrb.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "game/creatures/BeingDefinition.h"
#include "game/creatures/Component_ProjectileLauncher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

float Distance(const platform::Vector2& a, const platform::Vector2& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

const MatchGameContext& GameContext(const DrawnObject& object) {
  return object.Context().Game();
}

}  // namespace

Being::Being() : m_idleTimer(k_idlePauseMin, k_idlePauseMax), m_usageTimer(1.0f) {}

// Gives null both for a missing definition and for one that is not a creature's. The callers that
// need a speed use 0 in that case.
const BeingDefinition* Being::BeingDef() const {
  return dynamic_cast<const BeingDefinition*>(Definition());
}

float Being::FrameTime() const {
  return engine().clock().deltaTime();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Being::Awake() {
  // Bound before the base Awake runs, so the flip methods already work if base code leads to them.
  // The handle may stay empty, which is why each of those methods checks it.
  FlipController = gameObject().GetComponent<Component_RotatesWithMovement>();
  DrawnObject::Awake();
}

void Being::MainInitialization() {
  // A repeated call must not run the base initialization or bind the launcher a second time.
  if (IsInitialized()) return;
  DrawnObject::MainInitialization();
  const MatchObjectDefinition* definition = Definition();
  // For a being that does not shoot, or outside a level, the launcher handle stays empty and
  // CleanUpProjectiles does nothing.
  if (definition == nullptr || !definition->Shoots() || !Context().Services().HasCurrentLevel()) return;
  if (auto* launcher = gameObject().GetComponentInChildren<Component_ProjectileLauncher>()) {
    m_projectileLauncher = launcher;
    launcher->Init(*this);
  }
}

void Being::CleanUpProjectiles() {
  if (Component_ProjectileLauncher* launcher = m_projectileLauncher.Get()) launcher->StopShooting();
}

void Being::DestroyDrawnObject(DeathReasonID deathReason) {
  // The carried object rides on the being's scene object and would go with it.
  if (IsCarrying()) OnBeingDestroyed();
  // Done before the base destruction, because the launcher sits on a child of this being's scene
  // object.
  CleanUpProjectiles();
  DrawnObject::DestroyDrawnObject(deathReason);
}

void Being::OnBeingDestroyed() {
  const BoardServices& services = Context().Services();
  // During a scene change or shutdown the drop is skipped, so no block is searched for and no loot
  // orb is created.
  if (services.IsChangingScenes() || services.IsShuttingDown()) return;
  // Passing true makes a full board count as success even without an orb, since the object is then
  // destroyed. The warning is therefore left for a missing board or a search that found no free
  // block.
  if (!TryForceDropCarriedItem(true)) {
    platform::EngineLog::LogWarning("A creature was destroyed while carrying " +
                                    (m_carryObject.Get() ? m_carryObject.Get()->PrefabName() : std::string()) +
                                    " and found no place for it");
  }
}

// ---------------------------------------------------------------------------------------------
// Queries and flip control

bool Being::BadActionTarget() const {
  const DrawnObject* target = m_actionTarget.Get();
  if (target == nullptr) return true;
  const MatchObjectDefinition* definition = target->Definition();
  // A target whose harvest cannot run out stays good even while it is matching. Only an
  // exhaustible one is given up when its match state is Matching or ReservedForMatch.
  if (definition == nullptr || !definition->HarvestIsExhaustible()) return false;
  return target->MatchState() == MatchStateID::Matching || target->MatchState() == MatchStateID::ReservedForMatch;
}

bool Being::IsOverDeadTile() const {
  const Board* board = GetBoard();
  // With no board, or no cell at this position, the answer is false, so false does not prove that
  // a live cell is there.
  if (board == nullptr) return false;
  const Cell* cell = board->GetCell(X(), Y());
  return cell != nullptr && cell->Dead();
}

void Being::DisableFlipController() {
  if (Component_RotatesWithMovement* flip = FlipController.Get()) flip->Enabled = false;
}

void Being::EnableFlipController() {
  if (Component_RotatesWithMovement* flip = FlipController.Get()) flip->Enabled = true;
}

void Being::SetFlipTarget(DrawnObject* target) {
  Component_RotatesWithMovement* flip = FlipController.Get();
  // A missing or invalid target keeps the previous flip target. To stop facing something, call
  // ClearFlipTarget.
  if (flip == nullptr || target == nullptr || !target->Verify()) return;
  flip->FlipTarget = platform::Handle<DrawnObject>(target);
}

void Being::ClearFlipTarget() {
  if (Component_RotatesWithMovement* flip = FlipController.Get()) flip->FlipTarget = {};
}

// ---------------------------------------------------------------------------------------------
// Idle and wander

void Being::SetToIdle() {
  // AutonomyLevel, the flip target, the travel destination and the attack offset are not touched
  // here, so a caller that needs them changed must do it separately.
  m_actionTarget = {};
  BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::NONE;
  BeingSubState_DropItemState = BeingSubState_DropItemID::NONE;
  BeingSubState_InteractingWithCellState = BeingSubState_InteractWithCellID::NONE;
  BeingSubstate_InBattleState = BeingSubstate_InBattleID::NONE;
  m_metaCellToTravelTo.reset();
  m_targetCell = {};
  m_idleTimer.Reset();
  DetachProgressBar();
}

void Being::SetToWander() {
  SetToIdle();
  // Must follow SetToIdle, which sets this sub-state to NONE; in the other order the being would
  // never start to wander.
  BeingSubState_DropItemState = BeingSubState_DropItemID::PausingToThink;
}

float Being::GetWanderSpeed() const {
  const BeingDefinition* definition = BeingDef();
  return definition != nullptr ? definition->WalkSpeed() * BeingDefinition::k_WanderSpeedFactor : 0.0f;
}

void Being::BeingUpdate_Wander() {
  switch (BeingSubState_DropItemState) {
    case BeingSubState_DropItemID::PausingToThink:
      // The call that finishes the timer still returns, so the destination is picked one call
      // later.
      if (!m_idleTimer.Done()) {
        m_idleTimer.Update(FrameTime());
        return;
      }
      m_travelDestination = PickWanderDestination();
      BeingSubState_DropItemState = BeingSubState_DropItemID::EnRoute;
      return;
    case BeingSubState_DropItemID::EnRoute:
      Update_TravelToWorldPoint();
      return;
    case BeingSubState_DropItemID::JustArrived:
      // Arrival ends in NONE, not in a new pause. One SetToWander gives one trip, and the subclass
      // has to call it again for the next.
      SetToIdle();
      return;
    case BeingSubState_DropItemID::NONE:
      return;
  }
}

platform::Vector2 Being::PickWanderDestination() const {
  const Board* board = GetBoard();
  const MatchGameContext& game = GameContext(*this);
  if (game.InADragonHouseArea()) {
    platform::Vector2 point;
    // In a dragon-house area a failed pick returns the current position instead of falling through
    // to the grid joint below, which might lie outside the zone.
    if (board != nullptr && board->TryGetRandomPointInZone(m_zoneIndex, point)) return point;
    return Position2D();
  }
  const DrawnObject* home = m_beingHomeObject.Get();
  // The chance is drawn last, so it is only rolled when there is a valid home to stay near. When
  // it fails, the being may go anywhere on the inner grid.
  if (game.InAHomeArea() && home != nullptr && home->Verify() && Globals::Chance(k_chanceOfWanderNearHome)) {
    // Each axis gets its own offset, so the area is a square: a home at (10, 4) gives x from 7 to
    // 13 and y from 1 to 7.
    return home->Position2D() + platform::Vector2{Globals::Random(-k_wanderNearHomeRadius, k_wanderNearHomeRadius),
                                                  Globals::Random(-k_wanderNearHomeRadius, k_wanderNearHomeRadius)};
  }
  return board != nullptr ? board->GetRandomPointOnInternalGridJoint() : Position2D();
}

void Being::Update_TravelToWorldPoint() {
  const float speed = GetWanderSpeed();
  // Snaps to the point once it is nearer than one frame's step, which prevents overshooting. At
  // speed 2 and a frame of 0.05 s that is anything under 0.1 units.
  if (Distance(Position2D(), m_travelDestination) < speed * FrameTime()) {
    SetRootPosition(m_travelDestination);
    BeingSubState_DropItemState = BeingSubState_DropItemID::JustArrived;
    return;
  }
  MoveRootTowardAtSpeed(m_travelDestination, speed);
}

// ---------------------------------------------------------------------------------------------
// Walking to objects and cells

void Being::Update_EnRoute(float moveSpeed, float range) {
  const DrawnObject* target = m_actionTarget.Get();
  // A lost target leaves the sub-state at EnRoute. The subclass has to notice it, for which
  // BadActionTarget returns true.
  if (target == nullptr) return;
  const platform::Vector2 destination = target->Position2D();
  // With speed 2, a frame of 0.05 s and the default range of 0.4, the being arrives when it is
  // less than 0.5 units away.
  if (Distance(Position2D(), destination) < FrameTime() * moveSpeed + range) {
    BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::JustArrivedAtObject;
    return;
  }
  MoveRootTowardAtSpeed(destination, moveSpeed);
}

void Being::Update_InteractWithCell_EnRoute(float interactionRange, float speed) {
  const Cell* cell = m_targetCell.Get();
  if (cell == nullptr) return;
  const platform::Vector2 centre = cell->Center();
  const float distance = Distance(Position2D(), centre);
  MoveRootTowardAtSpeed(centre, speed);
  const BeingDefinition* definition = BeingDef();
  const float carrySpeed = definition != nullptr ? definition->CarrySpeed() : 0.0f;
  if (distance < carrySpeed * FrameTime() + interactionRange) {
    BeingSubState_InteractingWithCellState = BeingSubState_InteractWithCellID::JustArrived;
  }
}

// ---------------------------------------------------------------------------------------------
// Carrying and dropping

void Being::NeededBlockSize(const DrawnObject& carried, std::int32_t& width, std::int32_t& height) {
  // Set first, so the outputs are valid even without a definition. A 2 by 3 object yields 2 and 3
  // only if it requires cell placement, otherwise 1 and 1.
  width = 1;
  height = 1;
  const MatchObjectDefinition* definition = carried.Definition();
  if (definition != nullptr && definition->RequiresCellPlacement) {
    width = definition->WidthInTiles;
    height = definition->HeightInTiles;
  }
}

void Being::CarryAndDrop(DrawnObject& carryObject) {
  if (AutonomyLevel == AutonomyLevelID::UserDirected) AutonomyLevel = AutonomyLevelID::Autonomous;
  // Stored before the object is told, so IsCarrying is already true if that call asks the being.
  // The action target and the other sub-states keep their values, as SetToIdle is not called here.
  m_carryObject = platform::Handle<DrawnObject>(&carryObject);
  carryObject.YouAreBeingCarried(*this);
  BeingSubState_DropItemState = BeingSubState_DropItemID::PausingToThink;
  m_idleTimer.Reset();
}

void Being::BeingUpdate_DropItem() {
  switch (BeingSubState_DropItemState) {
    case BeingSubState_DropItemID::PausingToThink:
      Update_DropItem_PausingToThink();
      return;
    case BeingSubState_DropItemID::EnRoute:
      Update_DropItem_EnRoute();
      return;
    case BeingSubState_DropItemID::JustArrived:
      Update_DropItem_JustArrived();
      return;
    case BeingSubState_DropItemID::NONE:
      return;
  }
}

void Being::Update_DropItem_PausingToThink() {
  if (!m_idleTimer.Done()) {
    m_idleTimer.Update(FrameTime());
    return;
  }
  const DrawnObject* carried = m_carryObject.Get();
  const Board* board = GetBoard();
  if (carried == nullptr || carried->Definition() == nullptr || board == nullptr) {
    // Losing the object ends the carry. A missing board or definition keeps the finished timer, so
    // the next call tries again without a new pause.
    if (carried == nullptr) SetToIdle();
    return;
  }
  const MatchObjectDefinition& carriedDefinition = *carried->Definition();
  std::int32_t width = 1;
  std::int32_t height = 1;
  NeededBlockSize(*carried, width, height);

  // In a home area the search near alike objects is always tried and no chance is rolled.
  // Elsewhere about half of the attempts go straight to the general search below.
  if (GameContext(*this).InAHomeArea() || Globals::Chance(k_chanceOfDropNearAlikeAwayFromHome)) {
    std::vector<MetaCell> alike = board->GetMetaCellsWithOccupantOfType(carriedDefinition, AllowDead::No);
    // The exact type comes first; members of the same chain are considered only when the board
    // holds none of that type.
    if (alike.empty() && carriedDefinition.HasChain) {
      alike = board->GetMetaCellsWithOccupantOfSameChainAs(carriedDefinition.m_locKey_Chain,
                                                           carriedDefinition.ChainPosition, AllowDead::No);
    }
    if (!alike.empty()) {
      // One match is picked at random, with the last index as upper bound: 4 matches give an index
      // from 0 to 3.
      const MetaCell& near = alike[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(alike.size()) - 1))];
      std::optional<MetaCell> found = board->GetEmptyMetaCellNear(
          near, AllowCenterOverlap::No, -1, width, height, CellProximitySearchTypeID::PreferCloser,
          CellAdjacencySearchTypeID::PreferAdjacent, AllowDead::No, AllowSticky::Yes);
      // If there is no empty block near the chosen match, control falls through to the general
      // search. A board too full for the object ends the attempt instead, as no other block would
      // help.
      if (found) {
        if (board->BoardTooFullFor(carriedDefinition)) {
          m_idleTimer.Reset();
          return;
        }
        m_metaCellToTravelTo = std::move(found);
        BeingSubState_DropItemState = BeingSubState_DropItemID::EnRoute;
        return;
      }
    }
  }

  const MatchObjectDefinition* own = Definition();
  // The first size pair is the being's own footprint at its position, the second the block the
  // carried object needs. Dead and occupied cells are excluded.
  std::optional<MetaCell> found = board->GetMetaCellNear(
      own != nullptr ? own->WidthInTiles : 1, own != nullptr ? own->HeightInTiles : 1, AllowCenterOverlap::Yes, -1,
      width, height, CellProximitySearchTypeID::PreferCloser, Position2D(), CellAdjacencySearchTypeID::AllowAll,
      AllowDead::No, AllowOccupied::No, AllowSticky::Yes);
  if (!found || board->BoardTooFullFor(carriedDefinition)) {
    // The object stays carried and the search is repeated after another pause, by which time room
    // may have been made.
    m_idleTimer.Reset();
    return;
  }
  m_metaCellToTravelTo = std::move(found);
  BeingSubState_DropItemState = BeingSubState_DropItemID::EnRoute;
}

void Being::Update_DropItem_EnRoute() {
  // Without a chosen block there is nowhere to walk, so the being goes back to choosing one.
  if (!m_metaCellToTravelTo) {
    BeingSubState_DropItemState = BeingSubState_DropItemID::PausingToThink;
    m_idleTimer.Reset();
    return;
  }
  const BeingDefinition* definition = BeingDef();
  const float carrySpeed = definition != nullptr ? definition->CarrySpeed() : 0.0f;
  const platform::Vector2 centre = m_metaCellToTravelTo->Center();
  if (Distance(Position2D(), centre) < carrySpeed * FrameTime()) {
    SetRootPosition(m_metaCellToTravelTo->X(), m_metaCellToTravelTo->Y());
    BeingSubState_DropItemState = BeingSubState_DropItemID::JustArrived;
    return;
  }
  MoveRootTowardAtSpeed(centre, carrySpeed);
}

void Being::Update_DropItem_JustArrived() {
  const DrawnObject* carried = m_carryObject.Get();
  if (carried == nullptr) {
    SetToIdle();
    return;
  }
  const Board* board = GetBoard();
  const bool tooFull = board == nullptr || (carried->Definition() != nullptr && board->BoardTooFullFor(*carried->Definition()));
  // The block was free when it was picked, but this class does not reserve it during the walk, so
  // it is tested again on arrival. A missing board counts as too full.
  if (m_metaCellToTravelTo && !m_metaCellToTravelTo->Occupied() && !tooFull) {
    DropCarriedItemNow(false);
    return;
  }
  BeingSubState_DropItemState = BeingSubState_DropItemID::PausingToThink;
  m_idleTimer.Reset();
}

void Being::DropCarriedItemNow(bool wasForcedByPlayerInteraction) {
  DrawnObject* carried = m_carryObject.Get();
  // The caller must have chosen a block first; without one nothing is dropped and the object stays
  // carried.
  if (carried == nullptr || !m_metaCellToTravelTo) return;
  carried->BeDroppedFromCarry(*m_metaCellToTravelTo);
  m_carryObject = {};
  m_metaCellToTravelTo.reset();
  // Idle comes before the hook, so a subclass can start a new action in JustDroppedCarryItem
  // without having it wiped. The local pointer still names the object after the handle is cleared.
  SetToIdle();
  JustDroppedCarryItem(*carried, wasForcedByPlayerInteraction);
}

bool Being::TryForceDropCarriedItem(bool destroyObjectIfNoRoom) {
  DrawnObject* carried = m_carryObject.Get();
  // Carrying nothing already meets the goal, so it counts as success.
  if (carried == nullptr) return true;
  const Board* board = GetBoard();
  if (board == nullptr) return false;
  if (carried->Definition() != nullptr && board->BoardTooFullFor(*carried->Definition())) {
    carried->YouAreGoingToBeDroppedIntoLootOrbFromCarry();
    const LootOrb* orb = LootOrb::CreateFromInstance(*carried, OrbSound::Play, LootOrb::LootOrbSource::Player);
    // With no orb and the flag false, the being keeps carrying and the caller gets false. With the
    // flag true, or once an orb exists, the carried instance is destroyed.
    if (orb == nullptr && !destroyObjectIfNoRoom) return false;
    DestroyCarryObjectWhileCarried();
    return true;
  }
  std::int32_t width = 1;
  std::int32_t height = 1;
  NeededBlockSize(*carried, width, height);
  std::optional<MetaCell> found = board->GetMetaCellNear(
      1, 1, AllowCenterOverlap::Yes, -1, width, height, CellProximitySearchTypeID::PreferCloser, Position2D(),
      CellAdjacencySearchTypeID::AllowAll, AllowDead::No, AllowOccupied::No, AllowSticky::Yes);
  // The flag has no effect on this path: if the board is not too full but no block fits, the
  // object is kept and the result is false.
  if (!found) return false;
  m_metaCellToTravelTo = std::move(found);
  // The hook receives true for every drop made here, including one that comes from
  // OnBeingDestroyed rather than from the player.
  DropCarriedItemNow(true);
  return true;
}

// Does not ask whether the board has room, and JustDroppedCarryItem is not called, because the
// object never lands on a block.
void Being::ForceDropCarriedItemIntoLootOrb() {
  DrawnObject* carried = m_carryObject.Get();
  if (carried == nullptr) return;
  carried->YouAreGoingToBeDroppedIntoLootOrbFromCarry();
  LootOrb::CreateFromInstance(*carried, OrbSound::Play, LootOrb::LootOrbSource::Player);
  DestroyCarryObjectWhileCarried();
}

void Being::DestroyCarryObjectWhileCarried() {
  // Callers that want a loot orb must create it before this, since the orb is made from the
  // instance destroyed here. If the object is already gone, the block is still cleared and the
  // being goes idle.
  if (DrawnObject* carried = m_carryObject.Get()) carried->DestroyDrawnObject();
  m_carryObject = {};
  m_metaCellToTravelTo.reset();
  SetToIdle();
}

// ---------------------------------------------------------------------------------------------
// Attack position

void Being::ChooseDesiredAttackPosition() {
  const MatchObjectDefinition* definition = Definition();
  if (definition == nullptr) return;
  const RangeF& range = definition->AttackDistanceRange;
  // A range of 0 to 0 means no attack distance is set, so the current offset stays, at first (-2,
  // 0).
  if (range.Min == 0.0f && range.Max == 0.0f) return;
  float x = range.Random();
  // Computed while x still has the sign drawn from the range, before the flips. For x = 3, y lies
  // between 0 and 0.99, so the being stands mostly beside the target; the flips then choose left
  // or right, above or below.
  float y = Globals::Random(0.0f, k_attackPositionYRangeOfX * x);
  x = Globals::RandomSignFlip(x);
  y = Globals::RandomSignFlip(y);
  const Board* board = GetBoard();
  if (board != nullptr && !board->InBounds_WorldSpace(x, y)) x = -x;
  m_attackPositionOffsetFromTarget = {x, y};
}

void Being::BeingUpdate_Attack_GetIntoPosition(DrawnObject& target, float speed) {
  const platform::Vector2 desired = target.Position2D() + m_attackPositionOffsetFromTarget;
  // The root is not snapped to the position. A gap of up to 0.5 units may remain, which
  // MaintainAttackPosition closes while attacking.
  if (Distance(Position2D(), desired) < k_attackPositionTolerance) {
    BeingSubstate_InBattleState = BeingSubstate_InBattleID::JustArrivedAtTarget;
    return;
  }
  MoveRootTowardAtSpeed(desired, speed);
}

void Being::BeingUpdate_Attack_JustArrivedAtTarget() {
  // The arrival state lasts for one step, which lets a subclass tell the moment of arrival from
  // the attack itself.
  BeingSubstate_InBattleState = BeingSubstate_InBattleID::Attacking;
}

void Being::BeingUpdate_Attack_Attacking(float maxSpeed) {
  MaintainAttackPosition(maxSpeed);
}

void Being::MaintainAttackPosition(float maxSpeed) {
  const DrawnObject* target = m_actionTarget.Get();
  if (target == nullptr) return;
  // The offset is added to the target's current position, so the being follows a moving target.
  // With a still target a gap of 4 units becomes 2, then 1, as long as maxSpeed allows it.
  MoveRootToward_WithRubberBand(target->Position2D() + m_attackPositionOffsetFromTarget, 0.5f, maxSpeed);
}

}  // namespace ashvale
