/*
 * Keeps one fog group per cell in a flat grid and ties each group to the area object that shows
 * and clears it. The constructor fills the grid, either from the map's fog layer or from a save
 * reconciled with the current map. FinishInitialization must follow, because making areas needs
 * the board; it creates the fog objects, then settles the areas. JoinFogArea makes a group's area
 * on its first cell and adds later cells to it. Areas act on the map through the forwarding
 * functions at the end, which change the same grid and area table that the lookups read.
 */
#include "board/FogMap.h"

#include <algorithm>

#include "board/BaseFogArea.h"
#include "board/BoardContext.h"
#include "board/BoardGrid.h"
#include "board/BoardLevel.h"
#include "board/BoardPrefabs.h"
#include "board/Cell.h"
#include "board/CellList.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/FogMapCalls.h"
#include "board/FogServices.h"
#include "board/MapData.h"
#include "board/TiledTile.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// The map pointer must not be null: m_map is a reference into it, and width and height are read
// through that reference. Holding the shared pointer keeps the reference valid for the life of the
// fog map.
FogMap::FogMap(std::shared_ptr<const MapData> map, FogMapKind kind, const CellFlagGrid& cellsWithSaveData,
               const SaveData_FogMap* saved, FogGoalTable fogGoals)
    : m_mapData(std::move(map)),
      m_map(*m_mapData),
      m_kind(kind),
      m_width(m_map.m_widthInCells),
      m_height(m_map.m_heightInCells),
      m_levelFogGoals(std::move(fogGoals)) {
  // Every cell starts clear, so the fill steps below need to write just the cells that have fog.
  // The layout is x-major: with a height of 10, cell (2, 3) is at index 2 * 10 + 3 = 23.
  m_fogMap.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), FogGroupID::NONE);
  if (saved) {
    RestoreFromSave(cellsWithSaveData, *saved);
  } else {
    BuildFromMap();
  }
}

void FogMap::BuildFromMap() {
  const TileLayer& layer = m_kind == FogMapKind::Relic ? m_map.RelicFog : m_map.Fog;
  for (std::int32_t x = 0; x < m_width; ++x)
    for (std::int32_t y = 0; y < m_height; ++y)
      if (const TiledTile* tile = layer.At(x, y)) m_fogMap[Index(x, y)] = tile->FogGroup;
  m_totalFog = m_width * m_height;
}

