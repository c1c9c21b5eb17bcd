#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {

class UIPanel;

// The point of a toolkit widget that its transform's position marks.
enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// The pivot as shares of the widget's rectangle (0,0 lower left).
Vector2 PivotOffset(UIPivot pivot);

// A widget of the older UI toolkit: a rectangle of width x height toolkit pixels around its
// transform's position (placed by its pivot), drawn at a depth within its panel, with a colour
// whose alpha is the widget's. Its edges may be held by four anchors, each a share of a target's
// rectangle (the parent's unless another object is named) plus pixels; a target that is a panel or
// a root stands for the screen. Anchors are applied whenever the widget's placement is asked for
// (the event system, the dump) or UpdateAnchors is called: they set the size and the local position.
class UIWidget : public Component {
 public:
  UIWidget() : Component(Ticks::None) {}

  // The render queue of the draw call it is batched into, none until the toolkit has batched it.
  // Headless: set by its owner.
  std::optional<int> drawCallRenderQueue() const { return m_drawCallRenderQueue; }
  void SetDrawCallRenderQueue(std::optional<int> queue) { m_drawCallRenderQueue = queue; }

  // Size in toolkit pixels (at least 2, as the toolkit keeps it).
  int width() const { return m_width; }
  void SetWidth(int width) { SetHitField(m_width, ClampSize(width)); }
  int height() const { return m_height; }
  void SetHeight(int height) { SetHitField(m_height, ClampSize(height)); }
  void SetDimensions(int width, int height) {
    SetWidth(width);
    SetHeight(height);
  }
  int depth() const { return m_depth; }
  void SetDepth(int depth) { SetHitField(m_depth, depth); }
  const Color& color() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  float alpha() const { return m_color.a; }
  void SetAlpha(float alpha) { m_color.a = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
  UIPivot pivot() const { return m_pivot; }
  // Changes the pivot and moves the transform so the rectangle stays where it was.
  void SetPivot(UIPivot pivot);
  Vector2 pivotOffset() const { return PivotOffset(m_pivot); }

  // One edge's anchor: the target (none: the parent), the share of the target's rectangle across
  // the axis (0 left or bottom, 1 right or top) and the pixels added.
  struct AnchorPoint {
    Handle<GameObject> target;
    float relative = 0.0f;
    float absolute = 0.0f;
    bool set = false;
  };
  enum class Edge { Left = 0, Right = 1, Bottom = 2, Top = 3 };
  const AnchorPoint& anchor(Edge edge) const { return m_anchorPoints[static_cast<std::size_t>(edge)]; }
  void SetAnchor(Edge edge, GameObject* target, float relative, float absolute);
  // All four edges to the target: left and bottom from its left and bottom, right and top from
  // its right and top, in pixels.
  void SetAnchor(GameObject* target, float left, float bottom, float right, float top);
  // All four edges to one corner of the target (horizontal 0 its left edge, 1 its right; vertical 0
  // its bottom, 1 its top): left and right, bottom and top in pixels from there.
  void SetCornerAnchors(GameObject* target, float horizontal, float left, float right, float vertical, float bottom,
                        float top);
  void ResetAnchors();
  bool isAnchored() const;

  // The edges held to the parent's: left and right in pixels from the parent's left edge, bottom and
  // top from the parent's bottom edge. `anchors()` answers them while all four anchors are of that
  // kind, none otherwise.
  struct EdgeAnchors {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    bool operator==(const EdgeAnchors&) const = default;
  };
  std::optional<EdgeAnchors> anchors() const;
  void SetAnchors(EdgeAnchors anchors);

  // Applies the anchors now (size and local position).
  void UpdateAnchors();
  // Puts the rectangle at x, y (its lower left, in the parent's local space) with that size;
  // anchors are moved along so they keep it there.
  void SetRect(float x, float y, float width, float height);

  // The rectangle in the widget's local space: around the transform's position, by the pivot.
  Rect localRect() const;
  // Corners in world space: lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> worldCorners() const;
  // The rectangle on the screen, through its root's camera.
  Rect ScreenRect() const;

  // The box collider on its object follows the rectangle.
  bool autoResizeBoxCollider() const { return m_autoResizeBoxCollider; }
  void SetAutoResizeBoxCollider(bool value) { SetHitField(m_autoResizeBoxCollider, value); }
  // Sets the box collider on its object to the rectangle.
  void ResizeCollider() const;

  // The nearest panel on this object or above it.
  UIPanel* panel() const;
  // Its depth among all widgets: its panel's depth times 1000 plus its own.
  int raycastDepth() const;

  std::unique_ptr<Component> CloneComponent() const override;

 protected:
  void CopyWidgetStateTo(UIWidget& copy) const;

 private:
  friend class UISpace;
  static int ClampSize(int size) { return size < 2 ? 2 : size; }

  std::optional<int> m_drawCallRenderQueue;
  int m_width = 100;
  int m_height = 100;
  int m_depth = 0;
  Color m_color = Color::White();
  UIPivot m_pivot = UIPivot::Center;
  std::array<AnchorPoint, 4> m_anchorPoints;
  bool m_autoResizeBoxCollider = false;
};

// The root of an older-toolkit hierarchy: its local scale is 1/720 of a world unit per toolkit
// pixel, and the screen's height shows 720 toolkit pixels. What lies below it is seen through the
// first enabled camera in its tree, or (without one) as if a camera stood at the root showing those
// 720 pixels on the screen's height.
class UIRoot final : public Component {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = UIRoot;
  int ListedKindSlot() const override { return ListedKindSlotOf<UIRoot>(); }
  static constexpr int kManualHeight = 720;
  static constexpr float kScale = 1.0f / 720.0f;

