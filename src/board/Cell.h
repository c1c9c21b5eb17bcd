#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/data/FogGroupID.h"
#include "board/data/SaveData_Cell.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Board;
class BoardGrid;
struct BoardContext;
class Component_FilledWithDeath;
class Component_KeyObject;
class DrawnObject;
class IProgressMeter;
class MatchObjectDefinition;
class TiledTile;

// Whether a cell is made as decoration whatever its tile says.
enum class CellDecor { FromTile, Force };

// One square of the board grid: a component on the land tile's scene object. It knows its indices,
// its four neighbours, the object that occupies it and the object that overlaps it, and the dead land
// on it; it answers whether objects may occupy, overlap, push out or be consumed by its occupant, and
// keeps the board's cell lists in step when its occupant or its life changes. It shows a wall and
// grass tufts where neighbours are missing, a red highlight while it blocks a placement and a meter
// while an enemy kills it, and writes and reads its part of the level's save record.
class Cell : public platform::Component {
 public:
  // Multiplier of the dead-land healing points earned when an object is pulled off a dead tile.
  static inline float k_pointMultiplierForHealingDeadTileByPullingObjectFromIt = 0.0f;
  // Seconds after the last deadening progress until the meter hides.
  static constexpr float k_deadingMeterTimout = 3.0f;
  static constexpr const char* k_defaultWallTemplate = "CellSide_BrownRock";

  // Set on the template. Where the wall is attached (a cell without it never has a wall), and the
  // wall template used instead of "CellSide_BrownRock".
  platform::Handle<platform::GameObject> VerticalFaceLocator;
  std::optional<std::string> VerticalFacePrefabOverride;
  // Set on the template: attach points and templates of the grass tufts, in the order up, right,
  // down, left.
  std::vector<platform::Handle<platform::GameObject>> TuftLocators;
  std::vector<std::string> TuftPrefabs;
  // Set on the template: objects anchored here cannot be selected, and free-space searches skip it.
  bool IsSticky = false;

  // Never occupied, never in the board's lists, not saved with dead land.
  bool IsDecor = false;
  bool IsOutterRingCell = false;

  // Keyhole of a cloud dungeon: the group its key opens and the definition of the key (none: no
  // object fits).
  bool IsKeyhole = false;
  bool IsUnlocked = false;
  FogGroupID KeyedFogGroupId = FogGroupID::NONE;
  std::shared_ptr<const MatchObjectDefinition> KeyObjectDefinition;
  platform::Handle<Component_KeyObject> KeyObjectSilhoutte;

  Cell();
  ~Cell() override;

  // Places the cell at its grid position under the board's scene object (depth = world y).
  void Initialize(BoardGrid& board, std::int32_t x, std::int32_t y, const TiledTile& tile, CellDecor forceDecor);
  // Sets the indices only (cells built outside a board).
  void Initialize(std::int32_t x, std::int32_t y);

  // Rebuilds the wall and the tufts from the links.
  void InitWallsAndTufts();
  // Links of a cell built outside a board (none where no cell is on that side).
  void SetConnections(Cell* right, Cell* left, Cell* down, Cell* up);
  // A dead-land overlay on a cell built outside a board (the one it has, or a new one).
  Component_FilledWithDeath* AddDeathOverlay();

  // Occupancy tests.
  bool CanBeOccupiedBy(const DrawnObject& object) const;
  bool CanBeOverlapOccupiedBy(const DrawnObject& object) const;
  bool OccupantsCanBePushedOutAndOccupiedBy(const DrawnObject& pusher) const;
  bool OccupantsCanConsume(DrawnObject& pusher) const;
  bool TryOccupantConsume(DrawnObject& pusher);

  // false (and nothing changes) when the slot is taken, even by the same object.
  [[nodiscard]] bool SetOccupant(DrawnObject& object);
  [[nodiscard]] bool SetOverlapOccupant(DrawnObject& object);
  // Empties the slot; pulling an object off dead land heals the land at once.
  void ClearOccupant();
  void ClearOverlapOccupant();
  void TryRemovePendingKeyholeParticles();

