/*
 * Lays out a toolkit grid's active children in cells of a fixed size each time Reposition is
 * called, and copies the grid's settings when the component is cloned.
 */
#include "platform/ui/UIGrid.h"

#include "platform/engine/GameObject.h"

namespace platform {

std::vector<Transform*> UIGrid::GetChildList() const {
  std::vector<Transform*> list;
  for (Transform* child : transform().children())
    if (child->gameObject().activeSelf()) list.push_back(child);
  return list;
}

void UIGrid::Reposition() {
  int x = 0;
  int y = 0;
  for (Transform* child : GetChildList()) {
    const float z = child->localPosition().z;
    child->SetLocalPosition(arrangement == Arrangement::Horizontal
                                ? Vector3{cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), z}
                                : Vector3{cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), z});
    // With maxPerLine 3 the fourth child starts the next line at x = 0, y = 1; at 0 the second
    // test keeps the line from ever breaking.
    if (++x >= maxPerLine && maxPerLine > 0) {
      x = 0;
      ++y;
    }
  }
}

std::unique_ptr<Component> UIGrid::CloneComponent() const {
  auto copy = std::make_unique<UIGrid>();
  copy->arrangement = arrangement;
  copy->cellWidth = cellWidth;
  copy->cellHeight = cellHeight;
  copy->maxPerLine = maxPerLine;
  return copy;
}

}  // namespace platform
