/*
 * Keeps a toolkit widget's size, pivot and edge anchors, and answers where its rectangle lies.
 * Setters only store anchors; UISpace applies them when a placement is asked for, so even const
 * queries such as worldCorners can change the size and position. SetRect works the other way,
 * rewriting anchor offsets from a given rectangle. The UIRoot part finds the root above an object
 * and the camera that shows it.
 */
#include "platform/ui/UIWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FoundComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISpace.h"

namespace platform {

Vector2 PivotOffset(UIPivot pivot) {
  switch (pivot) {
    case UIPivot::TopLeft:
      return {0.0f, 1.0f};
    case UIPivot::Top:
      return {0.5f, 1.0f};
    case UIPivot::TopRight:
      return {1.0f, 1.0f};
    case UIPivot::Left:
      return {0.0f, 0.5f};
    case UIPivot::Center:
      return {0.5f, 0.5f};
    case UIPivot::Right:
      return {1.0f, 0.5f};
    case UIPivot::BottomLeft:
      return {0.0f, 0.0f};
    case UIPivot::Bottom:
      return {0.5f, 0.0f};
    case UIPivot::BottomRight:
      return {1.0f, 0.0f};
  }
  // Reached only by a value outside the enum, which is treated as the centre.
  return {0.5f, 0.5f};
}

void UIWidget::SetPivot(UIPivot pivot) {
  if (pivot == m_pivot) return;
  const Vector2 before = PivotOffset(m_pivot);
  const Vector2 after = PivotOffset(pivot);
  m_pivot = pivot;
  NoteUIChange();
  Vector3 position = transform().localPosition();
  // The position marks the pivot, so it moves by the pivot's shift across the scaled size. From
  // Center to TopLeft at 100 x 100 and scale one, it moves by (-50, +50) and the rectangle stays
  // put.
  position.x += (after.x - before.x) * static_cast<float>(m_width) * transform().localScale().x;
  position.y += (after.y - before.y) * static_cast<float>(m_height) * transform().localScale().y;
  transform().SetLocalPosition(position);
}

void UIWidget::SetAnchor(Edge edge, GameObject* target, float relative, float absolute) {
  // The edge's enum value is the array index; SetRect relies on the same order of left, right,
  // bottom, top.
  AnchorPoint& point = m_anchorPoints[static_cast<std::size_t>(edge)];
  point.target = target;
  point.relative = relative;
  point.absolute = absolute;
  point.set = true;
  NoteUIChange();
}

void UIWidget::SetAnchor(GameObject* target, float left, float bottom, float right, float top) {
  SetAnchor(Edge::Left, target, 0.0f, left);
  SetAnchor(Edge::Bottom, target, 0.0f, bottom);
  SetAnchor(Edge::Right, target, 1.0f, right);
  SetAnchor(Edge::Top, target, 1.0f, top);
}

void UIWidget::SetCornerAnchors(GameObject* target, float horizontal, float left, float right, float vertical,
                                float bottom, float top) {
  SetAnchor(Edge::Left, target, horizontal, left);
  SetAnchor(Edge::Right, target, horizontal, right);
  SetAnchor(Edge::Bottom, target, vertical, bottom);
  SetAnchor(Edge::Top, target, vertical, top);
}

void UIWidget::ResetAnchors() {
  m_anchorPoints = {};
  NoteUIChange();
}

bool UIWidget::isAnchored() const {
  return std::any_of(m_anchorPoints.begin(), m_anchorPoints.end(), [](const AnchorPoint& p) { return p.set; });
}

std::optional<UIWidget::EdgeAnchors> UIWidget::anchors() const {
  // One unset edge, named target or non-zero share is enough to answer none, since EdgeAnchors
  // holds pixel offsets alone and could not express it.
  for (const AnchorPoint& point : m_anchorPoints)
    if (!point.set || point.target || point.relative != 0.0f) return std::nullopt;
  return EdgeAnchors{anchor(Edge::Left).absolute, anchor(Edge::Right).absolute, anchor(Edge::Bottom).absolute,
                     anchor(Edge::Top).absolute};
}

void UIWidget::SetAnchors(EdgeAnchors anchors) {
  // Share 0 on the right and top as well means those edges are measured from the parent's left and
  // bottom, so they don't follow when the parent grows.
  SetAnchor(Edge::Left, nullptr, 0.0f, anchors.left);
  SetAnchor(Edge::Right, nullptr, 0.0f, anchors.right);
  SetAnchor(Edge::Bottom, nullptr, 0.0f, anchors.bottom);
  SetAnchor(Edge::Top, nullptr, 0.0f, anchors.top);
}

void UIWidget::UpdateAnchors() {
  // The placement is thrown away; it is asked for because working it out applies the anchors.
  if (isAnchored()) (void)UISpace::PlacementOf(gameObject());
}

void UIWidget::SetRect(float x, float y, float width, float height) {
  // Sizes round to the nearest pixel and are then raised to at least 2: 50.5 becomes 51, 0.4
  // becomes 2. The position below must come after, as it uses the stored size. With x 10, width 51
  // and a centre pivot, it lands at 35.5.
  SetWidth(static_cast<int>(std::floor(width + 0.5f)));
  SetHeight(static_cast<int>(std::floor(height + 0.5f)));
  const Vector2 pivot = pivotOffset();
  const Vector3 now = transform().localPosition();
  transform().SetLocalPosition({x + pivot.x * static_cast<float>(m_width), y + pivot.y * static_cast<float>(m_height), now.z});
  if (!isAnchored()) return;
  // Each anchor moves by what its edge moved, so the anchors now hold the rectangle where it was put.
  Transform* parentTransform = transform().parent();
  // The parent's placement is asked for, not this widget's: that would apply the old anchors over
  // the rectangle just set.
  const std::optional<UIPlacement> parent =
      parentTransform ? UISpace::PlacementOf(parentTransform->gameObject()) : std::nullopt;
  if (!parent) return;
  const Rect area = parent->localRect;
  // In the order of Edge, so the index picks both the edge and, below 2, the horizontal axis.
  const float edges[4] = {x, x + static_cast<float>(m_width), y, y + static_cast<float>(m_height)};
  for (std::size_t i = 0; i < m_anchorPoints.size(); ++i) {
    AnchorPoint& point = m_anchorPoints[i];
    if (!point.set) continue;
    // Targets other than the parent keep their offsets: their rectangles are in another space.
    if (point.target && point.target.Get() != &parentTransform->gameObject()) continue;
    const bool horizontal = i < 2;
    const float from = horizontal ? area.x : area.y;
    const float span = horizontal ? area.width : area.height;
    // Solves edge = from + span * relative + absolute for the offset. With a parent from -100 and
    // 200 wide, a right edge at 90 and share 1 give 90 - 100 = -10.
    point.absolute = edges[i] - (from + span * point.relative);
  }
}

Rect UIWidget::localRect() const {
  const Vector2 pivot = pivotOffset();
  const float w = static_cast<float>(m_width);
  const float h = static_cast<float>(m_height);
  // The pivot is the local origin: a centred 100 x 40 widget spans -50 to 50 and -20 to 20.
  return {-pivot.x * w, -pivot.y * h, w, h};
}

std::array<Vector3, 4> UIWidget::worldCorners() const {
  const std::optional<UIPlacement> placed = UISpace::PlacementOf(gameObject());
  // Read after the placement, which may have just resized the widget through its anchors.
  const Rect local = placed ? placed->localRect : localRect();
  UIAffine toWorld;
  if (placed) {
    toWorld = placed->toWorld;
  } else {
    // In neither UI tree, the mapping is built from the transform's overall scale and position.
    const Vector3 scale = transform().lossyScale();
    toWorld = {{scale.x, scale.y}, transform().position().XY()};
  }
  const float z = transform().position().z;
  const auto corner = [&](float px, float py) {
    const Vector2 p = toWorld.Apply({px, py});
    return Vector3{p.x, p.y, z};
  };
  return {corner(local.x, local.y), corner(local.x, local.y + local.height),
          corner(local.x + local.width, local.y + local.height), corner(local.x + local.width, local.y)};
}

Rect UIWidget::ScreenRect() const {
  if (const std::optional<UIPlacement> placed = UISpace::PlacementOf(gameObject())) return placed->ScreenRect();
  // Without a placement there is no mapping to the screen, so the result is in world units, taken
  // from the lower left and upper right corners.
  const auto corners = worldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

void UIWidget::ResizeCollider() const {
  BoxCollider* collider = gameObject().GetComponent<BoxCollider>();
  if (!collider) return;
  const Rect rect = localRect();
  // The centre is relative to the pivot: BottomLeft at 100 x 40 gives (50, 20). Depth along z is
  // left as it was. The stored size is used, without applying anchors first.
  collider->SetCenter({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, collider->center().z});
  collider->SetSize({rect.width, rect.height, collider->size().z});
}

UIPanel* UIWidget::panel() const {
  // Starts at the widget's own object and passes over disabled panels, so a widget under one
  // counts towards the next enabled panel above.
  for (Transform* at = &transform(); at; at = at->parent())
    if (UIPanel* found = at->gameObject().GetComponent<UIPanel>(); found && found->enabled()) return found;
  return nullptr;
}

int UIWidget::raycastDepth() const {
  const UIPanel* own = panel();
  // Panel 2 with widget depth 15 gives 2015. Widget depths from 0 to 999 keep the panels' ranges
  // apart; with no panel the widget's depth stands alone.
  return (own ? own->depth() * 1000 : 0) + m_depth;
}

// A new field of the widget must be added here to survive cloning. Anchor targets are copied as
// they stand, so the copy's anchors name the same objects as the source's.
void UIWidget::CopyWidgetStateTo(UIWidget& copy) const {
  copy.m_drawCallRenderQueue = m_drawCallRenderQueue;
  copy.m_width = m_width;
  copy.m_height = m_height;
  copy.m_depth = m_depth;
  copy.m_color = m_color;
  copy.m_pivot = m_pivot;
  copy.m_anchorPoints = m_anchorPoints;
  copy.m_autoResizeBoxCollider = m_autoResizeBoxCollider;
}

std::unique_ptr<Component> UIWidget::CloneComponent() const {
  // Makes a plain UIWidget, so a derived widget needs its own override, which can call
  // CopyWidgetStateTo for the shared part.
  auto copy = std::make_unique<UIWidget>();
  CopyWidgetStateTo(*copy);
  return copy;
}

// --- UIRoot ---

void UIRoot::Awake() { transform().SetLocalScale({kScale, kScale, kScale}); }

Camera* UIRoot::camera() const {
  // Asked on every raycast: the engine's cameras are few and their search is kept between frames,
  // where the root's tree may be large.
  thread_local FoundComponents<Camera> cameras;
  // The search object is shared by every root on the thread, so the root to match is passed in
  // with each call.
  const Transform& root = transform();
  return cameras.FindFirst(engine(), [&root](const Camera& camera) {
    return camera.enabled() && camera.transform().IsChildOf(root);
  });
}

UIRoot* UIRoot::RootOf(const GameObject& object) {
  UIRoot* root = nullptr;
  // Goes on to the top instead of stopping at the first match, so an outer root replaces an inner
  // one. Unlike panel(), it doesn't check whether the component is enabled.
  for (const Transform* at = &object.transform(); at; at = at->parent())
    if (UIRoot* found = at->gameObject().GetComponent<UIRoot>()) root = found;
  return root;
}

}  // namespace platform
