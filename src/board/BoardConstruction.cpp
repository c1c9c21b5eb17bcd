// Board construction from a level map and the level's save record, the board's save record, fog
// opening during play and additive land.

#include <chrono>
#include <stdexcept>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardLevel.h"
#include "board/CloudDungeon.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DeadLevel.h"
#include "board/DrawnObject.h"
#include "board/FogServices.h"
#include "board/MapData.h"
#include "board/MetaCell.h"
#include "board/TiledTile.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Used by SetCameraPositionIfNecessary when a 4x3 screen has no positive zoom override of its own.
constexpr float kStartZoomMultiplierIf4x3 = 1.267f;

// A failure while loading one map tile, reported with the Entities layer's message.
class MapTileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// LoadNewBoard

void Board::LoadNewBoard(std::shared_ptr<BoardLevel> level, std::shared_ptr<const MapData> map,
                         const BoardLoadSource* save) {
  // Tested before any member changes, so a refused call leaves the present board as it was.
  if (!level || !map) {
    platform::EngineLog::LogError("A board needs a level and a map to be built.");
    return;
  }
  m_level = std::move(level);
  // The save record is read during this call only.
  struct LoadSourceScope {
    // A reference to the member pointer, so the destructor clears m_loadSource itself on every way
    // out, an exception included. Otherwise the board would keep a pointer to a record the caller
    // may already have destroyed.
    const BoardLoadSource*& source;
    ~LoadSourceScope() { source = nullptr; }
  } scope{m_loadSource};
  m_loadSource = save;
  m_cameraLocationFoundInMapFile = false;
  // The layer passes below only count up or down from here, so a second load would add to the old
  // totals without this reset.
  TotalGroundCells = 0;
  TotalLivingCells = 0;
  LevelEggPrefabNames.clear();
  // Both are dropped before anything is loaded, because the loading code reads a null fog map as
  // "no such fog". A relic map left from an earlier level would hold back entities on a level that
  // has none.
  m_fogMap.reset();
  m_relicFogMap.reset();

  SetMapData(map);  // W x H, the cell count and an empty cell array
  SetUpGridCoordinateSystem();
  // Needs the grid size set by SetMapData, and must come before the fog maps, which take the
  // resulting grid of saved cells.
  SurveySavedCells();

  const SaveData_FogMap* savedFog = nullptr;
  const SaveData_FogMap* savedRelicFog = nullptr;
  // Static because savedFog and savedRelicFog keep its address; it is built once, on the first
  // load.
  static const SaveData_FogMap kNoSavedFog = [] {
    SaveData_FogMap record;
    record.m_hasMap = false;
    return record;
  }();
  // Without a save both pointers stay null, which tells a new game apart from a save that merely
  // lacks fog data.
  if (save) {
    // A save without a fog record restores as fully opened fog: nothing the player opened closes again,
    // and new land still brings its fog.
    savedFog = save->board.m_fogMapData ? &*save->board.m_fogMapData : &kNoSavedFog;
    savedRelicFog = save->board.m_relicFogMapData ? &*save->board.m_relicFogMapData : &kNoSavedFog;
  }
  const std::vector<std::shared_ptr<FogGoal>> fogGoals = Context().Fog().FogGoals();
  m_fogMap = std::make_unique<FogMap>(map, FogMapKind::Fog, m_cellsThatHadSaveDataWithLastLoad, savedFog,
                                      FogMap::GetFogGoals(fogGoals, FogMapKind::Fog));
  m_fogMap->FinishInitialization(*this);
  if (IsArcadiaLevel()) {
    m_relicFogMap = std::make_unique<FogMap>(map, FogMapKind::Relic, m_cellsThatHadSaveDataWithLastLoad, savedRelicFog,
                                             FogMap::GetFogGoals(fogGoals, FogMapKind::Relic));
    m_relicFogMap->FinishInitialization(*this);
    m_relicFogMap->UpdateVisualStateOfAllFog();
  }

  // Land comes first because dead land and saved records both look up an existing cell. Saved
  // cells are not skipped: this pass makes their land from the map, and the record is applied to
  // it afterwards.
  LoadBoardLayerFromData(MapTileLayerID::Ground, SkipSavedCells::No);
  LockInBounds();
  m_level->SetCameraBounds(m_bounds);
  // Records go in before the map's Death layer, which then passes over every recorded cell. Land
  // the player has healed is therefore not filled with death again by its map tile.
  if (save) LoadFromSave_DeathLayer();
  LoadBoardLayerFromData(MapTileLayerID::Death, SkipSavedCells::Yes);
  // Reads the map alone, so eggs under fog or on saved cells are listed too, although the Entities
  // pass does not create them.
  GatherEggDataFromMapEntitiesLayer();
  if (save) LoadFromSave_EntitiesLayer();
  LoadBoardLayerFromData(MapTileLayerID::Entities, SkipSavedCells::Yes);
  RemoveLockedKeyholesFromEmptyLists();
  m_fogMap->SetVisibilityOfFogUI();
  if (m_relicFogMap) m_relicFogMap->SetVisibilityOfFogUI();
  FinishBoardCreation();
  std::int32_t unhealed = 0;
  std::int32_t fogged = 0;
  SetLandHealthStats(unhealed, _initialHealedCellCount, fogged);
}

