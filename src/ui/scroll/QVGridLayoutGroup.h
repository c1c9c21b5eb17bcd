#pragma once

#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/LayoutGroup.h"

namespace ashvale {

// The grid layout of a scroll view's content in grid mode: cells of one size filled from a start
// corner along a start axis, with the column or row count free or fixed. Its vertical layout pass
// records the counts and the size it measured, and it reports how many children make up its first
// and last line.
class QVGridLayoutGroup final : public platform::LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner() const { return m_StartCorner; }
  void SetStartCorner(Corner value) { SetProperty(m_StartCorner, value); }
  Axis startAxis() const { return m_StartAxis; }
  void SetStartAxis(Axis value) { SetProperty(m_StartAxis, value); }
  platform::Vector2 cellSize() const { return m_CellSize; }
  void SetCellSize(const platform::Vector2& value) { SetProperty(m_CellSize, value); }
  platform::Vector2 spacing() const { return m_Spacing; }
  void SetSpacing(const platform::Vector2& value) { SetProperty(m_Spacing, value); }
  Constraint constraint() const { return m_Constraint; }
  void SetConstraint(Constraint value) { SetProperty(m_Constraint, value); }
  int constraintCount() const { return m_ConstraintCount; }
  // Stores at least 1.
  void SetConstraintCount(int value) { SetProperty(m_ConstraintCount, value < 1 ? 1 : value); }

  // The size the last vertical layout pass measured.
  platform::Vector2 Size() const { return m_Size; }
  platform::LayoutElement* LayoutElement();
  // Columns and rows counted by the last vertical layout pass (before clamping to the children).
  int HorizontalElements = 0;
  int VerticalElements = 0;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override { SetCellsAlongAxis(axis); }
  // Whether the settings its layout reads changed since the layout schedule last asked.
  bool TakeSettingsChange() override {
    return m_seen.Take({padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment),
                        m_CellSize.x, m_CellSize.y, m_Spacing.x, m_Spacing.y, static_cast<float>(m_StartCorner),
                        static_cast<float>(m_StartAxis), static_cast<float>(m_Constraint),
                        static_cast<float>(m_ConstraintCount)});
  }
  void SetCellsAlongAxis(int axis);

  // How many children (all of them, in sibling order) share the first (last) child's world
  // position on the axis (y for Vertical, x for Horizontal) within 0.01; 0 without children.
  int GetNumberOfElementsAtStart(Axis axis) const;
  int GetNumberOfElementsAtEnd(Axis axis) const;

  std::unique_ptr<platform::Component> CloneComponent() const override;

 private:
  // Stores a changed value; the layout schedule sees it when it compares the settings.
  template <class V>
  bool SetProperty(V& field, const V& value) {
    if (field == value) return false;
    field = value;
    return true;
  }
  // Cells of a free count that fit the space on one axis; 1 when a cell and its gap take no room.
  static int FittingCells(float space, float padding, float cell, float gap);
  int CountLine(bool fromEnd, Axis axis) const;

  Corner m_StartCorner = Corner::UpperLeft;
  Axis m_StartAxis = Axis::Horizontal;
  platform::Vector2 m_CellSize{100.0f, 100.0f};
  platform::Vector2 m_Spacing{0.0f, 0.0f};
  Constraint m_Constraint = Constraint::Flexible;
  int m_ConstraintCount = 2;
  platform::Vector2 m_Size{0.0f, 0.0f};
  platform::Handle<platform::LayoutElement> _layoutElement;
  platform::SeenSettings<13> m_seen;
};

}  // namespace ashvale
