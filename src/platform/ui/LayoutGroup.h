#pragma once

#include <array>
#include <cstddef>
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

// The settings a layout component showed the layout schedule last time it looked (LayoutSchedule),
// so that a change of the component's plain fields is seen without a setter.
template <std::size_t N>
class SeenSettings {
 public:
  // Whether the settings differ from those seen last (or none were seen yet); they are seen now.
  bool Take(const std::array<float, N>& now) {
    if (m_known && now == m_seen) return false;
    m_seen = now;
    m_known = true;
    return true;
  }

 private:
  std::array<float, N> m_seen{};
  bool m_known = false;
};

// Sizes an object asks of the layout it is in; a negative value leaves that size to the object's
// other components (its group, its graphic). An object that ignores layout is not placed by its group.
class LayoutElement final : public Component {
 public:
  // Its settings are compared once a frame by the canvases' layout: kept in the engine's list of its kind.
  using ListedKind = LayoutElement;
  int ListedKindSlot() const override { return ListedKindSlotOf<LayoutElement>(); }
  LayoutElement() : Component(Ticks::None) {}

  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;

  // Whether the values changed since the layout schedule last asked.
  bool TakeSettingsChange() {
    return m_seen.Take({ignoreLayout ? 1.0f : 0.0f, minWidth, minHeight, preferredWidth, preferredHeight,
                        flexibleWidth, flexibleHeight});
  }

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  SeenSettings<7> m_seen;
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

  // Whether the fit modes changed since the layout schedule last asked.
  bool TakeSettingsChange() {
    return m_seen.Take({static_cast<float>(horizontalFit), static_cast<float>(verticalFit)});
  }

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  SeenSettings<2> m_seen;
};

// The base of the groups that place their active children (those with a rect transform that do not
// ignore layout), in child order. Axis 0 is horizontal, 1 vertical. The canvas lays its groups out
// in a frame in which something they read changed; LayoutRebuilder does it at once.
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
  // Whether the group's settings changed since the layout schedule last asked. A group that does not
  // tell (its layout may read state of its own) answers yes: its tree is laid out every frame.
  virtual bool TakeSettingsChange() { return true; }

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

  bool TakeSettingsChange() override {
    const auto flag = [](bool value) { return value ? 1.0f : 0.0f; };
    return m_seen.Take({padding.left, padding.right, padding.top, padding.bottom,
                        static_cast<float>(childAlignment), spacing, flag(childForceExpandWidth),
                        flag(childForceExpandHeight), flag(childControlWidth), flag(childControlHeight),
                        flag(reverseArrangement)});
  }

 protected:
  void CopyRowStateTo(HorizontalOrVerticalLayoutGroup& copy) const;
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;

  SeenSettings<11> m_seen;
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
  bool TakeSettingsChange() override {
    return m_seen.Take({padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment),
                        cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<float>(startCorner),
                        static_cast<float>(startAxis), static_cast<float>(constraint),
                        static_cast<float>(constraintCount)});
  }
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  void SetCells();

  SeenSettings<13> m_seen;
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
