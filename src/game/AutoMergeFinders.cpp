// The finders of the auto-play: merges, pairs, harvests and taps, floating objects and keyholes.

#include <algorithm>
#include <array>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/Component_KeyObject.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/MetaCell.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/CurrencyID.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "game/AutoMergeUtility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// The object is of the chain of the level's win object, no higher up it than that object: it is
// what the win asks for, or merges up to it.
bool BuildsTowardTheWin(const PlayedBoard& board, const MatchObjectDefinition& definition) {
  const std::string completion = board.Context().Services().LevelCompletionPrefabName();
  if (completion.empty()) return false;
  const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(completion);
  const MatchObjectDefinition* win = found ? found->get() : nullptr;
  if (!win) return false;
  if (win == &definition) return true;
  // ChainObj decides when the win object has one. Otherwise the chain's text id is compared, and
  // an empty id matches nothing, so two objects without a chain do not count as related.
  const bool sameChain = win->ChainObj ? win->ChainObj == definition.ChainObj
                                       : !win->ChainLocID().empty() && win->ChainLocID() == definition.ChainLocID();
  // With a win object at chain position 3, objects at 1 to 3 of that chain count and one at 4 does
  // not.
  return sameChain && definition.ChainPosition <= win->ChainPosition;
}

// A currency pickup the wallet can take now: a tap collects it, as a player collects coins lying
// about (coins and stone are refused while their wallet is full). What the level's win is made of
// is kept on the board: a player asked for two large stones does not cash in the stones.
bool PickupToCollect(const PlayedBoard& board, const DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  const OnTapBehaviorDefinition* tap = definition ? definition->TapBehavior.get() : nullptr;
  if (!tap || BuildsTowardTheWin(board, *definition)) return false;
  const std::string& call = tap->CustomTapFunctionName;
  if (call == "CustomCall_EmblemTapped") return !Currencies::IsFull(CurrencyID::Emblems);
  if (call == "CustomCall_StoneTapped") return !Currencies::IsFull(CurrencyID::Stone);
  return call == "CustomCall_PremiumTapped" || call == "CustomCall_EnergyTapped" || call == "CustomCall_PointsTapped";
}

struct GridIndex {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const GridIndex&) const = default;
};

// An object's grid index: the lower-left cell index of its meta cell; none off the grid.
std::optional<GridIndex> IndexOf(const DrawnObject& object) {
  const std::optional<MetaCell>& cells = object.GetMetaCell();
  if (!cells) return std::nullopt;
  return GridIndex{cells->XCellIndexLowerLeft(), cells->YCellIndexLowerLeft()};
}

// The edge neighbours in the tool's fixed order: (x+1, y), (x-1, y), (x, y+1), (x, y-1).
std::array<GridIndex, 4> Neighbours(const GridIndex& at) {
  // The order matters to FindAdjacentCell, which returns the first fit: from (2, 3) it tries (3,
  // 3), (1, 3), (2, 4) and then (2, 2).
  return {GridIndex{at.x + 1, at.y}, GridIndex{at.x - 1, at.y}, GridIndex{at.x, at.y + 1}, GridIndex{at.x, at.y - 1}};
}

bool IsAdjacent(const GridIndex& a, const GridIndex& b) {
  const std::int32_t dx = a.x > b.x ? a.x - b.x : b.x - a.x;
  const std::int32_t dy = a.y > b.y ? a.y - b.y : b.y - a.y;
  return (dx == 0 && dy == 1) || (dy == 0 && dx == 1);
}

Cell* CellAt(const PlayedBoard& played, const GridIndex& at) {
  const Board* board = played.Played();
  return board ? board->GetCell(at.x, at.y) : nullptr;
}

// False while the hook is unset. The routine in AutoMergeUtility.cpp has its own copy of this test
// to decide between harvesting and tapping, so a change here belongs there as well.
bool OffersHarvest(DrawnObject& object) {
  const auto& hook = AutoMergeUtility::InstalledHooks().harvestAvailableToUserDirectedDragon;
  return hook && hook(object);
}

