#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/BoardGrid.h"
#include "board/BoardSearchTypes.h"
#include "board/Cell.h"
#include "board/CellList.h"
#include "board/FogMap.h"
#include "board/IntCoordinate2D.h"
#include "board/MapTileLayerID.h"
#include "board/MetaCell.h"
#include "board/OccupantGrid.h"
#include "board/data/FogGroupID.h"
#include "board/data/SaveData_Board.h"
#include "board/data/SaveData_DrawnObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

class BoardLevel;
struct BoardContext;
struct BoardRegistries;
class Component_FilledWithDeath;
class DrawnObject;
class MapData;
class MatchObjectDefinition;
class MetaCell;
class TiledTile;
class TweenBatch;

// Whether loading a layer passes over the cells that the level's save file had data for.
enum class SkipSavedCells { No, Yes };

// The level's save record being loaded with the board: the board record and the save file's name
// (for messages).
struct BoardLoadSource {
  SaveData_Board board;
  std::string saveFileName;
  // The level's saved objects, restored in this order.
  std::vector<SaveData_DrawnObject> objects;
  // The owned dragons whose current level is this level (their records live in the owned-dragons
  // file), restored after the level's objects.
  std::vector<SaveData_DrawnObject> ownedMonsters;
};

// An axis-aligned world box (centre and size); the ends are inside.
struct GridBounds {
  platform::Vector3 center;
  platform::Vector3 size;

  bool Contains(const platform::Vector3& point) const;
};

// The grid of the level being played: a W x H array of cells addressed by integer indices (x to the
// right, y upward, (0, 0) the lower-left cell), the running lists of cells by state, the fixed skewed
// mapping between grid coordinates and world positions, the world bounds of the grid, the links from
// each cell to its neighbours, the outer ring, zones and a few board-wide properties. The level that
// composes it holds it, and everything on it reaches it through its objects, cells and fog maps;
// several boards may live at once, each with its own context. The units it is built from see it as
// its BoardGrid. Main thread only.
class Board final : public BoardGrid {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = Board;
  int ListedKindSlot() const override { return platform::ListedKindSlotOf<Board>(); }
  static constexpr float k_zForLevelParticles = -5.0f;
  static constexpr std::int32_t k_maxCellsForAppearAnimsOnLoad = 150;
  static constexpr const char* k_levelDyingEffect = "ParticleRoot_LevelIsDying";

  // The number of living tiles left at which the level's dying effect is added; -1 until the global
  // variables are loaded.
  static inline std::int32_t k_tilesLeftAtWhichToAddLevelDyingVFX = -1;

  // Set on the board's template; added to the left and top edges of the bounds and to the centre.
  platform::Vector2 WorldOffset;
  // Ground tiles counted while loading, and ground tiles minus death tiles.
  std::int32_t TotalGroundCells = 0;
  std::int32_t TotalLivingCells = 0;

  Board();
  ~Board() override;

  // The board's lists (the context's registries) name the board from then on.
  void SetContext(std::shared_ptr<const BoardContext> context);

  // Grid mapping (no board needed).
  static void SetUpGridCoordinateSystem();

