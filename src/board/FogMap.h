#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "board/BoardGrid.h"
#include "board/FogGoal.h"
#include "board/data/FogGroupID.h"
#include "board/data/SaveData_FogMap.h"
#include "core/UberDictionary.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class BaseFogArea;
class Board;
struct BoardContext;
class DrawnObject;
class MapData;

// The level's fog goals of one fog map, by group.
using FogGoalTable = UberDictionary<FogGroupID, std::shared_ptr<FogGoal>>;

// Which fog a fog map holds: the level's ordinary fog (the map's Fog layer) or the realm level's
// relic fog (its RelicFog layer).
enum class FogMapKind { Fog, Relic };

// A W x H grid of flags, false outside: the cells for which the level's save file had data.
class CellFlagGrid {
 public:
  CellFlagGrid() = default;
  CellFlagGrid(std::int32_t width, std::int32_t height)
      : m_width(width), m_height(height), m_flags(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

  bool At(std::int32_t x, std::int32_t y) const { return Contains(x, y) && m_flags[Index(x, y)] != 0; }
  void Set(std::int32_t x, std::int32_t y, bool value) {
    if (Contains(x, y)) m_flags[Index(x, y)] = value ? 1 : 0;
  }
  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }

 private:
  bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(y);
  }

  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::vector<std::uint8_t> m_flags;
};

// The fog group of every cell of the board ([x][y], NONE where the cell is clear), built from the
// map's fog layer or restored from the level's save: opened fog never comes back, fog removed from an
// updated map disappears, new land arrives with its fog, and cells outside the land take only fog of
// groups still closed. FinishInitialization makes the fog object of every fogged cell and the fog
// area of every group (the areas clear their cells once opened and report back through Set and
// RemoveFogArea). The fog map lives as long as its board.
class FogMap {
 public:
  static constexpr std::int32_t k_mostAnimatedFogObjects = 30;
  static constexpr std::string_view k_dragonHouseFogAreaTemplate = "FloatingTextPro_Fog_Goal_DragonHouse";
  static constexpr std::string_view k_cloudDungeonFogAreaTemplate = "FloatingTextPro_CloudDungeon_Fog_Goal";
  static constexpr std::string_view k_relicFogAreaTemplate = "RelicFog_GameUI";
  static constexpr std::string_view k_arcaneFogAreaTemplate = "ArcaneFog_GameUI";
  static constexpr std::string_view k_fogAreaTemplate = "FloatingTextPro_Fog_Goal";

  // From the map (saved == none), or restored from the saved record. The map's size is the board's;
  // a saved grid of another size is fitted to it (saved cells outside the map are dropped, cells the
  // saved grid lacks start clear and take the map's fog as new land).
  FogMap(std::shared_ptr<const MapData> map, FogMapKind kind, const CellFlagGrid& cellsWithSaveData,
         const SaveData_FogMap* saved, FogGoalTable fogGoals = {});
  ~FogMap();
  FogMap(const FogMap&) = delete;
  FogMap& operator=(const FogMap&) = delete;

  // Creates every fog object and fog area of the board (nothing without fog), then fixes the areas'
  // positions and neighbours. The board is the one the map belongs to; it outlives the map's areas'
  // use of it.
  void FinishInitialization(BoardGrid& board);
  void UpdateVisualStateOfAllFog();
  // Shows or hides every fog area's indicator; in the camp's dragon house one area after another in
  // group order, elsewhere by the open land next to each area. A cloud-dungeon area whose keyhole is
  // already unlocked starts clearing.
  void SetVisibilityOfFogUI();