bool Board::IsArcadiaLevel() const {
  return m_level && m_level->LevelId() == k_arcadiaLevelId;
}

void Board::SurveySavedCells() {
  // Made anew even without a save, so the loaders can query it without a test and find no cell
  // marked.
  m_cellsThatHadSaveDataWithLastLoad = CellFlagGrid(m_widthInCells, m_heightInCells);
  if (!m_loadSource) return;
  // Records outside the grid (the map got smaller) are ignored.
  for (const SaveData_Cell& record : m_loadSource->board.m_cellsData)
    m_cellsThatHadSaveDataWithLastLoad.Set(record.m_xIndex, record.m_yIndex, true);
}

// Walks one layer of the board's own map column by column. A tile is counted first and only then
// filtered by save record and fog, so the totals describe the whole map: 10 Ground tiles and 3
// Death tiles give TotalGroundCells 10 and TotalLivingCells 7, however many of them are fogged.
void Board::LoadBoardLayerFromData(MapTileLayerID layer, SkipSavedCells skip) {
  if (!m_mapData) return;
  const TileLayer* tiles = m_mapData->GetLayer(layer);
  if (!tiles) return;
  for (std::int32_t x = 0; x < m_mapData->m_widthInCells; ++x) {
    for (std::int32_t y = 0; y < m_mapData->m_heightInCells; ++y) {
      const TiledTile* tile = tiles->At(x, y);
      if (tile && layer == MapTileLayerID::Ground) {
        ++TotalGroundCells;
        ++TotalLivingCells;
      } else if (tile && layer == MapTileLayerID::Death) {
        --TotalLivingCells;
      }
      // The save record already decides what this cell holds; loading the map tile too would bring
      // back what the player removed or changed.
      if (skip == SkipSavedCells::Yes && m_cellsThatHadSaveDataWithLastLoad.At(x, y)) continue;
      if (Fog_ShouldLoadCell(layer, x, y)) {
        // Under the realm's relic fog only the land is made.
        if (m_relicFogMap && layer != MapTileLayerID::Ground && !m_relicFogMap->IsClearAt(x, y)) continue;
        // Empty tiles are passed on as well, since an empty Ground tile has to lower the cell
        // count.
        LoadCellFromMapData(tile, x, y, layer);
      }
      // Land under the realm's fog is shown as decoration until the fog opens.
      if (layer == MapTileLayerID::Ground && tile && IsArcadiaFogAt(x, y)) CreateCell(*tile, x, y, CellDecor::Force);
    }
  }
}

bool Board::Fog_ShouldLoadCell(MapTileLayerID layer, std::int32_t x, std::int32_t y) const {
  // Fog layers can't wait for fog to clear; the other layers load only where the main fog is
  // clear, or everywhere if there is no fog map. Relic fog is tested separately by the caller.
  if (layer == MapTileLayerID::Fog || layer == MapTileLayerID::RelicFog) return true;
  return !m_fogMap || m_fogMap->IsClearAt(x, y);
}

bool Board::IsArcadiaFogAt(std::int32_t x, std::int32_t y) const {
  if (!IsArcadiaLevel()) return false;
  // Once a relic map exists it alone decides, and the main fog is not asked.
  if (m_relicFogMap) return m_relicFogMap->FoggedAt(x, y);
  return m_fogMap && m_fogMap->FoggedAt(x, y);
}

bool Board::IsRelicFogAt(std::int32_t x, std::int32_t y) const {
  return m_relicFogMap && !m_relicFogMap->IsClearAt(x, y);
}

void Board::LoadCellFromMapData(std::int32_t x, std::int32_t y, MapTileLayerID layer) {
  // With no map the tile is null and takes the same path as an empty place in the layer.
  LoadCellFromMapData(m_mapData ? m_mapData->GetTile(layer, x, y) : nullptr, x, y, layer);
}

