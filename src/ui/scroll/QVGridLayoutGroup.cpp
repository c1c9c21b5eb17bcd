/*
 * Places children in equal cells in two passes, the horizontal one before the vertical one. The
 * horizontal pass reports widths and sets the children's anchors and size. The vertical pass reads
 * the grid's own width, so that width has to be settled first; it then turns sibling indices into
 * columns and rows and positions the children. The same pass records the cell counts and the
 * measured size for the scroll view. Line counting works later from the children's world
 * positions, so it reflects the last placement rather than the settings.
 */
#include "ui/scroll/QVGridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/RectTransformExtensions.h"

namespace ashvale {
namespace {

// Rounds up to whole lines: 7 children at 3 per line give 3. The 0.001 absorbs float error, so an
// exact 6 / 3 stays 2, and a count of 0 gives 0. perLine must not be 0, which SetConstraintCount
// ensures for the fixed count.
int CeilCount(int count, int perLine) {
  return static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(perLine) - 0.001f));
}

// clamp(value, 1, high), where a high bound below 1 gives 1.
int ClampCount(int value, int high) {
  // std::clamp is undefined when its upper bound lies below the lower one, so a bound of 0 (no
  // children) is answered before the call.
  return high < 1 ? 1 : std::clamp(value, 1, high);
}

}  // namespace

platform::LayoutElement* QVGridLayoutGroup::LayoutElement() {
  // The lookup is repeated on later calls for as long as the handle is empty.
  if (!_layoutElement) _layoutElement = gameObject().GetComponent<platform::LayoutElement>();
  return _layoutElement.Get();
}

int QVGridLayoutGroup::FittingCells(float space, float padding, float cell, float gap) {
  // A cell with its gap that takes no room would fit without end; such a grid counts one per line.
  if (cell + gap <= 0.0f) return 1;
  // n cells need n * cell + (n - 1) * gap, so adding one gap to the space allows a plain division.
  // With space 340, padding 20, cell 100 and gap 10 this is 330.001 / 110, giving 3 cells. The
  // 0.001 keeps an exact fit from rounding down, and a space too small for one cell still gives 1.
  return std::max(1, static_cast<int>(std::floor((space - padding + gap + 0.001f) / (cell + gap))));
}