  // Construction from a map and, when the level has a save file, its save record (read only during
  // the call): the cell array, the fog maps, the land, the dead land, the objects and keyholes, the
  // links and the outer ring, and the camera start. Land, dead land and objects under fog are made
  // when their fog opens (LoadCellDuringGameplay_Unfogged); a board loaded from a save takes from the
  // map only what the save does not know (cells without saved data).
  void LoadNewBoard(std::shared_ptr<BoardLevel> level, std::shared_ptr<const MapData> map,
                    const BoardLoadSource* save = nullptr);
  // The board's record: every non-empty grid entry's cell record (x outer, y inner), the fog map's
  // record and, in the realm level, the relic fog map's.
  SaveData_Board GetSaveDataObject() const;
  // Adds one layer of another map (a camp's extra land) on top of the board; a map larger than the
  // board is refused with an error line and adds nothing.
  void AdditivelyAddBoardLayerFromData(MapTileLayerID layer, const MapData& map);
  // Loads the land, dead land and object of a position whose fog has just opened, relinks it and its
  // neighbours and plays its appear animation.
  void LoadCellDuringGameplay_Unfogged(std::int32_t x, std::int32_t y) override;
  // The other cells that the object anchored at (x, y) in the map covers, when it covers more than one
  // cell on the grid; none otherwise, or when any of them lies outside the grid.
  std::optional<std::vector<IntCoordinate2D>> Fog_PreLoadCellEntity_GetDependentCellCoords(
      std::int32_t x, std::int32_t y) const override;
  // Fog layers always load; other layers only where the ordinary fog is clear.
  bool Fog_ShouldLoadCell(MapTileLayerID layer, std::int32_t x, std::int32_t y) const;
  // The realm level's fog at a cell (its relic fog where there is a relic fog map, else its ordinary
  // fog); false outside the realm level.
  bool IsArcadiaFogAt(std::int32_t x, std::int32_t y) const override;
  bool IsRelicFogAt(std::int32_t x, std::int32_t y) const;
  // Loads the map's tile of a layer at (x, y), or the given tile as that layer, without fog or save
  // tests: Ground makes the cell (no tile lowers the cell count), Death the dead land or camera
  // start, Entities the object or keyhole.
  void LoadCellFromMapData(std::int32_t x, std::int32_t y, MapTileLayerID layer);
  void LoadCellFromMapData(const TiledTile* tile, std::int32_t x, std::int32_t y, MapTileLayerID layer);
  // Loads a whole layer of the board's map, x outer and y inner, counting ground and living tiles.
  void LoadBoardLayerFromData(MapTileLayerID layer, SkipSavedCells skip);
  // Steps of LoadNewBoard.
  void SurveySavedCells();
  void LoadFromSave_DeathLayer();
  void GatherEggDataFromMapEntitiesLayer();
  void CatalogLevelEgg(const std::string& prefabName);
  void SetCameraPositionIfNecessary();

  // The fog maps (none before LoadNewBoard; the relic fog map only in the realm level).
  const FogMap* GetFogMap() const override { return m_fogMap.get(); }
  FogMap* GetFogMap() override { return m_fogMap.get(); }
  const FogMap* GetRelicFogMap() const override { return m_relicFogMap.get(); }
  FogMap* GetRelicFogMap() override { return m_relicFogMap.get(); }
  // True where the save record being loaded had data for the cell.
  const CellFlagGrid& CellsThatHadSaveDataWithLastLoad() const { return m_cellsThatHadSaveDataWithLastLoad; }
  // The map's Death layer held a camera start tile.
  bool CameraLocationFoundInMapFile() const { return m_cameraLocationFoundInMapFile; }
  const BoardLevel* Level() const override { return m_level.get(); }

  // Diagnostics: "Death Count: " and the summed HP of the dead cells' levels; an error report for
  // every locked keyhole without a silhouette.
  void LogTotalDeadTilePoints() const;
  void DEBUG_DumpKeyholeState() const;

  // Building. SetMapData keeps the map and takes the grid size from it (the cell count starts at
  // W*H) with an array of empty entries; InitCellArray empties the W x H array (cells made before
  // leave the board); CreateCell makes (or remakes) the
  // cell at (x, y) from the tile's template and lists it unless it is decoration (none when the
  // position lies outside the grid or the template makes no cell, with an error line);
  // RemoveLockedKeyholesFromEmptyLists takes locked keyholes out of the empty lists once the board's
  // cells and keyholes exist; FinishBoardCreation links every cell and computes the outer ring.
  void SetMapData(std::shared_ptr<const MapData> mapData);
  void InitCellArray();
  Cell* CreateCell(const TiledTile& tile, std::int32_t x, std::int32_t y, CellDecor forceDecor);
  Cell* CreateDecorationCell(const TiledTile& tile, std::int32_t x, std::int32_t y) {
    return CreateCell(tile, x, y, CellDecor::Force);
  }
  // Adds dead land to the cell (the caller initialises it) and updates the lists. A cell that already
  // carries dead land keeps it and gets no second one.
  Component_FilledWithDeath* AddDeathComponentToCell(Cell& cell) override;
  void RemoveLockedKeyholesFromEmptyLists();
  void FinishBoardCreation();

  // Size (the width and height are the grid's).
  // W*H, minus the grid positions whose ground tile was missing.
  std::int32_t TotalCellCount() const { return m_totalCellCount; }
  const MapData* GetMapData() const { return m_mapData.get(); }
  // The parent of the in-world interface widgets (popups over board objects), a child of the
  // board's object made on first use.
  platform::GameObject& InWorldUIRoot();