void Board::LoadCellFromMapData(const TiledTile* tile, std::int32_t x, std::int32_t y, MapTileLayerID layer) {
  if (!tile) {
    // The count starts at width times height, so each empty Ground place loaded takes one off: a 4
    // x 3 map with 2 clear empty places ends at 10. Empty places in other layers change nothing.
    if (layer == MapTileLayerID::Ground) --m_totalCellCount;
    return;
  }
  switch (layer) {
    case MapTileLayerID::Ground:
      CreateCell(*tile, x, y, CellDecor::FromTile);
      break;
    case MapTileLayerID::Death:
      LoadCellFromMapData_Death(*tile, x, y);
      break;
    case MapTileLayerID::Entities:
      LoadCellFromMapData_Entities(*tile, x, y);
      break;
    default:
      break;
  }
}

void Board::LoadCellFromMapData_Death(const TiledTile& tile, std::int32_t x, std::int32_t y) {
  // This tile only marks a camera position. It is handled before the cell lookup, so it may stand
  // where there is no land, and it puts no death there. The flag keeps
  // SetCameraPositionIfNecessary from moving the camera to the middle of the board.
  if (tile.IsStartingCameraLocation) {
    const platform::Vector2 corner = MapGridToWorld(static_cast<float>(x), static_cast<float>(y));
    if (m_level) m_level->CameraCenterAt(corner.x, corner.y);
    m_cameraLocationFoundInMapFile = true;
    return;
  }
  Cell* cell = GetCell(x, y);
  if (!cell) {
    // Dead land needs land: a map with a Death tile over no Ground tile is broken there.
    platform::EngineLog::LogError("Level map '" + (m_mapData ? m_mapData->m_mapName : std::string()) +
                                  "', layer 'Death': the tile at " + PositionText(x, y) +
                                  " has no land under it and is not loaded.");
    return;
  }
  Component_FilledWithDeath* death = AddDeathComponentToCell(*cell);
  death->InitDeadLevel(tile.DeadLevelValue, cell->gameObject(), RevivalScore::Give);
}

void Board::LoadCellFromMapData_Entities(const TiledTile& tile, std::int32_t x, std::int32_t y) {
  try {
    if (tile.PrefabName.empty()) return;
    std::shared_ptr<MatchObjectDefinition> definition = Context().Definitions()[tile.PrefabName];
    // Caught at the end of this method, so one unknown name is recorded with its tile and level
    // while the rest of the layer goes on loading.
    if (!definition) throw MapTileError("no object definition is named '" + tile.PrefabName + "'");
    // On a level completed before, the object's win proxy takes its place. If the proxy's name has
    // no definition, the original object is kept.
    if (m_level && m_level->EverCompleted() && !definition->_winProxyPrefabRef.empty()) {
      if (auto proxy = Context().Definitions()[definition->_winProxyPrefabRef]) definition = proxy;
    }
    const MetaCell metaCell(*this, x, y, *definition);
    // A keyhole tile at the same position turns the entity into what the keyhole asks for: the
    // definition and the fog group go to the cell, and the object itself is not created on the
    // board.
    if (const TiledTile* key = m_mapData ? m_mapData->Keyholes.At(x, y) : nullptr) {
      CloudDungeon::MakeCellKeyhole(metaCell, key->FogGroup, definition);
      return;
    }
    CreateMapEntity(definition, metaCell);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(
        error, TextFormat::Format("Error loading tile '{0}' from Entities layer in level: {1} (tile GID: {2})",
                                  {tile.PrefabName, m_level ? m_level->LevelId() : std::string(), tile.ID}));
  }
}

void Board::CreateMapEntity(const std::shared_ptr<MatchObjectDefinition>& definition, const MetaCell& metaCell) {
  const auto started = std::chrono::steady_clock::now();
  DrawnObject* object = DrawnObject::CreateInMetaCell(*this, *definition, metaCell, MatchObjectDefinition::IsLevelLoad::Yes,
                                                     ItemSource::Untracked,
                                                     MatchObjectDefinition::FromFreshMapData::Yes);
  // Creation may yield no object, hence the test. Objects placed by the map give up the immunity
  // flag here, whatever creation set it to.
  if (object) object->MakeImmuneToDeathOnCreation = false;
  if (DEBUG::PrintObjectCreationTimes) {
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    platform::EngineLog::Log(std::to_string(took.count()) + " to create [" + definition->PrefabName + "]");
  }
}

// ---------------------------------------------------------------------------------------------
// Saved dead land, keyholes and eggs