// Some edge neighbour's occupant has the object's definition (and is dead, when asked).
bool HasLikeNeighbour(const PlayedBoard& board, const DrawnObject& object, bool deadOnly) {
  const std::optional<GridIndex> at = IndexOf(object);
  if (!at) return false;
  for (const GridIndex& next : Neighbours(*at)) {
    const Cell* cell = CellAt(board, next);
    const DrawnObject* occupant = cell ? cell->Occupant() : nullptr;
    if (occupant && occupant->Definition() == object.Definition() && (!deadOnly || occupant->Dead())) return true;
  }
  return false;
}

// The first floating object: exists, not dead, on no meta cell, selectable and passing the test.
DrawnObject* FirstFloating(const std::vector<DrawnObject*>& candidates, bool (*test)(const DrawnObject&)) {
  for (DrawnObject* object : candidates) {
    if (!object || object->Dead() || object->GetMetaCell() || !object->IsInASelectableState()) continue;
    if (test && !test(*object)) continue;
    return object;
  }
  return nullptr;
}

}  // namespace

// --- Merges ----------------------------------------------------------------------------------------

std::optional<AutoMergeUtility::ActionData> AutoMergeUtility::FindBestMergeInLevel(const Groups& groups) {
  // The keyhole map is rebuilt on the next choice.
  InUse().keyholes.reset();
  // Merges that take in dead objects are tried over all groups before any all-living merge. The
  // caller sorts the groups, so within a pass the lowest item level comes first.
  for (const MergeCandidateGroup& group : groups) {
    // Two dead and one living object are enough, as are one dead and two living: with a single
    // dead one the first call finds no second object and the next call covers it. Groups with
    // nothing living to drag were already dropped by FindAllMergeableGroups.
    if (group.Dead.empty() || group.Dead.size() + group.Alive.size() < 3) continue;
    if (auto action = FindMergeAction(group.Dead, group.Dead, group.Alive)) return action;
    if (auto action = FindMergeAction(group.Dead, group.Alive, group.Alive)) return action;
  }
  for (const MergeCandidateGroup& group : groups) {
    if (group.Alive.size() < 3) continue;
    if (auto action = FindMergeAction(group.Alive, group.Alive, group.Alive)) return action;
  }
  return std::nullopt;
}

// Tries ordered choices of three different objects, the third being the one to drag, and stops at
// the first with a valid target. The same vector may be passed more than once, which is why
// identity is checked at both inner levels.
std::optional<AutoMergeUtility::ActionData> AutoMergeUtility::FindMergeAction(const std::vector<DrawnObject*>& a,
                                                                              const std::vector<DrawnObject*>& b,
                                                                              const std::vector<DrawnObject*>& c) {
  for (DrawnObject* first : a) {
    for (DrawnObject* second : b) {
      if (second == first) continue;
      for (DrawnObject* third : c) {
        if (third == first || third == second) continue;
        if (auto action = TryMergeObjects(*first, *second, *third)) return action;
      }
    }
  }
  return std::nullopt;
}

// Here c is the piece that moves, while a and b stay put and serve to find the cell. That cell can
// be a random pick, so a trio refused now because the cell does not suit c may succeed on a later
// call.
std::optional<AutoMergeUtility::ActionData> AutoMergeUtility::TryMergeObjects(DrawnObject& a, DrawnObject& b,
                                                                              DrawnObject& c) {
  if (c.Dead()) return std::nullopt;
  Cell* target = FindTargetMergeCell(a, b);
  if (!target || !IsValidTargetCell(*target, c)) return std::nullopt;
  return ActionData{&c, target};
}

