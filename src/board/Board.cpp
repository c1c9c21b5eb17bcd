/*
 * Keeps a level's grid of cells together with the lists, links and bounds derived from it, and
 * answers position queries about them. SetMapData fixes the size and empties the array, CreateCell
 * fills it one position at a time, and FinishBoardCreation then links neighbours and works out the
 * outer ring. Later changes of occupant or life arrive through callbacks such as CellOccupied and
 * CellRevived, which move a cell between lists that can overlap. Neighbour links live on the cells
 * and are copied into the occupant grid, so code that changes a link must mirror it too.
 */
#include "board/Board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/BoardSite.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/ObjectTween.h"
#include "board/TiledTile.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {
namespace {

constexpr float kBoundsDepth = 999999.0f;
constexpr std::int32_t kWideBoundsMargin = 3;

// Turns edges into centre and size: left 2 and right 10 give centre 6 and width 8. The box is
// centred on z = 0 and so deep that z hardly matters to Contains.
GridBounds BoxFromEdges(float left, float right, float bottom, float top) {
  return {{left + (right - left) * 0.5f, bottom + (top - bottom) * 0.5f, 0.0f},
          {right - left, top - bottom, kBoundsDepth}};
}

}  // namespace

std::string Board::PositionText(std::int32_t x, std::int32_t y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

bool GridBounds::Contains(const platform::Vector3& point) const {
  const platform::Vector3 half = size * 0.5f;
  return center.x - half.x <= point.x && point.x <= center.x + half.x && center.y - half.y <= point.y &&
         point.y <= center.y + half.y && center.z - half.z <= point.z && point.z <= center.z + half.z;
}

Board::Board() : BoardGrid(*this) {}

// Defined here because the header only forward-declares TweenBatch, and destroying the unique_ptr
// that owns it needs the complete type.
Board::~Board() = default;

// ---------------------------------------------------------------------------------------------
// Sites: where objects are made (on a board, or off any board with a context)

BoardSite::BoardSite(Board& board) : m_board(&board), m_context(board.SharedContext()) {}

BoardSite::BoardSite(std::shared_ptr<const BoardContext> context) : m_context(std::move(context)) {}

// A live board is asked first, so the stored context serves only a site without one. With neither,
// the defaults are returned, so the reference is valid even for a null context.
const BoardContext& BoardSite::Context() const {
  if (const BoardGrid* board = m_board.Get()) return board->Context();
  return m_context ? *m_context : BoardContext::Defaults();
}

// Unlike Context, this can return null: there is no fallback to the defaults here.
std::shared_ptr<const BoardContext> BoardSite::SharedContext() const {
  if (const BoardGrid* board = m_board.Get()) return board->SharedContext();
  return m_context;
}

// An object is given either the board or the bare context, not both.
void BoardSite::Adopt(DrawnObject& object) const {
  if (BoardGrid* board = m_board.Get()) {
    object.SetBoard(*board);
  } else {
    object.SetContext(m_context);
  }
}

// ---------------------------------------------------------------------------------------------
// Context

void Board::SetContext(std::shared_ptr<const BoardContext> context) {
  m_context = std::move(context);
  // The registries keep a plain pointer to this board. A null context is accepted and registers
  // nothing.
  if (m_context) m_context->Registries().board = this;
}

TweenBatch* Board::PreviewTweens() {
  if (!m_previewTweens && !m_tearingDown) m_previewTweens = std::make_unique<TweenBatch>(engine());
  return m_previewTweens.get();
}

void Board::OnDestroy() {
  // The previews still running go back to their objects' own tweens.
  m_tearingDown = true;
  // The teardown flag is already set, so a PreviewTweens call made while the batch is being
  // destroyed gets null instead of creating a new batch.
  m_previewTweens.reset();
  // Cells that outlive the board (not under its scene object) must not keep links into its grid.
  for (Cell* cell : m_cells) {
    if (!cell) continue;
    // Both directions are cut on the cell itself; ForgetCell is not needed because the whole array
    // and the occupant grid are emptied just below.
    cell->m_left = cell->m_right = cell->m_up = cell->m_down = nullptr;
    cell->m_listMembership = 0;
  }
  m_cells.clear();
  m_occupantGrid.Reset(0, 0);
  // The fog areas stop: they ask nothing more of a board that is going (its fog stays for saving).
  if (m_fogMap) m_fogMap->DetachAreas();
  if (m_relicFogMap) m_relicFogMap->DetachAreas();
}

// ---------------------------------------------------------------------------------------------
// Grid mapping

void Board::SetUpGridCoordinateSystem() {
  // Loads the isometric coefficients as the active 2 x 2 matrix, then stores its determinant, A *
  // D - B * C.
  A = _A_Iso;
  B = _B_Iso;
  C = _C_Iso;
  D = _D_Iso;
  // Each product rounded to a float before the difference, never fused.
  volatile float ad = A * D;
  volatile float bc = B * C;
  AD_minus_BC = ad - bc;
}

// ---------------------------------------------------------------------------------------------
// Building

void Board::SetMapData(std::shared_ptr<const MapData> mapData) {
  m_mapData = std::move(mapData);
  // A missing map or a negative size gives a 0 x 0 grid, for which InBounds refuses every
  // position.
  m_widthInCells = m_mapData ? std::max(0, m_mapData->m_widthInCells) : 0;
  m_heightInCells = m_mapData ? std::max(0, m_mapData->m_heightInCells) : 0;
  m_totalCellCount = m_widthInCells * m_heightInCells;
  // The array always matches the grid size.
  InitCellArray();
}

void Board::InitCellArray() {
  // Building again starts from an empty grid: the cells made before leave the board.
  for (Cell* cell : m_cells) {
    if (!cell) continue;
    ForgetCell(*cell);
    cell->m_board.Reset();
    cell->engine().Destroy(&cell->gameObject());
  }
  // The entries start as null, which the rest of the class reads as a position without a cell.
  m_cells.assign(static_cast<std::size_t>(m_widthInCells) * static_cast<std::size_t>(m_heightInCells), nullptr);
  m_occupantGrid.Reset(m_widthInCells, m_heightInCells);
}

Cell* Board::CreateCell(const TiledTile& tile, std::int32_t x, std::int32_t y, CellDecor forceDecor) {
  if (!InBounds(x, y)) {
    platform::EngineLog::LogError("No cell can be made at " + PositionText(x, y) +
                                  ": the position lies outside the board.");
    return nullptr;
  }
  // Remaking a position first detaches the old cell from lists and neighbours, so nothing on the
  // board still points to it when its object is destroyed.
  if (Cell* old = m_cells[IndexOf(x, y)]) {
    ForgetCell(*old);
    old->m_board.Reset();
    old->engine().Destroy(&old->gameObject());
  }
  platform::GameObject* object = BoardPrefabs::CreateFromPrefab(tile.PrefabName);
  Cell* cell = object ? object->GetComponent<Cell>() : nullptr;
  if (!cell) {
    platform::EngineLog::LogError("The tile template '" + tile.PrefabName + "' makes no cell at " + PositionText(x, y) +
                                  ".");
    // A template can yield an object that has no Cell component; that object is destroyed here so
    // it does not stay behind in the scene.
    if (object) object->engine().Destroy(object);
    return nullptr;
  }
  // Initialize comes before the cell is stored and listed, since the occupant and the decoration
  // flag are read from it below.
  cell->Initialize(*this, x, y, tile, forceDecor);
  m_cells[IndexOf(x, y)] = cell;
  m_occupantGrid.PlaceCell(*cell, x, y, cell->Occupant());
  MirrorLinksAround(x, y);
  // A decoration cell stays in the array and can be found by position, but it enters no list, so
  // counts of living or empty cells leave it out.
  if (cell->IsDecor) return cell;
  // A new cell is listed as empty and living. Dead land and occupants move it out afterwards,
  // through AddDeathComponentToCell and CellOccupied.
  m_emptyCells.Add(*cell);
  m_emptyLivingCells.Add(*cell);
  m_livingCells.Add(*cell);
  m_allCells.Add(*cell);
  return cell;
}

// Removes the cell from the board's structures but does not destroy it; the callers do that. The
// order matters: the neighbours' back links are cut while this cell's own links still lead to
// them, and the mirror is refreshed last.
void Board::ForgetCell(Cell& cell) {
  m_livingCells.Remove(cell);
  m_emptyCells.Remove(cell);
  m_emptyLivingCells.Remove(cell);
  m_deadCells.Remove(cell);
  m_allCells.Remove(cell);
  m_outterRingCells.Remove(cell);
  m_outterRingDeadCells.Remove(cell);
  // The entry is cleared only if it still holds this cell, so a different cell stored at the same
  // position is kept.
  if (InBounds(cell.m_xIndex, cell.m_yIndex) && m_cells[IndexOf(cell.m_xIndex, cell.m_yIndex)] == &cell)
    m_cells[IndexOf(cell.m_xIndex, cell.m_yIndex)] = nullptr;
  m_occupantGrid.RemoveCell(cell, cell.m_xIndex, cell.m_yIndex);
  // A neighbour's back link is cut only when it points here; one that already leads to another
  // cell is left alone.
  if (cell.m_left && cell.m_left->m_right == &cell) cell.m_left->m_right = nullptr;
  if (cell.m_right && cell.m_right->m_left == &cell) cell.m_right->m_left = nullptr;
  if (cell.m_up && cell.m_up->m_down == &cell) cell.m_up->m_down = nullptr;
  if (cell.m_down && cell.m_down->m_up == &cell) cell.m_down->m_up = nullptr;
  cell.m_left = cell.m_right = cell.m_up = cell.m_down = nullptr;
  // The cell's own entry is empty by now, so this refreshes the neighbours' copies, which would
  // otherwise still show the removed cell.
  MirrorLinksAround(cell.m_xIndex, cell.m_yIndex);
}

void Board::MirrorLinks(std::int32_t x, std::int32_t y) {
  // The occupant grid takes the links as up, down, right, left. Positions without a cell are
  // skipped.
  if (const Cell* cell = GetCell(x, y))
    m_occupantGrid.SetLinks(*cell, x, y, cell->m_up, cell->m_down, cell->m_right, cell->m_left);
}

void Board::MirrorLinksAround(std::int32_t x, std::int32_t y) {
  MirrorLinks(x, y);
  MirrorLinks(x - 1, y);
  MirrorLinks(x + 1, y);
  MirrorLinks(x, y - 1);
  MirrorLinks(x, y + 1);
}

// Occupation affects just the two empty lists; the cell keeps its place among the living or dead
// cells.
void Board::CellOccupied(Cell& cell) {
  m_emptyCells.Remove(cell);
  m_emptyLivingCells.Remove(cell);
}

void Board::CellVacated(Cell& cell, bool dead) {
  m_emptyCells.Add(cell);
  // A dead cell that loses its occupant counts as empty but not as empty living, so it is not
  // offered where living land is required.
  if (!dead) m_emptyLivingCells.Add(cell);
}

void Board::CellRevived(Cell& cell) {
  // The effect is removed before the cell rejoins the living list, because its key contains the
  // living count. With 2 living cells the key ends in 2; after the Add below it would end in 3 and
  // name a different effect.
  TryRemoveLevelDyingVFX();
  m_deadCells.Remove(cell);
  m_outterRingDeadCells.Remove(cell);
  m_livingCells.Add(cell);
}

// Kept apart from CellRevived, which leaves the empty living list untouched, so an occupied cell
// can come back to life without being listed as empty.
void Board::CellRevivedEmpty(Cell& cell) {
  m_emptyLivingCells.Add(cell);
}

Component_FilledWithDeath* Board::AddDeathComponentToCell(Cell& cell) {
  // An existing component is reused only while the cell is dead; otherwise a new one is added and
  // recorded on the cell.
  Component_FilledWithDeath* death = cell.Dead() ? cell.DeathComponent() : nullptr;
  if (!death) {
    death = cell.gameObject().AddComponent<Component_FilledWithDeath>();
    cell.m_deathComponent = death;
  }
  cell.SubscribeToRevival(*death);
  m_deadCells.Add(cell);
  if (cell.IsOutterRingCell) m_outterRingDeadCells.Add(cell);
  // The list of empty cells is left as it is: a dead cell without an occupant is still empty, just
  // no longer empty and living.
  m_emptyLivingCells.Remove(cell);
  m_livingCells.Remove(cell);
  return death;
}

void Board::RemoveLockedKeyholesFromEmptyLists() {
  // Only the empty lists change, so the list of all cells can be walked directly.
  for (Cell* cell : m_allCells) {
    // Locked keyholes stay in the living and all-cells lists, so they still count as land but are
    // not picked as free places.
    if (!cell->IsLockedKeyhole()) continue;
    m_emptyCells.Remove(*cell);
    m_emptyLivingCells.Remove(*cell);
  }
}

void Board::FinishBoardCreation() {
  SetAllCellDirectionalLinks();
  // Needs the cells and their dead land in place, because it reads the array and each ring cell's
  // state once. Later deaths reach the ring list through AddDeathComponentToCell, which tests the
  // ring flag set here.
  InitOutterRingDeadCells();
  SetCameraPositionIfNecessary();
}

// ---------------------------------------------------------------------------------------------
// Bounds and cell access

bool Board::InBounds(std::int32_t x, std::int32_t y, NullCellCheck nullCheck, DecorCellCheck decorCheck) const {
  if (x < 0 || y < 0 || x >= m_widthInCells || y >= m_heightInCells) return false;
  const Cell* cell = GetCell(x, y);
  // The two checks are independent: with only the decoration check requested, a position without a
  // cell still passes.
  if (nullCheck == NullCellCheck::Check && !cell) return false;
  if (decorCheck == DecorCellCheck::Check && cell && cell->IsDecor) return false;
  return true;
}

bool Board::InBounds(float gridX, float gridY, NullCellCheck nullCheck) const {
  // Negative coordinates are refused before truncating, so truncation equals the floor.
  if (!(gridX >= 0.0f) || !(gridY >= 0.0f)) return false;
  // The upper edge is outside: on a grid 5 wide, 4.9 truncates to column 4, while 5.0 is refused.
  if (gridX >= static_cast<float>(m_widthInCells) || gridY >= static_cast<float>(m_heightInCells)) return false;
  return InBounds(static_cast<std::int32_t>(gridX), static_cast<std::int32_t>(gridY), nullCheck, DecorCellCheck::Skip);
}

bool Board::InBounds_WorldSpace(float worldX, float worldY, NullCellCheck nullCheck) const {
  const platform::Vector2 grid = MapWorldToGrid(worldX, worldY);
  return InBounds(grid.x, grid.y, nullCheck);
}

bool Board::InWideBounds_WorldSpace(const platform::Vector3& world) const {
  return m_boundsWideForOffGridObjects.Contains(world);
}

bool Board::OverNullCell(std::int32_t x, std::int32_t y) const {
  return GetCell(x, y) == nullptr;
}

Cell* Board::GetCell(float worldX, float worldY) const {
  const platform::Vector2 grid = MapWorldToGrid(worldX, worldY);
  // Written as a negated comparison so that NaN is refused too, before the conversion to an
  // integer.
  if (!(grid.x >= 0.0f) || !(grid.y >= 0.0f)) return nullptr;
  if (grid.x >= static_cast<float>(m_widthInCells) || grid.y >= static_cast<float>(m_heightInCells)) return nullptr;
  return GetCell(static_cast<std::int32_t>(std::floor(grid.x)), static_cast<std::int32_t>(std::floor(grid.y)));
}

// The error type is not used: the answer is the return value alone, and nothing is logged here.
bool Board::WouldMetaCellBeOutOfBounds_OrOverNullCell(std::int32_t x, std::int32_t y, std::int32_t width,
                                                      std::int32_t height, OOBErrorTypeID /*errorType*/) const {
  if (x >= m_widthInCells || x < 0 || y < 0) return true;
  if (y >= m_heightInCells || width < 1 || height < 1) return true;
  // Widened, so that no width or height can overflow the sum.
  if (static_cast<std::int64_t>(x) + width - 1 >= m_widthInCells) return true;
  // The last covered row must lie inside: with 8 rows, y = 6 and height 3 reach row 8 and are
  // refused, while height 2 ends at row 7 and fits.
  if (static_cast<std::int64_t>(y) + height - 1 >= m_heightInCells) return true;
  // Reached only once the rectangle is known to lie inside the grid, which also limits how many
  // entries the scan visits.
  return WouldMetaCellBeOverNullCell(x, y, width, height);
}

bool Board::WouldMetaCellBeOutOfBounds_OrOverNullCell(std::int32_t x, std::int32_t y, const MatchObjectDefinition& size,
                                                      OOBErrorTypeID errorType) const {
  return WouldMetaCellBeOutOfBounds_OrOverNullCell(x, y, size.WidthInTiles, size.HeightInTiles, errorType);
}

bool Board::WouldMetaCellBeOverNullCell(std::int32_t x, std::int32_t y, const MatchObjectDefinition& size) const {
  return WouldMetaCellBeOverNullCell(x, y, size.WidthInTiles, size.HeightInTiles);
}

// A width or height below 1 scans nothing and answers false.
bool Board::WouldMetaCellBeOverNullCell(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) const {
  for (std::int32_t i = 0; i < width; ++i)
    for (std::int32_t j = 0; j < height; ++j)
      if (!GetCell(x + i, y + j)) return true;
  return false;
}

void Board::LockInBounds() {
  const auto w = static_cast<float>(m_widthInCells);
  const auto h = static_cast<float>(m_heightInCells);
  // With this matrix these four corners are the extreme ones.
  m_bounds = BoxFromEdges(MapGridToWorld(0.0f, h).x + WorldOffset.x, MapGridToWorld(w, 0.0f).x,
                          MapGridToWorld(0.0f, 0.0f).y, MapGridToWorld(w, h).y + WorldOffset.y);
  // The wide box reaches 3 cells past each side. For a 10 x 8 grid its left edge comes from grid
  // corner (-3, 11) and its right edge from (13, -3). WorldOffset is not added to this box.
  const auto m = static_cast<float>(kWideBoundsMargin);
  m_boundsWideForOffGridObjects = BoxFromEdges(MapGridToWorld(-m, h + m).x, MapGridToWorld(w + m, -m).x,
                                               MapGridToWorld(-m, -m).y, MapGridToWorld(w + m, h + m).y);
}

// ---------------------------------------------------------------------------------------------
// Links and the outer ring

void Board::SetCellDirectionalLinks(std::int32_t x, std::int32_t y) {
  Cell* cell = GetCell(x, y);
  // An empty position has nothing to link; inside the grid, a neighbour that is empty gives a null
  // link.
  if (!cell) return;
  // A link toward the outside of the grid is left as it was.
  if (x > 0) cell->m_left = GetCell(x - 1, y);
  if (x < m_widthInCells - 1) cell->m_right = GetCell(x + 1, y);
  if (y > 0) cell->m_down = GetCell(x, y - 1);
  if (y < m_heightInCells - 1) cell->m_up = GetCell(x, y + 1);
  MirrorLinks(x, y);
  cell->InitWallsAndTufts();
}

void Board::SetAllCellDirectionalLinks() {
  for (std::int32_t x = 0; x < m_widthInCells; ++x)
    for (std::int32_t y = 0; y < m_heightInCells; ++y) SetCellDirectionalLinks(x, y);
}

// The neighbours are relinked as well because each call sets only the outgoing links of one cell;
// without this, a newly made cell would see its neighbours but they would not see it.
void Board::SetCellDirectionalLinks_PlusNeighbors(std::int32_t x, std::int32_t y) {
  SetCellDirectionalLinks(x, y);
  const std::int32_t neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
  for (const auto& n : neighbours) {
    // Relinking a cell also refreshes its walls and tufts.
    if (InBounds(n[0], n[1], NullCellCheck::Check)) SetCellDirectionalLinks(n[0], n[1]);
  }
}

Cell* Board::GetFirstCellInLine(std::int32_t startX, std::int32_t startY, std::int32_t xDelta,
                                std::int32_t yDelta) const {
  // A zero step would stay on the same position forever when that position is empty, so it is
  // refused first.
  if ((xDelta == 0 && yDelta == 0) || std::abs(xDelta + yDelta) > 1) return nullptr;
  for (std::int32_t x = startX, y = startY; x >= 0 && y >= 0 && x < m_widthInCells && y < m_heightInCells;
       x += xDelta, y += yDelta)
    if (Cell* cell = m_cells[IndexOf(x, y)]) return cell;
  return nullptr;
}

// Walks the four borders and looks inward from each position, so holes at the edge are passed
// over. On a full 3 x 2 grid the order is (0,1), (1,1), (2,1), (2,0), (1,0), (0,0).
std::vector<Cell*> Board::GetOutterCellRing() const {
  std::vector<Cell*> ring;
  ring.reserve(2 * static_cast<std::size_t>(std::max(0, m_widthInCells + m_heightInCells)));
  std::vector<bool> listed(m_cells.size(), false);
  const auto append = [&](Cell* cell) {
    if (!cell) return;
    const std::size_t index = IndexOf(cell->m_xIndex, cell->m_yIndex);
    // Holes can lead several lines to one cell: if a 3 x 3 grid has only its centre cell, all four
    // sides find it, and it is listed once.
    if (listed[index]) return;
    listed[index] = true;
    ring.push_back(cell);
  };
  const std::int32_t w = m_widthInCells;
  const std::int32_t h = m_heightInCells;
  // Each side stops one short of its far corner, which the next side takes as its start.
  for (std::int32_t x = 0; x <= w - 2; ++x) append(GetFirstCellInLine(x, h - 1, 0, -1));
  for (std::int32_t y = h - 1; y >= 1; --y) append(GetFirstCellInLine(w - 1, y, -1, 0));
  for (std::int32_t x = w - 1; x >= 1; --x) append(GetFirstCellInLine(x, 0, 0, 1));
  for (std::int32_t y = 0; y <= h - 2; ++y) append(GetFirstCellInLine(0, y, 1, 0));
  return ring;
}

void Board::InitOutterRingDeadCells() {
  m_outterRingCells.Clear();
  m_outterRingDeadCells.Clear();
  for (Cell* cell : GetOutterCellRing()) {
    m_outterRingCells.Add(*cell);
    cell->IsOutterRingCell = true;
    // The dead list is a subset of the ring, taken from the cells' state at this moment.
    if (cell->Dead()) m_outterRingDeadCells.Add(*cell);
  }
}

// ---------------------------------------------------------------------------------------------
// Zones

std::int32_t Board::GetZoneIdFromCellCoordinates(std::int32_t x, std::int32_t y) const {
  // Without a map the answer is zone 0.
  return m_mapData ? m_mapData->TryGetZoneIdFromCoordinates(x, y) : 0;
}

bool Board::TryGetRandomPointInZone(std::int32_t zoneIndex, platform::Vector2& worldPoint) const {
  worldPoint = {0.0f, 0.0f};
  const std::vector<IntCoordinate2D>* cells = m_mapData ? m_mapData->TryGetZoneCoordinates(zoneIndex) : nullptr;
  if (!cells || cells->empty()) return false;
  // Both ends of the range can be drawn, hence the size minus 1; the empty case has already
  // returned, so the range is valid.
  const auto index = Globals::RandomInt(0, static_cast<std::int32_t>(cells->size()) - 1);
  const IntCoordinate2D& pick = (*cells)[static_cast<std::size_t>(index)];
  worldPoint = MapGridToWorld(static_cast<float>(pick.X), static_cast<float>(pick.Y));
  return true;
}

bool Board::IsZoneUnfogged(std::int32_t zoneIndex) const {
  const std::vector<IntCoordinate2D>* cells = m_mapData ? m_mapData->TryGetZoneCoordinates(zoneIndex) : nullptr;
  if (!cells || cells->empty()) return false;
  // The zone's first coordinate stands for the whole zone; fog on its other cells is not examined.
  // A zone that is unknown or has no cells counts as not unfogged.
  return FogGroupAt(cells->front().X, cells->front().Y) == FogGroupID::NONE;
}

platform::Vector2 Board::GetRandomPointOnInternalGridJoint() const {
  // On a grid 4 wide the draw gives 1, 2 or 3, the lines between columns, leaving out the borders
  // 0 and 4.
  const std::int32_t i = Globals::RandomInt(1, m_widthInCells - 1);
  const std::int32_t j = Globals::RandomInt(1, m_heightInCells - 1);
  return MapGridToWorld(static_cast<float>(i), static_cast<float>(j));
}

// ---------------------------------------------------------------------------------------------
// Fog

FogGroupID Board::FogGroupAt(std::int32_t x, std::int32_t y) const {
  return m_fogMap ? m_fogMap->GetFogGroupId(x, y) : FogGroupID::NONE;
}

// ---------------------------------------------------------------------------------------------
// Level-dying effect

std::string Board::LevelDyingParticleKey() const {
  // The count is part of the key, so adding and removing refer to the same effect only when called
  // at the same living count.
  return "levelDyingParticles" + std::to_string(m_livingCells.Count());
}

void Board::TryAddLevelDyingVFX() {
  // The threshold itself qualifies: with a threshold of 5, 5 living cells add the effect and 6 do
  // not.
  if (k_tilesLeftAtWhichToAddLevelDyingVFX < m_livingCells.Count()) return;
  Context().Services().AddLoopedParticlesAt(k_levelDyingEffect, CentralParticleLocator(), LevelDyingParticleKey());
}

void Board::TryRemoveLevelDyingVFX() {
  // Above the threshold nothing is removed, the same test as for adding.
  if (k_tilesLeftAtWhichToAddLevelDyingVFX < m_livingCells.Count()) return;
  Context().Services().RemoveLoopedParticles(k_levelDyingEffect, LevelDyingParticleKey());
}

platform::GameObject& Board::InWorldUIRoot() {
  // The handle is asked on each call, and the root is made when it yields nothing, so callers
  // should fetch the root here rather than create their own.
  if (platform::GameObject* root = m_inWorldUIRoot.Get()) return *root;
  platform::GameObject* root = engine().CreateGameObject("InWorldUIRoot", &transform());
  // The toolkit panel of the bars and buttons over the board's objects, shown by the board's camera.
  root->AddComponent<platform::UIPanel>()->SetInWorld(true);
  m_inWorldUIRoot = root;
  return *root;
}

}  // namespace ashvale