  // The fog area of the cell's group; none outside the map, on a clear cell, or for a group without
  // an area.
  BaseFogArea* GetFogAreaAt(std::int32_t x, std::int32_t y) const;
  BaseFogArea* GetFogArea(FogGroupID group) const;
  // The group's fog kind: CloudDungeon for a cloud-dungeon group, else its goal's kind (None without
  // a goal).
  FogGoalKind GetFogGoalId(FogGroupID group) const;
  // The template of the group's fog area.
  std::string_view GetFogAreaPrefab(FogGroupID group) const;
  // The template of a fog object of that kind; empty for a kind without fog objects.
  static std::string_view FogObjectTemplate(FogGoalKind kind);
  // Inside, fogged, and the fog area of the cell's group is clearing.
  bool IsInCompletionPhase(std::int32_t x, std::int32_t y) const;
  // The first area (in the order the areas were made) waiting for premium land of tier 1, 2 or 3.
  BaseFogArea* GetPremiumFogArea() const { return FirstAreaOfKind(FogGoalKind::PremiumLand); }
  BaseFogArea* GetPremiumFogArea2() const { return FirstAreaOfKind(FogGoalKind::PremiumLand2); }
  BaseFogArea* GetPremiumFogArea3() const { return FirstAreaOfKind(FogGoalKind::PremiumLand3); }
  // (level count, total) of every arcane-power goal among the fog goals, in order.
  std::vector<std::pair<std::int32_t, std::int32_t>> GetArcaneLevels() const;
  // The goal of a group in this map's goals; none when it has none.
  FogGoal* FogGoalOf(FogGroupID group) const { return FogGoalShared(group).get(); }
  std::shared_ptr<FogGoal> FogGoalShared(FogGroupID group) const;
  // The fog areas in the order they were made (an area removed frees its place).
  const UberDictionary<FogGroupID, platform::Handle<BaseFogArea>>& FogAreas() const { return m_fogAreas; }
  // The areas let go of the map (its board is going): they clear nothing more.
  void DetachAreas();
  // Called by an area that has cleared its last cell.
  void RemoveFogArea(FogGroupID group);
  Board* GetBoard() const { return m_board ? m_board->Whole() : nullptr; }
  BoardGrid* Grid() const { return m_board; }
  // The context of the map's board (the defaults before FinishInitialization).
  const BoardContext& Context() const;
  // The fog objects made animated by the last FinishInitialization.
  std::int32_t AnimatedFogObjects() const { return m_animatedFogObjects; }

  // The goals of one map's kind: the relic groups' goals for the relic fog map, the others for the
  // fog map.
  static FogGoalTable GetFogGoals(const std::vector<std::shared_ptr<FogGoal>>& levelFogGoals, FogMapKind kind);

  FogMapKind Kind() const { return m_kind; }
  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }
  // The divisor of the fog objects' animation chance: every cell of the board for a new map, the
  // fogged cells for a restored one.
  std::int32_t TotalFog() const { return m_totalFog; }

  bool VerifyIndex(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  // The cell's group; NONE outside the map.
  FogGroupID GetFogGroupId(std::int32_t x, std::int32_t y) const {
    return VerifyIndex(x, y) ? m_fogMap[Index(x, y)] : FogGroupID::NONE;
  }
  bool FoggedAt(std::int32_t x, std::int32_t y) const { return GetFogGroupId(x, y) != FogGroupID::NONE; }
  bool IsClearAt(std::int32_t x, std::int32_t y) const { return !FoggedAt(x, y); }
  // Sets the cell's group when inside.
  void Set(std::int32_t x, std::int32_t y, FogGroupID group) {
    if (VerifyIndex(x, y)) m_fogMap[Index(x, y)] = group;
  }
  // Fogged cells that have a Ground tile and no Death tile in the map.
  std::int32_t CountAliveFoggedCells() const;
  // The groups that still fog some cell, in enum order.
  std::set<FogGroupID> FoggedGroups() const;

  // A new record holding the groups, [x][y].
  SaveData_FogMap GetSaveDataObject() const;

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(y);
  }
  void BuildFromMap();
  void RestoreFromSave(const CellFlagGrid& cellsWithSaveData, const SaveData_FogMap& saved);
  void CreateFogObject(std::int32_t x, std::int32_t y, bool animate);
  void JoinFogArea(std::int32_t x, std::int32_t y, platform::GameObject& object, DrawnObject* drawnObject);
  BaseFogArea* FirstAreaOfKind(FogGoalKind kind) const;

  std::shared_ptr<const MapData> m_mapData;
  const MapData& m_map;
  FogMapKind m_kind;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::vector<FogGroupID> m_fogMap;  // [x][y], x-major
  std::int32_t m_totalFog = 0;
  FogGoalTable m_levelFogGoals{"m_levelFogGoals", "FogMap"};
  UberDictionary<FogGroupID, platform::Handle<BaseFogArea>> m_fogAreas{"FogAreas", "FogMap"};
  BoardGrid* m_board = nullptr;
  std::int32_t m_animatedFogObjects = 0;
  // Groups already reported for having no goal.
  std::set<FogGroupID> m_reportedGroups;
};

}  // namespace ashvale
