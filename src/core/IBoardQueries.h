#pragma once

#include "platform/engine/Math.h"

namespace ashvale {

class DrawnObjectBase;

// The queries of the current board that the scene utilities make; the board implements them.
class IBoardQueries {
 public:
  virtual ~IBoardQueries() = default;

  // The occupant of the cell under the world position (none for an empty cell or a position
  // outside the grid); logs nothing.
  virtual DrawnObjectBase* GetCellOccupant(float worldX, float worldY) const = 0;
  // Whether the board's wide bounds (a box around the grid) contain the world position.
  virtual bool InWideBounds_WorldSpace(const platform::Vector3& position) const = 0;
  // The world position of a random inner grid joint.
  virtual platform::Vector3 GetRandomPointOnInternalGridJoint() = 0;
};

}  // namespace ashvale
