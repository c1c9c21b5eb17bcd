#pragma once

#include "board/DragAndDropTypes.h"
#include "platform/engine/Math.h"

namespace ashvale {

class DrawnObject;

// What a board object asks of the game's drag-and-drop driver, which lives above the board: to
// forget the object when it is the one being handled, and where the finger is in the world. The
// game puts its driver in the board context (BoardContext); without one an object is never held.
class IDragAndDropDriver {
 public:
  virtual ~IDragAndDropDriver() = default;

  // When the object is the active one: the driver goes idle and forgets it (keeping it as the
  // previous object) and, unless called from the object's own Deselect, deselects it.
  virtual void DeselectIfActiveObject(DrawnObject& object, FromObjectDeselect calledFromDrawnObjectDeselect) = 0;
  // The finger's screen point as a world point at the camera's depth; the origin without a camera.
  virtual platform::Vector3 MouseFingerPositionWorldSpace() const = 0;
};

}  // namespace ashvale
