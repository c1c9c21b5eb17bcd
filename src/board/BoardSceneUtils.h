#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace ashvale {

class Board;
class DrawnObject;
class MatchObjectDefinition;

// The scene queries that reach the board: which board object lies under a touch, the repair of a
// position off the board, and the shadows of a board object, each on the board it is given
// (the level state and the camera come from the scene hooks, GlobalsSceneUtils).
class BoardSceneUtils {
 public:
  // The board object under the screen point, walked to the one whose root has no parent; none over
  // an engine-UI element or without a main camera. Without a collider hit: the occupant of the
  // board cell under the point while in a level or the camp.
  static DrawnObject* GetObjectUnderScreenPoint(const Board* board, float screenX, float screenY);
  // The board objects of the 2D colliders at the world point, in hit order (possibly none).
  static std::vector<DrawnObject*> GetObjectsUnderWorldPoint(float worldX, float worldY);
  // In a level or the camp with a board, a position that is crazy (far-dropping definitions: outside
  // k_CRAZY_FLOAT_POSITION_CHECK_RANGE on an axis) or out of the board's wide bounds (others) is
  // logged and replaced by a random inner grid joint of the board (z 0); otherwise it stands.
  static platform::Vector3 WideLevelBoundsCheck(const Board* board, const MatchObjectDefinition& definition,
                                                const platform::Vector3& position);
  static platform::Vector3 WideLevelBoundsCheckFor(const Board* board, bool canDropFarOutOfBounds, std::string_view prefabName,
                                                   const platform::Vector3& position);
  // Turns off every shadow companion in the tree of the board object's root.
  static void RemoveShadows(const DrawnObject& drawnObject);
};

}  // namespace ashvale
