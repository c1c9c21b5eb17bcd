#pragma once

#include <cstdint>
#include <optional>

#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "core/Timer.h"
#include "game/creatures/MonsterServices.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class BeingDefinition;
class Cell;
class Component_ProjectileLauncher;
class Component_RotatesWithMovement;

// Whether the current action was ordered by the player.
enum class AutonomyLevelID : std::int32_t { Autonomous = 0, UserDirected = 1 };

enum class BeingSubState_UseObjectStateID : std::int32_t {
  NONE = 0,
  EnRoute = 1,
  JustArrivedAtObject = 2,
  StartUsingObject = 3,
  UsingObject = 4,
};
// Drives both carrying-and-dropping and wandering.
enum class BeingSubState_DropItemID : std::int32_t { NONE = 0, PausingToThink = 1, EnRoute = 2, JustArrived = 3 };
enum class BeingSubState_InteractWithCellID : std::int32_t { NONE = 0, EnRoute = 1, JustArrived = 2, Interacting = 3 };
enum class BeingSubstate_InBattleID : std::int32_t { NONE = 0, GetIntoPosition = 1, JustArrivedAtTarget = 2, Attacking = 3 };

// A board object that moves on its own: it walks to objects to use them, carries an object to a free
// cell block and drops it there, wanders, and keeps a position beside a target while it attacks. The
// being holds the movement sub-states and the steps that carry them out; it does not decide what to
// do: the dragon and the enemy run their own state machines and call one step per frame. Positions
// are 2D world positions of the root, speeds world units per second, timers frame-time seconds.
//
// The being owns the object it carries from pick-up to drop (or loot orb, or destruction); its action
// target and home object belong to the board. It never sleeps: its per-frame work stays on.
class Being : public DrawnObject {
 public:
  // What the creature asks of the game around it: its board's creature services.
  MonsterServices& Creatures() const { return MonsterServices::For(this); }

  static constexpr float k_routeTargetDistanceTolerance = 0.4f;
  static constexpr float k_attackPositionYRangeOfX = 0.33f;
  static constexpr float k_chanceOfWanderNearHome = 0.75f;
  static constexpr float k_wanderNearHomeRadius = 3.0f;
  static constexpr float k_attackPositionTolerance = 0.5f;
  // The random pause before a drop cell or a wander destination is picked.
  static constexpr float k_idlePauseMin = 1.5f;
  static constexpr float k_idlePauseMax = 3.0f;
  // Outside home areas a carried object is taken next to alike objects this often.
  static constexpr float k_chanceOfDropNearAlikeAwayFromHome = 0.5f;

  BeingSubState_UseObjectStateID BeingSubState_UseObjectState = BeingSubState_UseObjectStateID::NONE;
  BeingSubState_DropItemID BeingSubState_DropItemState = BeingSubState_DropItemID::NONE;
  BeingSubState_InteractWithCellID BeingSubState_InteractingWithCellState = BeingSubState_InteractWithCellID::NONE;
  BeingSubstate_InBattleID BeingSubstate_InBattleState = BeingSubstate_InBattleID::NONE;
  AutonomyLevelID AutonomyLevel = AutonomyLevelID::Autonomous;
  // The component on the same scene object that turns the sprite; none when the template has none.
  platform::Handle<Component_RotatesWithMovement> FlipController;

  Being();

  Being* AsBeing() const override { return const_cast<Being*>(this); }
  bool IsABeing() const override { return true; }
  // The definition as a creature definition; none for any other definition.
  const BeingDefinition* BeingDef() const;

  // --- Queries ---

  DrawnObject* ActionTarget() const { return m_actionTarget.Get(); }
  DrawnObject* CarryObject() const { return m_carryObject.Get(); }
  bool IsCarrying() const { return m_carryObject.Get() != nullptr; }
  const std::optional<MetaCell>& MetaCellToTravelTo() const { return m_metaCellToTravelTo; }
  const platform::Vector2& TravelDestination() const { return m_travelDestination; }
  const platform::Vector2& AttackPositionOffsetFromTarget() const { return m_attackPositionOffsetFromTarget; }
  const Timer& IdleTimer() const { return m_idleTimer; }
  std::int32_t ZoneIndex() const { return m_zoneIndex; }
  void SetZoneIndex(std::int32_t zone) { m_zoneIndex = zone; }
  // The action target is gone, or is being merged away while its harvest is exhaustible.
  bool BadActionTarget() const;
  // The board cell under the being is dead.
  bool IsOverDeadTile() const;

  // --- Flip control ---

  void DisableFlipController();
  void EnableFlipController();
  // Faces the target (when present and valid).
  void SetFlipTarget(DrawnObject* target);
  void ClearFlipTarget();

  // --- Idle and wander ---

