#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace platform {

// The older toolkit's grid: Reposition places the object's active children in cells of
// cellWidth x cellHeight, filling lines of maxPerLine (0: one endless line) rightwards then down
// (Horizontal) or downwards then right (Vertical), the first at the object's origin.
class UIGrid final : public Component {
 public:
  enum class Arrangement { Horizontal, Vertical };

  UIGrid() : Component(Ticks::None) {}

  Arrangement arrangement = Arrangement::Horizontal;
  float cellWidth = 200.0f;
  float cellHeight = 200.0f;
  int maxPerLine = 0;

  // The children it places, in sibling order.
  std::vector<Transform*> GetChildList() const;
  void Reposition();

  std::unique_ptr<Component> CloneComponent() const override;
};

}  // namespace platform
