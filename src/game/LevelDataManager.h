#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/EventHandlerList.h"
#include "core/ContextSlot.h"
#include "core/ExcelTextDataObject.h"
#include "core/UberDictionary.h"
#include "game/LevelData.h"
#include "game/LevelDataHooks.h"

namespace ashvale {

// The outcome of building the level table from its sheet.
struct [[nodiscard]] LevelDataLoadResult {
  enum class Code { Ok, MissingSheet, DuplicateLevelId };
  Code code = Code::Ok;
  std::string message;
  int levelsLoaded = 0;
  int rowsRefused = 0;  // rows whose level id is refused
  bool Ok() const { return code == Code::Ok; }
};

// The level table: every LevelData by level id, built from "_Data_Levels" in the game-data load and
// rebuilt on a reload from a cloud save, with the game-wide star totals around it. A member of the
// game context: the static calls reach the table of the context in use. Main thread only.
class LevelDataManager {
 public:
  // The table the calls reach: the game context's in use, else the process one.
  static LevelDataManager& Current() { return ContextSlot<LevelDataManager>::Current(); }
  // The process table: every hook at its default (as a game without the layers above).
  LevelDataManager() = default;
  explicit LevelDataManager(LevelDataHooks hooks) : m_hooks(LevelDataHooks::WithDefaults(std::move(hooks))) {}
  LevelDataManager(const LevelDataManager&) = delete;
  LevelDataManager& operator=(const LevelDataManager&) = delete;

  static constexpr std::string_view k_DataResourceFileName = "_Data_Levels";
  static constexpr std::string_view LevelIDThatRewardsUnlockOn = "Level_Grasslands_3";
  static constexpr std::string_view k_defaultBestHomeId = "MonsterHouse_1";

  // Insertion order is sheet order, then re-run levels in the order they were added.
  // What the level table asks of the subsystems around it, as the game root (or a test) installed
  // it; a member left empty keeps its default. ResetHooks: back to the defaults (tests).
  static const LevelDataHooks& Hooks() { return Current().m_hooks; }
  static void InstallHooks(LevelDataHooks hooks) {
    Current().m_hooks = LevelDataHooks::WithDefaults(std::move(hooks));
  }
  static void ResetHooks() { Current().m_hooks = LevelDataHooks::Defaults(); }

  UberDictionary<std::string, std::shared_ptr<::ashvale::LevelData>> LevelData{"LevelData", "LevelDataManager"};
  std::vector<::ashvale::LevelData*> LevelsThatDestroyZomblinTowers;
  std::int32_t TotalLevelStarsEarned = 0;
  // Counted up by the goal loader.
  std::int32_t TotalLevelStarsPossible = 0;
  EventHandlerList<> OnHomeStarsChanged;
  std::int32_t TotalHomeStarsPossible = 0;

  // Loading. LoadLevelData: LoadSheet, then ReTallyNumStarsEarned.
  static LevelDataLoadResult LoadLevelData();
  // Builds the table from the sheet asset with the override text of the configuration.
  static LevelDataLoadResult LoadSheet();
  // Builds the table from this sheet; the override rows change the sheet's own rows.
  static LevelDataLoadResult LoadSheet(ExcelTextDataObject* sheet, std::string_view overrideJson);
  // Empties the table and the possible totals, then loads and tallies again.
  static LevelDataLoadResult ReloadFromSave();
  // The level of an event that re-uses the row of the base level, registered under levelId; none
  // (reported) when an id is refused, the base level is unknown or the sheet is missing.
  static ::ashvale::LevelData* AddRerunEventLevelDefinition(const std::string& baseLevelId, const std::string& levelId);

  // Lookups.
  static ::ashvale::LevelData* Item(const std::string& levelId);
  ::ashvale::LevelData* operator[](const std::string& levelId) const { return Item(levelId); }
  static std::vector<std::string> AllLevelIDs();
  static std::int32_t GetNumLevelsWon();
  static ::ashvale::LevelData* GetLevelThatDestroysZomblinTowerOfTypeAtIndex(std::string_view towerType,
                                                                             std::int32_t index);
  static bool UnlockedRewardsYet();
  static std::int32_t GetNumPickAndChooseRewardsAllowed();

  // Star totals.
  static std::int32_t TotalStarsEarned() { return Current().TotalLevelStarsEarned + TotalHomeStarsEarned(); }
  static std::int32_t TotalStarsPossible() {
    return Current().TotalLevelStarsPossible + Current().TotalHomeStarsPossible;
  }
  static std::int32_t TotalHomeStarsEarned() { return Current().m_totalHomeStarsEarned; }
  // Stores the value; a change raises OnHomeStarsChanged.
  static void SetTotalHomeStarsEarned(std::int32_t value);
  static void ReTallyNumStarsEarned();

  // Camp and dragon-house totals.
  static std::int32_t GetTotalDragonPowerInAllCamps();
  static std::int32_t GetTotalMoodPointsInAllHouses();
  static std::string GetIdOfBestHome();
  static std::int32_t GetBestHomeDiscount();

  // Empties the table in use, the tower list, the totals and the listeners (tests).
  static void Clear();

 private:
  static void AddToTable(const std::string& key, std::shared_ptr<::ashvale::LevelData> level);
  static void RemoveFromTable(const std::string& key);

  std::int32_t m_totalHomeStarsEarned = 0;
  LevelDataHooks m_hooks = LevelDataHooks::Defaults();
};

}  // namespace ashvale