// Finds the cell where a third object joins a and b into one connected group. If they already
// touch, the third is dropped on a living one of them, b by preference, or beside the two when
// both are dead. If they do not touch, it needs a cell next to both: for (2, 3) and (4, 3) that is
// (3, 3), while for (2, 3) and (5, 3) there is none and the result is null.
Cell* AutoMergeUtility::FindTargetMergeCell(const DrawnObject& a, const DrawnObject& b) {
  const std::optional<GridIndex> at = IndexOf(a);
  const std::optional<GridIndex> bt = IndexOf(b);
  if (!at || !bt) return nullptr;
  if (!IsAdjacent(*at, *bt)) return FindJoinedCell(a, b, false);
  if (!b.Dead()) return CellAt(InUse().hooks.board, *bt);
  if (!a.Dead()) return CellAt(InUse().hooks.board, *at);
  return FindJoinedCell(a, b, true);
}

// Collects the cells next to both objects, or next to either when unionOfNeighbours is set, drops
// the dead and absent ones and picks among the rest at random. For touching objects at (2, 3) and
// (3, 3) the union has eight entries, including those two positions themselves, which only the
// living test below can remove.
Cell* AutoMergeUtility::FindJoinedCell(const DrawnObject& p, const DrawnObject& q, bool unionOfNeighbours) {
  const std::optional<GridIndex> pt = IndexOf(p);
  const std::optional<GridIndex> qt = IndexOf(q);
  if (!pt || !qt) return nullptr;
  const std::array<GridIndex, 4> ofP = Neighbours(*pt);
  const std::array<GridIndex, 4> ofQ = Neighbours(*qt);
  const auto inQ = [&ofQ](const GridIndex& at) { return std::find(ofQ.begin(), ofQ.end(), at) != ofQ.end(); };
  const auto inP = [&ofP](const GridIndex& at) { return std::find(ofP.begin(), ofP.end(), at) != ofP.end(); };
  std::vector<GridIndex> joined;
  for (const GridIndex& at : ofP)
    if (unionOfNeighbours || inQ(at)) joined.push_back(at);
  if (unionOfNeighbours) {
    // Without the inP test a shared cell would be listed twice and be twice as likely in the draw.
    for (const GridIndex& at : ofQ)
      if (!inP(at)) joined.push_back(at);
  }
  std::vector<Cell*> living;
  for (const GridIndex& at : joined) {
    Cell* cell = CellAt(InUse().hooks.board, at);
    if (cell && !cell->Dead()) living.push_back(cell);
  }
  if (living.empty()) return nullptr;
  if (living.size() == 1) return living.front();
  return living[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(living.size()) - 1))];
}

bool AutoMergeUtility::IsValidTargetCell(const Cell& cell, const DrawnObject& object) {
  // A cell held by an unlike object that cannot be dragged is no target: the routine clears a target
  // cell by moving its occupant away, which that one refuses, and the same choice would come again
  // on every step (a flower patch or a dead bramble next to two alike flowers held the auto-play
  // there for good).
  if (const DrawnObject* occupant = cell.Occupant();
      occupant && occupant != &object && occupant->Definition() != object.Definition() &&
      !occupant->IsInADraggableState())
    return false;
  // Sticky cells, cells with a key silhouette and cells where the board finds no meta cell for
  // this object are refused. An occupant that is alike or can be dragged away is no obstacle.
  // FindKeyholeMergeInLevel does not call this, so the silhouette rule does not bind its moves.
  return !cell.IsSticky && !cell.KeyObjectSilhoutte.Get() && GetMetaCell(cell, object).has_value();
}

// --- Pairs ----------------------------------------------------------------------------------------

std::optional<AutoMergeUtility::ActionData> AutoMergeUtility::FindBestPairInLevel(const Groups& groups) {
  for (const MergeCandidateGroup& group : groups) {
    if (!group.Dead.empty()) {
      if (auto action = FindPairAction(group.Dead, group.Alive)) return action;
    }
    if (auto action = FindPairAction(group.Alive, group.Alive)) return action;
  }
  return std::nullopt;
}

