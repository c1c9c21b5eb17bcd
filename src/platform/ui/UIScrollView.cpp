/*
 * Measures a scroll view's content and scrolls it by moving the panel object against its clip
 * offset. Both scroll methods turn the step from the old window centre to the new one into a move
 * of the object, and store the new centre last.
 */
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIWidget.h"

namespace platform {
namespace {

void CollectWidgets(const GameObject& object, std::vector<const UIWidget*>& out) {
  for (const Transform* child : object.transform().children()) {
    // An inactive child takes its whole subtree out of the bounds. Only activeSelf is asked, so
    // the content can be measured while a parent is inactive.
    if (!child->gameObject().activeSelf()) continue;
    if (const UIWidget* widget = child->gameObject().GetComponent<UIWidget>()) out.push_back(widget);
    CollectWidgets(child->gameObject(), out);
  }
}

}  // namespace

Rect UIScrollView::bounds() const {
  std::vector<const UIWidget*> widgets;
  CollectWidgets(gameObject(), widgets);
  if (widgets.empty()) return {};
  const Vector3 origin = transform().position();
  const Vector3 scale = transform().lossyScale();
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  float maxX = -minX;
  float maxY = -minX;
  for (const UIWidget* widget : widgets) {
    for (const Vector3& corner : widget->worldCorners()) {
      // Undoes position and scale but not rotation; an axis of zero scale collapses to 0.
      const float x = scale.x != 0.0f ? (corner.x - origin.x) / scale.x : 0.0f;
      const float y = scale.y != 0.0f ? (corner.y - origin.y) / scale.y : 0.0f;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void UIScrollView::SetDragAmount(float x, float y, ScrollBars /*scrollBars*/) {
  const Rect content = bounds();
  const float halfWidth = clipSize.x * 0.5f;
  const float halfHeight = clipSize.y * 0.5f;
  // Where the window's centre may go so that the window stays on the content.
  float left = content.x + halfWidth;
  float right = content.x + content.width - halfWidth;
  float bottom = content.y + halfHeight;
  float top = content.y + content.height - halfHeight;
  if (left > right) left = right = (left + right) * 0.5f;
  if (bottom > top) bottom = top = (bottom + top) * 0.5f;
  // The vertical share runs from the top down. With content from y = -1000 to 0 and a window 400
  // high, top is -200 and bottom -800, so y = 0.25 gives -350.
  const Vector2 centre{left + (right - left) * x, top + (bottom - top) * y};
  const Vector2 shift = centre - m_clipOffset;
  // The object moves against the window, which stays where it was on the screen.
  const Vector3 local = transform().localPosition();
  const Vector3 scale = transform().localScale();
  // The shift is in the object's own units and localPosition in its parent's: a shift of 30 at
  // scale 2 moves it by -60.
  transform().SetLocalPosition({local.x - shift.x * scale.x, local.y - shift.y * scale.y, local.z});
  m_clipOffset = centre;
}

void UIScrollView::CenterOnLocalPoint(const Vector2& point) {
  const Vector2 shift = point - m_clipOffset;
  const Vector3 local = transform().localPosition();
  const Vector3 scale = transform().localScale();
  transform().SetLocalPosition({local.x - shift.x * scale.x, local.y - shift.y * scale.y, local.z});
  m_clipOffset = point;
}

std::unique_ptr<Component> UIScrollView::CloneComponent() const {
  auto copy = std::make_unique<UIScrollView>();
  copy->clipSize = clipSize;
  copy->m_clipOffset = m_clipOffset;
  return copy;
}

}  // namespace platform