void Board::LoadFromSave_DeathLayer() {
  if (!m_loadSource) return;
  for (const SaveData_Cell& record : m_loadSource->board.m_cellsData) {
    // A record may lie outside a map that got smaller, or where no land was made. The null-cell
    // check covers the second case, so the cell below can be used without another test.
    if (!InBounds(record.m_xIndex, record.m_yIndex, NullCellCheck::Check)) continue;
    Cell* cell = GetCell(record.m_xIndex, record.m_yIndex);
    cell->InitFromLoadedData(record);
    const TiledTile* deathTile = m_mapData->Death.At(record.m_xIndex, record.m_yIndex);
    // The record restores the cell's present state, while the original level still comes from the
    // map tile. The death component is read only after Dead() has confirmed that the cell is dead.
    if (deathTile && cell->Dead()) cell->DeathComponent()->SetOriginalDeadLevelValue(deathTile->DeadLevelValue);
  }
  if (DEBUG::PrintSaveLoadMessages)
    platform::EngineLog::Log("Death Cell Data Loaded from: " + m_loadSource->saveFileName);
}

void Board::GatherEggDataFromMapEntitiesLayer() {
  if (!m_mapData) return;
  for (std::int32_t x = 0; x < m_mapData->m_widthInCells; ++x) {
    for (std::int32_t y = 0; y < m_mapData->m_heightInCells; ++y) {
      const TiledTile* tile = m_mapData->Entities.At(x, y);
      if (!tile || tile->PrefabName.empty()) continue;
      const auto definition = Context().Definitions()[tile->PrefabName];
      // The egg flag alone is not enough; the definition must also belong to the Eggs category.
      if (definition && definition->IsEgg && definition->HasCategories() && definition->HasCategory(CategoryID::Eggs))
        CatalogLevelEgg(tile->PrefabName);
    }
  }
}

void Board::CatalogLevelEgg(const std::string& prefabName) {
  // Keeps names unique in the order first found: tiles A, B, A give A, B. The linear search suits
  // a short list.
  if (std::find(LevelEggPrefabNames.begin(), LevelEggPrefabNames.end(), prefabName) == LevelEggPrefabNames.end())
    LevelEggPrefabNames.push_back(prefabName);
}

// ---------------------------------------------------------------------------------------------
// Camera start

void Board::SetCameraPositionIfNecessary() {
  // A board restored from a save keeps its camera untouched. m_loadSource is cleared when
  // LoadNewBoard ends, so this test can recognise a save only while that call is running.
  if (!m_level || m_loadSource) return;
  // The level's own start position wins over a marker in the map, and the middle of the board is
  // the last resort. The z value is the zoom.
  if (const auto start = m_level->StartCameraVars()) {
    m_level->CameraCenterAt(start->x, start->y);
    float zoom = start->z;
    if (m_level->IsAspect4x3Screen()) {
      const float override4x3 = m_level->StartZoom4x3Override();
      // A positive override is used as it stands, without the multiplier. With an override of 0, a
      // start zoom of 4 becomes 4 x 1.267 = 5.068.
      zoom = override4x3 > 0.0f ? override4x3 : zoom * kStartZoomMultiplierIf4x3;
    }
    m_level->SetCameraZoom(zoom);
    return;
  }
  // The marker already centred the camera while the Death layer was loading, so that layer must be
  // loaded before this runs.
  if (m_cameraLocationFoundInMapFile) return;
  const platform::Vector2 origin = MapGridToWorld(0.0f, 0.0f);
  m_level->CameraCenterAt(origin.x + m_bounds.center.x + WorldOffset.x, origin.y + m_bounds.center.y + WorldOffset.y);
}

// ---------------------------------------------------------------------------------------------
// Saving

SaveData_Board Board::GetSaveDataObject() const {
  // Places without a cell get no record. That matters on the next load: a record makes the loader
  // ignore the map's Death and Entities tiles there, while a place without one is still filled
  // from the map.
  SaveData_Board record;
  for (std::int32_t x = 0; x < m_widthInCells; ++x)
    for (std::int32_t y = 0; y < m_heightInCells; ++y)
      if (const Cell* cell = GetCell(x, y)) record.m_cellsData.push_back(cell->GetSaveDataObject());
  if (m_fogMap) record.m_fogMapData = m_fogMap->GetSaveDataObject();
  if (IsArcadiaLevel() && m_relicFogMap) record.m_relicFogMapData = m_relicFogMap->GetSaveDataObject();
  return record;
}

// ---------------------------------------------------------------------------------------------
// Fog opening during play and additive land