std::optional<AutoMergeUtility::ActionData> AutoMergeUtility::FindPairAction(const std::vector<DrawnObject*>& a,
                                                                             const std::vector<DrawnObject*>& b) {
  for (DrawnObject* first : a) {
    // A dead object that already touches a like one is left to the merge search.
    if (first->Dead() && HasPair(*first)) continue;
    // Just the first living neighbour cell is tried: if no second object fits it, the search goes
    // on to the next first object, not to another side.
    Cell* target = FindAdjacentCell(*first, [](const Cell& cell) { return !cell.Dead(); });
    if (!target) continue;
    for (DrawnObject* second : b) {
      // A second object that touches a dead like one stays where it is, and so does one that
      // touches any like object when first is living. Otherwise the auto-play could break up one
      // pair to make another, back and forth.
      if (HasDeadPair(*second) || (!first->Dead() && HasPair(*second)) || second == first) continue;
      if (!IsValidTargetCell(*target, *second)) continue;
      return ActionData{second, target};
    }
  }
  return std::nullopt;
}

Cell* AutoMergeUtility::FindAdjacentCell(const DrawnObject& object, const std::function<bool(const Cell&)>& test) {
  const std::optional<GridIndex> at = IndexOf(object);
  if (!at) return nullptr;
  for (const GridIndex& next : Neighbours(*at)) {
    Cell* cell = CellAt(InUse().hooks.board, next);
    if (cell && (!test || test(*cell))) return cell;
  }
  return nullptr;
}

bool AutoMergeUtility::HasPair(const DrawnObject& object) {
  return HasLikeNeighbour(InUse().hooks.board, object, false);
}

bool AutoMergeUtility::HasDeadPair(const DrawnObject& object) {
  return HasLikeNeighbour(InUse().hooks.board, object, true);
}

// --- Harvests and taps ------------------------------------------------------------------------------

std::optional<AutoMergeUtility::ActionData> AutoMergeUtility::FindBestHarvestInLevel(bool allowHarvest, bool allowTap,
                                                                                     bool allowPair) {
  // A pure harvest search needs a free dragon; without the hook or a ready dragon it ends before
  // the board is walked.
  if (allowHarvest && !allowTap) {
    const auto& dragons = InUse().hooks.dragonAvailableToHarvest;
    if (!dragons || !dragons()) return std::nullopt;
  }
  std::vector<DrawnObject*> found;
  for (const auto& [definition, objects] : InUse().hooks.board.Registries().drawnObjectLists) {
    if (!definition || !definition->RequiresCellPlacement || !definition->Saves || definition->WidthInTiles > 1 ||
        definition->HeightInTiles > 1)
      continue;
    for (const platform::Handle<DrawnObject>& handle : objects) {
      DrawnObject* object = handle.Get();
      if (!object || !object->IsInASelectableState()) continue;
      // An object whose tap asked for a payment the player declined is not tapped again, nor one of
      // its kind while the declined one is on the board: each would ask the same.
      const auto& declined = InUse().declinedTaps;
      if (std::any_of(declined.begin(), declined.end(), [object](const auto& d) {
            const DrawnObject* refused = d.Get();
            return refused == object || (refused && refused->PrefabName() == object->PrefabName());
          }))
        continue;
      const bool harvest = allowHarvest && OffersHarvest(*object);
      // A tap candidate has taps left or is a pickup the wallet can take. With allowPair false, an
      // object touching a like one is passed over, so a pair waiting for its third is left alone.
      const bool tap = allowTap && (object->TapsLeft() > 0 || PickupToCollect(InUse().hooks.board, *object)) &&
                       (allowPair || !HasPair(*object));
      if (harvest || tap) found.push_back(object);
    }
  }
  if (found.empty()) return std::nullopt;
  // Objects with taps left lead, then those with custom loot, then higher item levels, and the
  // prefab name settles the rest. Each key decides only where the two differ.
  std::stable_sort(found.begin(), found.end(), [](const DrawnObject* a, const DrawnObject* b) {
    const bool aTaps = a->TapsLeft() > 0;
    const bool bTaps = b->TapsLeft() > 0;
    if (aTaps != bTaps) return aTaps;
    const bool aLoot = a->HasCustomLoot();
    const bool bLoot = b->HasCustomLoot();
    if (aLoot != bLoot) return aLoot;
    if (a->Definition()->ItemLevel != b->Definition()->ItemLevel)
      return a->Definition()->ItemLevel > b->Definition()->ItemLevel;
    return a->PrefabName() < b->PrefabName();
  });
  DrawnObject* chosen = found.front();
  // Takes the front one or, about half the time, a draw over the whole list, front included. With
  // four found and even draws, the front one comes up in 62.5 percent of cases: 0.5 plus 0.5 times
  // 0.25.
  if (found.size() > 1 && Globals::RandomFloat() > 0.5f)
    chosen = found[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(found.size()) - 1))];
  // The null target tells the routine to tap the object where it is instead of dragging it.
  return ActionData{chosen, nullptr};
}