  // No action target, every sub-state NONE, no drop block or target cell, a new random pause and no
  // progress bar; the carried object stays.
  virtual void SetToIdle();
  // Idle, then pausing to think about where to wander.
  virtual void SetToWander();
  virtual float GetWanderSpeed() const;

  // --- Per-frame steps (one per frame, by the subclass, while the matching sub-state holds) ---

  // Walks to the action target; arrives when nearer than one frame's step plus the range (0.4 for
  // the short form), without moving that frame.
  void Update_EnRoute(float moveSpeed) { Update_EnRoute(moveSpeed, k_routeTargetDistanceTolerance); }
  void Update_EnRoute(float moveSpeed, float range);
  // Walks to the target cell's centre; arrives after the move when the distance before it was below
  // one carrying step plus the range.
  void Update_InteractWithCell_EnRoute(float interactionRange, float speed);
  // Carrying and dropping, by the drop-item sub-state.
  void BeingUpdate_DropItem();
  // Wandering, by the drop-item sub-state.
  void BeingUpdate_Wander();
  void BeingUpdate_Attack_GetIntoPosition(DrawnObject& target, float speed);
  void BeingUpdate_Attack_JustArrivedAtTarget();
  void BeingUpdate_Attack_Attacking(float maxSpeed);

  // --- Carrying ---

  // Picks the object up (an ordered being becomes autonomous) and starts looking for a drop block.
  virtual void CarryAndDrop(DrawnObject& carryObject);
  // Drops the carried object on the chosen block, goes idle, then tells the subclass.
  void DropCarriedItemNow(bool wasForcedByPlayerInteraction);
  // Afterwards the being carries nothing: true. A full board puts the object into a loot orb (or
  // destroys it when there is no orb and that is asked for); otherwise it is dropped on the nearest
  // free block.
  bool TryForceDropCarriedItem(bool destroyObjectIfNoRoom);
  void ForceDropCarriedItemIntoLootOrb();
  void DestroyCarryObjectWhileCarried();
  // Called after every drop.
  virtual void JustDroppedCarryItem(DrawnObject& /*carryItem*/, bool /*wasForcedByPlayerInteraction*/) {}

  // --- Attack position ---

  // A new offset from the attack distance range (unchanged without one).
  void ChooseDesiredAttackPosition();
  // Follows (target + offset) with a rubber band: half the remaining distance a frame, at most
  // maxSpeed.
  void MaintainAttackPosition(float maxSpeed);

  // --- Shooting ---

  // The launcher on a child of the being, bound at initialisation in a level when the definition
  // shoots; none otherwise.
  Component_ProjectileLauncher* ProjectileLauncher() const { return m_projectileLauncher.Get(); }
  // The launcher stops shooting (its chambered projectile goes).
  void CleanUpProjectiles();

  // --- Overrides of the board object ---

  // A being never sleeps, so its per-frame work stays on.
  void WakeUp(StayAwake /*stayAwakeOnIdle*/) override {}
  void Sleep() override {}
  void MainInitialization() override;
  void DroppedOnPotentialActionObject(DrawnObject* /*potentialTarget*/, ShowFeedback /*showFeedback*/) override {}
  // A being destroyed while carrying in the middle of a level first drops what it carries.
  using DrawnObject::DestroyDrawnObject;
  void DestroyDrawnObject(DeathReasonID deathReason) override;

 protected:
  void Awake() override;
  // The destruction hook: unless the game is changing scenes or shutting down, the carried object is
  // force-dropped (destroyed only when no place and no orb can take it).
  virtual void OnBeingDestroyed();

  // The wander destination: a point of the zone in a dragon-house level, near the home object in a
  // home area most of the time, else a random interior grid joint.
  platform::Vector2 PickWanderDestination() const;
  void Update_TravelToWorldPoint();
  // The block size a carried object needs: 1 x 1, or its footprint when it requires cell placement.
  static void NeededBlockSize(const DrawnObject& carried, std::int32_t& width, std::int32_t& height);

  Timer m_idleTimer;
  std::optional<MetaCell> m_metaCellToTravelTo;
  platform::Handle<Cell> m_targetCell;
  platform::Vector2 m_travelDestination{0.0f, 0.0f};
  platform::Handle<DrawnObject> m_actionTarget;
  platform::Handle<DrawnObject> m_carryObject;
  Timer m_usageTimer;
  platform::Vector2 m_attackPositionOffsetFromTarget{-2.0f, 0.0f};
  platform::Handle<DrawnObject> m_beingHomeObject;
  std::int32_t m_zoneIndex = 0;
  platform::Handle<Component_ProjectileLauncher> m_projectileLauncher;

 private:
  void Update_DropItem_PausingToThink();
  void Update_DropItem_EnRoute();
  void Update_DropItem_JustArrived();
  float FrameTime() const;
};

}  // namespace ashvale
