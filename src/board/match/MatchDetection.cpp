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

// The cells a claiming flood has visited, by grid position: a cell carries the stamp of the last
// flood that visited it. Each flood takes a new stamp, so nothing is cleared between floods. The
// stamps have a border of one cell that holds kBorder, a value no flood takes, so that the
// neighbours of a cell inside are looked up without a bounds test, and a cell found beside the
// border is known to lie outside.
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

    // The distance between the stamps of (x, y) and (x + 1, y).
    std::size_t Stride() const { return static_cast<std::size_t>(height) + 2; }
    std::size_t IndexOf(std::int32_t x, std::int32_t y) const {
      return static_cast<std::size_t>(x + 1) * Stride() + static_cast<std::size_t>(y + 1);
    }
    // The index of (x, y) when it lies inside the stamps, else kNone.
    std::size_t IndexInside(std::int32_t x, std::int32_t y) const {
      return static_cast<std::uint32_t>(x) < width && static_cast<std::uint32_t>(y) < height ? IndexOf(x, y) : kNone;
    }
    // The cell at (x, y) was visited with this stamp (the border never was).
    bool Visited(std::int32_t x, std::int32_t y, std::uint32_t stamp) const {
      return static_cast<std::uint32_t>(x + 1) < width + 2 && static_cast<std::uint32_t>(y + 1) < height + 2 &&
             stamps[IndexOf(x, y)] == stamp;
    }
    bool SameLayout(const View& other) const { return stamps == other.stamps && height == other.height; }
  };
  static View Current() {
    return View{s_stamps.data(), static_cast<std::uint32_t>(s_width), static_cast<std::uint32_t>(s_height)};
  }

  // True on the first visit of the cell at (x, y) with this stamp; the view follows a growth. A cell
  // off the grid (at a negative index) is never stamped; the index of a stamped cell is left in
  // `index`, else kNone.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static bool Visit(View& view, std::int32_t x, std::int32_t y, std::uint32_t stamp, std::size_t& index) {
    if (static_cast<std::uint32_t>(x) >= view.width || static_cast<std::uint32_t>(y) >= view.height) {
      index = kNone;
      if (x < 0 || y < 0) return true;
      Grow(x + 1, y + 1);
      view = Current();
    }
    index = view.IndexOf(x, y);
    std::uint32_t& mark = view.stamps[index];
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
    const View before = Current();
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

// A cell to visit with the index of its stamp (kNone when it lies outside the stamps), so that a
// cell already visited is passed over without reading it, and its slot in its board's occupant grid
// (none when the grid does not keep it), from which its occupant is read without its cell's lines.
// The board links each cell to its grid neighbours, so a neighbour's index is its cell's plus or
// minus one step, and so is its slot (taken only when the slot holds that very cell).
struct FloodCell {
  Cell* cell;
  std::size_t index;
  const OccupantGrid::Slot* slot;

