// Match detection: which alike objects touch a requester, directly or through a chain of alike
// objects, and are there enough of them to merge. Every partner found is claimed (its state becomes
// ReservedForMatch), so it counts once and cannot join another merge; a claimed object fails every
// later claim, which is what ends the flood. A visit of a cell already visited by the same flood
// would only fail again, so each flood stamps the cells it visits and skips stamped ones.

#include "board/match/MatchDetection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MergePreferencesUtils.h"
#include "board/MergeServices.h"
#include "board/MetaCell.h"
#include "board/ObjectAnim.h"
#include "board/ObjectTween.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"

namespace ashvale {
namespace {

using HandleList = std::vector<platform::Handle<DrawnObject>>;

// Alike on the grid: the very definition searched for, or a valid object of one of the requester's
// recipe input categories (always the requester's recipe, also deep inside the flood).
bool IsAlikeOnGrid(const DrawnObject& candidate, const MatchObjectDefinition* definition,
                   const DrawnObject& requester) {
  if (candidate.Definition() == definition) return true;
  return candidate.Verify() && DrawnObject::IsValidInputCategoryMatch(requester, candidate);
}

// One level of the depth-first walk: the neighbour cells of one rectangle (a slice of the shared
// cell buffer) and the next to visit.
struct WalkFrame {
  std::size_t begin;
  std::size_t next;
  std::size_t end;
};

// Runs a walk in the order of its recursive form: whenever a visit continues the walk (it appends
// the cells to go on with), those cells are walked to their end before the next cell of the level
// that reached them. An explicit stack keeps a flood over a board full of alike objects off the call
// stack; the levels share one buffer of cells.
template <class Visit>
void Walk(std::vector<Cell*> firstCells, Visit&& visit) {
  std::vector<Cell*> cells = std::move(firstCells);
  std::vector<WalkFrame> stack;
  stack.push_back(WalkFrame{0, 0, cells.size()});
  while (!stack.empty()) {
    WalkFrame& top = stack.back();
    if (top.next >= top.end) {
      // The level's cells are the last ones in the buffer: they go with it.
      cells.resize(top.begin);
      stack.pop_back();
      continue;
    }
    Cell* cell = cells[top.next++];
    const std::size_t begin = cells.size();
    visit(*cell, cells);
    if (cells.size() > begin) stack.push_back(WalkFrame{begin, begin, cells.size()});
  }
}

// The walk of the grid search: a visit that reaches an object goes on around that object's cells.
template <class Reach>
void WalkGrid(std::vector<Cell*> firstCells, Reach&& reach) {
  Walk(std::move(firstCells), [&](Cell& cell, std::vector<Cell*>& continueWith) {
    DrawnObject* reached = reach(cell);
    if (reached && reached->GetMetaCell()) reached->GetMetaCell()->AppendEdgeNeighbours(continueWith);
  });
}

// The cells a claiming flood has visited that its board's occupant grid does not keep (cells off
// any board, or not the cell kept at their position), by grid position: such a cell carries the
// stamp of the last flood that visited it. Each flood takes a new stamp, so nothing is cleared
// between floods. The stamps have a border of one cell that holds kBorder, a value no flood takes.
class FloodStamps {
 public:
  static constexpr std::uint32_t kBorder = std::numeric_limits<std::uint32_t>::max();

  static std::uint32_t NewFlood() {
    if (++s_current == kBorder) {
      for (std::uint32_t& mark : s_stamps)
        if (mark != kBorder) mark = 0;
      s_current = 1;
    }
    return s_current;
  }

  // The stamps as they stand. A claim may run another flood (a finished swoop may start a merge),
  // which may grow them: a flood takes the view again after such a claim.
  struct View {
    std::uint32_t* stamps;
    std::uint32_t width;
    std::uint32_t height;

    std::size_t IndexOf(std::int32_t x, std::int32_t y) const {
      return static_cast<std::size_t>(x + 1) * (static_cast<std::size_t>(height) + 2) + static_cast<std::size_t>(y + 1);
    }
    // The cell at (x, y) was visited with this stamp (the border never was).
    bool Visited(std::int32_t x, std::int32_t y, std::uint32_t stamp) const {
      return static_cast<std::uint32_t>(x + 1) < width + 2 && static_cast<std::uint32_t>(y + 1) < height + 2 &&
             stamps[IndexOf(x, y)] == stamp;
    }
  };
  static View Snapshot() {
    return View{s_stamps.data(), static_cast<std::uint32_t>(s_width), static_cast<std::uint32_t>(s_height)};
  }

  // True on the first visit of the cell at (x, y) with this stamp; the view follows a growth. A cell
  // off the grid (at a negative index) is never stamped.
  static bool Visit(View& view, std::int32_t x, std::int32_t y, std::uint32_t stamp) {
    if (static_cast<std::uint32_t>(x) >= view.width || static_cast<std::uint32_t>(y) >= view.height) {
      if (x < 0 || y < 0) return true;
      Grow(x + 1, y + 1);
      view = Snapshot();
    }
    std::uint32_t& mark = view.stamps[view.IndexOf(x, y)];
    if (mark == stamp) return false;
    mark = stamp;
    return true;
  }