  UIRoot() : Component(Ticks::None) {}

  // The camera that shows the toolkit objects of this root; none for the stand-in view.
  Camera* camera() const;
  // The root above the object (the topmost one), or none.
  static UIRoot* RootOf(const GameObject& object);

  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<UIRoot>(); }

 protected:
  void Awake() override;
};

// A group of toolkit widgets drawn together: its depth orders it among panels (a widget's depth
// counts within its panel), its alpha fades everything below it.
class UIPanel final : public Component {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = UIPanel;
  int ListedKindSlot() const override { return ListedKindSlotOf<UIPanel>(); }
  UIPanel() : Component(Ticks::None) {}

  int depth() const { return m_depth; }
  void SetDepth(int depth) { SetHitField(m_depth, depth); }
  float alpha() const { return m_alpha; }
  void SetAlpha(float alpha) { m_alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  // A panel in the world (bars and buttons over board objects): with no root above it, the main
  // camera shows it, in world units, rather than the stand-in view.
  bool inWorld() const { return m_inWorld; }
  void SetInWorld(bool inWorld) { SetHitField(m_inWorld, inWorld); }
  // The size of the panel's view and its clip offset, in toolkit pixels (a panel that clips its
  // children to a scrolled window).
  Vector2 viewSize() const { return m_viewSize; }
  void SetViewSize(Vector2 size) { m_viewSize = size; }
  Vector2 clipOffset() const { return m_clipOffset; }
  void SetClipOffset(Vector2 offset) { m_clipOffset = offset; }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<UIPanel>();
    copy->m_depth = m_depth;
    copy->m_alpha = m_alpha;
    copy->m_sortingOrder = m_sortingOrder;
    copy->m_inWorld = m_inWorld;
    copy->m_viewSize = m_viewSize;
    copy->m_clipOffset = m_clipOffset;
    return copy;
  }

 private:
  int m_depth = 0;
  float m_alpha = 1.0f;
  int m_sortingOrder = 0;
  bool m_inWorld = false;
  Vector2 m_viewSize;
  Vector2 m_clipOffset;
};

}  // namespace platform