// Reconciles in a fixed order: copy the save, drop fog the map lost, add fog on new land, then
// fill positions outside the land. The last step depends on which groups the earlier ones left in
// the grid.
void FogMap::RestoreFromSave(const CellFlagGrid& cellsWithSaveData, const SaveData_FogMap& saved) {
  // The saved grid, fitted to the board: a map that changed size since the save never indexes past
  // either grid.
  const auto& columns = saved.m_fogGroupIDMap;
  for (std::int32_t x = 0; x < m_width && static_cast<std::size_t>(x) < columns.size(); ++x) {
    const auto& cells = columns[static_cast<std::size_t>(x)];
    for (std::int32_t y = 0; y < m_height && static_cast<std::size_t>(y) < cells.size(); ++y)
      m_fogMap[Index(x, y)] = cells[static_cast<std::size_t>(y)];
  }
  m_totalFog = 0;

  const TileLayer& layer = m_kind == FogMapKind::Relic ? m_map.RelicFog : m_map.Fog;
  // Fog that the updated map no longer has goes.
  for (std::int32_t x = 0; x < m_width; ++x) {
    for (std::int32_t y = 0; y < m_height; ++y) {
      // A cell that has fog in both the save and the map keeps its saved group, even if the map
      // now names another one. Each fogged cell is counted first and taken off again if its fog is
      // dropped.
      FogGroupID& group = m_fogMap[Index(x, y)];
      if (group != FogGroupID::NONE) ++m_totalFog;
      const TiledTile* tile = layer.At(x, y);
      if ((!tile || tile->FogGroup == FogGroupID::NONE) && group != FogGroupID::NONE) {
        group = FogGroupID::NONE;
        --m_totalFog;
      }
    }
  }
  // New land (a Ground tile the save does not know) arrives with its fog.
  for (std::int32_t x = 0; x < m_width; ++x) {
    for (std::int32_t y = 0; y < m_height; ++y) {
      // A cell with save data is left alone here, so land whose fog the player has opened stays
      // clear although the map layer still has a fog tile there.
      if (cellsWithSaveData.At(x, y) || !m_map.Ground.At(x, y)) continue;
      FogGroupID& group = m_fogMap[Index(x, y)];
      if (const TiledTile* tile = layer.At(x, y)) {
        if (group != tile->FogGroup) {
          group = tile->FogGroup;
          ++m_totalFog;
        }
      } else {
        // No count changes here, since the first pass has already cleared and discounted any cell
        // without a fog tile.
        group = FogGroupID::NONE;
      }
    }
  }
  // Positions outside the land take only fog of groups that still fog something.
  const std::set<FogGroupID> stillFogged = FoggedGroups();
  for (std::int32_t x = 0; x < m_width; ++x) {
    for (std::int32_t y = 0; y < m_height; ++y) {
      if (cellsWithSaveData.At(x, y) || m_map.Ground.At(x, y)) continue;
      const TiledTile* tile = m_map.Fog.At(x, y);
      if (!tile || tile->FogGroup == FogGroupID::NONE) continue;
      FogGroupID& group = m_fogMap[Index(x, y)];
      if (tile->FogGroup == group || stillFogged.count(tile->FogGroup) == 0) continue;
      // The total rises just for a cell that was clear; swapping one group for another leaves the
      // number of fogged cells as it was.
      if (group == FogGroupID::NONE) ++m_totalFog;
      group = tile->FogGroup;
    }
  }
}

std::set<FogGroupID> FogMap::FoggedGroups() const {
  std::set<FogGroupID> groups;
  for (const FogGroupID group : m_fogMap)
    if (group != FogGroupID::NONE) groups.insert(group);
  return groups;
}

std::int32_t FogMap::CountAliveFoggedCells() const {
  std::int32_t count = 0;
  for (std::int32_t x = 0; x < m_width; ++x)
    for (std::int32_t y = 0; y < m_height; ++y)
      if (FoggedAt(x, y) && m_map.Ground.At(x, y) && !m_map.Death.At(x, y)) ++count;
  return count;
}

// The outer vector is x and the inner one y, the same shape RestoreFromSave reads back. Both must
// change together.
SaveData_FogMap FogMap::GetSaveDataObject() const {
  std::vector<std::vector<FogGroupID>> columns(static_cast<std::size_t>(m_width));
  for (std::int32_t x = 0; x < m_width; ++x) {
    auto& cells = columns[static_cast<std::size_t>(x)];
    cells.reserve(static_cast<std::size_t>(m_height));
    for (std::int32_t y = 0; y < m_height; ++y) cells.push_back(m_fogMap[Index(x, y)]);
  }
  return SaveData_FogMap(std::move(columns));
}

// ---------------------------------------------------------------------------------------------
// Fog objects and fog areas

namespace {

// An inclusive range test on the enum values, so a group added to the enum between these two ends
// counts as a cloud-dungeon group. IsRelicGroup works the same way.
bool IsCloudDungeonGroup(FogGroupID group) {
  return group >= FogGroupID::Key_A && group <= FogGroupID::Key_O;
}

bool IsRelicGroup(FogGroupID group) {
  return group >= FogGroupID::Relic_Fog_A && group <= FogGroupID::Relic_Fog_Z3;
}

}  // namespace