  // Bounds and cell access. Positions outside the grid answer false or none, silently.
  bool InBounds(std::int32_t x, std::int32_t y, NullCellCheck nullCheck = NullCellCheck::Skip,
                DecorCellCheck decorCheck = DecorCellCheck::Skip) const override;
  bool InBounds(float gridX, float gridY, NullCellCheck nullCheck = NullCellCheck::Skip) const override;
  bool InBounds_WorldSpace(float worldX, float worldY, NullCellCheck nullCheck = NullCellCheck::Skip) const;
  bool InBounds_WorldSpace(const platform::Vector2& world, NullCellCheck nullCheck = NullCellCheck::Skip) const {
    return InBounds_WorldSpace(world.x, world.y, nullCheck);
  }
  bool InWideBounds_WorldSpace(const platform::Vector3& world) const;
  // The entry (x, y) is empty; the position must lie inside the grid (outside answers true).
  bool OverNullCell(std::int32_t x, std::int32_t y) const;
  using BoardGrid::GetCell;
  // The cell under a world point, or none.
  Cell* GetCell(float worldX, float worldY) const;
  bool WouldMetaCellBeOutOfBounds_OrOverNullCell(std::int32_t x, std::int32_t y, std::int32_t width,
                                                 std::int32_t height, OOBErrorTypeID errorType) const override;
  bool WouldMetaCellBeOutOfBounds_OrOverNullCell(std::int32_t x, std::int32_t y, const MatchObjectDefinition& size,
                                                 OOBErrorTypeID errorType) const;
  // Any entry of the rectangle is empty; the rectangle must lie inside the grid (entries outside count
  // as empty).
  bool WouldMetaCellBeOverNullCell(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) const;
  bool WouldMetaCellBeOverNullCell(std::int32_t x, std::int32_t y, const MatchObjectDefinition& size) const;
  void LockInBounds();
  const GridBounds& Bounds() const { return m_bounds; }
  const GridBounds& WideBounds() const { return m_boundsWideForOffGridObjects; }

  // Links and the outer ring.
  void SetCellDirectionalLinks(std::int32_t x, std::int32_t y);
  void SetAllCellDirectionalLinks();
  void SetCellDirectionalLinks_PlusNeighbors(std::int32_t x, std::int32_t y);
  // The first cell on each border position's line inward, walking the border clockwise from the
  // top-left; each cell once, in the order first found.
  std::vector<Cell*> GetOutterCellRing() const;
  void InitOutterRingDeadCells();
  Cell* GetFirstCellInLine(std::int32_t startX, std::int32_t startY, std::int32_t xDelta, std::int32_t yDelta) const;

  // Zones of the map.
  std::int32_t GetZoneIdFromCellCoordinates(std::int32_t x, std::int32_t y) const;
  // The lower-left world corner of a random cell of the zone; false (and (0, 0)) when the map has no
  // such zone or the zone has no cells.
  bool TryGetRandomPointInZone(std::int32_t zoneIndex, platform::Vector2& worldPoint) const;
  bool IsZoneUnfogged(std::int32_t zoneIndex) const;
  // A grid corner off the border: MapGridToWorld(i, j), i in [1, W-1], j in [1, H-1].
  platform::Vector2 GetRandomPointOnInternalGridJoint() const;

  // The ordinary fog group at a cell (NONE when clear, outside the grid or before the fog map exists).
  FogGroupID FogGroupAt(std::int32_t x, std::int32_t y) const override;

  // Board-wide properties.
  float CenterX() const { return m_bounds.center.x + WorldOffset.x; }
  float CenterY() const { return m_bounds.center.y + WorldOffset.y; }
  platform::Vector3 CentralParticleLocator() const { return {CenterX(), CenterY(), k_zForLevelParticles}; }
  bool HasDeadCells() const override { return !m_deadCells.empty(); }
  bool PlayObjectAppearAnimsOnLoad() const { return m_totalCellCount <= k_maxCellsForAppearAnimsOnLoad; }
  // "levelDyingParticles" + the count of living cells.
  std::string LevelDyingParticleKey() const;
  void TryAddLevelDyingVFX() override;
  void TryRemoveLevelDyingVFX() override;

  // The cell lists. Decoration cells are in none of them.
  const CellList& LivingCells() const { return m_livingCells; }
  const CellList& EmptyCells() const { return m_emptyCells; }
  const CellList& EmptyLivingCells() const { return m_emptyLivingCells; }
  const CellList& DeadCells() const { return m_deadCells; }
  const CellList& AllCells() const override { return m_allCells; }
  const CellList& OutterRingCells() const { return m_outterRingCells; }
  const CellList& OutterRingDeadCells() const { return m_outterRingDeadCells; }