  void HighlightRed();
  void Unhighlight();

  // Enemy damage: once the progress reaches 1 the cell dies at a level drawn from [1, maxLevel].
  void AddDeadeningProgress(float percentTowardDead, std::int32_t maxPossibleDeadLevel);
  // Kills the cell (nothing when it is dead already).
  void MakeDead(std::int32_t deadLevel);
  // The dead look without death; the cell becomes decoration and the board's lists are not touched.
  void FakeDead(std::int32_t deadLevel);
  void TryInstantHeal();
  [[nodiscard]] bool TryInfiniteHeal();
  [[nodiscard]] bool TryInfiniteHealNeighbors();
  bool HasAnyLivingNeighbors() const;
  // Called by the dead land when it is healed.
  void CellReturnedToLife();

  // The off-grid objects whose root position lies on this cell, in registry order.
  std::vector<DrawnObject*> GetOffGridObjectsAboveMe() const;
  bool ContainsPoint(const platform::Vector3& worldPoint) const;

  SaveData_Cell GetSaveDataObject() const;
  void InitFromLoadedData(const SaveData_Cell& record);

  // Indices, position and identity.
  std::int32_t XIndex() const { return m_xIndex; }
  std::int32_t YIndex() const { return m_yIndex; }
  float X() const;
  float Y() const;
  platform::Vector2 Center() const { return {X(), Y()}; }
  // "Cell[x,y]".
  std::string UniqueCellID() const;
  // "Cell: [x, y] (<occupant>)" or "Cell: [x, y] (empty)".
  std::string ToString() const;
  Board* OwnerBoard() const;
  // The context of the cell's board (the defaults once it is gone).
  const BoardContext& Context() const;

  // Neighbours at (x-1, y), (x+1, y), (x, y+1) and (x, y-1); none where there is no cell.
  Cell* Left() const { return m_left; }
  Cell* Right() const { return m_right; }
  Cell* Up() const { return m_up; }
  Cell* Down() const { return m_down; }

  DrawnObject* Occupant() const { return m_occupant; }
  // Asks for the occupant's slot and the links beside it ahead of a visit by a walk.
  void PrefetchOccupant() const {
    __builtin_prefetch(&m_left);
    __builtin_prefetch(&m_occupant);
  }
  DrawnObject* OverlapOccupant() const { return m_overlapOccupant.Get(); }
  bool Occupied() const { return m_occupant != nullptr; }
  bool OverlapOccupied() const { return static_cast<bool>(m_overlapOccupant); }
  bool HighlightedRed() const;
  bool EmptyAndAlive() const { return !Occupied() && !Dead() && !IsDecor; }
  bool IsLockedKeyhole() const { return IsKeyhole && !IsUnlocked; }

  // The board's fog group at the cell; NONE when clear.
  FogGroupID FogGroup() const;
  bool Fogged() const { return FogGroup() != FogGroupID::NONE; }

  // The dead land on the cell (looked up once and cached), or none.
  Component_FilledWithDeath* DeathComponent() const;
  bool Dead() const;

  float DeadeningProgressPercent() const { return m_deadeningProgressPercent; }
  // The deadening meter, while shown.
  IProgressMeter* DeadeningMeter() const { return _mDeadeningMeter.get(); }
  // Seconds until the deadening meter hides (none while no meter is shown).
  std::optional<float> DeadeningMeterTimeLeft() const { return m_deadeningMeterTimeOutTimer; }

  platform::GameObject* Wall() const { return m_wall.Get(); }
  // Tuft of a side, in the order up 0, right 1, down 2, left 3.
  platform::GameObject* Tuft(int side) const;
  platform::GameObject* PendingPlacementParticles() const { return m_pendingPlacementParticles.Get(); }

  // --- Space queries ---

  // --- Match detection ---

