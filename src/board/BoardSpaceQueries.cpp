// The board's free-space queries: whether an object still fits, free cells and free rectangles near
// a point found ring by ring, the rectangle centred under a point, the rectangles of a kind of
// object, the dead cells nearest a point, off-grid positions and the land statistics.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/Cell.h"
#include "board/CloudDungeon.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/MetaCell.h"
#include "board/PlacementServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

// A one-cell object counts as fitting only while three usable cells are left. A bigger one needs
// two empty living cells beyond its own area: a 2x2 object asks for 4 + 2 = 6.
constexpr int kMinUsableCellsForOneCellObject = 3;
constexpr int kSpareCellsForBiggerObject = 2;
// With four or five empty living cells left, harvesting is still allowed while making new objects
// is already refused.
constexpr int kMinEmptyLivingCellsForBeingToMakeNewObjects = 6;
constexpr int kMinEmptyLivingCellsForBeingToHarvest = 4;

// The list must hold pointers, since an empty one is answered with null before an element is
// drawn.
template <class List>
auto RandomOrNone(const List& list) -> typename List::value_type {
  if (list.empty()) return nullptr;
  return Globals::RandomElement(list);
}

template <class T>
std::optional<T> RandomOptional(const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  // The upper bound is the last index. For an empty list it would be -1, which the check above
  // rules out.
  return list[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(list.size()) - 1))];
}

// Whether the rectangle with that lower-left cell lies on the grid over cells only and meets the
// allowances: no decoration cell or locked keyhole, and occupied, dead and sticky cells only where
// allowed (all three allowed: any rectangle on land). The same test as building the rectangle and
// asking MetaCell::MeetsRequirements, made on the grid's own cells so that the rejected candidates of
// a search over a nearly full board cost no rectangle each.
bool RectangleMeetsRequirements(const Board& board, std::int32_t x, std::int32_t y, std::int32_t width,
                                std::int32_t height, AllowOccupied allowOccupied, AllowDead allowDead,
                                AllowSticky allowSticky) {
  if (width < 1 || height < 1 || x < 0 || y < 0) return false;
  // The sum is made in 64 bits, so a corner near the largest 32-bit value cannot overflow and slip
  // past the bounds test. Negative corners are already rejected by now.
  if (static_cast<std::int64_t>(x) + width > board.WidthInCells()) return false;
  if (static_cast<std::int64_t>(y) + height > board.HeightInCells()) return false;
  const bool anything =
      allowOccupied == AllowOccupied::Yes && allowDead == AllowDead::Yes && allowSticky == AllowSticky::Yes;
  for (std::int32_t i = 0; i < width; ++i) {
    for (std::int32_t j = 0; j < height; ++j) {
      const Cell* cell = board.GetCell(x + i, y + j);
      if (!cell) return false;
      // With all three allowances set, only the missing-cell test above applies, so decoration
      // cells and locked keyholes pass too.
      if (anything) continue;
      if (cell->IsDecor) return false;
      if (allowOccupied == AllowOccupied::No && cell->Occupied()) return false;
      if (allowDead == AllowDead::No && cell->Dead()) return false;
      if (allowSticky == AllowSticky::No && cell->IsSticky) return false;
      if (cell->IsLockedKeyhole()) return false;
    }
  }
  return true;
}