 private:
  static std::vector<std::uint32_t> Bordered(std::int32_t width, std::int32_t height) {
    std::vector<std::uint32_t> stamps(static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height + 2),
                                      kBorder);
    const View inside{stamps.data(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    for (std::int32_t x = 0; x < width; ++x)
      std::fill_n(stamps.begin() + static_cast<std::ptrdiff_t>(inside.IndexOf(x, 0)), height, 0u);
    return stamps;
  }

  static void Grow(std::int32_t width, std::int32_t height) {
    const std::int32_t newWidth = std::max(width, s_width);
    const std::int32_t newHeight = std::max(height, s_height);
    const View before = Snapshot();
    std::vector<std::uint32_t> grown = Bordered(newWidth, newHeight);
    const View after{grown.data(), static_cast<std::uint32_t>(newWidth), static_cast<std::uint32_t>(newHeight)};
    for (std::int32_t x = 0; x < s_width; ++x)
      for (std::int32_t y = 0; y < s_height; ++y) grown[after.IndexOf(x, y)] = s_stamps[before.IndexOf(x, y)];
    s_stamps = std::move(grown);
    s_width = newWidth;
    s_height = newHeight;
  }

  // An empty grid is its border alone.
  static inline std::vector<std::uint32_t> s_stamps = Bordered(0, 0);
  static inline std::int32_t s_width = 0;
  static inline std::int32_t s_height = 0;
  static inline std::uint32_t s_current = 0;
};

// A cell to visit and its slot in its board's occupant grid (none when the grid does not keep it).
// A cell with a slot is marked visited there, and its occupant is read from there without its
// cell's lines; any other is stamped in FloodStamps.
struct FloodCell {
  Cell* cell;
  const OccupantGrid::Slot* slot;
};

// The occupant grid of the board the flood starts on (none for cells off any board).
const OccupantGrid* FloodGrid(const std::vector<Cell*>& firstCells) {
  if (firstCells.empty()) return nullptr;
  const Board* board = firstCells.front()->OwnerBoard();
  return board ? &board->Occupants() : nullptr;
}

const OccupantGrid::Slot* SlotIn(const OccupantGrid* grid, const Cell& cell) {
  return grid ? grid->SlotOf(cell, cell.XIndex(), cell.YIndex()) : nullptr;
}

// What tells a flood where it has been: the mark it gives the grid's slots and the stamp it gives
// every other cell.
struct FloodMarks {
  std::uint32_t slotMark;
  std::uint32_t stamp;
  FloodStamps::View stamps;

  explicit FloodMarks(const OccupantGrid* grid) { Renew(grid); }
  // A new flood's marks (after a claim that may have moved objects, the flood starts over).
  void Renew(const OccupantGrid* grid) {
    slotMark = grid ? grid->NewFlood() : 0;
    stamp = FloodStamps::NewFlood();
    stamps = FloodStamps::Snapshot();
  }
  // The neighbour was visited already (its occupant could only fail again).
  bool Visited(const Cell& cell, const OccupantGrid::Slot* slot) const {
    return slot ? slot->floodMark == slotMark : stamps.Visited(cell.XIndex(), cell.YIndex(), stamp);
  }
};

// The stack of a claiming flood: the cells still to visit, the next on top. Kept for its capacity
// from one flood to the next; a flood run from within a claim (a finished swoop may start a merge)
// takes the next stack of the pool, and each lives apart, so the pool may grow while an outer flood
// holds its stack.
class FloodStack {
 public:
  FloodStack() {
    if (s_depth == s_pool.size()) s_pool.push_back(std::make_unique<Cells>());
    m_cells = s_pool[s_depth++].get();
  }
  ~FloodStack() { --s_depth; }
  FloodStack(const FloodStack&) = delete;
  FloodStack& operator=(const FloodStack&) = delete;

  bool Empty() const { return m_size == 0; }
  FloodCell Pop() { return m_cells->data[--m_size]; }
  // Room for `count` more cells; a pointer to where the next goes.
  FloodCell* Reserve(std::size_t count) {
    if (m_size + count > m_cells->capacity) [[unlikely]] m_cells->Grow(m_size, m_size + count);
    return m_cells->data.get() + m_size;
  }
  // The cells written from Reserve's pointer up to `end` are on the stack.
  void Commit(const FloodCell* end) { m_size = static_cast<std::size_t>(end - m_cells->data.get()); }
  // The occupant grid was laid out anew: every cell waiting takes its slot there.
  void Reslot(const OccupantGrid* grid) {
    for (std::size_t i = 0; i < m_size; ++i) {
      FloodCell& waiting = m_cells->data[i];
      waiting.slot = SlotIn(grid, *waiting.cell);
    }
  }