std::optional<std::vector<IntCoordinate2D>> Board::Fog_PreLoadCellEntity_GetDependentCellCoords(std::int32_t x,
                                                                                                std::int32_t y) const {
  // Lists the other cells an object needs besides its anchor at x, y. The result is empty
  // (nullopt) when there is nothing to wait for, such as no object or a single-cell one, and also
  // when the object would not fit.
  const TiledTile* tile = m_mapData ? m_mapData->Entities.At(x, y) : nullptr;
  if (!tile || tile->PrefabName.empty()) return std::nullopt;
  const auto definition = Context().Definitions()[tile->PrefabName];
  if (!definition || !definition->RequiresCellPlacement || definition->AreaInTiles() <= 1) return std::nullopt;
  std::vector<IntCoordinate2D> cells;
  for (std::int32_t i = 0; i < definition->WidthInTiles; ++i) {
    for (std::int32_t j = 0; j < definition->HeightInTiles; ++j) {
      // The anchor is left out. A 2 x 2 object at (3, 4) gives (3, 5), (4, 4) and (4, 5).
      if (i == 0 && j == 0) continue;
      // One cell outside the board discards the whole list, never returning a partial one.
      if (!InBounds(x + i, y + j)) return std::nullopt;
      cells.emplace_back(x + i, y + j);
    }
  }
  return cells;
}

void Board::LoadCellDuringGameplay_Unfogged(std::int32_t x, std::int32_t y) {
  // Same order as the full load, since the Death tile needs the cell made by the Ground tile. The
  // land totals are left alone here: LoadBoardLayerFromData counted these tiles when the level was
  // built, fogged or not.
  LoadCellFromMapData(x, y, MapTileLayerID::Ground);
  LoadCellFromMapData(x, y, MapTileLayerID::Death);
  LoadCellFromMapData(x, y, MapTileLayerID::Entities);
  // Comes after the land exists, and includes the neighbours because their links to this place
  // change as well.
  SetCellDirectionalLinks_PlusNeighbors(x, y);
  if (m_level) m_level->PlayCellAppears(x, y);
}

void Board::AdditivelyAddBoardLayerFromData(MapTileLayerID layer, const MapData& map) {
  // The added map shares the board's coordinates from (0, 0), so neither side may exceed the grid.
  // On a 40 x 40 board a 41 x 10 map is refused whole, before any cell is touched.
  if (map.m_widthInCells > m_widthInCells || map.m_heightInCells > m_heightInCells) {
    platform::EngineLog::LogError("Level map '" + map.m_mapName + "', layer '" +
                                  std::string(MapTileLayerIDName(layer)) + "': the added map is " +
                                  std::to_string(map.m_widthInCells) + " x " + std::to_string(map.m_heightInCells) +
                                  " cells, larger than the board (" + std::to_string(m_widthInCells) + " x " +
                                  std::to_string(m_heightInCells) + "); nothing is added.");
    return;
  }
  const TileLayer* tiles = map.GetLayer(layer);
  if (!tiles) return;
  // Tiles come from the added map, not from m_mapData, and places still under the main fog are
  // passed over.
  for (std::int32_t x = 0; x < map.m_widthInCells; ++x)
    for (std::int32_t y = 0; y < map.m_heightInCells; ++y)
      if (Fog_ShouldLoadCell(layer, x, y)) LoadCellFromMapData(tiles->At(x, y), x, y, layer);
}

// ---------------------------------------------------------------------------------------------
// Diagnostics

void Board::LogTotalDeadTilePoints() const {
  // Summed in 64 bits so that many cells with high HP don't overflow; cells lacking a component or
  // level add nothing.
  std::int64_t total = 0;
  for (const Cell* cell : m_deadCells) {
    const Component_FilledWithDeath* death = cell->DeathComponent();
    const ashvale::DeadLevel* level = death ? death->DeadLevel() : nullptr;
    if (level) total += level->HP();
  }
  platform::EngineLog::Log("Death Count: " + std::to_string(total));
}

void Board::DEBUG_DumpKeyholeState() const {
  try {
    for (const Cell* cell : m_allCells) {
      // Only locked keyholes without a silhouette object are reported, one record for each.
      if (!cell->IsLockedKeyhole() || cell->KeyObjectSilhoutte) continue;
      ErrorKeys keys{{"cell", cell->ToString()}};
      keys.emplace("prefab_name", cell->KeyObjectDefinition ? cell->KeyObjectDefinition->PrefabName : "none");
      ErrorReporting::RecordException("KeyholeException", "A locked keyhole was loaded with no object as silhouette.",
                                      keys);
    }
  } catch (const std::exception& error) {
    // A failure while gathering or reporting is recorded too and goes no further, so this
    // diagnostic can't interrupt its caller with a standard exception.
    ErrorReporting::RecordException(error);
  }
}

}  // namespace ashvale
