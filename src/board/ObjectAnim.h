#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Board;
class DrawnObject;
class MetaCell;

// The named tween animations of board objects: merge previews, drops, appearances, pushes, hits and
// taps. Each is a named tween on the object's root, its animation target or the object itself
// (ObjectTween), so that it can be stopped by name. Main thread only.
class ObjectAnim {
 public:
  // Whether a punch first snaps the object back to its resting scale.
  enum class ResetScaleFirst { No, Yes };

  // The grid offsets (-0.3, 0) and (0.3, 0) in world space.
  static platform::Vector2 pushLeft();
  static platform::Vector2 pushRight();

  static void PlayPotentialMatch(DrawnObject& object, DrawnObject& partner, const MetaCell* target);
  // For a partner found again by a new search: its running preview is kept when it already leans
  // the way the new one would, and played anew otherwise. The merge point is that of
  // PotentialMatchPoint, the same for every partner of a search.
  static void KeepOrPlayPotentialMatch(DrawnObject& object, DrawnObject& partner, const MetaCell* target,
                                       const platform::Vector2& mergePoint);
  // Where the partners of the object's match preview lean to: the target's centre, else the object.
  static platform::Vector2 PotentialMatchPoint(const DrawnObject& object, const MetaCell* target);
  static void StopPotentialMatch(DrawnObject& partner);
  static void PlayPotentialMatch_OnOwner(DrawnObject& owner);
  static void StopPotentialMatch_OnOwner(DrawnObject& owner);
  static void PlayDropFromCarry(DrawnObject& object, const platform::Vector3& destination);
  static void PlayDropFromCarry_ScaleUpOnly(DrawnObject& object);
  static void PlaySpawnedSomething(DrawnObject& object);
  static void PlayDieFromTimeout(DrawnObject& object);
  static void PlayHitBoundary(DrawnObject& object);
  static void PlayGrabbed(DrawnObject& object);
  static void PlayPushed(DrawnObject& object, const MetaCell& pushZone);
  static void StopPushed(DrawnObject* object);
  static void PlayNewObjectAppear(DrawnObject& object, ResetScaleFirst resetToRestingScaleFirst = ResetScaleFirst::Yes);
  static void PlayNewEnemyAppear(DrawnObject& object);
  static void PlayNewUIIconObjectAppear(platform::GameObject& iconObject);
  static void PlayGreenArrowAppear(platform::GameObject& arrow);
  static void PlayObjectTargettedByEnemy(DrawnObject& object);
  static void Stop_ObjectTargettedByEnemy(DrawnObject& object);
  static void PlayObjectHitByProjectile(DrawnObject& object);
  static void PlayBeingFiredProjectile(DrawnObject& creature, const DrawnObject& target);
  static void PlayCellAppears(const Board& board, std::int32_t cellX, std::int32_t cellY);
  static void PlayTapBehaviorJitter(DrawnObject& object);

  // The object's idle animation (Component_BaseAnimTween), when it has one: stopped (it restarts by
  // itself once the object is back at rest), switched off, switched on again.
  static void StopBaseAnims(DrawnObject& object);
  static void DisableBaseAnims(DrawnObject& object);
  static void EnableBaseAnims(DrawnObject& object);
};

}  // namespace ashvale