// The square root is left out because callers only compare distances, and squaring keeps their
// order.
float SquaredDistance(const platform::Vector2& a, const platform::Vector2& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Too full

bool Board::BoardTooFullFor(const MatchObjectDefinition& definition) const {
  // An object that takes no cell is not held back by a full board.
  if (!definition.RequiresCellPlacement) return false;
  const std::int32_t width = std::max(1, definition.WidthInTiles);
  const std::int32_t height = std::max(1, definition.HeightInTiles);
  if (width == 1 && height == 1) {
    int usable = 0;
    // Counting stops at the third usable cell. Two usable cells plus any number of locked keyholes
    // still mean too full.
    for (const Cell* cell : m_emptyLivingCells) {
      if (!cell->IsLockedKeyhole() && ++usable >= kMinUsableCellsForOneCellObject) return false;
    }
    return true;
  }
  // A cheap count comes before the search. Locked keyholes are included in this count and are only
  // turned down cell by cell below.
  if (m_emptyLivingCells.Count() < width * height + kSpareCellsForBiggerObject) return true;
  // A rectangle that fits has an empty living cell in its lower-left corner, so trying just those
  // cells as corners is enough. The first fit ends the search.
  for (const Cell* corner : m_emptyLivingCells) {
    const std::int32_t x = corner->XIndex();
    const std::int32_t y = corner->YIndex();
    // The sum is one past the last column. On a board 10 wide, a 2-wide object at x 8 gives 10 and
    // is tried; at x 9 it gives 11 and is skipped.
    if (x + width > m_widthInCells || y + height > m_heightInCells) continue;
    bool fits = true;
    for (std::int32_t i = 0; i < width && fits; ++i) {
      for (std::int32_t j = 0; j < height && fits; ++j) {
        const Cell* cell = GetCell(x + i, y + j);
        // The null test has to come first, as the grid can have gaps. A failed cell also ends both
        // loops through their conditions.
        fits = cell && cell->EmptyAndAlive() && !cell->IsLockedKeyhole();
      }
    }
    if (fits) return false;
  }
  return true;
}

bool Board::BoardTooFullFor(std::string_view prefabName) const {
  const auto definition = Context().Definitions()[std::string(prefabName)];
  // A name without a definition is answered with false, so "not too full" does not prove that the
  // object exists.
  return definition && BoardTooFullFor(*definition);
}

bool Board::BoardTooFullForBeingToMakeNewObjects() const {
  return m_emptyLivingCells.Count() < kMinEmptyLivingCellsForBeingToMakeNewObjects;
}

bool Board::BoardTooFullForBeingToHarvest() const {
  return m_emptyLivingCells.Count() < kMinEmptyLivingCellsForBeingToHarvest;
}

// ---------------------------------------------------------------------------------------------
// Cells

Cell* Board::GetRandomEmptyCell() const {
  return RandomOrNone(m_emptyCells.Items());
}

Cell* Board::GetRandomEmptyLivingCell() const {
  return RandomOrNone(m_emptyLivingCells.Items());
}

Cell* Board::GetRandomLivingCell(PreferEmpty preferEmpty) const {
  // Without an empty living cell the choice falls back to all living cells, so even with
  // PreferEmpty::Yes the result may be occupied. It is null when no cell is alive.
  if (preferEmpty == PreferEmpty::Yes && !m_emptyLivingCells.empty()) return RandomOrNone(m_emptyLivingCells.Items());
  return RandomOrNone(m_livingCells.Items());
}

Cell* Board::GetCellNear(float worldX, float worldY) const {
  // The float overload of GetCell takes a world position, while the integer one takes cell
  // indices. Passing indices as floats would pick the wrong lookup.
  if (Cell* under = GetCell(worldX, worldY)) return under;
  const platform::Vector2 point{worldX, worldY};
  Cell* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (Cell* cell : m_cells) {
    if (!cell) continue;
    const float distance = SquaredDistance(cell->Center(), point);
    // The first cell is taken whatever its distance, so a board with at least one cell gives an
    // answer even when the distance does not compare, as with NaN. On a tie the earlier cell
    // stays.
    if (!nearest || distance < best) {
      nearest = cell;
      best = distance;
    }
  }
  return nearest;
}

std::int32_t Board::MaxCellCountToEdgeOfBoardFrom(const Cell& cell) const {
  const std::int32_t x = cell.XIndex();
  const std::int32_t y = cell.YIndex();
  // Gives a radius whose rings reach the whole grid. For cell (2, 3) on a 10 by 8 board it is
  // max(2, 8, 3, 5) = 8, although the farthest column is only 7 away; the extra ring falls outside
  // the grid and adds nothing.
  return std::max({x, m_widthInCells - x, y, m_heightInCells - y});
}

std::vector<Cell*> Board::GetCellRing(const Cell& centre, std::int32_t radius) const {
  std::vector<Cell*> ring;
  // Radius 0 is the centre cell itself. The const is cast away because the ring hands out mutable
  // cells.
  if (radius < 1) {
    ring.push_back(const_cast<Cell*>(&centre));
    return ring;
  }
  const std::int32_t cx = centre.XIndex();
  const std::int32_t cy = centre.YIndex();
  // A ring has four sides of 2 x radius cells, so 8 x radius is the most it can hold; near the
  // border or a gap it holds fewer.
  ring.reserve(static_cast<std::size_t>(8 * radius));
  const auto visit = [&](std::int32_t x, std::int32_t y) {
    if (InBounds(x, y, NullCellCheck::Check)) ring.push_back(GetCell(x, y));
  };
  // Each side stops one short of the next corner, which the following side starts with, so no
  // corner is listed twice. Around (5, 5) with radius 1 the top gives (4, 6) and (5, 6), and the
  // right side starts at (6, 6).
  for (std::int32_t x = cx - radius; x <= cx + radius - 1; ++x) visit(x, cy + radius);
  for (std::int32_t y = cy + radius; y >= cy - radius + 1; --y) visit(cx + radius, y);
  for (std::int32_t x = cx + radius; x >= cx - radius + 1; --x) visit(x, cy - radius);
  for (std::int32_t y = cy - radius; y <= cy + radius - 1; ++y) visit(cx - radius, y);
  return ring;
}

void Board::RemoveOccupiedCells(std::vector<Cell*>& cells) {
  // This filter and the ones below read the cells without a null test, so the list must hold no
  // null. GetCellRing keeps to that by adding only checked cells.
  std::erase_if(cells, [](const Cell* cell) { return cell->Occupied(); });
}

void Board::RemoveDecorationCells(std::vector<Cell*>& cells) {
  std::erase_if(cells, [](const Cell* cell) { return cell->IsDecor; });
}

void Board::RemoveDeadCells(std::vector<Cell*>& cells) {
  // What counts here is the presence of a death component, not the result of Dead().
  std::erase_if(cells, [](const Cell* cell) { return cell->DeathComponent() != nullptr; });
}

void Board::RemoveTempRelicFogCells(std::vector<Cell*>& cells) const {
  const FogMap* relic = m_relicFogMap.get();
  // Without a relic fog map there is nothing to hide a cell, so the list stays as it is.
  if (!relic) return;
  std::erase_if(cells, [relic](const Cell* cell) { return !relic->IsClearAt(cell->XIndex(), cell->YIndex()); });
}

Cell* Board::GetEmptyCellNear(const platform::Vector2& worldPoint, std::int32_t searchCellRadius,
                              CellProximitySearchTypeID searchType, AllowDead allowDeadCells) const {
  Cell* centre = GetCellNear(worldPoint);
  if (!centre) return nullptr;
  // A negative radius means the whole board. It has to be resolved after the centre is known,
  // because the reach depends on where the centre lies.
  if (searchCellRadius < 0) searchCellRadius = MaxCellCountToEdgeOfBoardFrom(*centre);
  std::vector<Cell*> result;
  for (std::int32_t r = 0; r <= searchCellRadius; ++r) {
    std::vector<Cell*> ring = GetCellRing(*centre, r);
    RemoveOccupiedCells(ring);
    RemoveDecorationCells(ring);
    if (allowDeadCells == AllowDead::No) RemoveDeadCells(ring);
    RemoveTempRelicFogCells(ring);
    // The filters run before this test, so a ring full of occupied cells does not count as the
    // closest one and the search moves outward.
    if (ring.empty()) continue;
    if (searchType == CellProximitySearchTypeID::PreferCloser) {
      result = std::move(ring);
      break;
    }
    // Rings do not overlap, so each free cell in reach is collected once and has the same chance
    // in the final draw, however far away it is.
    result.insert(result.end(), ring.begin(), ring.end());
  }
  return RandomOrNone(result);
}

platform::Vector2 Board::GetEmptyWorldPointNear(const platform::Vector2& worldPoint, std::int32_t searchCellRadius,
                                                CellProximitySearchTypeID searchType, AllowDead allowDeadCells) const {
  const Cell* cell = GetEmptyCellNear(worldPoint, searchCellRadius, searchType, allowDeadCells);
  // The caller gets its own point back when nothing is free, so the result alone does not tell
  // whether a free cell was found.
  if (!cell) return worldPoint;
  const platform::Renderer* renderer = cell->gameObject().GetComponent<platform::SpriteRenderer>();
  if (!renderer) return cell->Center();
  const platform::Bounds box = renderer->bounds();
  // The point is drawn from the bounds of the cell's sprite, so objects sent to the same cell do
  // not all land on its centre.
  return {Globals::Random(box.min().x, box.max().x), Globals::Random(box.min().y, box.max().y)};
}

// ---------------------------------------------------------------------------------------------
// Centred rectangles

std::int32_t Board::GetLowerLeftMetaCellCornerIndex(float centre, std::int32_t sizeInCells) {
  // For an odd size the centre lies inside the middle cell. With size 3 and centre 3.7, 3.7 - 1 =
  // 2.7 is cut to 2, and the rectangle covers cells 2 to 4 around cell 3.
  if (sizeInCells % 2 != 0) return static_cast<std::int32_t>(centre - static_cast<float>(sizeInCells - 1) / 2.0f);
  // For an even size the middle is a line between two cells, so the nearer line is chosen. With
  // size 2, centre 3.7 has fraction 0.7 and gives corner 3 (cells 3 and 4), while 3.2 gives corner
  // 2 (cells 2 and 3). A fraction of exactly 0.5 goes to the lower corner.
  const float c = centre - static_cast<float>(sizeInCells - 2) / 2.0f;
  const float magnitude = std::fabs(c);
  const float fraction = magnitude - std::floor(magnitude);
  const auto truncated = static_cast<std::int32_t>(c);
  return fraction > 0.5f ? truncated : truncated - 1;
}

std::optional<MetaCell> Board::GetMetaCell_CenteredOn(float worldX, float worldY, std::int32_t width,
                                                      std::int32_t height,
                                                      ErrorIfOverNullCell errorIfOverNullCell) const {
  // A size larger than the board has to leave here, or boardSize - n in the clamp below would be a
  // negative corner.
  if (width < 1 || height < 1 || width > m_widthInCells || height > m_heightInCells) return std::nullopt;
  const platform::Vector2 grid = MapWorldToGrid(worldX, worldY);
  // NaN or infinity cannot be turned into a cell index, so such a point gives no rectangle.
  if (!std::isfinite(grid.x) || !std::isfinite(grid.y)) return std::nullopt;
  const auto clampCorner = [](float g, std::int32_t n, std::int32_t boardSize) {
    // Far-off points saturate first so that the conversion to an index stays defined; the clamp
    // below gives them the same corner.
    const float bounded = std::fmax(-2.0f, std::fmin(g, static_cast<float>(boardSize) + 2.0f));
    std::int32_t corner = GetLowerLeftMetaCellCornerIndex(bounded, n);
    if (corner < 0) corner = 0;
    // Pushes the rectangle back inside at the far edge. On a board 10 wide, size 2 at grid x 9.8
    // gives corner 9, and 9 + 2 = 11 is over, so the corner becomes 8.
    if (corner + n > boardSize) corner = boardSize - n;
    return corner;
  };
  const std::int32_t cornerX = clampCorner(grid.x, width, m_widthInCells);
  const std::int32_t cornerY = clampCorner(grid.y, height, m_heightInCells);
  // The clamp keeps the rectangle on the grid, so only gaps in the land are left to check.
  // Occupied or dead cells are no obstacle here.
  if (!WouldMetaCellBeOverNullCell(cornerX, cornerY, width, height)) return MetaCell(*this, cornerX, cornerY, width, height);

  if (errorIfOverNullCell == ErrorIfOverNullCell::Yes) {
    ErrorReporting::RecordLog("Tried to get a centered MetaCell centered at (" + std::to_string(worldX) + ", " +
                              std::to_string(worldY) + ") but it was over a null cell.");
  }
  // The added half moves from the corner of the cell to its middle, so the search starts from
  // inside that cell and not from a border shared with its neighbours.
  const platform::Vector2 anchor =
      MapGridToWorld(static_cast<float>(cornerX) + 0.5f, static_cast<float>(cornerY) + 0.5f);
  // The negative radius opens the whole board, and with every allowance set only gaps reject a
  // rectangle. The result comes from the first ring that has a candidate, so it is near the point
  // but no longer centred on it; it is empty when no rectangle of this size lies fully on land.
  return GetMetaCellNear(1, 1, AllowCenterOverlap::Yes, -1, width, height, CellProximitySearchTypeID::PreferCloser,
                         anchor, CellAdjacencySearchTypeID::AllowAll, AllowDead::Yes, AllowOccupied::Yes,
                         AllowSticky::Yes);
}

std::optional<MetaCell> Board::GetMetaCell_CenteredOn(float worldX, float worldY, const DrawnObject& object,
                                                      ErrorIfOverNullCell errorIfOverNullCell) const {
  return GetMetaCell_CenteredOn(worldX, worldY, object.WidthInTiles(), object.HeightInTiles(), errorIfOverNullCell);
}

std::optional<MetaCell> Board::GetClosestMetaCellToScreenCenter() const {
  const platform::Vector3 centre = Globals::GetScreenCenter_WorldSpace();
  // When the screen centre is over a gap, the one-cell fallback starts at the closest land cell
  // and finds it in ring 0, so no log entry is wanted for this case.
  return GetMetaCell_CenteredOn(centre.x, centre.y, 1, 1, ErrorIfOverNullCell::No);
}

std::optional<MetaCell> Board::GetMetaCell(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                           OOBErrorTypeID errorType) const {
  // The check must come before the rectangle is built, since the constructor call below is made
  // with these indices as they are.
  if (WouldMetaCellBeOutOfBounds_OrOverNullCell(x, y, width, height, errorType)) return std::nullopt;
  return MetaCell(*this, x, y, width, height);
}

std::optional<MetaCell> Board::GetMetaCell_WithLowerLeftIndex(std::int32_t x, std::int32_t y, std::int32_t width,
                                                              std::int32_t height, OOBErrorTypeID errorType) const {
  return GetMetaCell(x, y, width, height, errorType);
}

// ---------------------------------------------------------------------------------------------
// Rectangle rings

std::vector<MetaCell> Board::GetMetaCellRing(const Cell& anchor, std::int32_t anchorWidth, std::int32_t anchorHeight,
                                             AllowCenterOverlap allowOverlapOfCenter, std::int32_t radius,
                                             std::int32_t width, std::int32_t height, AllowOccupied allowOccupiedCells,
                                             AllowDead allowDeadCells, AllowSticky allowStickyCells) const {
  std::vector<MetaCell> ring;
  const std::int32_t ax = anchor.XIndex();
  const std::int32_t ay = anchor.YIndex();
  // Rectangles off the grid are skipped silently.
  const auto visit = [&](std::int32_t x, std::int32_t y) {
    // The test reads the grid directly, so a MetaCell is built only for a candidate that is kept.
    if (RectangleMeetsRequirements(*this, x, y, width, height, allowOccupiedCells, allowDeadCells, allowStickyCells))
      ring.emplace_back(*this, x, y, width, height);
  };
  // Ring 0 holds at most one rectangle, the one whose lower-left corner is the anchor cell.
  if (radius < 1) {
    visit(ax, ay);
    return ring;
  }
  anchorWidth = std::max(1, anchorWidth);
  anchorHeight = std::max(1, anchorHeight);
  // The ring is made of lower-left corners, so a rectangle left of or below the centre must start
  // its own size further out to stay clear of it. With width 2, anchor x 5 and radius 1, the left
  // side is 5 - 1 - 1 = 3 and covers columns 3 and 4, right beside the anchor; with overlap
  // allowed it is 4 and covers 4 and 5.
  const std::int32_t ox = allowOverlapOfCenter == AllowCenterOverlap::Yes ? 0 : 1 - width;
  const std::int32_t oy = allowOverlapOfCenter == AllowCenterOverlap::Yes ? 0 : 1 - height;
  const std::int32_t left = ax - radius + ox;
  // The anchor is the lower-left cell of the centre, so the right and top sides are counted from
  // its far edge. A rectangle there grows away from the centre and needs no shift by its own size.
  const std::int32_t right = ax + anchorWidth - 1 + radius;
  const std::int32_t bottom = ay - radius + oy;
  const std::int32_t top = ay + anchorHeight - 1 + radius;
  // As in GetCellRing, each side leaves its last corner to the next one, so no rectangle is tried
  // twice.
  for (std::int32_t x = left; x <= right - 1; ++x) visit(x, top);
  for (std::int32_t y = top; y >= bottom + 1; --y) visit(right, y);
  for (std::int32_t x = right; x >= left + 1; --x) visit(x, bottom);
  for (std::int32_t y = bottom; y <= top - 1; ++y) visit(left, y);
  return ring;
}

std::vector<MetaCell> Board::GetMetaCellRing(const MetaCell& around, AllowCenterOverlap allowOverlapOfCenter,
                                             std::int32_t radius, std::int32_t width, std::int32_t height,
                                             AllowOccupied allowOccupiedCells, AllowDead allowDeadCells,
                                             AllowSticky allowStickyCells) const {
  const Cell* anchor = around.Anchor();
  if (!anchor) return {};
  return GetMetaCellRing(*anchor, around.WidthInCells(), around.HeightInCells(), allowOverlapOfCenter, radius, width,
                         height, allowOccupiedCells, allowDeadCells, allowStickyCells);
}

std::optional<MetaCell> Board::GetMetaCellNear(std::int32_t innerCellWidth, std::int32_t innerCellHeight,
                                               AllowCenterOverlap allowOverlapOfCenter,
                                               std::int32_t maxSearchCellRadius, std::int32_t width,
                                               std::int32_t height, CellProximitySearchTypeID searchType,
                                               const platform::Vector2& anchor,
                                               CellAdjacencySearchTypeID adjacencyPreference, AllowDead allowDeadCells,
                                               AllowOccupied allowOccupiedCells, AllowSticky allowStickyCells) const {
  // The anchor point is moved to the closest existing cell first, so a point over a gap or off the
  // board still starts a search. Only a board without cells gives none here.
  const Cell* anchorCell = GetCellNear(anchor);
  if (!anchorCell) return std::nullopt;
  innerCellWidth = std::max(1, innerCellWidth);
  innerCellHeight = std::max(1, innerCellHeight);
  if (maxSearchCellRadius < 0) maxSearchCellRadius = MaxCellCountToEdgeOfBoardFrom(*anchorCell);
  std::vector<MetaCell> result;
  for (std::int32_t r = 0; r <= maxSearchCellRadius; ++r) {
    std::vector<MetaCell> ring = GetMetaCellRing(*anchorCell, innerCellWidth, innerCellHeight, allowOverlapOfCenter, r,
                                                 width, height, allowOccupiedCells, allowDeadCells, allowStickyCells);
    // Rings whose rectangles were all rejected are passed over, so PreferCloser means the closest
    // ring with a usable rectangle, not simply the closest ring.
    if (ring.empty()) continue;
    if (searchType == CellProximitySearchTypeID::PreferCloser) {
      result = std::move(ring);
      break;
    }
    result.insert(result.end(), std::make_move_iterator(ring.begin()), std::make_move_iterator(ring.end()));
  }
  // The preference is applied after the ring has been chosen. With PreferCloser it picks within
  // that one ring and does not go further out for an adjacent rectangle; when none is adjacent,
  // the unfiltered list is kept so that the search still has an answer.
  if (adjacencyPreference == CellAdjacencySearchTypeID::PreferAdjacent && !result.empty()) {
    const MetaCell reference(*this, anchorCell->XIndex(), anchorCell->YIndex(), innerCellWidth, innerCellHeight);
    std::vector<MetaCell> adjacent = GetListWithRemovedNonAdjacentCells(result, reference);
    if (!adjacent.empty()) result = std::move(adjacent);
  }
  return RandomOptional(result);
}

std::optional<MetaCell> Board::GetEmptyMetaCellNear(const MetaCell& around, AllowCenterOverlap allowOverlapOfCenter,
                                                    std::int32_t radius, std::int32_t width, std::int32_t height,
                                                    CellProximitySearchTypeID searchType,
                                                    CellAdjacencySearchTypeID adjacencyPreference,
                                                    AllowDead allowDeadCells, AllowSticky allowStickyCells) const {
  const Cell* anchor = around.Anchor();
  // Without an anchor there is no centre to search around. Otherwise the anchor's own centre point
  // is passed on, which leads GetMetaCellNear back to the same cell.
  if (!anchor) return std::nullopt;
  return GetMetaCellNear(around.WidthInCells(), around.HeightInCells(), allowOverlapOfCenter, radius, width, height,
                         searchType, anchor->Center(), adjacencyPreference, allowDeadCells, AllowOccupied::No,
                         allowStickyCells);
}

std::optional<MetaCell> Board::GetEmptyMetaCellNear(std::int32_t innerCellWidth, std::int32_t innerCellHeight,
                                                    AllowCenterOverlap allowOverlapOfCenter, std::int32_t radius,
                                                    std::int32_t width, std::int32_t height,
                                                    CellProximitySearchTypeID searchType,
                                                    const platform::Vector2& anchor,
                                                    CellAdjacencySearchTypeID adjacencyPreference,
                                                    AllowDead allowDeadCells, AllowSticky allowStickyCells) const {
  // Same search with occupied cells fixed as not allowed; dead and sticky cells stay the caller's
  // choice.
  return GetMetaCellNear(innerCellWidth, innerCellHeight, allowOverlapOfCenter, radius, width, height, searchType,
                         anchor, adjacencyPreference, allowDeadCells, AllowOccupied::No, allowStickyCells);
}

std::vector<MetaCell> Board::GetListWithRemovedNonAdjacentCells(const std::vector<MetaCell>& list,
                                                                const MetaCell& compareTo) {
  std::vector<MetaCell> kept;
  // The kept rectangles stay in the order of the list, and the list itself is not changed, so a
  // caller can fall back to it when nothing is kept.
  for (const MetaCell& candidate : list)
    if (candidate.SharesXorYOverlap(compareTo)) kept.push_back(candidate);
  return kept;
}

// ---------------------------------------------------------------------------------------------
// Rectangles of a kind of object

namespace {

// The object's rectangle when the cell is its anchor, so that each object is listed once.
template <class Keep>
void CollectAnchoredOccupants(const CellList& cells, std::vector<MetaCell>& into, Keep keep) {
  for (const Cell* cell : cells) {
    const DrawnObject* occupant = cell->Occupant();
    // The definition is tested for null before it reaches the filter, which takes it by reference.
    if (!occupant || !occupant->Definition() || !keep(*occupant->Definition())) continue;
    const std::optional<MetaCell>& metaCell = occupant->GetMetaCell();
    // An object over several cells is met once per cell; a 2x2 object is the occupant of four but
    // adds one rectangle. The anchor's list also decides whether it counts as living or dead: with
    // a dead anchor it is found only when dead cells are searched.
    if (metaCell && metaCell->Anchor() == cell) into.push_back(*metaCell);
  }
}

}  // namespace

std::vector<MetaCell> Board::GetMetaCellsWithOccupantOfType(const MatchObjectDefinition& definition,
                                                            AllowDead allowDeadCells) const {
  std::vector<MetaCell> found;
  // Definitions are compared by address, so the caller must pass the very instance the objects
  // hold; an equal copy matches nothing.
  const auto same = [&definition](const MatchObjectDefinition& d) { return &d == &definition; };
  CollectAnchoredOccupants(m_livingCells, found, same);
  if (allowDeadCells == AllowDead::Yes) CollectAnchoredOccupants(m_deadCells, found, same);
  return found;
}

std::vector<MetaCell> Board::GetMetaCellsWithOccupantOfSameChainAs(std::string_view chainKey,
                                                                   std::int32_t chainIndexToBiasToward,
                                                                   AllowDead allowDeadCells) const {
  std::vector<MetaCell> found;
  const auto sameChain = [chainKey](const MatchObjectDefinition& d) {
    return d.HasChain && d.m_locKey_Chain == chainKey;
  };
  CollectAnchoredOccupants(m_livingCells, found, sameChain);
  if (allowDeadCells == AllowDead::Yes) CollectAnchoredOccupants(m_deadCells, found, sameChain);
  // A negative index turns the bias off, and the whole chain is returned.
  if (chainIndexToBiasToward < 0 || found.empty()) return found;

  const auto distance = [chainIndexToBiasToward](const MetaCell& metaCell) {
    const DrawnObject* occupant = metaCell.Anchor() ? metaCell.Anchor()->Occupant() : nullptr;
    const std::int32_t position = occupant && occupant->Definition() ? occupant->Definition()->ChainPosition : 0;
    return std::abs(position - chainIndexToBiasToward);
  };
  std::int32_t least = std::numeric_limits<std::int32_t>::max();
  // Two passes are used so that ties survive. With chain positions 1, 3 and 4 and a bias toward 2,
  // the distances are 1, 1 and 2, so the objects at 1 and 3 are both kept.
  for (const MetaCell& metaCell : found) least = std::min(least, distance(metaCell));
  std::vector<MetaCell> nearest;
  for (const MetaCell& metaCell : found)
    if (distance(metaCell) == least) nearest.push_back(metaCell);
  return nearest.empty() ? found : nearest;
}

// ---------------------------------------------------------------------------------------------
// Dead cells

std::optional<std::vector<Cell*>> Board::GetDeadCellsClosestTo(const platform::Vector2& worldPoint,
                                                               std::int32_t numToFind,
                                                               DeadCellSearchID deadSearchType) const {
  // No dead cells at all gives an empty optional. An empty list means something else: none was
  // asked for, or none met the search type.
  if (m_deadCells.empty()) return std::nullopt;
  std::vector<Cell*> result;
  if (numToFind <= 0) return result;
  // Works on a copy, because chosen cells are removed from it and the board's own list must not
  // change.
  std::vector<Cell*> candidates = m_deadCells.Items();
  // Each round scans the remaining candidates for the closest one, so the result is ordered from
  // near to far. The work grows with numToFind times the number of dead cells.
  while (static_cast<std::int32_t>(result.size()) < numToFind) {
    auto best = candidates.end();
    float bestDistance = 0.0f;
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
      const Component_FilledWithDeath* death = *it ? (*it)->DeathComponent() : nullptr;
      if (!death) continue;
      if (deadSearchType == DeadCellSearchID::NeedsHealing && !death->NeedsMoreHealing()) continue;
      const float distance = SquaredDistance((*it)->Center(), worldPoint);
      // bestDistance means nothing until a candidate has been taken, so the first one that
      // qualifies is accepted without comparing.
      if (best == candidates.end() || distance < bestDistance) {
        best = it;
        bestDistance = distance;
      }
    }
    // Candidates that do not qualify stay in the list, so running out shows as no best cell. The
    // result may then be shorter than numToFind.
    if (best == candidates.end()) break;
    result.push_back(*best);
    candidates.erase(best);
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Off-grid positions

platform::Vector2 Board::GetRandomOffGridPosition(float randomRadius) const {
  // The first flip picks the pair of borders, bottom and top or left and right; the second picks
  // one of that pair.
  const bool a = Globals::CoinFlip();
  const bool b = Globals::CoinFlip();
  float gx = 0.0f;
  float gy = 0.0f;
  if (a) {
    // The lower limit of 0 keeps the range valid on a board without columns. On a 10 by 8 board
    // this gives x from 0 to 9, with y at 0 or 8.
    gx = static_cast<float>(Globals::RandomInt(0, std::max(0, m_widthInCells - 1)));
    gy = b ? 0.0f : static_cast<float>(m_heightInCells);
  } else {
    gx = b ? 0.0f : static_cast<float>(m_widthInCells);
    gy = static_cast<float>(Globals::RandomInt(0, std::max(0, m_heightInCells - 1)));
  }
  const platform::Vector2 onBorder = MapGridToWorld(gx, gy) + WorldOffset;
  // Both axes are shifted on their own, so the points spread over a square around the border point
  // and can fall on either side of the border.
  return {onBorder.x + Globals::Random(-randomRadius, randomRadius),
          onBorder.y + Globals::Random(-randomRadius, randomRadius)};
}

void Board::UpdateOffGridMatchLocations(const std::vector<DrawnObject*>& objects) const {
  // Each cell met in this call starts its list afresh; cells not met keep theirs.
  std::vector<const Cell*> met;
  for (DrawnObject* object : objects) {
    if (!object) continue;
    Cell* cell = GetCell(object->X(), object->Y());
    if (!cell) continue;
    // Clearing only at the first meeting keeps objects added earlier in this call. Objects that
    // share a cell must therefore come in one call, as a second call would drop those from the
    // first.
    if (std::find(met.begin(), met.end(), cell) == met.end()) {
      met.push_back(cell);
      cell->ClearOffGridMatchObjects();
    }
    cell->AddOffGridMatchObject(*object);
  }
}

// ---------------------------------------------------------------------------------------------
// Land statistics

void Board::SetLandHealthStats(std::int32_t& unhealed, std::int32_t& healed, std::int32_t& fogged) const {
  unhealed = 0;
  healed = 0;
  fogged = 0;
  for (std::int32_t x = 0; x < m_widthInCells; ++x) {
    for (std::int32_t y = 0; y < m_heightInCells; ++y) {
      // A fogged square is judged by the map data and not by its cell. When it has ground it
      // counts as both fogged and unhealed, so the three totals can overlap: 3 fogged squares, 2
      // of them with ground, plus 1 dead and 4 living cells give fogged 3, unhealed 3 and healed
      // 4.
      if (m_fogMap && m_fogMap->FoggedAt(x, y)) {
        ++fogged;
        if (m_mapData && m_mapData->Ground.At(x, y)) ++unhealed;
        continue;
      }
      const Cell* cell = GetCell(x, y);
      // A square without a cell is a gap in the land and goes into no total.
      if (!cell) continue;
      if (cell->Dead()) {
        ++unhealed;
      } else {
        ++healed;
      }
    }
  }
}

std::int32_t Board::GetHealedCellCount() const {
  std::int32_t unhealed = 0;
  std::int32_t healed = 0;
  std::int32_t fogged = 0;
  // This walks the whole grid on each call, so keep the result when it is needed repeatedly.
  SetLandHealthStats(unhealed, healed, fogged);
  return healed;
}

bool Board::IsAllLandHealed_ExcludingFoggedPremium() const {
  // A single dead cell decides the answer before any fog is looked at.
  if (!m_deadCells.empty()) return false;
  if (!m_fogMap) return true;
  const PlacementServices& services = Context().Placement();
  for (const FogGroupID group : m_fogMap->FoggedGroups()) {
    // The dungeon test comes first, so a fogged cloud dungeon group fails the check even if it
    // would also count as premium land. For other groups, one that is not premium is enough to
    // fail.
    if (CloudDungeon::IsCloudDungeonFogId(group)) return false;
    if (!services.IsPremiumLandFogGroup(group)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Adjacent cells

void Board::TryAddValidCell(std::vector<Cell*>& result, std::int32_t x, std::int32_t y) const {
  // Squares off the grid and gaps are dropped silently, so the result holds no null cells.
  if (InBounds(x, y, NullCellCheck::Check)) result.push_back(GetCell(x, y));
}

void Board::GetAdjacentCells(std::vector<Cell*>& result, const Cell& cell) const {
  GetAdjacentCells(result, cell.XIndex(), cell.YIndex(), 1, 1);
}

void Board::GetAdjacentCells(std::vector<Cell*>& result, const MetaCell& metaCell) const {
  if (!metaCell.HasCell()) {
    // The list is emptied here too, so a caller that reuses it does not read the neighbours of an
    // earlier rectangle.
    result.clear();
    return;
  }
  GetAdjacentCells(result, metaCell.XCellIndexLowerLeft(), metaCell.YCellIndexLowerLeft(), metaCell.WidthInCells(),
                   metaCell.HeightInCells());
}

void Board::GetAdjacentCells(std::vector<Cell*>& result, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height) const {
  // The list is replaced, not added to. For one cell at (5, 5) the squares tried are x 4 to 7 on
  // rows 5 and 7, then (4, 6) and (7, 6), ten in all. The bottom row includes the object's own
  // cells, so a caller counting alike objects meets the object itself.
  result.clear();
  // The set-offer generator counts the alike objects on these cells as "the cells next to an
  // object" and its tuning expects exactly them: the rectangle's own bottom row and the row two
  // above its top (x from one left of it to two right of it), then the column left of it and the
  // column two right of it (y over the rows above the bottom one). Cells directly above the
  // rectangle and the row below it are not visited.
  for (std::int32_t i = x - 1; i <= x + width + 1; ++i) {
    TryAddValidCell(result, i, y);
    TryAddValidCell(result, i, y + height + 1);
  }
  for (std::int32_t j = y + 1; j <= y + height; ++j) {
    TryAddValidCell(result, x - 1, j);
    TryAddValidCell(result, x + width + 1, j);
  }
}

}  // namespace ashvale