FogGoalTable FogMap::GetFogGoals(const std::vector<std::shared_ptr<FogGoal>>& levelFogGoals, FogMapKind kind) {
  FogGoalTable goals("m_levelFogGoals", "FogMap");
  for (const auto& goal : levelFogGoals) {
    if (!goal || goal->FogGoalGroup() == FogGroupID::NONE) continue;
    // Keeps a goal when both sides agree: a relic group for the relic map, or another group for
    // the ordinary map. Each goal with a group therefore belongs to exactly one of the two kinds.
    if (IsRelicGroup(goal->FogGoalGroup()) != (kind == FogMapKind::Relic)) continue;
    // The goal loader refuses a second goal of a group; the first one stands.
    if (!goals.ContainsKey(goal->FogGoalGroup())) goals.Add(goal->FogGoalGroup(), goal);
  }
  return goals;
}

FogMap::~FogMap() {
  DetachAreas();
}

// Areas hold on to the map they were made with, so the destructor calls this to keep them from
// using it after it is gone. Handles whose area no longer exists yield null and are skipped.
void FogMap::DetachAreas() {
  for (const auto& [group, handle] : m_fogAreas)
    if (BaseFogArea* area = handle.Get()) area->ForgetFogMap();
}

// Returns shared ownership, so a caller can keep the goal beyond the map. FogGoalOf hands out a
// raw pointer from this result, which stays valid because the table still holds the goal.
std::shared_ptr<FogGoal> FogMap::FogGoalShared(FogGroupID group) const {
  const auto* found = m_levelFogGoals.Find(group);
  return found ? *found : nullptr;
}

FogGoalKind FogMap::GetFogGoalId(FogGroupID group) const {
  // The group alone decides this case, so a cloud-dungeon group has its kind even without a goal
  // in the table.
  if (IsCloudDungeonGroup(group)) return FogGoalKind::CloudDungeon;
  const FogGoal* goal = FogGoalOf(group);
  return goal ? goal->FogGoalType() : FogGoalKind::None;
}

std::string_view FogMap::FogObjectTemplate(FogGoalKind kind) {
  switch (kind) {
    case FogGoalKind::DragonPower:
      return "Fog_Purple";
    case FogGoalKind::PremiumLand:
    case FogGoalKind::PremiumLand2:
    case FogGoalKind::PremiumLand3:
      return "Fog_Gold";
    case FogGoalKind::CloudDungeon:
      return "Fog_Cloud_Dungeon";
    case FogGoalKind::ArcanePower:
      return "ArcaneFog";
    case FogGoalKind::RelicDiscovery:
      return "RelicFog";
    default:
      return {};
  }
}

// The order of the tests matters: inside a dragon house every group gets that template, and the
// level is looked at just for groups that are neither cloud-dungeon nor relic.
std::string_view FogMap::GetFogAreaPrefab(FogGroupID group) const {
  if (Context().Game().InADragonHouseArea()) return k_dragonHouseFogAreaTemplate;
  if (IsCloudDungeonGroup(group)) return k_cloudDungeonFogAreaTemplate;
  if (IsRelicGroup(group)) return k_relicFogAreaTemplate;
  if (m_board && m_board->Level() && m_board->Level()->LevelId() == BoardGrid::k_arcadiaLevelId)
    return k_arcaneFogAreaTemplate;
  return k_fogAreaTemplate;
}

const BoardContext& FogMap::Context() const {
  return m_board ? m_board->Context() : BoardContext::Defaults();
}

BaseFogArea* FogMap::GetFogArea(FogGroupID group) const {
  if (group == FogGroupID::NONE) return nullptr;
  const auto* found = m_fogAreas.Find(group);
  // Null can also come from a group that is in the table: its handle is empty when JoinFogArea
  // could not make an area.
  return found ? found->Get() : nullptr;
}

BaseFogArea* FogMap::GetFogAreaAt(std::int32_t x, std::int32_t y) const {
  if (!VerifyIndex(x, y)) return nullptr;
  return GetFogArea(GetFogGroupId(x, y));
}