 private:
  struct Cells {
    std::unique_ptr<FloodCell[]> data;
    std::size_t capacity = 0;
    void Grow(std::size_t keep, std::size_t needed) {
      const std::size_t grown = std::max({needed, capacity * 2, std::size_t{64}});
      auto larger = std::make_unique<FloodCell[]>(grown);
      std::copy(data.get(), data.get() + keep, larger.get());
      data = std::move(larger);
      capacity = grown;
    }
  };
  Cells* m_cells;
  std::size_t m_size = 0;
  static inline std::vector<std::unique_ptr<Cells>> s_pool;
  static inline std::size_t s_depth = 0;
};

// Puts a neighbour reached by a cell's own links onto the stack at `out` unless this flood has
// visited it, asking for its occupant.
__attribute__((always_inline)) inline void PushLinked(Cell* neighbour, const OccupantGrid* grid,
                                                      const FloodMarks& marks, FloodCell*& out) {
  if (!neighbour) return;
  const OccupantGrid::Slot* slot = SlotIn(grid, *neighbour);
  if (marks.Visited(*neighbour, slot)) return;
  if (slot) {
    if (const DrawnObject* occupant = slot->occupant) DrawnObject::PrefetchClaimedFields(occupant);
  } else {
    neighbour->PrefetchOccupant();
  }
  *out++ = FloodCell{neighbour, slot};
}

// The continuation of the claiming flood around an object that stands on the one cell just
// visited: its left, right, lower and upper neighbours that this flood has not visited go onto the
// stack, the other way round, so that it gives them back in that order. A cell whose slot in the
// occupant grid tells its links has its neighbours read from the slots beside (the cell itself is
// not read), and their occupants are asked for at once; any other follows its links.
__attribute__((always_inline)) inline void PushOneCellNeighbours(const FloodCell& visited, const OccupantGrid* grid,
                                                                 const FloodMarks& marks, FloodStack& stack) {
  FloodCell* out = stack.Reserve(4);
  const OccupantGrid::Slot* const slot = visited.slot;
  if (slot && !(slot->links & OccupantGrid::kIrregular)) [[likely]] {
    const std::uint8_t links = slot->links;
    const std::uint32_t mark = marks.slotMark;
    const std::ptrdiff_t stride = grid->Stride();
    const auto push = [&out, slot, mark](std::uint8_t link, std::uint8_t links, std::ptrdiff_t step)
                          __attribute__((always_inline)) {
                            const OccupantGrid::Slot* beside = slot + step;
                            if (!(links & link) || beside->floodMark == mark) return;
                            if (const DrawnObject* occupant = beside->occupant)
                              DrawnObject::PrefetchClaimedFields(occupant);
                            *out++ = FloodCell{beside->cell, beside};
                          };
    push(OccupantGrid::kUp, links, 1);
    push(OccupantGrid::kDown, links, -1);
    push(OccupantGrid::kRight, links, stride);
    push(OccupantGrid::kLeft, links, -stride);
    stack.Commit(out);
    return;
  }
  const Cell& cell = *visited.cell;
  PushLinked(cell.Up(), grid, marks, out);
  PushLinked(cell.Down(), grid, marks, out);
  PushLinked(cell.Right(), grid, marks, out);
  PushLinked(cell.Left(), grid, marks, out);
  stack.Commit(out);
}

// The continuation of the claiming flood around a claimed object: the neighbours of its cells on the
// outside edges (as MetaCell::AppendEdgeNeighbours), leaving out those this flood has visited, which
// could only fail again. They go onto the flood's stack last first, so that it gives them back in
// their order.
void PushFloodNeighbours(const MetaCell& metaCell, const OccupantGrid* grid, const FloodMarks& marks,
                         FloodStack& stack) {
  if (!metaCell.HasCell()) return;
  const std::int32_t width = metaCell.WidthInCells();
  const std::int32_t height = metaCell.HeightInCells();
  FloodCell* const first = stack.Reserve(2 * static_cast<std::size_t>(std::max(width, 0) + std::max(height, 0)) + 4);
  FloodCell* out = first;
  for (std::int32_t x = 0; x < width; ++x) {
    for (std::int32_t y = 0; y < height; ++y) {
      const Cell* cell = metaCell.CellAt(x, y);
      if (!cell) continue;
      if (x == 0) PushLinked(cell->Left(), grid, marks, out);
      if (x == width - 1) PushLinked(cell->Right(), grid, marks, out);
      if (y == 0) PushLinked(cell->Down(), grid, marks, out);
      if (y == height - 1) PushLinked(cell->Up(), grid, marks, out);
    }
  }
  std::reverse(first, out);
  stack.Commit(out);
}

// The claiming flood from the given cells, depth first in the order of Walk: the cells a claim
// continues with are walked to their end before the next cell of the level that reached them. One
// stack of cells does it: a claim pushes its continuation on top, last first. Everything the flood
// calls is built into it (the claim's state change and wake-up above all, which the compiler would
// otherwise call once per partner).
[[gnu::flatten]] void ClaimingFlood(const std::vector<Cell*>& firstCells, const MatchObjectDefinition* definition,
                                    HandleList& list, DrawnObject& requester) {
  const OccupantGrid* const grid = FloodGrid(firstCells);
  std::uint32_t gridLayout = grid ? grid->Layout() : 0;
  FloodMarks marks(grid);
  FloodStack stack;
  FloodCell* out = stack.Reserve(firstCells.size());
  for (auto it = firstCells.rbegin(); it != firstCells.rend(); ++it) *out++ = FloodCell{*it, SlotIn(grid, **it)};
  stack.Commit(out);
  while (!stack.Empty()) {
    FloodCell next = stack.Pop();
    DrawnObject* candidate;
    if (const OccupantGrid::Slot* slot = next.slot) [[likely]] {
      if (slot->floodMark == marks.slotMark) continue;
      slot->floodMark = marks.slotMark;
      candidate = slot->occupant;
    } else {
      if (!FloodStamps::Visit(marks.stamps, next.cell->XIndex(), next.cell->YIndex(), marks.stamp)) continue;
      candidate = next.cell->Occupant();
    }
    if (!candidate || !IsAlikeOnGrid(*candidate, definition, requester)) continue;
    if (candidate->ClaimableAtOnce(&requester)) [[likely]] {
      // Nothing but the claimed object's own state changes: the marks stand as they were.
      candidate->ClaimForMatchSearch();
    } else {
      // A claim that finishes a swoop may move objects (and start merges), so after one the flood
      // takes new marks and may visit every cell again.
      const bool swooping = candidate->MatchState() == MatchStateID::SwoopingToCell;
      const bool claimed = candidate->TryClaimForMatch(&requester);
      // The claim may have run another flood, which may have grown the stamps, or rebuilt the
      // board's grid: the cells waiting then take their slots anew.
      if (swooping) marks.Renew(grid);
      else marks.stamps = FloodStamps::Snapshot();
      if (grid && grid->Layout() != gridLayout) {
        stack.Reslot(grid);
        gridLayout = grid->Layout();
        next.slot = SlotIn(grid, *next.cell);
      }
      if (!claimed) continue;
    }
    list.emplace_back(candidate);
    if (candidate->StandsOnlyOn(*next.cell)) [[likely]] {
      PushOneCellNeighbours(next, grid, marks, stack);
    } else if (const auto& metaCell = candidate->GetMetaCell()) {
      PushFloodNeighbours(*metaCell, grid, marks, stack);
    }
  }
}

// The visit of the search without claims.
DrawnObject* ListOccupant(Cell& cell, const MatchObjectDefinition* definition, HandleList& list, DrawnObject& requester,
                          std::unordered_set<const Cell*>& visited) {
  if (!visited.insert(&cell).second) return nullptr;
  DrawnObject* candidate = cell.Occupant();
  if (!candidate || !IsAlikeOnGrid(*candidate, definition, requester)) return nullptr;
  list.emplace_back(candidate);
  return candidate;
}

void AppendOffGridNeighbours(const Cell& cell, std::vector<Cell*>& into) {
  for (Cell* neighbour : {cell.Left(), cell.Right(), cell.Up(), cell.Down()})
    if (neighbour) into.push_back(neighbour);
}

// The off-grid walk over cells: a cell whose off-grid objects gave a claim continues the walk to its
// left, right, upper and lower neighbours.
void WalkOffGrid(std::vector<Cell*> firstCells, DrawnObject& master, HandleList& list,
                 const DrawnObject* requesterToIgnore) {
  Walk(std::move(firstCells), [&](Cell& cell, std::vector<Cell*>& continueWith) {
    if (cell.CheckForOffGridMatchPartners(master, list, requesterToIgnore)) AppendOffGridNeighbours(cell, continueWith);
  });
}

bool Holds(const HandleList& list, const DrawnObject* object) {
  return std::any_of(list.begin(), list.end(), [object](const auto& handle) { return handle.Get() == object; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Meta cells and cells

void MetaCell::AppendEdgeNeighbours(std::vector<Cell*>& into) const {
  for (std::int32_t x = 0; x < m_widthInCells; ++x) {
    for (std::int32_t y = 0; y < m_heightInCells; ++y) {
      const Cell* cell = CellAt(x, y);
      if (!cell) continue;
      if (x == 0 && cell->Left()) into.push_back(cell->Left());
      if (x == m_widthInCells - 1 && cell->Right()) into.push_back(cell->Right());
      if (y == 0 && cell->Down()) into.push_back(cell->Down());
      if (y == m_heightInCells - 1 && cell->Up()) into.push_back(cell->Up());
    }
  }
}

void MetaCell::FindAvailableMatchesFor_Recursive(const MatchObjectDefinition* definition, HandleList& list,
                                                 DrawnObject& requester) const {
  std::vector<Cell*> neighbours;
  AppendEdgeNeighbours(neighbours);
  ClaimingFlood(neighbours, definition, list, requester);
}

void MetaCell::FindAvailableMatchesFor_Recursive_NoReservation(const MatchObjectDefinition* definition,
                                                               HandleList& list, DrawnObject& requester,
                                                               std::unordered_set<const Cell*>& visitedCells) const {
  std::vector<Cell*> neighbours;
  AppendEdgeNeighbours(neighbours);
  WalkGrid(std::move(neighbours),
           [&](Cell& cell) { return ListOccupant(cell, definition, list, requester, visitedCells); });
}

bool MetaCell::MeetsRequirements(AllowOccupied allowedToHaveOccupiedCells, AllowDead allowedToHaveDeadCells,
                                 AllowSticky allowStickyCells) const {
  if (allowedToHaveOccupiedCells == AllowOccupied::Yes && allowedToHaveDeadCells == AllowDead::Yes &&
      allowStickyCells == AllowSticky::Yes)
    return true;
  for (std::int32_t x = 0; x < m_widthInCells; ++x) {
    for (std::int32_t y = 0; y < m_heightInCells; ++y) {
      const Cell* cell = CellAt(x, y);
      if (!cell) continue;
      if (cell->IsDecor) return false;
      if (cell->Occupied() && allowedToHaveOccupiedCells == AllowOccupied::No) return false;
      if (cell->Dead() && allowedToHaveDeadCells == AllowDead::No) return false;
      if (cell->IsSticky && allowStickyCells == AllowSticky::No) return false;
      if (cell->IsKeyhole && !cell->IsUnlocked) return false;
    }
  }
  return true;
}

bool MetaCell::OverlapsLeftwardOn(const MetaCell* other) const {
  if (!other) return true;
  if (m_xCellIndexLowerLeft == other->m_xCellIndexLowerLeft && m_widthInCells == other->m_widthInCells) return true;
  return CellIndex_Right() < other->CellIndex_Right();
}

void Cell::RecursiveFindMatches(const MatchObjectDefinition* definition, HandleList& list, DrawnObject& requester) {
  ClaimingFlood({this}, definition, list, requester);
}

void Cell::RecursiveFindMatches_NoReservation(const MatchObjectDefinition* definition, HandleList& list,
                                              DrawnObject& requester, std::unordered_set<const Cell*>& visitedCells) {
  WalkGrid({this}, [&](Cell& cell) { return ListOccupant(cell, definition, list, requester, visitedCells); });
}

void Cell::FindAvailableMatchesFor_OffGrid(DrawnObject& master, HandleList& list,
                                           const DrawnObject* requesterToIgnore) {
  CheckForOffGridMatchPartners(master, list, requesterToIgnore);
  std::vector<Cell*> neighbours;
  AppendOffGridNeighbours(*this, neighbours);
  WalkOffGrid(std::move(neighbours), master, list, requesterToIgnore);
}

void Cell::RecursiveFindMatches_OffGrid(DrawnObject& master, HandleList& list, const DrawnObject* requesterToIgnore) {
  WalkOffGrid({this}, master, list, requesterToIgnore);
}

bool Cell::CheckForOffGridMatchPartners(DrawnObject& master, HandleList& list, const DrawnObject* requesterToIgnore) {
  if (m_offGridMatchObjects.empty()) return false;
  const DrawnObject* first = m_offGridMatchObjects.front().Get();
  if (!first || first->Definition() != master.Definition()) return false;
  bool claimed = false;
  // A copy: a claim may finish a swoop, which can change what the board holds.
  const HandleList objects = m_offGridMatchObjects;
  for (const auto& handle : objects) {
    DrawnObject* object = handle.Get();
    if (!object || object == &master) continue;
    if (!object->TryClaimForMatch(requesterToIgnore)) continue;
    list.emplace_back(object);
    claimed = true;
  }
  return claimed;
}

void Cell::AddOffGridMatchObject(DrawnObject& object) {
  m_offGridMatchObjects.emplace_back(&object);
}

bool Cell::HasAnyEmptyAdjacentLivingCells() const {
  for (const Cell* neighbour : {m_left, m_right, m_up, m_down})
    if (neighbour && neighbour->EmptyAndAlive()) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// The requester's searches

void MatchDetection::CheckForMatchPartners(DrawnObject& self) {
  if (!self.m_definition || !self.m_definition->Matchable() || DEBUG::DisableMatching || self.WasUnlockedWithGems())
    return;
  // The partners of the last search may be claimed again by this one (a re-targeting drag mostly
  // finds the same ones): they keep their highlight and preview, and only those not found again are
  // released.
  const DrawnObject::ObjectList old = std::move(self.m_matchPartners);
  self.m_matchPartners.clear();
  self.m_matchPartners.reserve(old.size());
  if (!old.empty()) ObjectAnim::StopPotentialMatch_OnOwner(self);
  std::vector<const DrawnObject*> before;
  before.reserve(old.size());
  for (const auto& handle : old) {
    if (DrawnObject* partner = handle.Get()) {
      partner->SetMatchState(MatchStateID::ReservedForMatchRecheck);
      before.push_back(partner);
    }
  }

  self.CheckForMatchPartners_CellBased();

  // An old partner that this search did not claim again is still waiting for the recheck: it is
  // released (a release destroys no other partner).
  const auto releaseOldNotFoundAgain = [&old] {
    for (const auto& handle : old) {
      DrawnObject* partner = handle.Get();
      if (partner && partner->MatchState() == MatchStateID::ReservedForMatchRecheck) partner->ReleaseMatchReservation();
    }
  };
  if (!self.EnoughMatchPartners()) {
    releaseOldNotFoundAgain();
    self.ClearMatchPartners();
    return;
  }
  // A search that finds the old partners again finds them in the same order: a cursor through the
  // old list answers most look-ups, a sorted copy (made on the first miss) the others. The old
  // partners found again are counted: when that is all of them, none waits for its release.
  std::size_t cursor = 0;
  std::size_t foundAgain = 0;
  std::vector<const DrawnObject*> sortedBefore;
  bool sorted = false;
  const auto wasPartner = [&](const DrawnObject* object) {
    if (cursor < before.size() && before[cursor] == object) {
      ++cursor;
      ++foundAgain;
      return true;
    }
    if (!sorted) {
      sortedBefore = before;
      std::sort(sortedBefore.begin(), sortedBefore.end());
      sorted = true;
    }
    const bool found = std::binary_search(sortedBefore.begin(), sortedBefore.end(), object);
    if (found) ++foundAgain;
    return found;
  };
  const MetaCell* target = self.m_targetMetaCell ? &*self.m_targetMetaCell : nullptr;
  const platform::Vector2 mergePoint = ObjectAnim::PotentialMatchPoint(self, target);
  // Each partner's visit reads several of its lines and its root's: they are asked for some partners
  // ahead (the root once the partner's own lines are there), so that the visits do not wait on them
  // one after another.
  const auto& partners = self.m_matchPartners;
  constexpr std::size_t kLinesAhead = 8;
  constexpr std::size_t kRootAhead = 4;
  // The preview entries of the board's batch, which the check of a kept preview reads, likewise.
  const Board* board = self.GetBoard();
  const TweenBatch* previews = board ? board->PreviewTweensIfAny() : nullptr;
  for (std::size_t i = 0; i < partners.size(); ++i) {
    if (i + kLinesAhead < partners.size()) DrawnObject::PrefetchSearchedFields(partners[i + kLinesAhead].Address());
    if (i + kRootAhead < partners.size()) {
      if (const DrawnObject* ahead = partners[i + kRootAhead].Get()) {
        ahead->PrefetchRoot();
        if (previews) {
          previews->Prefetch(ahead->PreviewScaleTween());
          previews->Prefetch(ahead->PreviewLeanTween());
        }
      }
    }
    DrawnObject* partner = partners[i].Get();
    if (!partner) continue;
    if (wasPartner(partner)) {
      if (!partner->Highlight()) partner->HighlightGreen();
      ObjectAnim::KeepOrPlayPotentialMatch(self, *partner, target, mergePoint);
    } else {
      partner->AddVisualsAsAMatchPartner(self, target);
    }
  }
  if (foundAgain < before.size()) releaseOldNotFoundAgain();
  ObjectAnim::PlayPotentialMatch_OnOwner(self);
}

void MatchDetection::CheckForMatchPartners_CellBased(DrawnObject& self) {
  if (MergePreferencesUtils::IsChainReactionNotAllowed(self.Context()) && self.ChainReactionDepth > 0) return;
  if (!self.m_targetMetaCell && !self.m_metaCell) return;
  // A copy: claims may finish other objects' swoops while the walk runs.
  const MetaCell around = self.m_targetMetaCell ? *self.m_targetMetaCell : *self.m_metaCell;
  if (DrawnObject::MergeRequiresOverlap(self.Context()) && self.ChainReactionDepth < 1) {
    // A move by the player merges only when dropped onto alike objects (and only onto them).
    if (!around.Occupied()) return;
    const auto occupants = around.GetOccupants();
    if (!occupants) return;
    for (const auto& handle : *occupants) {
      const DrawnObject* occupant = handle.Get();
      if (!occupant) continue;
      if (occupant == &self) return;
      if (occupant->Definition() != self.Definition() && !DrawnObject::IsValidInputCategoryMatch(self, *occupant))
        return;
    }
  }
  around.FindAvailableMatchesFor_Recursive(self.Definition(), self.m_matchPartners, self);
}

void MatchDetection::CheckForMatchPartners_OffGrid(DrawnObject& self) {
  if (!self.m_definition || !self.m_definition->Matchable() || DEBUG::DisableMatching) return;
  if (!self.CanMergeMonster()) return;
  if (MergePreferencesUtils::IsChainReactionNotAllowed(self.Context()) && self.ChainReactionDepth > 0) return;

  // Old partners may be claimed again by the new search.
  const DrawnObject::ObjectList old = std::move(self.m_matchPartners);
  self.m_matchPartners.clear();
  for (const auto& handle : old)
    if (DrawnObject* partner = handle.Get()) partner->SetMatchState(MatchStateID::ReservedForMatchRecheck);

  self.CheckForMatchPartners_OffGridSubroutine();

  for (const auto& handle : old) {
    DrawnObject* partner = handle.Get();
    if (partner && !Holds(self.m_matchPartners, partner)) partner->ReleaseMatchReservation();
  }
  if (!self.EnoughMatchPartners()) {
    self.ClearMatchPartners();
    return;
  }
  for (const auto& handle : self.m_matchPartners) {
    DrawnObject* partner = handle.Get();
    if (partner && !Holds(old, partner)) partner->AddVisualsAsAMatchPartner(self, nullptr);
  }
  ObjectAnim::PlayPotentialMatch_OnOwner(self);
}

void MatchDetection::CheckForMatchPartners_OffGridSubroutine(DrawnObject& self) {
  const DrawnObject::ObjectList* alike =
      self.m_definition ? self.Registries().drawnObjectLists.Find(self.m_definition) : nullptr;
  if (!alike) return;
  std::vector<DrawnObject*> objects;
  for (const auto& handle : *alike)
    if (DrawnObject* object = handle.Get()) objects.push_back(object);
  if (objects.size() < 3) return;
  Board* board = self.GetBoard();
  if (!board) return;
  // Every pass sorts the objects anew: a list left from an earlier pass would still place an object
  // in a cell it has long left, and let it merge with objects it does not touch.
  for (std::int32_t x = 0; x < board->WidthInCells(); ++x) {
    for (std::int32_t y = 0; y < board->HeightInCells(); ++y) {
      if (Cell* cell = board->GetCell(x, y)) cell->ClearOffGridMatchObjects();
    }
  }
  board->UpdateOffGridMatchLocations(objects);
  Cell* cell = board->GetCell(self.X(), self.Y());
  if (!cell) return;
  cell->FindAvailableMatchesFor_OffGrid(self, self.m_matchPartners, &self);
}

bool MatchDetection::CheckForEnoughMatchPartnersWithRespectToCell(DrawnObject& self, const MetaCell& metaCell) {
  const MetaCell around = metaCell;
  around.FindAvailableMatchesFor_Recursive(self.Definition(), self.m_matchPartners, self);
  if (self.EnoughMatchPartners()) return true;
  // Too few: no claim may outlive the check (a swap that does not merge would leave them reserved).
  self.ClearMatchPartners();
  return false;
}

void MatchDetection::CheckForMatchPartnersInCell(DrawnObject& self, const MetaCell& metaCell,
                                                 DrawnObject::ObjectList& into) {
  std::unordered_set<const Cell*> visited;
  metaCell.FindAvailableMatchesFor_Recursive_NoReservation(self.Definition(), into, self, visited);
}

bool MatchDetection::EnoughMatchPartners(const DrawnObject& self) {
  if (self.m_matchPartners.empty()) return false;
  const DrawnObject* first = self.m_matchPartners.front().Get();
  const MatchObjectDefinition* firstDefinition = first ? first->Definition() : nullptr;
  const bool fiveRule = firstDefinition && (firstDefinition->HasCategory(CategoryID::Dragons) ||
                                            firstDefinition->HasCategory(CategoryID::Eggs));
  const std::size_t needed = fiveRule && MergePreferencesUtils::PreferDragonMerge5InLevels(self.Context()) ? 4 : 2;
  return self.m_matchPartners.size() >= needed;
}

bool MatchDetection::MergeRequiresOverlap(const BoardContext& context) {
  return MergePreferencesUtils::IsMergeRequiresOverlapToInitiate(context) ||
         (context.Merge().DragonHouseMergeRequiresOverlap() && context.Game().InADragonHouseArea());
}

// ---------------------------------------------------------------------------------------------
// Claims

bool MatchDetection::WasUnlockedWithGems(const DrawnObject& self) {
  if (!self.m_onTapCostPaid || !self.m_definition || !self.m_definition->TapBehavior) return false;
  return self.m_definition->TapBehavior->HasOnTapGemCost() && self.Context().Game().InAHomeArea();
}

bool MatchDetection::TryClaimForMatch(DrawnObject& self, const DrawnObject* requesterToIgnore) {
  if (&self == requesterToIgnore) return false;
  if (self._matchState == MatchStateID::SwoopingToCell && self.m_userDirectedOnGridSwoop &&
      self.SwoopToCell_IsCloseEnoughToForceComplete()) {
    // Finishing the swoop may start this object's own merge; the state is read again below.
    self.SwoopToCell_ForceComplete();
  }
  if (self._matchState != MatchStateID::Idle && self._matchState != MatchStateID::ReservedForMatchRecheck) return false;
  if (self.WasUnlockedWithGems()) return false;
  self.SetMatchState(MatchStateID::ReservedForMatch);
  return true;
}

void MatchDetection::ReleaseMatchReservation(DrawnObject& self) {
  const MatchStateID state = self._matchState;
  if (state != MatchStateID::ReservedForMatch && state != MatchStateID::ReservedForMatchRecheck &&
      state != MatchStateID::Death) {
    ErrorReporting::RecordException(
        "ReleaseMatchReservation", "Invalid match state observed during a merge of drawn objects",
        ErrorKeys{{"obj_match_state", ashvale::ToString(state)},
                  {"obj_prefab_name", self.m_definition ? self.m_definition->PrefabName : "null"}});
  }
  self.RemoveHighlight();
  ObjectAnim::StopPotentialMatch(self);
  // A destroyed partner stays destroyed: back to Idle it would take part in the frame once more.
  if (self.IsDying()) return;
  self.SetMatchState(MatchStateID::Idle);
}

void MatchDetection::ClearMatchPartners(DrawnObject& self) {
  if (self.m_matchPartners.empty()) return;
  // A copy: releasing wakes the partners, and nothing they do may change the list being walked.
  const DrawnObject::ObjectList partners = std::move(self.m_matchPartners);
  self.m_matchPartners.clear();
  for (const auto& handle : partners)
    if (DrawnObject* partner = handle.Get()) partner->ReleaseMatchReservation();
  ObjectAnim::StopPotentialMatch_OnOwner(self);
}

void MatchDetection::AddVisualsToPotentialMatchPartners(DrawnObject& self) {
  const MetaCell* target = self.m_targetMetaCell ? &*self.m_targetMetaCell : nullptr;
  for (const auto& handle : self.m_matchPartners)
    if (DrawnObject* partner = handle.Get()) partner->AddVisualsAsAMatchPartner(self, target);
  ObjectAnim::PlayPotentialMatch_OnOwner(self);
}

void MatchDetection::AddVisualsAsAMatchPartner(DrawnObject& self, DrawnObject& master,
                                               const MetaCell* masterTargetMetaCell) {
  self.HighlightGreen();
  ObjectAnim::PlayPotentialMatch(master, self, masterTargetMetaCell);
}

void MatchDetection::SetStateForOffGridRematchTest(DrawnObject& self) {
  self.SetMatchState(MatchStateID::ReservedForMatchRecheck);
}

// ---------------------------------------------------------------------------------------------
// Occupying the drag target

bool MatchDetection::TryOverlapOccupyTargetCell(DrawnObject& self) {
  if (!self.m_targetMetaCell || !self.m_targetMetaCell->CanBeOverlapOccupiedBy(self)) return false;
  self.OccupyMetaCell(*self.m_targetMetaCell, CellSlot::Overlapping);
  return true;
}

void MatchDetection::TryOccupyTargetMetaCellByPushingOccupants_OtherwiseInvalidPlacementDrop(DrawnObject& self) {
  if (!self.TryOccupyTargetMetaCellByPushingOccupants()) self.InvalidPlacementDrop();
}

void MatchDetection::CheckForDropOnMonsterActionTarget(DrawnObject& self, bool showFeedbackTextIfAvailable) {
  if (!self.IsMonster() || self._matchState != MatchStateID::Idle) return;
  DrawnObject* target = self.GetDropTarget();
  if (target)
    self.DroppedOnPotentialActionObject(target, showFeedbackTextIfAvailable ? ShowFeedback::Yes : ShowFeedback::No);
}

// DrawnObject's calls, kept under their names.

void DrawnObject::CheckForMatchPartners() {
  MatchDetection::CheckForMatchPartners(*this);
}

void DrawnObject::CheckForMatchPartners_CellBased() {
  MatchDetection::CheckForMatchPartners_CellBased(*this);
}

void DrawnObject::CheckForMatchPartners_OffGrid() {
  MatchDetection::CheckForMatchPartners_OffGrid(*this);
}

void DrawnObject::CheckForMatchPartners_OffGridSubroutine() {
  MatchDetection::CheckForMatchPartners_OffGridSubroutine(*this);
}

bool DrawnObject::CheckForEnoughMatchPartnersWithRespectToCell(const MetaCell& metaCell) {
  return MatchDetection::CheckForEnoughMatchPartnersWithRespectToCell(*this, metaCell);
}

void DrawnObject::CheckForMatchPartnersInCell(const MetaCell& metaCell, ObjectList& into) {
  MatchDetection::CheckForMatchPartnersInCell(*this, metaCell, into);
}

bool DrawnObject::EnoughMatchPartners() const {
  return MatchDetection::EnoughMatchPartners(*this);
}

bool DrawnObject::MergeRequiresOverlap(const BoardContext& context) {
  return MatchDetection::MergeRequiresOverlap(context);
}

bool DrawnObject::WasUnlockedWithGems() const {
  return MatchDetection::WasUnlockedWithGems(*this);
}

bool DrawnObject::TryClaimForMatch(const DrawnObject* requesterToIgnore) {
  return MatchDetection::TryClaimForMatch(*this, requesterToIgnore);
}

void DrawnObject::ReleaseMatchReservation() {
  MatchDetection::ReleaseMatchReservation(*this);
}

void DrawnObject::ClearMatchPartners() {
  MatchDetection::ClearMatchPartners(*this);
}

void DrawnObject::AddVisualsToPotentialMatchPartners() {
  MatchDetection::AddVisualsToPotentialMatchPartners(*this);
}

void DrawnObject::AddVisualsAsAMatchPartner(DrawnObject& master, const MetaCell* masterTargetMetaCell) {
  MatchDetection::AddVisualsAsAMatchPartner(*this, master, masterTargetMetaCell);
}

void DrawnObject::SetStateForOffGridRematchTest() {
  MatchDetection::SetStateForOffGridRematchTest(*this);
}

bool DrawnObject::TryOverlapOccupyTargetCell() {
  return MatchDetection::TryOverlapOccupyTargetCell(*this);
}

void DrawnObject::TryOccupyTargetMetaCellByPushingOccupants_OtherwiseInvalidPlacementDrop() {
  MatchDetection::TryOccupyTargetMetaCellByPushingOccupants_OtherwiseInvalidPlacementDrop(*this);
}

void DrawnObject::CheckForDropOnMonsterActionTarget(bool showFeedbackTextIfAvailable) {
  MatchDetection::CheckForDropOnMonsterActionTarget(*this, showFeedbackTextIfAvailable);
}

}  // namespace ashvale