void QVGridLayoutGroup::CalculateLayoutInput(int axis) {
  const int n = static_cast<int>(RectChildren().size());
  if (axis == 0) {
    int minColumns = 1;
    int preferredColumns = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedRowCount) {
      minColumns = preferredColumns = CeilCount(n, m_ConstraintCount);
    } else {
      // A free grid asks for a roughly square shape, 4 columns for 10 children, while its minimum
      // stays one column.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float step = m_CellSize.x + m_Spacing.x;
    // The step counts a gap after the last column too, hence the one spacing taken off again.
    SetLayoutInputForAxis(padding.horizontal() + step * static_cast<float>(minColumns) - m_Spacing.x,
                          padding.horizontal() + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1.0f, 0);
    return;
  }
  int rows = 1;
  if (m_Constraint == Constraint::FixedColumnCount) {
    rows = CeilCount(n, m_ConstraintCount);
  } else if (m_Constraint == Constraint::FixedRowCount) {
    rows = m_ConstraintCount;
  } else {
    // The row count follows from the width the grid has now: 10 children in 3 fitting columns make
    // 4 rows.
    const platform::RectTransform* own = OwnRect();
    const float width = own != nullptr ? own->rect().width : 0.0f;
    const int columns = FittingCells(width, padding.horizontal(), m_CellSize.x, m_Spacing.x);
    rows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(columns)));
  }
  const float height = padding.vertical() + (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
  SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void QVGridLayoutGroup::SetCellsAlongAxis(int axis) {
  const std::vector<platform::RectTransform*> children = RectChildren();
  if (axis == 0) {
    // The grid drives its children's anchors (the top-left corner) and size; positions come in the
    // vertical pass, once the width is known.
    for (platform::RectTransform* child : children) {
      child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
      child->SetSizeDelta(m_CellSize);
    }
    return;
  }
  const platform::RectTransform* own = OwnRect();
  const platform::Rect rect = own != nullptr ? own->rect() : platform::Rect{};
  const int n = static_cast<int>(children.size());

  int cellsX = 1;
  int cellsY = 1;
  if (m_Constraint == Constraint::FixedColumnCount) {
    cellsX = m_ConstraintCount;
    cellsY = CeilCount(n, cellsX);
  } else if (m_Constraint == Constraint::FixedRowCount) {
    cellsY = m_ConstraintCount;
    cellsX = CeilCount(n, cellsY);
  } else {
    cellsX = FittingCells(rect.width, padding.horizontal(), m_CellSize.x, m_Spacing.x);
    cellsY = FittingCells(rect.height, padding.vertical(), m_CellSize.y, m_Spacing.y);
  }

  int perLine = 1;
  int usedX = 1;
  int usedY = 1;
  if (m_StartAxis == Axis::Horizontal) {
    // perLine keeps the full line capacity, while the used counts are limited to what the children
    // fill. With 4 columns and 3 children usedX is 3, so the alignment works on three cells and
    // not on an empty fourth.
    perLine = cellsX;
    usedX = ClampCount(cellsX, n);
    // Without children a fixed row count leaves cellsX at 0; the n > 0 test avoids dividing by it.
    usedY =
        ClampCount(cellsY, n > 0 ? static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(cellsX))) : 0);
  } else {
    perLine = cellsY;
    usedY = ClampCount(cellsY, n);
    usedX =
        ClampCount(cellsX, n > 0 ? static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(cellsY))) : 0);
  }

  const float requiredX = static_cast<float>(usedX) * m_CellSize.x + static_cast<float>(usedX - 1) * m_Spacing.x;
  const float requiredY = static_cast<float>(usedY) * m_CellSize.y + static_cast<float>(usedY - 1) * m_Spacing.y;
  const float startX = GetStartOffset(0, requiredX);
  const float startY = GetStartOffset(1, requiredY);
  const bool rightCorner = m_StartCorner == Corner::UpperRight || m_StartCorner == Corner::LowerRight;
  const bool lowerCorner = m_StartCorner == Corner::LowerLeft || m_StartCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // With perLine 3, child 5 lands in column 2 of row 1 when filling horizontally, and in column
    // 1 of row 2 when filling vertically.
    int column = m_StartAxis == Axis::Horizontal ? i % perLine : i / perLine;
    int row = m_StartAxis == Axis::Horizontal ? i / perLine : i % perLine;
    // A right or lower start corner mirrors the index within the used cells: with usedX 3, column
    // 0 becomes 2.
    if (rightCorner) column = usedX - 1 - column;
    if (lowerCorner) row = usedY - 1 - row;
    platform::RectTransform& child = *children[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, startX + (m_CellSize.x + m_Spacing.x) * static_cast<float>(column), m_CellSize.x);
    SetChildAlongAxis(child, 1, startY + (m_CellSize.y + m_Spacing.y) * static_cast<float>(row), m_CellSize.y);
  }

  HorizontalElements = cellsX;
  VerticalElements = cellsY;
  // Read after the loop, since it depends on where the last child was just placed.
  const float lastBottom = n > 0 ? RectTransformExtensions::GetBottom(*children.back()).y : 0.0f;
  m_Size = {m_CellSize.x * static_cast<float>(cellsX) + m_Spacing.x * static_cast<float>(cellsX - 1) + padding.left +
                padding.right,
            std::abs(lastBottom) + padding.top + padding.bottom};
}

int QVGridLayoutGroup::CountLine(bool fromEnd, Axis axis) const {
  const std::vector<platform::Transform*>& children = transform().children();
  if (children.empty()) return 0;
  const auto on = [axis](const platform::Transform* t) {
    const platform::Vector3 p = t->position();
    return axis == Axis::Vertical ? p.y : p.x;
  };
  // The reference child matches itself, so a grid with children reports at least 1. In a
  // three-column grid of 7 children filled by rows, the y axis gives 3 from the start and 1 from
  // the end.
  const float reference = on(fromEnd ? children.back() : children.front());
  int count = 0;
  for (const platform::Transform* child : children)
    if (std::abs(on(child) - reference) < 0.01f) ++count;
  return count;
}

int QVGridLayoutGroup::GetNumberOfElementsAtStart(Axis axis) const {
  return CountLine(false, axis);
}
int QVGridLayoutGroup::GetNumberOfElementsAtEnd(Axis axis) const {
  return CountLine(true, axis);
}

std::unique_ptr<platform::Component> QVGridLayoutGroup::CloneComponent() const {
  // The copy takes the settings; its recorded counts, measured size, cached layout element and
  // seen settings start fresh until its own layout pass runs.
  auto copy = std::make_unique<QVGridLayoutGroup>();
  CopyLayoutGroupStateTo(*copy);
  copy->m_StartCorner = m_StartCorner;
  copy->m_StartAxis = m_StartAxis;
  copy->m_CellSize = m_CellSize;
  copy->m_Spacing = m_Spacing;
  copy->m_Constraint = m_Constraint;
  copy->m_ConstraintCount = m_ConstraintCount;
  return copy;
}

}  // namespace ashvale