  // --- Space queries ---

  // Whether no free place is left for an object of the definition: off-grid objects always fit; a
  // 1 x 1 object needs 3 usable empty living cells (locked keyholes do not count); a bigger one needs
  // W*H + 2 empty living cells and one free W x H rectangle of living cells without locked keyholes.
  // An unknown template name is never too full.
  bool BoardTooFullFor(const MatchObjectDefinition& definition) const;
  bool BoardTooFullFor(std::string_view prefabName) const;
  // Fewer than 6 (enemies stop breaking objects) or 4 (dragons stop harvesting) empty living cells.
  bool BoardTooFullForBeingToMakeNewObjects() const;
  bool BoardTooFullForBeingToHarvest() const;

  // Random cells of EmptyCells, EmptyLivingCells, or LivingCells (from the empty living ones first
  // when asked and there are any); none when the list is empty.
  Cell* GetRandomEmptyCell() const;
  Cell* GetRandomEmptyLivingCell() const;
  Cell* GetRandomLivingCell(PreferEmpty preferEmpty) const;
  // The cell under the world point, else the cell whose centre is nearest (x-major, first of equals,
  // decoration cells included); none on a board without cells.
  Cell* GetCellNear(float worldX, float worldY) const;
  Cell* GetCellNear(const platform::Vector2& worldPoint) const { return GetCellNear(worldPoint.x, worldPoint.y); }
  // max(x, W - x, y, H - y): the radius that takes a ring search from the cell to every edge.
  std::int32_t MaxCellCountToEdgeOfBoardFrom(const Cell& cell) const;
  // The cells on the square ring of that radius around the centre, clockwise from the top-left
  // corner (only the centre for a radius below 1); positions without a cell are left out.
  std::vector<Cell*> GetCellRing(const Cell& centre, std::int32_t radius) const;
  // A random free cell (not occupied, not decoration, not under relic fog, living unless dead cells
  // are allowed) on the rings around the cell nearest the point, up to the radius (below 0: the
  // whole board); none when there is none.
  Cell* GetEmptyCellNear(const platform::Vector2& worldPoint, std::int32_t searchCellRadius,
                         CellProximitySearchTypeID searchType, AllowDead allowDeadCells) const;
  // A random point on the sprite of such a cell; the given point when there is none.
  platform::Vector2 GetEmptyWorldPointNear(const platform::Vector2& worldPoint, std::int32_t searchCellRadius,
                                           CellProximitySearchTypeID searchType, AllowDead allowDeadCells) const;