  // The grid search of a merge: when the occupant is alike for the requester (the definition searched
  // for, or one of the requester's recipe input categories) and can be claimed, it joins the list
  // and the search goes on around the occupant's cells.
  void RecursiveFindMatches(const MatchObjectDefinition* definition, std::vector<platform::Handle<DrawnObject>>& list,
                            DrawnObject& requester);
  // The same without claims: a cell is visited once, the occupant appended for every cell it is
  // reached through.
  void RecursiveFindMatches_NoReservation(const MatchObjectDefinition* definition,
                                          std::vector<platform::Handle<DrawnObject>>& list, DrawnObject& requester,
                                          std::unordered_set<const Cell*>& visitedCells);
  // The off-grid search: this cell's off-grid objects, then on through the neighbours that hold
  // claimable ones (left, right, up, down).
  void FindAvailableMatchesFor_OffGrid(DrawnObject& master, std::vector<platform::Handle<DrawnObject>>& list,
                                       const DrawnObject* requesterToIgnore);
  bool CheckForOffGridMatchPartners(DrawnObject& master, std::vector<platform::Handle<DrawnObject>>& list,
                                    const DrawnObject* requesterToIgnore);
  void RecursiveFindMatches_OffGrid(DrawnObject& master, std::vector<platform::Handle<DrawnObject>>& list,
                                    const DrawnObject* requesterToIgnore);
  // The off-grid objects last sorted into this cell.
  void AddOffGridMatchObject(DrawnObject& object);
  void ClearOffGridMatchObjects() { m_offGridMatchObjects.clear(); }
  const std::vector<platform::Handle<DrawnObject>>& OffGridMatchObjects() const { return m_offGridMatchObjects; }
  bool HasAnyEmptyAdjacentLivingCells() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class Board;
  friend class CellList;
  friend class DrawnObject;
  // --- Space queries: internals ---

  // --- Match detection: internals ---

  std::vector<platform::Handle<DrawnObject>> m_offGridMatchObjects;


  // Tells the board's occupant grid of a change of m_occupant (every write of it calls this).
  void MirrorOccupant() const;
  bool InitWalls();
  bool InitTufts();
  void SubscribeToRevival(Component_FilledWithDeath& death);
  void ShowDeadeningMeter();
  void RemoveDeadeningMeter();
  bool RefusesEntryOf(const DrawnObject& object) const;
  // What the cell asks of the cloud dungeon's keyholes (CellKeyholes.cpp): whether the object fits
  // this keyhole; the silhouette told of a fitting object put in or taken out and of the land's death
  // and revival; whether any fogged cell of the board is still dead.
  bool FitsKeyhole(const DrawnObject& object) const;
  void SilhouetteUnlockPending();
  void SilhouetteUnlockPendingEnded();
  void SilhouetteLandDied();
  void SilhouetteLandRevived();
  static bool AnyFoggedCellDead(const Board& board);

  platform::Handle<platform::GameObject> m_redHighlight;
  platform::Handle<BoardGrid> m_board;
  std::int32_t m_xIndex = 0;
  std::int32_t m_yIndex = 0;
  platform::Handle<platform::GameObject> m_wall;
  std::array<platform::Handle<platform::GameObject>, 4> m_tufts;
  Cell* m_left = nullptr;
  Cell* m_right = nullptr;
  Cell* m_up = nullptr;
  Cell* m_down = nullptr;
  // A plain pointer, read on every visit of a match flood: the occupant and the cell each forget the
  // other when they are destroyed (~DrawnObject clears the cells holding it, ~Cell leaves its
  // occupant's list), so a cell never points at a destroyed object.
  DrawnObject* m_occupant = nullptr;
  platform::Handle<DrawnObject> m_overlapOccupant;
  std::optional<float> m_deadeningMeterTimeOutTimer;
  float m_deadeningProgressPercent = 0.0f;
  mutable platform::Handle<Component_FilledWithDeath> m_deathComponent;
  platform::Handle<platform::GameObject> m_pendingPlacementParticles;
  std::unique_ptr<IProgressMeter> _mDeadeningMeter;
  // The board's lists this cell is in, one bit per list.
  std::uint8_t m_listMembership = 0;
};

}  // namespace ashvale
