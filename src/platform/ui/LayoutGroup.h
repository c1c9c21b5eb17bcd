#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Engine;
class GameObject;
class RectTransform;

// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Where a group's children sit when they take less room than the group has.
enum class ChildAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Sizes an object asks of the layout it is in; a negative value leaves that size to the object's
// other components (its group, its graphic). An object that ignores layout is not placed by its group.
class LayoutElement final : public Component {
 public:
  LayoutElement() : Component(Ticks::None) {}

  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;

  std::unique_ptr<Component> CloneComponent() const override;
};

// Sizes its own rectangle to what its content needs (the minimum or the preferred size), per axis.
class ContentSizeFitter final : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  // Searched for by the canvases' layout once a frame: kept in the engine's list of its kind.
  using ListedKind = ContentSizeFitter;
  int ListedKindSlot() const override { return ListedKindSlotOf<ContentSizeFitter>(); }
  ContentSizeFitter() : Component(Ticks::None) {}

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  std::unique_ptr<Component> CloneComponent() const override;
};

// The base of the groups that place their active children (those with a rect transform that do not
// ignore layout), in child order. Axis 0 is horizontal, 1 vertical. The canvas lays its groups out
// once a frame; LayoutRebuilder does it at once.
class LayoutGroup : public Component {
 public:
  // Searched for by the canvases' layout once a frame: every group is kept in the engine's list of
  // this kind.
  using ListedKind = LayoutGroup;
  int ListedKindSlot() const override { return ListedKindSlotOf<LayoutGroup>(); }

  RectOffset padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;

  // What the group needs for its children along the axis (after CalculateLayoutInput of that axis).
  float totalMinSize(int axis) const { return m_totalMin[Index(axis)]; }
  float totalPreferredSize(int axis) const { return m_totalPreferred[Index(axis)]; }
  float totalFlexibleSize(int axis) const { return m_totalFlexible[Index(axis)]; }

  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

 protected:
  LayoutGroup() : Component(Ticks::None) {}
  void CopyLayoutGroupStateTo(LayoutGroup& copy) const {
    copy.padding = padding;
    copy.childAlignment = childAlignment;
  }

  RectTransform* OwnRect() const;
  std::vector<RectTransform*> RectChildren() const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Where children needing that much room (without padding) start along the axis, from the left or
  // the top edge.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  // Puts the child at pos from the left (axis 0) or top (axis 1) edge, with that size when given.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

 private:
  static std::size_t Index(int axis) { return axis == 0 ? 0 : 1; }
  std::array<float, 2> m_totalMin{};
  std::array<float, 2> m_totalPreferred{};
  std::array<float, 2> m_totalFlexible{};
};

// Children in one row (horizontal) or one column (vertical), spacing apart. With childControl the
// group sets their sizes from their min, preferred and flexible sizes; with childForceExpand each
// takes a share of the room left over.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool reverseArrangement = false;

 protected:
  void CopyRowStateTo(HorizontalOrVerticalLayoutGroup& copy) const;
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
  std::unique_ptr<Component> CloneComponent() const override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
  std::unique_ptr<Component> CloneComponent() const override;
};

// Children in cells of cellSize, filling rows (or columns) from a start corner; the count per row
// is free (as many as fit) or fixed by columns or rows.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  void SetCells();
};

// The sizes a rectangle asks of its layout, from its components: its layout group's totals or its
// graphic's preferred size, overridden by its layout element's values that are set.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
};

// Lays out a subtree at once: per axis, the sizes its groups need from the leaves up, then the
// fitters and groups from the top down.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform& root);
  // What ForceRebuildLayoutImmediate does for the tree of `top` (with top itself, or else for each of
  // its children with a rect transform), through the subtrees that hold an enabled layout group or
  // content size fitter only: objects without one are left as they are by a rebuild, so the others
  // are not visited.
  static void RebuildLayoutsBelow(Engine& engine, GameObject& top, bool withTop);
};

}  // namespace platform
