/*
 * Computes and applies the sizes and positions of rectangles under layout groups and content size
 * fitters. Each rebuild handles the horizontal axis completely before the vertical one. For an
 * axis, CalculateInputs climbs from the leaves and stores each group's totals, then SetLayouts
 * descends, resizing fitted rectangles and letting groups place their children. The two passes
 * meet in LayoutUtility, through which a parent group reads the totals its child groups have just
 * stored. Running SetLayout without the matching CalculateLayoutInput would therefore work from
 * old totals.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// The reference lets callers change one axis of a vector and leave the other as it was.
float& On(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float SizeOn(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

const LayoutElement* EnabledLayoutElement(const GameObject& object) {
  const LayoutElement* element = object.GetComponent<LayoutElement>();
  // A disabled element counts as absent, so neither its sizes nor its ignoreLayout flag has an
  // effect.
  return element && element->enabled() ? element : nullptr;
}

enum class SizeKind { Min, Preferred, Flexible };

// The value a rectangle's components give for the size: the layout element's when set (it takes
// precedence), else the largest of its group's and its graphics' (a graphic has no minimum and no
// flexible size), else 0.
float LayoutValue(const RectTransform& rect, int axis, SizeKind kind) {
  const GameObject& object = rect.gameObject();
  if (const LayoutElement* element = EnabledLayoutElement(object)) {
    float set = -1.0f;
    switch (kind) {
      case SizeKind::Min:
        set = axis == 0 ? element->minWidth : element->minHeight;
        break;
      case SizeKind::Preferred:
        set = axis == 0 ? element->preferredWidth : element->preferredHeight;
        break;
      case SizeKind::Flexible:
        set = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        break;
    }
    // Zero counts as set: a minWidth of 0 hides the minimum of a group on the same object, while
    // -1 falls through to the components below.
    if (set >= 0.0f) return set;
  }
  float value = -1.0f;
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (const auto* group = dynamic_cast<const LayoutGroup*>(component.get())) {
      const float v = kind == SizeKind::Min         ? group->totalMinSize(axis)
                      : kind == SizeKind::Preferred ? group->totalPreferredSize(axis)
                                                    : group->totalFlexibleSize(axis);
      value = std::max(value, v);
    } else if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
      if (kind == SizeKind::Preferred)
        value = std::max(value, axis == 0 ? graphic->PreferredWidth() : graphic->PreferredHeight());
    }
  }
  // Negative results, such as the -1 a grid stores as its flexible size, are read as 0.
  return std::max(value, 0.0f);
}

// Children come before the object's own groups because a group's totals are built from its
// children's sizes, which may themselves be totals of nested groups.
void CalculateInputs(GameObject& object, int axis) {
  for (Transform* child : object.transform().children())
    if (child->gameObject().activeInHierarchy()) CalculateInputs(child->gameObject(), axis);
  for (const auto& component : object.components())
    if (auto* group = dynamic_cast<LayoutGroup*>(component.get()); group && group->enabled())
      group->CalculateLayoutInput(axis);
}

// Parents come before children here, the reverse of CalculateInputs: a group divides up its own
// rectangle, so that rectangle must have its final size on this axis first. For the same reason
// the fitter runs before the groups of its object. A child's fitter runs after the parent group
// has placed the child, so on a fitted axis the fitter's size replaces the one the group gave.
void SetLayouts(GameObject& object, int axis) {
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (const ContentSizeFitter* fitter = object.GetComponent<ContentSizeFitter>(); rect && fitter && fitter->enabled()) {
    const ContentSizeFitter::FitMode mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
    const auto which = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    if (mode == ContentSizeFitter::FitMode::MinSize) rect->SetSizeWithCurrentAnchors(which, LayoutUtility::GetMinSize(*rect, axis));
    if (mode == ContentSizeFitter::FitMode::PreferredSize)
      rect->SetSizeWithCurrentAnchors(which, LayoutUtility::GetPreferredSize(*rect, axis));
  }
  for (const auto& component : object.components())
    if (auto* group = dynamic_cast<LayoutGroup*>(component.get()); group && group->enabled()) group->SetLayout(axis);
  for (Transform* child : object.transform().children())
    if (child->gameObject().activeInHierarchy()) SetLayouts(child->gameObject(), axis);
}

}  // namespace

std::unique_ptr<Component> LayoutElement::CloneComponent() const {
  // The copy has seen no settings yet, so its first TakeSettingsChange answers true.
  auto copy = std::make_unique<LayoutElement>();
  copy->ignoreLayout = ignoreLayout;
  copy->minWidth = minWidth;
  copy->minHeight = minHeight;
  copy->preferredWidth = preferredWidth;
  copy->preferredHeight = preferredHeight;
  copy->flexibleWidth = flexibleWidth;
  copy->flexibleHeight = flexibleHeight;
  return copy;
}

std::unique_ptr<Component> ContentSizeFitter::CloneComponent() const {
  auto copy = std::make_unique<ContentSizeFitter>();
  copy->horizontalFit = horizontalFit;
  copy->verticalFit = verticalFit;
  return copy;
}

// --- LayoutGroup ---

RectTransform* LayoutGroup::OwnRect() const { return gameObject().GetComponent<RectTransform>(); }

// Both the measuring and the placing code take their children from here, so the totals and the
// positions cover the same set as long as the hierarchy does not change between the passes.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> children;
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    if (!object.activeInHierarchy()) continue;
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) continue;
    if (const LayoutElement* element = EnabledLayoutElement(object); element && element->ignoreLayout) continue;
    children.push_back(rect);
  }
  return children;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  m_totalMin[Index(axis)] = totalMin;
  m_totalPreferred[Index(axis)] = totalPreferred;
  m_totalFlexible[Index(axis)] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // The enumerators run row by row, three to a row, so the remainder is the column and the
  // quotient the row. MiddleRight is 5: 5 % 3 = 2 gives 1.0 horizontally and 5 / 3 = 1 gives 0.5
  // vertically. Reordering the enum would break this.
  const int alignment = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(alignment % 3) * 0.5f : static_cast<float>(alignment / 3) * 0.5f;
}

// Shares the unused room out by the alignment. With a width of 300, left and right padding of 10
// and children needing 180, the surplus is 100, and centred children start at 10 + 50 = 60. When
// the children need more than there is, the surplus is negative, and centred or far-edge alignment
// moves the start back past the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  const RectTransform* own = OwnRect();
  const float available = own ? SizeOn(own->rect(), axis) : 0.0f;
  const float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  Vector2 min = child.anchorMin();
  Vector2 max = child.anchorMax();
  // Both anchors go to the left edge or to the top edge, which is 1 because y grows upwards. With
  // the anchors together on an axis, sizeDelta is the child's size on it.
  On(min, axis) = axis == 0 ? 0.0f : 1.0f;
  On(max, axis) = axis == 0 ? 0.0f : 1.0f;
  child.SetAnchors(min, max);
  const float size = On(child.sizeDelta(), axis);
  Vector2 anchored = child.anchoredPosition();
  // The anchored position locates the pivot, not the edge, so the pivot's share of the size is
  // added. For pos 10, size 40 and a centred pivot, x becomes 30 and y becomes -30.
  On(anchored, axis) = axis == 0 ? pos + size * child.pivot().x : -pos - size * (1.0f - child.pivot().y);
  child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  Vector2 delta = child.sizeDelta();
  Vector2 min = child.anchorMin();
  Vector2 max = child.anchorMax();
  On(min, axis) = axis == 0 ? 0.0f : 1.0f;
  On(max, axis) = axis == 0 ? 0.0f : 1.0f;
  child.SetAnchors(min, max);
  // The size has to be stored before the other overload is called, since that one reads sizeDelta
  // to find where the pivot goes.
  On(delta, axis) = size;
  child.SetSizeDelta(delta);
  SetChildAlongAxis(child, axis, pos);
}

// --- Rows and columns ---

void HorizontalOrVerticalLayoutGroup::CopyRowStateTo(HorizontalOrVerticalLayoutGroup& copy) const {
  // The totals are not copied: the new group holds zeros until CalculateLayoutInput has run on it.
  CopyLayoutGroupStateTo(copy);
  copy.spacing = spacing;
  copy.childForceExpandWidth = childForceExpandWidth;
  copy.childForceExpandHeight = childForceExpandHeight;
  copy.childControlWidth = childControlWidth;
  copy.childControlHeight = childControlHeight;
  copy.reverseArrangement = reverseArrangement;
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // An uncontrolled child keeps its current size, which serves as both minimum and preferred, so
  // it can't be squeezed.
  if (!controlSize) {
    min = On(child.sizeDelta(), axis);
    preferred = min;
    flexible = 0.0f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Force expand gives a child a weight of at least 1 and keeps a larger weight of its own.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding;
  float totalPreferred = combinedPadding;
  float totalFlexible = 0.0f;
  // True when the axis runs across the line of children: the vertical axis of a row or the
  // horizontal axis of a column.
  const bool alongOtherAxis = isVertical != (axis == 1);
  const std::vector<RectTransform*> children = RectChildren();
  for (const RectTransform* child : children) {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    // Across the line the largest child decides, whereas along it the sizes add up. The padding is
    // inside each candidate here, because the totals already start with it.
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a gap after each child, but there is one gap fewer than children. Children of
  // 50 and 30 with spacing 10 sum to 100, and removing the last gap gives 90. Without children no
  // gap was added, so none is taken off.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children from the totals CalcAlongAxis stored for the same axis. Across the line each
// child is fitted separately; along it a running position moves from child to child. Child sizes
// are read again through GetChildSizes, with the same control and expand flags as in the measuring
// pass, so that they agree with the totals.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* own = OwnRect();
  if (!own) return;
  const float size = SizeOn(own->rect(), axis);
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignmentOnAxis = AlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  std::vector<RectTransform*> children = RectChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  if (alongOtherAxis) {
    const float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      float min = 0.0f;
      float preferred = 0.0f;
      float flexible = 0.0f;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      // A flexible child takes the whole inner size, others stop at their preferred size. With an
      // inner size of 180, a minimum of 20 and a preferred size of 60, the result is 60, or 180
      // once the child is flexible.
      const float required = std::clamp(innerSize, min, flexible > 0.0f ? size : preferred);
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its size and is aligned within the room reserved for it: a child 60 wide
        // in a room of 180 is moved by 60 when centred.
        const float offsetInCell = (required - On(child->sizeDelta(), axis)) * alignmentOnAxis;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float itemFlexibleMultiplier = 0.0f;
  const float surplus = size - totalPreferredSize(axis);
  // Spare room is used in one of two ways. If no child is flexible, the whole line is shifted by
  // the alignment. Otherwise the children absorb the room in proportion to their weights and the
  // line starts at the padding: a surplus of 90 over a total weight of 3 gives 30 per unit, so a
  // child of weight 2 grows by 60.
  if (surplus > 0.0f) {
    if (totalFlexibleSize(axis) == 0.0f)
      pos = GetStartOffset(axis, totalPreferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
    else
      itemFlexibleMultiplier = surplus / totalFlexibleSize(axis);
  }
  // How far the children grow from minimum towards preferred size, the same fraction for each.
  // With totals of 100 and 200 and a size of 150 it is 0.5, so a child with minimum 40 and
  // preferred 80 gets 60. Below the total minimum it stays 0, and the children keep their minimum
  // and overflow. Equal totals skip the division by zero; the fraction then has nothing to spread.
  float minMaxLerp = 0.0f;
  if (totalMinSize(axis) != totalPreferredSize(axis))
    minMaxLerp = std::clamp((size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)), 0.0f, 1.0f);
  for (RectTransform* child : children) {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      // The room moves on by childSize even though the child itself isn't resized, so force expand
      // spreads uncontrolled children apart, each aligned inside its own share.
      const float offsetInCell = (childSize - On(child->sizeDelta(), axis)) * alignmentOnAxis;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    pos += childSize + spacing;
  }
}

std::unique_ptr<Component> HorizontalLayoutGroup::CloneComponent() const {
  auto copy = std::make_unique<HorizontalLayoutGroup>();
  CopyRowStateTo(*copy);
  return copy;
}

std::unique_ptr<Component> VerticalLayoutGroup::CloneComponent() const {
  auto copy = std::make_unique<VerticalLayoutGroup>();
  CopyRowStateTo(*copy);
  return copy;
}

// --- Grid ---

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  const int count = static_cast<int>(RectChildren().size());
  // The count is a divisor below, so a setting of zero or less is treated as 1.
  const int fixedCount = std::max(1, constraintCount);
  if (axis == 0) {
    int minColumns = 1;
    int preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = fixedCount;
    } else if (constraint == Constraint::FixedRowCount) {
      // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      minColumns = preferredColumns = (count + fixedCount - 1) / fixedCount;
    } else {
      // A free grid can shrink to one column but prefers a roughly square shape: 10 children have
      // a root of about 3.16 and so prefer 4 columns.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // Each column is counted with a gap and the last gap is taken off again. Three cells of 100
    // with spacing 10 and no padding need 330 - 10 = 320.
    const float minWidth = padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
    const float preferredWidth =
        padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x;
    SetLayoutInputForAxis(minWidth, std::max(minWidth, preferredWidth), -1.0f, 0);
    return;
  }
  int minRows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = (count + fixedCount - 1) / fixedCount;
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = fixedCount;
  } else {
    // The number of rows depends on the width, which a rebuild has already settled in its
    // horizontal pass.
    const RectTransform* own = OwnRect();
    const float width = own ? own->rect().width : 0.0f;
    // Adding one gap to the room makes n cells need n full steps: (320 + 10) / 110 gives 3. The
    // small 0.001 keeps a row that fits exactly from losing a cell to float rounding. With 3 cells
    // a row, 7 children then need 3 rows.
    const int cellCountX = std::max(
        1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    minRows = (count + cellCountX - 1) / cellCountX;
  }
  const float minSpace = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
  // Cells are placed on both axes once the width is known, in the vertical pass.
  if (axis == 1) SetCells();
}

void GridLayoutGroup::SetCells() {
  const RectTransform* own = OwnRect();
  if (!own) return;
  const std::vector<RectTransform*> children = RectChildren();
  const int count = static_cast<int>(children.size());
  // Besides saving work, this keeps the clamps below valid, as their upper bound is the child
  // count and must not be under 1.
  if (count == 0) return;
  const Rect rect = own->rect();
  const int fixedCount = std::max(1, constraintCount);
  const auto fitting = [&](float space, float cell, float gap, float pad) {
    if (cell + gap <= 0.0f) return INT_MAX;
    return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
  };
  int cellCountX = 1;
  int cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = fixedCount;
    cellCountY = (count + cellCountX - 1) / cellCountX;
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = fixedCount;
    cellCountX = (count + cellCountY - 1) / cellCountY;
  } else {
    cellCountX = fitting(rect.width, cellSize.x, spacing.x, padding.horizontal());
    cellCountY = fitting(rect.height, cellSize.y, spacing.y, padding.vertical());
  }
  // The corner's number holds two choices: odd values start at the right, and values from 2 up
  // start at the bottom.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis = 1;
  int actualCellCountX = 1;
  int actualCellCountY = 1;
  // The counts are cut down to the cells the children really occupy, so that the alignment moves
  // the visible block and not an empty grid. If 6 columns fit but there are 4 children, the block
  // is 4 columns by 1 row.
  if (startAxis == StartAxis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualCellCountX = std::clamp(cellCountX, 1, count);
    actualCellCountY = std::clamp(cellCountY, 1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis);
  } else {
    cellsPerMainAxis = cellCountY;
    actualCellCountY = std::clamp(cellCountY, 1, count);
    actualCellCountX = std::clamp(cellCountX, 1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis);
  }
  // The padding is left out because GetStartOffset adds it.
  const float requiredX = static_cast<float>(actualCellCountX) * cellSize.x + static_cast<float>(actualCellCountX - 1) * spacing.x;
  const float requiredY = static_cast<float>(actualCellCountY) * cellSize.y + static_cast<float>(actualCellCountY - 1) * spacing.y;
  const float startX = GetStartOffset(0, requiredX);
  const float startY = GetStartOffset(1, requiredY);
  // The main axis takes the remainder and the other the quotient: with 3 cells a row, child 5
  // lands in column 2 of row 1. A start from the right or bottom then mirrors the index within the
  // occupied block, so that column 2 of 3 becomes column 0.
  for (int i = 0; i < count; ++i) {
    int posX = startAxis == StartAxis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
    int posY = startAxis == StartAxis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
    if (cornerX == 1) posX = actualCellCountX - 1 - posX;
    if (cornerY == 1) posY = actualCellCountY - 1 - posY;
    RectTransform& child = *children[static_cast<std::size_t>(i)];
    // A cell's size is imposed on the child on both axes, whatever sizes the child asks for.
    SetChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * static_cast<float>(posX), cellSize.x);
    SetChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * static_cast<float>(posY), cellSize.y);
  }
}

std::unique_ptr<Component> GridLayoutGroup::CloneComponent() const {
  auto copy = std::make_unique<GridLayoutGroup>();
  CopyLayoutGroupStateTo(*copy);
  copy->cellSize = cellSize;
  copy->spacing = spacing;
  copy->startCorner = startCorner;
  copy->startAxis = startAxis;
  copy->constraint = constraint;
  copy->constraintCount = constraintCount;
  return copy;
}

// --- Utility and rebuilding ---

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return LayoutValue(rect, axis, SizeKind::Min); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  // The preferred size is never below the minimum: a minimum of 50 with a preferred size of 30
  // gives 50. This keeps the range from minimum to preferred the right way round for the groups.
  return std::max(GetMinSize(rect, axis), LayoutValue(rect, axis, SizeKind::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return LayoutValue(rect, axis, SizeKind::Flexible);
}

// An inactive root is left untouched. The axes can't be swapped or merged, since vertical needs
// may depend on widths set in the horizontal pass, as a free grid's row count does.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  GameObject& object = root.gameObject();
  if (!object.activeInHierarchy()) return;
  for (int axis = 0; axis < 2; ++axis) {
    CalculateInputs(object, axis);
    SetLayouts(object, axis);
  }
}

// Collects the objects with an enabled group or fitter, drops those lying under another collected
// one, and runs both passes on the rest. The outer holder's passes descend through its active
// children anyway, so rebuilding the inner ones as well would repeat work.
void LayoutRebuilder::RebuildLayoutsBelow(Engine& engine, GameObject& top, bool withTop) {
  if (!top.activeInHierarchy()) return;
  // The active objects of the tree holding an enabled group or fitter (kept from frame to frame for
  // their room; main thread only).
  static std::vector<GameObject*> holders;
  // The list is static, so entries from the previous call must be cleared while the capacity
  // stays.
  holders.clear();
  const Transform& topTransform = top.transform();
  const auto consider = [&](Component& component) {
    if (!component.enabled()) return;
    GameObject& object = component.gameObject();
    const Transform* below = nullptr;  // the path's object just below the top
    const Transform* at = &object.transform();
    // Climbs until it meets the top or runs out of parents. For the top itself the loop ends at
    // once and below stays null, which excludes it when withTop is false.
    for (; at && at != &topTransform; at = at->parent()) below = at;
    if (!at) return;  // another tree
    // Without the top, the rebuild starts at the top's children that have a rect transform.
    if (!withTop && (!below || !below->gameObject().GetComponent<RectTransform>())) return;
    holders.push_back(&object);
  };
  engine.ForEachObjectOfType<LayoutGroup>(consider);
  engine.ForEachObjectOfType<ContentSizeFitter>(consider);
  if (holders.empty()) return;
  // A rebuild from the topmost holders does what one from the top does: the passes change nothing
  // on the way down to them, and subtrees apart neither read nor move each other's rectangles.
  std::sort(holders.begin(), holders.end());
  // An object with both a group and a fitter was added twice. Sorting by address brings the
  // duplicates together and is also what the binary search in isHolder relies on.
  holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
  const auto isHolder = [](const GameObject& object) {
    return std::binary_search(holders.begin(), holders.end(), &object);
  };
  for (GameObject* object : holders) {
    bool underAnother = false;
    for (const Transform* at = object->transform().parent(); at && !underAnother; at = at->parent()) {
      // Without the top the climb ends before testing it; with it, the top is tested first and the
      // climb ends afterwards, so ancestors above the top don't count.
      if (at == &topTransform && !withTop) break;
      underAnother = isHolder(at->gameObject());
      if (at == &topTransform) break;
    }
    if (underAnother) continue;
    for (int axis = 0; axis < 2; ++axis) {
      CalculateInputs(*object, axis);
      SetLayouts(*object, axis);
    }
  }
}

}  // namespace platform
