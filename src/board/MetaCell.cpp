/*
 * Fills a rectangle with checked handles to its board cells and answers questions about it by
 * walking them. AlignToCells tests the place first, then sets size, position, handles and world
 * centre together, and the queries rely on that state. ForEachCell skips destroyed cells and stops
 * when its visitor returns false, whereas the placement tests loop over the handles themselves,
 * because a missing cell must refuse the object. Distances and the hash work from the centre,
 * equality from the size and the lower-left indices.
 */
#include "board/MetaCell.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "board/BoardGrid.h"
#include "board/Cell.h"
#include "board/Component_FilledWithDeath.h"
#include "board/OccupantCalls.h"
#include "board/data/MatchObjectDefinition.h"

namespace ashvale {
namespace {

constexpr std::uint32_t kFnvPrime = 16777619u;
constexpr std::uint32_t kFnvOffsetBasis = 2166136261u;

// Takes the float's bit pattern rather than a rounded value, so centres half a cell apart still
// feed different numbers into the hash.
std::uint32_t FloatHash(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

}  // namespace

// Writes at the current size without checking capacity, so Reset must first have been given at
// least as many cells as will be appended.
void CellHandles::Append(Cell* cell) {
  Data()[m_size++] = Item(cell);
}

MetaCell::MetaCell(const BoardGrid& board, std::int32_t boardX, std::int32_t boardY, std::int32_t width,
                   std::int32_t height)
    : m_board(&board) {
  AlignToCells(boardX, boardY, width, height);
}

MetaCell::MetaCell(const BoardGrid& board, std::int32_t boardX, std::int32_t boardY,
                   const MatchObjectDefinition& definition)
    : m_board(&board) {
  AlignToCells(boardX, boardY, definition);
}

void MetaCell::AlignToCells(std::int32_t boardX, std::int32_t boardY, const MatchObjectDefinition& definition) {
  AlignToCells(boardX, boardY, definition.WidthInTiles, definition.HeightInTiles);
}

void MetaCell::AlignToCells(std::int32_t boardX, std::int32_t boardY, std::int32_t width, std::int32_t height) {
  const BoardGrid* board = m_board.Get();
  // This test comes before any member is written: a failed realignment keeps the old rectangle
  // whole, and a failed construction keeps the -1 defaults.
  if (!board ||
      board->WouldMetaCellBeOutOfBounds_OrOverNullCell(boardX, boardY, width, height, OOBErrorTypeID::ShowIfAnyOOB))
    return;
  m_widthInCells = width;
  m_heightInCells = height;
  m_xCellIndexLowerLeft = boardX;
  m_yCellIndexLowerLeft = boardY;
  m_cells.Reset(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The height loop is the inner one, so cells are stored column by column; CellAt computes its
  // index from this same order.
  for (std::int32_t i = 0; i < width; ++i)
    for (std::int32_t j = 0; j < height; ++j) m_cells.Append(board->GetCell(boardX + i, boardY + j));
  // Half the size is added to the lower-left index before mapping to world space: a 2 x 2
  // rectangle at (3, 4) has its grid centre at (4, 5), a 1 x 1 one at (3.5, 4.5).
  m_center = BoardGrid::MapGridToWorld(static_cast<float>(boardX) + static_cast<float>(width) * 0.5f,
                                       static_cast<float>(boardY) + static_cast<float>(height) * 0.5f);
  m_aligned = true;
}

template <class F>
void MetaCell::ForEachCell(F&& visit) const {
  for (const auto& handle : m_cells)
    if (Cell* cell = handle.Get()) {
      // The visitor returns true to go on and false to stop, which lets the "any" and "all"
      // queries end at the first deciding cell.
      if (!visit(*cell)) return;
    }
}

Cell* MetaCell::CellAt(std::int32_t i, std::int32_t j) const {
  if (!m_aligned || i < 0 || j < 0 || i >= m_widthInCells || j >= m_heightInCells) return nullptr;
  // In a rectangle 2 wide and 3 high, cell (1, 2) is at 1 * 3 + 2 = 5, the last of its six
  // handles.
  return m_cells[static_cast<std::size_t>(i) * static_cast<std::size_t>(m_heightInCells) + static_cast<std::size_t>(j)]
      .Get();
}

Cell* MetaCell::Anchor() const {
  return CellAt(0, 0);
}
Cell* MetaCell::OppositeAnchor() const {
  return CellAt(m_widthInCells - 1, m_heightInCells - 1);
}

bool MetaCell::Occupied() const {
  bool occupied = false;
  // The assignment inside the return records the answer and negates it at once, so the walk ends
  // at the first occupied cell and the flag keeps that result.
  ForEachCell([&](const Cell& cell) { return !(occupied = cell.Occupied()); });
  return occupied;
}

bool MetaCell::Dead() const {
  bool dead = false;
  ForEachCell([&](const Cell& cell) { return !(dead = cell.Dead()); });
  return dead;
}

// ---------------------------------------------------------------------------------------------
// Occupancy

bool MetaCell::VerifySizesMatch(const DrawnObject& object) const {
  return occupant_calls::WidthInTiles(object) == m_widthInCells &&
         occupant_calls::HeightInTiles(object) == m_heightInCells;
}

std::optional<std::vector<platform::Handle<DrawnObject>>> MetaCell::GetOccupants() const {
  std::vector<platform::Handle<DrawnObject>> occupants;
  ForEachCell([&](const Cell& cell) {
    // An object larger than one cell is the occupant of several cells, so it is added only if not
    // yet listed: a 2 x 2 object filling the rectangle appears once, not four times.
    if (DrawnObject* occupant = cell.Occupant();
        occupant && std::find(occupants.begin(), occupants.end(), occupant) == occupants.end())
      occupants.push_back(occupant_calls::HandleTo(occupant));
    return true;
  });
  if (occupants.empty()) return std::nullopt;
  return occupants;
}

bool MetaCell::IsOverlapObject(const DrawnObject& object) const {
  // Only the lower-left cell is asked, on the assumption that an overlapping object of matching
  // size was offered to all the cells by SetOverlapOccupant.
  const Cell* anchor = Anchor();
  return anchor && anchor->OverlapOccupant() == &object;
}

bool MetaCell::IsFullyOccupiedBy(const DrawnObject& object, SizeParity parity) const {
  if (parity == SizeParity::Required && !VerifySizesMatch(object)) return false;
  bool full = true;
  // Stops at the first cell held by something else or by nothing, as an empty cell's null occupant
  // never equals the object's address.
  ForEachCell([&](const Cell& cell) { return (full = cell.Occupant() == &object); });
  return full;
}

void MetaCell::SetOccupant(DrawnObject& object) {
  if (!VerifySizesMatch(object)) return;
  // A cell already taken keeps its occupant.
  ForEachCell([&](Cell& cell) {
    (void)cell.SetOccupant(object);
    return true;
  });
}

void MetaCell::SetOverlapOccupant(DrawnObject& object) {
  if (!VerifySizesMatch(object)) return;
  ForEachCell([&](Cell& cell) {
    (void)cell.SetOverlapOccupant(object);
    return true;
  });
}

void MetaCell::Vacate(const DrawnObject& object) {
  // Goes by identity instead of size, so cells that hold something else are left alone. The
  // occupant slot is looked at first, and the overlap slot only when the object is not the
  // occupant.
  ForEachCell([&](Cell& cell) {
    if (cell.Occupant() == &object) {
      cell.ClearOccupant();
    } else if (cell.OverlapOccupant() == &object) {
      cell.ClearOverlapOccupant();
    }
    return true;
  });
}

bool MetaCell::CanBeOccupiedBy(const DrawnObject& object) const {
  if (!m_aligned || !VerifySizesMatch(object)) return false;
  for (const auto& handle : m_cells) {
    const Cell* cell = handle.Get();
    // A handle whose cell is gone counts as a refusal here. ForEachCell would skip it and let the
    // object be placed over a hole.
    if (!cell || !cell->CanBeOccupiedBy(object)) return false;
  }
  return true;
}

bool MetaCell::CanBeOverlapOccupiedBy(const DrawnObject& object) const {
  if (!m_aligned || !VerifySizesMatch(object)) return false;
  for (const auto& handle : m_cells) {
    const Cell* cell = handle.Get();
    if (!cell || !cell->CanBeOverlapOccupiedBy(object)) return false;
  }
  return true;
}

bool MetaCell::OccupantsCanBePushedOutAndOccupiedBy(const DrawnObject& pusher) const {
  if (!m_aligned || !VerifySizesMatch(pusher)) return false;
  for (const auto& handle : m_cells) {
    const Cell* cell = handle.Get();
    if (!cell || !cell->OccupantsCanBePushedOutAndOccupiedBy(pusher)) return false;
  }
  return true;
}

bool MetaCell::OccupantsCanConsume(DrawnObject& pusher) const {
  bool can = true;
  // Every visited cell has to agree, unlike TryOccupantConsume, which is satisfied by the first
  // cell that takes the pusher.
  ForEachCell([&](const Cell& cell) { return (can = cell.OccupantsCanConsume(pusher)); });
  return can;
}

bool MetaCell::TryOccupantConsume(DrawnObject& pusher) {
  bool consumed = false;
  ForEachCell([&](Cell& cell) { return !(consumed = cell.TryOccupantConsume(pusher)); });
  return consumed;
}

// ---------------------------------------------------------------------------------------------
// Red highlight

void MetaCell::HighlightRed_AnyObstructingCells(const DrawnObject& object) const {
  const BoardGrid* board = m_board.Get();
  ForEachCell([&](Cell& cell) {
    const bool underRealmFog = board && board->IsArcadiaFogAt(cell.XIndex(), cell.YIndex());
    // Cells are judged one at a time, so only the blocking ones turn red while free cells of the
    // same rectangle stay unmarked.
    if (!cell.CanBeOccupiedBy(object) && !underRealmFog) cell.HighlightRed();
    return true;
  });
}

void MetaCell::UnhighlightAnyRedCells() const {
  ForEachCell([](Cell& cell) {
    // The check leaves cells alone that are not marked red, so a different highlight on them is
    // kept.
    if (cell.HighlightedRed()) cell.Unhighlight();
    return true;
  });
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool MetaCell::SharesXorYOverlap(const MetaCell& other) const {
  const Cell* a = Anchor();
  const Cell* b = OppositeAnchor();
  const Cell* c = other.Anchor();
  const Cell* d = other.OppositeAnchor();
  if (!a || !b || !c || !d) return false;
  const auto ax = a->XIndex(), ay = a->YIndex(), bx = b->XIndex(), by = b->YIndex();
  const auto cx = c->XIndex(), cy = c->YIndex(), dx = d->XIndex(), dy = d->YIndex();
  // A shared left, right, lower or upper edge index settles it at once; the strict comparisons
  // below then look for an edge of this rectangle inside the other's span. One axis is enough:
  // columns 2 to 4 against 3 to 6 give true because 3 < 4 < 6, whatever the rows.
  if (ax == cx || bx == dx || ay == cy || by == dy) return true;
  if ((cx < ax && ax < dx) || (cx < bx && bx < dx)) return true;
  return (cy < ay && ay < dy) || (cy < by && by < dy);
}

float MetaCell::GetCellSeparationInCellRings(const MetaCell& other) const {
  const platform::Vector2 mine = BoardGrid::MapWorldToGrid(m_center.x, m_center.y);
  const platform::Vector2 theirs = BoardGrid::MapWorldToGrid(other.m_center.x, other.m_center.y);
  // The larger of the two axis distances is the ring number. Centres at (0.5, 0.5) and (4, 2)
  // differ by 3.5 and 1.5, giving 3.5, so sizes of different parity yield half rings.
  return std::max(std::fabs(mine.x - theirs.x), std::fabs(mine.y - theirs.y));
}

bool MetaCell::IsCloserToInCellRingCount(const MetaCell& other, const MetaCell& reference) const {
  // The tolerance absorbs rounding from the grid and world conversions: 2.0 against 2.0005 is not
  // closer, since 2.001 is not below 2.0005.
  return GetCellSeparationInCellRings(reference) + k_separationToleranceToConsiderSameDistanceApart <
         other.GetCellSeparationInCellRings(reference);
}

// ---------------------------------------------------------------------------------------------
// Dead land

std::int32_t MetaCell::GetAverageDeathLevel() const {
  std::int64_t sum = 0;
  ForEachCell([&](const Cell& cell) {
    if (cell.Dead()) sum += cell.DeathComponent()->Level();
    return true;
  });
  // An unaligned rectangle visits no cells, so its sum is 0 and it leaves here; its Area would be
  // 1, from -1 times -1.
  if (sum == 0 || Area() <= 0) return 0;
  const auto average = static_cast<std::int32_t>(sum / Area());
  // With area 4, a single dead cell of level 1 gives 1 / 4 = 0 and is raised to 1, while a sum of
  // 7 gives 1 by truncation.
  return average == 0 && sum > 0 ? 1 : average;
}

bool MetaCell::HasAndDeadOrFoggedCells() const {
  bool any = false;
  ForEachCell([&](const Cell& cell) { return !(any = cell.Dead() || cell.Fogged()); });
  return any;
}

// ---------------------------------------------------------------------------------------------
// Equality, hash and text

bool MetaCell::Equals(const MetaCell* other) const {
  // The board is not compared, so rectangles on different boards can be equal, as are two that
  // were never aligned.
  return other && other->m_widthInCells == m_widthInCells && other->m_heightInCells == m_heightInCells &&
         other->m_xCellIndexLowerLeft == m_xCellIndexLowerLeft && other->m_yCellIndexLowerLeft == m_yCellIndexLowerLeft;
}

std::int32_t MetaCell::GetHashCode() const {
  const std::uint32_t centre = FloatHash(m_center.x) ^ (FloatHash(m_center.y) << 2);
  // The centre follows from the position and size that Equals compares, so equal rectangles hash
  // alike. The products are meant to wrap, which is defined for unsigned integers but not for
  // signed ones, hence the cast only at the end.
  const std::uint32_t hash = (centre ^ kFnvPrime) * (static_cast<std::uint32_t>(m_widthInCells) ^ kFnvPrime) *
                             (static_cast<std::uint32_t>(m_heightInCells) ^ kFnvPrime) * kFnvOffsetBasis;
  return static_cast<std::int32_t>(hash);
}

std::string MetaCell::ToString() const {
  std::string text = "-=MetaCell=- Size";
  // A single cell at (3, 4) ends in "Size 1, Cell Index: [3, 4]"; a 2 x 3 rectangle there ends in
  // "Size(2, 3) Lower Left Cell Index: [3, 4]".
  if (m_widthInCells == 1 && m_heightInCells == 1) {
    text.append(" 1, Cell Index: [");
  } else {
    text.append("(").append(std::to_string(m_widthInCells)).append(", ").append(std::to_string(m_heightInCells));
    text.append(") Lower Left Cell Index: [");
  }
  text.append(std::to_string(m_xCellIndexLowerLeft)).append(", ").append(std::to_string(m_yCellIndexLowerLeft));
  text.append("]");
  return text;
}

}  // namespace ashvale
