#pragma once

#include <memory>

#include "board/DragAndDropTypes.h"
#include "platform/engine/Math.h"

namespace ashvale {

class DrawnObject;

// What a board object asks of the game's drag-and-drop driver, which lives above the board: to
// forget the object when it is the one being handled, and where the finger is in the world. The
// driver installs itself; without one an object is never held and the finger reads as the origin.
class IDragAndDropDriver {
 public:
  virtual ~IDragAndDropDriver() = default;

  // The driver in force, or none.
  static IDragAndDropDriver* Current();
  // Installs the driver (none removes it). The driver outlives its installation.
  static void Install(IDragAndDropDriver* driver);

  // When the object is the active one: the driver goes idle and forgets it (keeping it as the
  // previous object) and, unless called from the object's own Deselect, deselects it.
  virtual void DeselectIfActiveObject(DrawnObject& object, FromObjectDeselect calledFromDrawnObjectDeselect) = 0;
  // The finger's screen point as a world point at the camera's depth; the origin without a camera.
  virtual platform::Vector3 MouseFingerPositionWorldSpace() const = 0;
};

}  // namespace ashvale