  // The lower-left index, on one axis, of a rectangle of that size centred on grid coordinate g.
  static std::int32_t GetLowerLeftMetaCellCornerIndex(float centre, std::int32_t sizeInCells);
  // The W x H rectangle centred on the world point, pulled inside the grid; when it covers a position
  // without a cell (logged when asked), the nearest rectangle of that size on land, occupied or not.
  // None when no rectangle of that size fits the board.
  std::optional<MetaCell> GetMetaCell_CenteredOn(float worldX, float worldY, std::int32_t width, std::int32_t height,
                                                 ErrorIfOverNullCell errorIfOverNullCell) const;
  std::optional<MetaCell> GetMetaCell_CenteredOn(float worldX, float worldY, const DrawnObject& object,
                                                 ErrorIfOverNullCell errorIfOverNullCell) const;
  // The 1 x 1 rectangle under the screen centre (where level reward orbs are dropped).
  std::optional<MetaCell> GetClosestMetaCellToScreenCenter() const;
  // The rectangle with that lower-left cell, none when it leaves the grid or covers no cell somewhere.
  std::optional<MetaCell> GetMetaCell(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                      OOBErrorTypeID errorType) const;
  std::optional<MetaCell> GetMetaCell_WithLowerLeftIndex(std::int32_t x, std::int32_t y, std::int32_t width,
                                                         std::int32_t height, OOBErrorTypeID errorType) const;
  // The W x H rectangles whose lower-left corners lie on the ring of that radius around the anchor
  // rectangle (clockwise from the top-left) and that meet the allowances.
  std::vector<MetaCell> GetMetaCellRing(const Cell& anchor, std::int32_t anchorWidth, std::int32_t anchorHeight,
                                        AllowCenterOverlap allowOverlapOfCenter, std::int32_t radius,
                                        std::int32_t width, std::int32_t height, AllowOccupied allowOccupiedCells,
                                        AllowDead allowDeadCells, AllowSticky allowStickyCells) const;
  std::vector<MetaCell> GetMetaCellRing(const MetaCell& around, AllowCenterOverlap allowOverlapOfCenter,
                                        std::int32_t radius, std::int32_t width, std::int32_t height,
                                        AllowOccupied allowOccupiedCells, AllowDead allowDeadCells,
                                        AllowSticky allowStickyCells) const;
  // A random W x H rectangle from the rings around the inner rectangle at the cell nearest the
  // anchor point (a radius below 0 reaches every edge); none when there is none.
  std::optional<MetaCell> GetMetaCellNear(std::int32_t innerCellWidth, std::int32_t innerCellHeight,
                                          AllowCenterOverlap allowOverlapOfCenter, std::int32_t maxSearchCellRadius,
                                          std::int32_t width, std::int32_t height,
                                          CellProximitySearchTypeID searchType, const platform::Vector2& anchor,
                                          CellAdjacencySearchTypeID adjacencyPreference, AllowDead allowDeadCells,
                                          AllowOccupied allowOccupiedCells, AllowSticky allowStickyCells) const;
  // The same search for a free rectangle: around another rectangle, or around an inner size at a point.
  std::optional<MetaCell> GetEmptyMetaCellNear(const MetaCell& around, AllowCenterOverlap allowOverlapOfCenter,
                                               std::int32_t radius, std::int32_t width, std::int32_t height,
                                               CellProximitySearchTypeID searchType,
                                               CellAdjacencySearchTypeID adjacencyPreference,
                                               AllowDead allowDeadCells, AllowSticky allowStickyCells) const;
  std::optional<MetaCell> GetEmptyMetaCellNear(std::int32_t innerCellWidth, std::int32_t innerCellHeight,
                                               AllowCenterOverlap allowOverlapOfCenter, std::int32_t radius,
                                               std::int32_t width, std::int32_t height,
                                               CellProximitySearchTypeID searchType, const platform::Vector2& anchor,
                                               CellAdjacencySearchTypeID adjacencyPreference,
                                               AllowDead allowDeadCells, AllowSticky allowStickyCells) const;
  // The rectangles that share a row or column span with compareTo, in order.
  static std::vector<MetaCell> GetListWithRemovedNonAdjacentCells(const std::vector<MetaCell>& list,
                                                                  const MetaCell& compareTo);
  // The rectangles of the objects of exactly that definition (living cells, then dead ones when
  // allowed), each object once.
  std::vector<MetaCell> GetMetaCellsWithOccupantOfType(const MatchObjectDefinition& definition,
                                                       AllowDead allowDeadCells) const;
  // The rectangles of the objects of that chain; with a bias of 0 or more, those nearest to it in
  // chain position.
  std::vector<MetaCell> GetMetaCellsWithOccupantOfSameChainAs(std::string_view chainKey,
                                                              std::int32_t chainIndexToBiasToward,
                                                              AllowDead allowDeadCells) const;
  // Up to numToFind dead cells with dead land, nearest first; none on a board without dead cells.
  std::optional<std::vector<Cell*>> GetDeadCellsClosestTo(const platform::Vector2& worldPoint, std::int32_t numToFind,
                                                          DeadCellSearchID deadSearchType) const;
  // A random point on the border of the grid, jittered by up to the radius on each axis.
  platform::Vector2 GetRandomOffGridPosition(float randomRadius) const;
  // Files each off-grid object with the cell under it (each cell met is emptied first).
  void UpdateOffGridMatchLocations(const std::vector<DrawnObject*>& objects) const;

  // Land statistics: unhealed (dead cells and fogged land), healed (living unfogged cells) and fogged.
  void SetLandHealthStats(std::int32_t& unhealed, std::int32_t& healed, std::int32_t& fogged) const;
  std::int32_t GetHealedCellCount() const;
  std::int32_t GetInitialHealedCellCount() const { return _initialHealedCellCount; }
  // No dead cell left and every fog group still present covers premium land.
  bool IsAllLandHealed_ExcludingFoggedPremium() const;