bool FogMap::IsInCompletionPhase(std::int32_t x, std::int32_t y) const {
  if (!FoggedAt(x, y)) return false;
  const BaseFogArea* area = GetFogAreaAt(x, y);
  return area && area->InCompletionPhase();
}

BaseFogArea* FogMap::FirstAreaOfKind(FogGoalKind kind) const {
  for (const auto& [group, handle] : m_fogAreas) {
    BaseFogArea* area = handle.Get();
    if (area && area->Goal() && area->Goal()->FogGoalType() == kind) return area;
  }
  return nullptr;
}

// Reads the goals of the context, not this map's own table, so the result does not depend on the
// kind of the map.
std::vector<std::pair<std::int32_t, std::int32_t>> FogMap::GetArcaneLevels() const {
  std::vector<std::pair<std::int32_t, std::int32_t>> levels;
  for (const auto& goal : Context().Fog().FogGoals())
    if (goal && goal->FogGoalType() == FogGoalKind::ArcanePower)
      levels.emplace_back(goal->FogGoalLevelCount(), goal->FogGoalTotal());
  return levels;
}

void FogMap::RemoveFogArea(FogGroupID group) {
  m_fogAreas.Remove(group);
}

void FogMap::FinishInitialization(BoardGrid& board) {
  // Set before anything is created, because JoinFogArea dereferences the board and the choice of
  // template reads its context and level.
  m_board = &board;
  m_animatedFogObjects = 0;
  // Besides skipping an empty board, this keeps the divisor of the chance below from being zero.
  if (m_totalFog >= 1) {
    for (std::int32_t x = 0; x < m_width; ++x) {
      for (std::int32_t y = 0; y < m_height; ++y) {
        if (!FoggedAt(x, y)) continue;
        bool animate = false;
        if (m_animatedFogObjects < k_mostAnimatedFogObjects) {
          // With 120 as the total the chance is 30 / 120 = 0.25 a cell; at 30 or less it is at
          // least 1, so each cell animates. The casts matter, as integer division would give 0 for
          // any total above 30. The cap is still needed because the draws can exceed the expected
          // number.
          animate = platform::Random::Value() <=
                    static_cast<float>(k_mostAnimatedFogObjects) / static_cast<float>(m_totalFog);
          if (animate) ++m_animatedFogObjects;
        }
        CreateFogObject(x, y, animate);
      }
    }
  }
  // A separate pass after the grid, so that the areas have been made before any of them looks for
  // its neighbours.
  for (const auto& [group, handle] : m_fogAreas) {
    BaseFogArea* area = handle.Get();
    if (!area) continue;
    area->LockInFinalPosition();
    if (!area->IsRelicFogArea()) area->FindNeighborFogAreas();
  }
}

void FogMap::JoinFogArea(std::int32_t x, std::int32_t y, platform::GameObject& object, DrawnObject* drawnObject) {
  const FogGroupID group = GetFogGroupId(x, y);
  if (group == FogGroupID::NONE) return;
  BaseFogArea* area = GetFogArea(group);
  // An area is made just when the group has no entry at all. An entry with an empty handle means
  // an earlier attempt failed, and the key check stops each further cell of the group from trying
  // again.
  if (!area && !m_fogAreas.ContainsKey(group)) {
    DrawnObject* areaObject = DrawnObject::Create(*m_board->Whole(), GetFogAreaPrefab(group), ItemSource::Untracked);
    BaseFogArea* made = areaObject ? BaseFogArea::Of(*areaObject) : nullptr;
    if (!made || !made->Init(group, *this)) {
      // Without an area nothing clears the group: its fog objects stay on the board. The object
      // that made no area goes.
      if (areaObject) areaObject->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
      m_fogAreas.Add(group, platform::Handle<BaseFogArea>());
      return;
    }
    m_fogAreas.Add(group, platform::Handle<BaseFogArea>(made));
    area = made;
  }
  if (area) area->Add(object, drawnObject);
}