  DrawnObject* Occupant() const { return slot ? slot->occupant : cell->Occupant(); }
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
  // Asks for the occupant of the cell the flood visits next as the stack stands: the first from the
  // top not visited with `stamp`, among the few on top.
  void PrefetchNextVisit(const std::uint32_t* stamps, std::uint32_t stamp) const {
    constexpr std::size_t kLookedAt = 4;
    const FloodCell* const data = m_cells->data.get();
    for (std::size_t at = m_size; at > 0 && m_size - at < kLookedAt; --at) {
      const FloodCell& waiting = data[at - 1];
      if (waiting.index != FloodStamps::kNone && stamps[waiting.index] == stamp) continue;
      // A cell with a slot had its occupant asked for as it went onto the stack.
      if (waiting.slot) return;
      if (const DrawnObject* ahead = waiting.cell->Occupant()) DrawnObject::PrefetchClaimedFields(ahead);
      return;
    }
  }
  // Room for `count` more cells; a pointer to where the next goes.
  FloodCell* Reserve(std::size_t count) {
    if (m_size + count > m_cells->capacity) m_cells->Grow(m_size, m_size + count);
    return m_cells->data.get() + m_size;
  }
  // The cells written from Reserve's pointer up to `end` are on the stack.
  void Commit(const FloodCell* end) { m_size = static_cast<std::size_t>(end - m_cells->data.get()); }
  // The stamps were laid out anew (they grew): every cell waiting takes its index there.
  void Reindex(const FloodStamps::View& stamps) {
    for (std::size_t i = 0; i < m_size; ++i) {
      FloodCell& waiting = m_cells->data[i];
      waiting.index = stamps.IndexInside(waiting.cell->XIndex(), waiting.cell->YIndex());
    }
  }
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

// The continuation of the claiming flood around an object that stands on the one cell just
// visited, inside the stamps (its stamp at `at`): its neighbours' stamps lie beside its own. Its
// left, right, lower and upper neighbours that this flood has not visited go onto the stack, the
// other way round, so that it gives them back in that order. A cell whose slot in the occupant grid
// tells its links has its neighbours read from the slots beside (the cell itself is not read), and
// their occupants are asked for at once; any other follows its links.
__attribute__((always_inline)) inline void PushOneCellNeighbours(const FloodCell& visited, std::size_t index,
                                                                 const std::uint32_t* at, std::size_t stride,
                                                                 std::ptrdiff_t gridStride, std::uint32_t stamp,
                                                                 FloodStack& stack) {
  FloodCell* out = stack.Reserve(4);
  const OccupantGrid::Slot* const slot = visited.slot;
  if (slot && !(slot->links & OccupantGrid::kIrregular)) [[likely]] {
    const std::uint8_t links = slot->links;
    const auto push = [&out, slot](std::ptrdiff_t step, std::size_t neighbourIndex) __attribute__((always_inline)) {
      const OccupantGrid::Slot* beside = slot + step;
      if (const DrawnObject* occupant = beside->occupant) DrawnObject::PrefetchClaimedFields(occupant);
      *out++ = FloodCell{beside->cell, neighbourIndex, beside};
    };
    if ((links & OccupantGrid::kUp) && at[1] != stamp) push(1, index + 1);
    if ((links & OccupantGrid::kDown) && at[-1] != stamp) push(-1, index - 1);
    if ((links & OccupantGrid::kRight) && at[stride] != stamp) push(gridStride, index + stride);
    if ((links & OccupantGrid::kLeft) && *(at - stride) != stamp) push(-gridStride, index - stride);
    stack.Commit(out);
    return;
  }
  const auto push = [&out](Cell * neighbour, std::size_t neighbourIndex) __attribute__((always_inline)) {
    neighbour->PrefetchOccupant();
    *out++ = FloodCell{neighbour, neighbourIndex, nullptr};
  };
  const Cell& cell = *visited.cell;
  if (Cell* up = cell.Up(); up && at[1] != stamp) push(up, index + 1);
  if (Cell* down = cell.Down(); down && at[-1] != stamp) push(down, index - 1);
  if (Cell* right = cell.Right(); right && at[stride] != stamp) push(right, index + stride);
  if (Cell* left = cell.Left(); left && *(at - stride) != stamp) push(left, index - stride);
  stack.Commit(out);
}

// The continuation of the claiming flood around a claimed object: the neighbours of its cells on the
// outside edges (as MetaCell::AppendEdgeNeighbours), leaving out those this flood has visited, which
// could only fail again. They go onto the flood's stack last first, so that it gives them back in
// their order.
void PushFloodNeighbours(const MetaCell& metaCell, const FloodStamps::View& stamps, std::uint32_t stamp,
                         const OccupantGrid* grid, FloodStack& stack) {
  if (!metaCell.HasCell()) return;
  const std::int32_t width = metaCell.WidthInCells();
  const std::int32_t height = metaCell.HeightInCells();
  FloodCell* const first = stack.Reserve(2 * static_cast<std::size_t>(std::max(width, 0) + std::max(height, 0)) + 4);
  FloodCell* out = first;
  const auto add = [&](Cell* neighbour, std::int32_t x, std::int32_t y) {
    if (!neighbour || stamps.Visited(x, y, stamp)) return;
    neighbour->PrefetchOccupant();
    *out++ = FloodCell{neighbour, stamps.IndexInside(x, y), grid ? grid->SlotOf(*neighbour, x, y) : nullptr};
  };
  for (std::int32_t x = 0; x < width; ++x) {
    for (std::int32_t y = 0; y < height; ++y) {
      const Cell* cell = metaCell.CellAt(x, y);
      if (!cell) continue;
      const std::int32_t cx = cell->XIndex();
      const std::int32_t cy = cell->YIndex();
      if (x == 0) add(cell->Left(), cx - 1, cy);
      if (x == width - 1) add(cell->Right(), cx + 1, cy);
      if (y == 0) add(cell->Down(), cx, cy - 1);
      if (y == height - 1) add(cell->Up(), cx, cy + 1);
    }
  }
  std::reverse(first, out);
  stack.Commit(out);
}

// The claiming flood from the given cells, depth first in the order of Walk: the cells a claim
// continues with are walked to their end before the next cell of the level that reached them. One
// stack of cells does it: a claim pushes its continuation on top, last first. Everything the flood
// calls is built into it (the claim's state change and wake-up above all, which the compiler would
// otherwise call once per partner): the flood over a full board runs about 5 % faster.
[[gnu::flatten]] void ClaimingFlood(const std::vector<Cell*>& firstCells, const MatchObjectDefinition* definition,
                                    HandleList& list, DrawnObject& requester) {
  std::uint32_t stamp = FloodStamps::NewFlood();
  FloodStamps::View stamps = FloodStamps::Current();
  const OccupantGrid* const grid = FloodGrid(firstCells);
  std::uint32_t gridLayout = grid ? grid->Layout() : 0;
  FloodStack stack;
  FloodCell* out = stack.Reserve(firstCells.size());
  for (auto it = firstCells.rbegin(); it != firstCells.rend(); ++it)
    *out++ = FloodCell{*it, stamps.IndexInside((*it)->XIndex(), (*it)->YIndex()), SlotIn(grid, **it)};
  stack.Commit(out);
  while (!stack.Empty()) {
    FloodCell next = stack.Pop();
    std::size_t index = next.index;
    const std::uint32_t mark = index != FloodStamps::kNone ? stamps.stamps[index] : FloodStamps::kBorder;
    if (mark == stamp) continue;
    // The occupant of the cell visited after this one (as the stack stands) is asked for while this
    // one is visited: its cell's line was asked for as it went onto the stack, and a claim reads the
    // occupant's first two lines. Cells already visited, which the flood passes over, are looked
    // past, and a cell passed over asks for nothing.
    stack.PrefetchNextVisit(stamps.stamps, stamp);
    if (mark != FloodStamps::kBorder) [[likely]] {
      stamps.stamps[index] = stamp;
    } else {
      // Outside the stamps (found beside the border, or off the grid): by the cell's position, and
      // when the stamps grow to take it, the cells waiting take their new indices.
      const FloodStamps::View before = stamps;
      if (!FloodStamps::Visit(stamps, next.cell->XIndex(), next.cell->YIndex(), stamp, index)) continue;
      if (!stamps.SameLayout(before)) stack.Reindex(stamps);
    }
    DrawnObject* candidate = next.Occupant();
    if (!candidate || !IsAlikeOnGrid(*candidate, definition, requester)) continue;
    if (candidate->ClaimableAtOnce(&requester)) [[likely]] {
      // Nothing but the claimed object's own state changes: the stamps stand as they were.
      candidate->SetMatchState(MatchStateID::ReservedForMatch);
    } else {
      // A claim that finishes a swoop may move objects (and start merges), so after one the flood
      // takes a new stamp and may visit every cell again.
      const bool swooping = candidate->MatchState() == MatchStateID::SwoopingToCell;
      const bool claimed = candidate->TryClaimForMatch(&requester);
      if (swooping) stamp = FloodStamps::NewFlood();
      if (!claimed) continue;
      // The claim may have run another flood, which may have grown the stamps.
      const FloodStamps::View now = FloodStamps::Current();
      if (!now.SameLayout(stamps)) {
        stack.Reindex(now);
        index = FloodStamps::kNone;
      }
      stamps = now;
      // It may also have rebuilt the board's grid: the cells waiting take their slots anew.
      if (grid && grid->Layout() != gridLayout) {
        stack.Reslot(grid);
        gridLayout = grid->Layout();
        next.slot = SlotIn(grid, *next.cell);
      }
    }
    list.emplace_back(candidate);
    if (candidate->StandsOnlyOn(*next.cell) && index != FloodStamps::kNone) [[likely]] {
      PushOneCellNeighbours(next, index, stamps.stamps + index, stamps.Stride(), grid ? grid->Stride() : 0, stamp,
                            stack);
    } else if (const auto& metaCell = candidate->GetMetaCell()) {
      PushFloodNeighbours(*metaCell, stamps, stamp, grid, stack);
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
  for (const auto& handle : old)
    if (DrawnObject* partner = handle.Get()) partner->SetMatchState(MatchStateID::ReservedForMatchRecheck);

  self.CheckForMatchPartners_CellBased();

  // A search that finds the old partners again finds them in the same order: a cursor through the
  // old list answers most look-ups, a sorted copy (made on the first miss) the others. An old
  // partner that this search did not claim again is still waiting for the recheck: it is released
  // in the same pass (a release destroys no other partner).
  std::vector<const DrawnObject*> before;
  before.reserve(old.size());
  for (const auto& handle : old) {
    DrawnObject* partner = handle.Get();
    if (!partner) continue;
    before.push_back(partner);
    if (partner->MatchState() == MatchStateID::ReservedForMatchRecheck) partner->ReleaseMatchReservation();
  }
  std::size_t cursor = 0;
  std::vector<const DrawnObject*> sortedBefore;
  bool sorted = false;
  const auto wasPartner = [&](const DrawnObject* object) {
    if (cursor < before.size() && before[cursor] == object) {
      ++cursor;
      return true;
    }
    if (!sorted) {
      sortedBefore = before;
      std::sort(sortedBefore.begin(), sortedBefore.end());
      sorted = true;
    }
    return std::binary_search(sortedBefore.begin(), sortedBefore.end(), object);
  };
  if (!self.EnoughMatchPartners()) {
    self.ClearMatchPartners();
    return;
  }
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