  // The existing cells on the ring around a cell, a rectangle, or the rectangle with that lower-left
  // corner and size (left column, right column, the row below and the row above, corners included).
  void GetAdjacentCells(std::vector<Cell*>& result, const Cell& cell) const;
  void GetAdjacentCells(std::vector<Cell*>& result, const MetaCell& metaCell) const;
  void GetAdjacentCells(std::vector<Cell*>& result, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height) const;

  // --- Match detection ---

  // The looping tweens of the match previews of the board's objects, run as one pass (made on first
  // use; none after the board's teardown began).
  TweenBatch* PreviewTweens();
  const TweenBatch* PreviewTweensIfAny() const { return m_previewTweens.get(); }

  // --- Selection, dragging and dropping ---

  // --- Saving and loading ---

  // Restores the saved objects of the record being loaded, each under its own guard (a failure is
  // reported and the next one loads). A saved key standing on its locked keyhole becomes the keyhole's
  // silhouette again instead of an object.
  void LoadFromSave_EntitiesLayer();
  void LoadFromSave_EntitiesLayer_SingleEntity(SaveData_DrawnObject& saveData);

 protected:
  void OnDestroy() override;

 private:
  std::unique_ptr<TweenBatch> m_previewTweens;
  bool m_tearingDown = false;
  // "(x, y)", as board log lines write a grid position.
  static std::string PositionText(std::int32_t x, std::int32_t y);
  friend class Cell;

  std::size_t IndexOf(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_heightInCells) + static_cast<std::size_t>(y);
  }
  // Takes a cell that leaves the board out of the grid, every list and its neighbours' links.
  void ForgetCell(Cell& cell) override;
  // Copies the links of the cell at (x, y) into the occupant grid; the second form those of the
  // cell and of the cells beside it (whose links the grid checks against the cell at (x, y)).
  void MirrorLinks(std::int32_t x, std::int32_t y) override;
  void MirrorLinksAround(std::int32_t x, std::int32_t y);
  // The cell lists kept in step with a cell's occupant and life.
  void CellOccupied(Cell& cell) override;
  void CellVacated(Cell& cell, bool dead) override;
  void CellRevived(Cell& cell) override;
  void CellRevivedEmpty(Cell& cell) override;
  bool NoLivingCellLeft() const override { return m_livingCells.empty(); }
  bool IsArcadiaLevel() const;
  void LoadCellFromMapData_Death(const TiledTile& tile, std::int32_t x, std::int32_t y);
  void LoadCellFromMapData_Entities(const TiledTile& tile, std::int32_t x, std::int32_t y);
  // Creates the map's object of that definition on the rectangle (a fresh map object, untracked).
  void CreateMapEntity(const std::shared_ptr<MatchObjectDefinition>& definition, const MetaCell& metaCell);

  std::int32_t m_totalCellCount = 0;
  GridBounds m_bounds;
  GridBounds m_boundsWideForOffGridObjects;
  std::shared_ptr<const MapData> m_mapData;
  platform::Handle<platform::GameObject> m_inWorldUIRoot;
  std::shared_ptr<BoardLevel> m_level;
  // The save record being loaded, during LoadNewBoard only.
  const BoardLoadSource* m_loadSource = nullptr;
  CellFlagGrid m_cellsThatHadSaveDataWithLastLoad;
  std::unique_ptr<FogMap> m_fogMap;
  std::unique_ptr<FogMap> m_relicFogMap;
  bool m_cameraLocationFoundInMapFile = false;

  // --- Space queries: internals ---

  // The healed-cell count taken when the board was finished.
  std::int32_t _initialHealedCellCount = 0;
  // The ring filters: occupied, decoration, dead and relic-fogged cells leave the list.
  static void RemoveOccupiedCells(std::vector<Cell*>& cells);
  static void RemoveDecorationCells(std::vector<Cell*>& cells);
  static void RemoveDeadCells(std::vector<Cell*>& cells);
  void RemoveTempRelicFogCells(std::vector<Cell*>& cells) const;
  void TryAddValidCell(std::vector<Cell*>& result, std::int32_t x, std::int32_t y) const;

  // --- Match detection: internals ---

  // --- Saving and loading: internals ---

  CellList m_livingCells{1u << 0};
  CellList m_emptyCells{1u << 1};
  CellList m_emptyLivingCells{1u << 2};
  CellList m_deadCells{1u << 3};
  CellList m_allCells{1u << 4};
  CellList m_outterRingCells{1u << 5};
  CellList m_outterRingDeadCells{1u << 6};
};

}  // namespace ashvale