void FogMap::UpdateVisualStateOfAllFog() {
  for (const auto& [group, handle] : m_fogAreas)
    if (BaseFogArea* area = handle.Get()) area->UpdateVisualState();
}

void FogMap::SetVisibilityOfFogUI() {
  // Works on a copied list, because an area told to clear may call RemoveFogArea, which would
  // change the table during the iteration.
  std::vector<BaseFogArea*> areas;
  for (const auto& [group, handle] : m_fogAreas)
    if (BaseFogArea* area = handle.Get()) areas.push_back(area);

  if (Context().Game().InADragonHouseArea()) {
    // Sorts by the goal's group and falls back to the area's own group when it has no goal.
    const auto groupOf = [](const BaseFogArea* area) {
      return area->Goal() ? area->Goal()->FogGoalGroup() : area->FogGroup();
    };
    std::stable_sort(areas.begin(), areas.end(),
                     [&](const BaseFogArea* a, const BaseFogArea* b) { return groupOf(a) < groupOf(b); });
    for (std::size_t i = 0; i < areas.size(); ++i) {
      BaseFogArea* area = areas[i];
      const bool complete = area->Goal() && area->Goal()->FogGoalComplete();
      bool visible = false;
      if (complete) {
        visible = area->HasAnyFog();
      } else {
        // Shows the next goal in line. If the first area is complete and the second and third are
        // not, the second is shown and the third hidden. An area whose predecessor has no goal
        // stays hidden until its own goal is complete.
        visible = i == 0 || (areas[i - 1]->Goal() && areas[i - 1]->Goal()->FogGoalComplete());
      }
      if (visible) {
        area->EnableFogAreaVisibility();
      } else {
        area->DisableFogAreaVisibility();
      }
    }
    return;
  }
  for (BaseFogArea* area : areas) {
    const FogGroupID group = area->FogGroup();
    // An area already clearing is skipped, so Unfog is not called on it again at each refresh. One
    // unlocked keyhole of the group is enough, hence the break.
    if (IsCloudDungeonGroup(group) && m_board && !area->InCompletionPhase()) {
      for (const Cell* cell : m_board->AllCells())
        if (cell && cell->IsKeyhole && cell->KeyedFogGroupId == group && cell->IsUnlocked) {
          area->Unfog();
          break;
        }
    }
    area->SetVisibilityBasedOnNeighbors();
  }
}

// ---------------------------------------------------------------------------------------------
// What the fog areas below the map ask of it

namespace fog_map_calls {

std::shared_ptr<FogGoal> FogGoalShared(const FogMap& map, FogGroupID group) {
  return map.FogGoalShared(group);
}

Board* GetBoard(const FogMap& map) {
  return map.GetBoard();
}

BoardGrid* Grid(const FogMap& map) {
  return map.Grid();
}

FogGroupID GetFogGroupId(const FogMap& map, std::int32_t x, std::int32_t y) {
  return map.GetFogGroupId(x, y);
}

bool IsClearAt(const FogMap& map, std::int32_t x, std::int32_t y) {
  return map.IsClearAt(x, y);
}

// Changes just the cell's group. The total is left as it was, since it serves as the divisor for
// the animation chance and not as a live count.
void Set(FogMap& map, std::int32_t x, std::int32_t y, FogGroupID group) {
  map.Set(x, y, group);
}

BaseFogArea* GetFogArea(const FogMap& map, FogGroupID group) {
  return map.GetFogArea(group);
}

BaseFogArea* GetFogAreaAt(const FogMap& map, std::int32_t x, std::int32_t y) {
  return map.GetFogAreaAt(x, y);
}

void SetVisibilityOfFogUI(FogMap& map) {
  map.SetVisibilityOfFogUI();
}

// Drops the table entry altogether, so later lookups of the group find no area.
void RemoveFogArea(FogMap& map, FogGroupID group) {
  map.RemoveFogArea(group);
}

}  // namespace fog_map_calls
}  // namespace ashvale
