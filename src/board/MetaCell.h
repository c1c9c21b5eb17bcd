#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/BoardGrid.h"
#include "board/BoardSearchTypes.h"
#include "board/CellHandles.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Board;
class Cell;
class DrawnObject;
class MatchObjectDefinition;

// Whether a full-occupancy test also requires the object's size to match the rectangle's.
enum class SizeParity { NotRequired, Required };

// A rectangle of whole board cells: the W x H cells one object covers, or a candidate rectangle a
// search or a drop looks at. Objects of any size are placed, moved and tested through meta cells:
// every occupancy test is asked of all covered cells at once. A rectangle that would leave the grid
// or cover a position without a cell stays unaligned (HasCell false, size -1). Two meta cells with the
// same size and lower-left cell are equal. The cells are held by checked handles, so a rectangle
// kept past a cell's destruction simply no longer covers it.
class MetaCell {
 public:
  static constexpr float k_separationToleranceToConsiderSameDistanceApart = 0.001f;

  // A rectangle of that size with that lower-left cell, on the board.
  MetaCell(const BoardGrid& board, std::int32_t boardX, std::int32_t boardY, std::int32_t width, std::int32_t height);
  // A rectangle of the definition's size.
  MetaCell(const BoardGrid& board, std::int32_t boardX, std::int32_t boardY, const MatchObjectDefinition& definition);

  // The board of the rectangle (none once it is gone).
  const Board* GetBoard() const {
    const BoardGrid* board = m_board.Get();
    return board ? board->Whole() : nullptr;
  }
  // (Re)aligns the rectangle on its board; nothing changes when the new place is not valid.
  void AlignToCells(std::int32_t boardX, std::int32_t boardY, std::int32_t width, std::int32_t height);
  void AlignToCells(std::int32_t boardX, std::int32_t boardY, const MatchObjectDefinition& definition);

  // Properties. Anchor and OppositeAnchor are none on an unaligned rectangle.
  Cell* Anchor() const;
  Cell* OppositeAnchor() const;
  // Cells[i][j]: the board cell (x + i, y + j), or none.
  Cell* CellAt(std::int32_t i, std::int32_t j) const;
  std::int32_t Area() const { return m_widthInCells * m_heightInCells; }
  std::int32_t WidthInCells() const { return m_widthInCells; }
  std::int32_t HeightInCells() const { return m_heightInCells; }
  std::int32_t XCellIndexLowerLeft() const { return m_xCellIndexLowerLeft; }
  std::int32_t YCellIndexLowerLeft() const { return m_yCellIndexLowerLeft; }
  platform::Vector2 Center() const { return m_center; }
  float X() const { return m_center.x; }
  float Y() const { return m_center.y; }
  std::int32_t CellIndex_Right() const { return m_xCellIndexLowerLeft + m_widthInCells - 1; }
  bool HasCell() const { return m_aligned; }
  bool Occupied() const;
  bool Dead() const;
  bool HasAnyDeadCells() const { return Dead(); }
  bool Alive() const { return !Dead(); }

  // Occupancy. Every operation but Vacate refuses an object whose footprint differs.
  // The distinct occupants in visiting order; none (not an empty list) when no cell is occupied.
  std::optional<std::vector<platform::Handle<DrawnObject>>> GetOccupants() const;
  bool IsOverlapObject(const DrawnObject& object) const;
  bool IsFullyOccupiedBy(const DrawnObject& object, SizeParity parity) const;
  bool VerifySizesMatch(const DrawnObject& object) const;
  void SetOccupant(DrawnObject& object);
  void SetOverlapOccupant(DrawnObject& object);
  void Vacate(const DrawnObject& object);
  bool CanBeOccupiedBy(const DrawnObject& object) const;
  bool CanBeOverlapOccupiedBy(const DrawnObject& object) const;
  bool OccupantsCanBePushedOutAndOccupiedBy(const DrawnObject& pusher) const;
  bool OccupantsCanConsume(DrawnObject& pusher) const;
  // Consumes the pusher at the first cell whose occupant takes it, so it is consumed once.
  bool TryOccupantConsume(DrawnObject& pusher);

  // Red marks on the cells that block the object (not under the realm's fog), and clearing them.
  void HighlightRed_AnyObstructingCells(const DrawnObject& object) const;
  void UnhighlightAnyRedCells() const;

  // Geometry.
  bool SharesXorYOverlap(const MetaCell& other) const;
  // The ring distance between the centres in grid units.
  float GetCellSeparationInCellRings(const MetaCell& other) const;
  // Nearer to the reference than the other one, beyond the tolerance.
  bool IsCloserToInCellRingCount(const MetaCell& other, const MetaCell& reference) const;

  // Dead land: the dead levels summed over the dead cells and divided by the area (rounding toward
  // zero), at least 1 when any level was summed.
  std::int32_t GetAverageDeathLevel() const;
  bool HasAndDeadOrFoggedCells() const;

  // Equal size and lower-left cell.
  bool Equals(const MetaCell* other) const;
  bool operator==(const MetaCell& other) const { return Equals(&other); }
  std::int32_t GetHashCode() const;
  std::string ToString() const;

  // --- Space queries ---

  // --- Match detection ---

  // The grid walk of a merge search around the rectangle: for each cell, x then y, the left
  // neighbour on the left edge, the right one on the right edge, the lower one on the bottom edge and
  // the upper one on the top edge, each visited by Cell::RecursiveFindMatches.
  void FindAvailableMatchesFor_Recursive(const MatchObjectDefinition* definition,
                                         std::vector<platform::Handle<DrawnObject>>& list,
                                         DrawnObject& requester) const;
  void FindAvailableMatchesFor_Recursive_NoReservation(const MatchObjectDefinition* definition,
                                                       std::vector<platform::Handle<DrawnObject>>& list,
                                                       DrawnObject& requester,
                                                       std::unordered_set<const Cell*>& visitedCells) const;
  // The neighbour cells that walk visits, in its order (a cell may appear more than once).
  void AppendEdgeNeighbours(std::vector<Cell*>& into) const;
  // Every covered cell allows the placement: not decoration, not a locked keyhole, and occupied,
  // dead or sticky only where allowed. True at once when all three are allowed.
  bool MeetsRequirements(AllowOccupied allowedToHaveOccupiedCells, AllowDead allowedToHaveDeadCells,
                         AllowSticky allowStickyCells) const;
  // Whether the rectangle lies to the left of the other (or in its column): none, the same column
  // span, or its right edge left of the other's.
  bool OverlapsLeftwardOn(const MetaCell* other) const;

 private:
  template <class F>
  void ForEachCell(F&& visit) const;

  platform::Handle<const BoardGrid> m_board;
  CellHandles m_cells;  // [i][j], i-major
  std::int32_t m_widthInCells = -1;
  std::int32_t m_heightInCells = -1;
  std::int32_t m_xCellIndexLowerLeft = -1;
  std::int32_t m_yCellIndexLowerLeft = -1;
  platform::Vector2 m_center;
  bool m_aligned = false;
};

}  // namespace ashvale

template <>
struct std::hash<ashvale::MetaCell> {
  std::size_t operator()(const ashvale::MetaCell& metaCell) const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(metaCell.GetHashCode()));
  }
};