// --- Floating objects -------------------------------------------------------------------------------

std::optional<AutoMergeUtility::ActionData> AutoMergeUtility::FindBestFloaterInLevel() {
  // The sources are asked in order and the first with a usable object wins: completed fog areas,
  // orbs with taps left, then objects carried by the wind. An unset hook, or no engine for the
  // orbs, passes on to the next.
  const Hooks& hooks = InUse().hooks;
  if (hooks.completedFogAreaObjects) {
    if (DrawnObject* object = FirstFloating(hooks.completedFogAreaObjects(), nullptr)) return ActionData{object, nullptr};
  }
  if (platform::Engine::Current()) {
    std::vector<DrawnObject*> orbs;
    for (LootOrb* orb : LootOrb::ActiveOrbs(hooks.board.Registries()))
      orbs.push_back(orb->gameObject().GetComponent<DrawnObject>());
    if (DrawnObject* object = FirstFloating(orbs, [](const DrawnObject& o) { return o.TapsLeft() > 0; }))
      return ActionData{object, nullptr};
  }
  if (hooks.windCarriedObjects) {
    if (DrawnObject* object = FirstFloating(hooks.windCarriedObjects(), nullptr)) return ActionData{object, nullptr};
  }
  return std::nullopt;
}

// --- Keyholes ---------------------------------------------------------------------------------------

void AutoMergeUtility::RefreshKeyholes() {
  // Set before the early returns, so that an empty map also counts as built and is not redone
  // until a finder drops it.
  InUse().keyholes.emplace();
  const Board* board = InUse().hooks.board.Played();
  platform::Engine* engine = platform::Engine::Current();
  if (!board || !engine) return;
  for (Component_KeyObject* key : Component_KeyObject::ActiveKeys(board->Registries())) {
    const DrawnObject* drawn = key->drawnObject.Get();
    if (!drawn) continue;
    const platform::Vector3 at = key->transform().position();
    const std::optional<MetaCell> cells = board->GetMetaCell_CenteredOn(at.x, at.y, *drawn, ErrorIfOverNullCell::No);
    if (!cells) continue;
    // Kept as handles because the map can last over several choices, during which the key or cell
    // may go.
    if (Cell* anchor = cells->Anchor()) InUse().keyholes->emplace_back(platform::Handle<Component_KeyObject>(key), platform::Handle<Cell>(anchor));
  }
}

std::optional<AutoMergeUtility::ActionData> AutoMergeUtility::FindKeyholeMergeInLevel(const Groups& groups) {
  if (!InUse().keyholes || InUse().keyholes->empty()) return std::nullopt;
  for (const auto& [handle, cellHandle] : *InUse().keyholes) {
    const Component_KeyObject* key = handle.Get();
    Cell* cell = cellHandle.Get();
    const DrawnObject* drawn = key ? key->drawnObject.Get() : nullptr;
    if (!drawn || !cell || cell->Dead()) continue;
    for (const MergeCandidateGroup& group : groups) {
      if (group.Alive.empty() || group.Alive.front()->Definition() != drawn->Definition()) continue;
      // This destroys the map that handle and cellHandle refer into. The plain pointer in cell was
      // read earlier and stays usable, but nothing may touch the two references after this point.
      InUse().keyholes.reset();
      return ActionData{group.Alive.front(), cell};
    }
  }
  return std::nullopt;
}

}  // namespace ashvale
