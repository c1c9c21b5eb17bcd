/*
 * Builds the table of levels from the level sheet, links the levels to each other and answers
 * lookups and totals from it. Each row has its id checked, its overrides applied and its level
 * built with the shared hooks; linking waits until the rows are in, and the star tally follows. A
 * re-run event adds a single level later, from its own row or a copy of its base level's row. The
 * table, the star totals and a list of plain pointers to the tower levels share one state behind
 * Current(), so whatever changes the table must keep that list in step.
 */
#include "game/LevelDataManager.h"

#include <algorithm>
#include <cmath>

#include "app/AshvaleAppConfig.h"
#include "app/ISocialModuleFriendService.h"
#include "assets/PrefabDB.h"
#include "board/data/SheetOverrideData.h"
#include "core/ErrorReporting.h"
#include "game/Data_Levels.h"
#include "game/GameRoot.h"
#include "game/LevelDataHooks.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr std::int32_t kIdColumn = static_cast<std::int32_t>(_Data_Levels::Level_ID);

// Points into the row's own cell, or is null when the row has no id. The text changes if the cell
// is rewritten, so a caller that needs the old id across an override must copy it.
const std::string* RowId(const ExcelRowData& row) {
  return row.HasValue(kIdColumn) ? &row.Data[static_cast<std::size_t>(kIdColumn)].Data : nullptr;
}

void ReportRerunError(const std::string& name, const std::string& message, const std::string& levelId,
                      const std::string& baseLevelId) {
  ErrorReporting::RecordException(name, message, ErrorKeys{{"LevelId", levelId}, {"BaseLevelId", baseLevelId}});
}

const LevelData* CurrentLevel() {
  return LevelDataManager::Hooks().currentLevel();
}

bool InAHomeArea() {
  const LevelData* current = CurrentLevel();
  return current != nullptr && current->IsAHomeArea;
}

}  // namespace

// Loading.

LevelDataLoadResult LevelDataManager::LoadLevelData() {
  LevelDataLoadResult result = LoadSheet();
  // The tally walks the whole table, so it runs only after a load that succeeded.
  if (result.Ok()) ReTallyNumStarsEarned();
  return result;
}

LevelDataLoadResult LevelDataManager::LoadSheet() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) {
    LevelDataLoadResult result;
    result.code = LevelDataLoadResult::Code::MissingSheet;
    result.message = "The data sheet " + std::string(k_DataResourceFileName) + " is missing";
    platform::EngineLog::LogError(result.message);
    return result;
  }
  return LoadSheet(sheet.get(), AshvaleAppConfig::LEVEL_DATA_OVERRIDE().value_or(std::string()));
}

LevelDataLoadResult LevelDataManager::LoadSheet(ExcelTextDataObject* sheet, std::string_view overrideJson) {
  LevelDataLoadResult result;
  if (sheet == nullptr) {
    result.code = LevelDataLoadResult::Code::MissingSheet;
    result.message = "No level sheet to load";
    platform::EngineLog::LogError(result.message);
    return result;
  }
  const auto overrides = SheetOverrideData::LoadOverrideData<_Data_Levels>(overrideJson);
  // Rows are taken by reference, so overrides are written into the sheet itself and a later search
  // of the same sheet sees the overridden cells.
  for (ExcelRowData& row : sheet->Rows) {
    const std::string* rowId = RowId(row);
    // A row without an id is passed over silently and does not count as refused.
    if (rowId == nullptr) continue;
    // The table key is the id as the sheet gives it, before any override.
    const std::string key = *rowId;
    if (!::ashvale::LevelData::IsValidLevelId(key)) {
      ::ashvale::LevelData::ReportInvalidLevelId("Loading " + std::string(k_DataResourceFileName), key, "");
      ++result.rowsRefused;
      continue;
    }
    // Overrides are looked up by the sheet's id, which is why key is a copy: this call may rewrite
    // the id cell it came from.
    SheetOverrideData::ApplyOverrideData(overrides ? &*overrides : nullptr, key, row);
    // An override must not give the level an id that could name a file or resource it should not.
    const std::string* overriddenId = RowId(row);
    // A row whose id an override has blanked is refused and counted here, unlike a row that had no
    // id to begin with.
    if (overriddenId == nullptr || !::ashvale::LevelData::IsValidLevelId(*overriddenId)) {
      ::ashvale::LevelData::ReportInvalidLevelId("Overriding " + std::string(k_DataResourceFileName),
                                                 overriddenId ? *overriddenId : std::string(), key);
      ++result.rowsRefused;
      continue;
    }
    // A repeated key ends the load at once, before the linking pass. Levels added from earlier
    // rows stay in the table.
    if (Current().LevelData.ContainsKey(key)) {
      result.code = LevelDataLoadResult::Code::DuplicateLevelId;
      result.message = "The level id '" + key + "' is in " + std::string(k_DataResourceFileName) + " twice";
      ErrorReporting::RecordException("Level Data Load Error", result.message, ErrorKeys{{"LevelId", key}});
      return result;
    }
    // The level is stored under the sheet's id even when an override gave it another one, so Item
    // must be asked with the sheet's id.
    AddToTable(key, std::make_shared<::ashvale::LevelData>(row, Current().m_hooks));
    ++result.levelsLoaded;
  }
  // Linking needs a second pass because an unlock list may name a level from a later row. Item
  // returns null for an id the table lacks, which PostLoadProcess skips.
  for (const auto& [id, level] : Current().LevelData) level->PostLoadProcess(&Item);
  return result;
}

LevelDataLoadResult LevelDataManager::ReloadFromSave() {
  // The table must be emptied first, since LoadSheet treats a key it already holds as a duplicate
  // and stops. The earned star totals are left alone, so the tally after the load compares against
  // the old values and announces only a real change.
  Current().LevelData.Clear();
  // These are plain pointers to levels the table owned, so they have to go together with it.
  Current().LevelsThatDestroyZomblinTowers.clear();
  Current().TotalLevelStarsPossible = 0;
  Current().TotalHomeStarsPossible = 0;
  return LoadLevelData();
}

::ashvale::LevelData* LevelDataManager::AddRerunEventLevelDefinition(const std::string& baseLevelId,
                                                                     const std::string& levelId) {
  // The ids come from the server and name the level's save file and map.
  if (!::ashvale::LevelData::IsValidLevelId(levelId) || !::ashvale::LevelData::IsValidLevelId(baseLevelId)) {
    ::ashvale::LevelData::ReportInvalidLevelId("Event rerun", levelId, baseLevelId);
    return nullptr;
  }
  // A repeated call for the same event replaces its level: the old one is unlinked and dropped
  // before the new one is built.
  RemoveFromTable(levelId);
  if (!Current().LevelData.ContainsKey(baseLevelId)) {
    ReportRerunError("Level Definition Error", "Level Definitions Not Found For Event Rerun Base Level", levelId,
                     baseLevelId);
    return nullptr;
  }
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) {
    ReportRerunError("Level Data Load Error",
                     "Loading _Data_Levels returned null when trying to populate event rerun data.", levelId,
                     baseLevelId);
    return nullptr;
  }

  const auto findRow = [&](const std::string& id) -> ExcelRowData* {
    for (ExcelRowData& row : sheet->Rows) {
      const std::string* rowId = RowId(row);
      if (rowId != nullptr && *rowId == id) return &row;
    }
    return nullptr;
  };
  // A row that already carries the event's id is used as it is; the base row is copied only when
  // there is none.
  ExcelRowData* row = findRow(levelId);
  if (row == nullptr) {
    const ExcelRowData* baseRow = findRow(baseLevelId);
    if (baseRow == nullptr) {
      // The base level is in the table under an id its row no longer carries (an override changed it).
      ReportRerunError("Level Definition Error", "Level Definitions Not Found For Event Rerun Base Level", levelId,
                       baseLevelId);
      return nullptr;
    }
    // The deep copy lets the id be changed without touching the base level's row. The id cell is
    // known to exist, because findRow matched the base row by it.
    ExcelRowData copy = baseRow->DeepCopy();
    copy.Data[static_cast<std::size_t>(kIdColumn)].Data = levelId;
    sheet->Rows.push_back(std::move(copy));
    // Taken only after push_back, which may move the rows and leave earlier pointers into them
    // dangling.
    row = &sheet->Rows.back();
  }

  auto level = std::make_shared<::ashvale::LevelData>(*row, Current().m_hooks);
  level->LevelID = levelId;
  ::ashvale::LevelData* added = level.get();
  AddToTable(levelId, std::move(level));
  added->PostLoadProcess(&Item);
  return added;
}

void LevelDataManager::AddToTable(const std::string& key, std::shared_ptr<::ashvale::LevelData> level) {
  ::ashvale::LevelData* added = level.get();
  Current().LevelData.Add(key, std::move(level));
  // The list keeps the order in which levels were added, and the tower lookup by index relies on
  // that order.
  if (added->HasZomblinTower()) Current().LevelsThatDestroyZomblinTowers.push_back(added);
}

void LevelDataManager::RemoveFromTable(const std::string& key) {
  const auto* found = Current().LevelData.Find(key);
  if (found == nullptr) return;
  // Nothing may keep pointing at the level once the table lets it go.
  const std::shared_ptr<::ashvale::LevelData> level = *found;
  // The local shared_ptr keeps the level alive until the end of this function, so unlinking and
  // erasing its pointer work on a live object.
  level->Unlink();
  std::erase(Current().LevelsThatDestroyZomblinTowers, level.get());
  Current().LevelData.Remove(key);
}

// Lookups.

::ashvale::LevelData* LevelDataManager::Item(const std::string& levelId) {
  const auto* found = Current().LevelData.Find(levelId);
  return found != nullptr ? found->get() : nullptr;
}

std::vector<std::string> LevelDataManager::AllLevelIDs() {
  std::vector<std::string> ids;
  for (const auto& [id, level] : Current().LevelData) ids.push_back(id);
  return ids;
}

std::int32_t LevelDataManager::GetNumLevelsWon() {
  std::int32_t won = 0;
  // Counts levels, not victories: a level won five times adds 1.
  for (const auto& [id, level] : Current().LevelData) won += level->TimesWon > 0 ? 1 : 0;
  return won;
}

::ashvale::LevelData* LevelDataManager::GetLevelThatDestroysZomblinTowerOfTypeAtIndex(std::string_view towerType,
                                                                                      std::int32_t index) {
  // The index counts only towers of the asked type. With towers of types A, B, A in the list,
  // index 1 of type A gives the third entry. An index that is negative or too large gives null.
  std::int32_t seen = 0;
  for (::ashvale::LevelData* level : Current().LevelsThatDestroyZomblinTowers) {
    if (level->ZomblinTowerID != towerType) continue;
    if (seen == index) return level;
    ++seen;
  }
  return nullptr;
}

bool LevelDataManager::UnlockedRewardsYet() {
  const ::ashvale::LevelData* unlockLevel = Item(std::string(LevelIDThatRewardsUnlockOn));
  // Rewards count as unlocked when the table has no such level, since it could never be won. They
  // are also unlocked while that level is being played, before its first win.
  if (unlockLevel == nullptr) return true;
  const ::ashvale::LevelData* current = CurrentLevel();
  if (current != nullptr && current->LevelID == LevelIDThatRewardsUnlockOn) return true;
  return unlockLevel->TimesWon > 0;
}

std::int32_t LevelDataManager::GetNumPickAndChooseRewardsAllowed() {
  struct Step {
    std::int32_t fromStars;
    std::int32_t picks;
  };
  // Must stay sorted from the highest threshold down, because the first step reached wins: 160
  // stars fail 300 and 200, reach 150 and give 8 picks. Below 1 star no step matches and the
  // result is 2.
  static constexpr Step kSteps[] = {{300, 10}, {200, 9}, {150, 8}, {100, 7}, {75, 6}, {50, 5}, {25, 4}, {1, 3}};
  const std::int32_t stars = TotalStarsEarned();
  for (const Step& step : kSteps) {
    if (stars >= step.fromStars) return step.picks;
  }
  return 2;
}

// Star totals.

void LevelDataManager::SetTotalHomeStarsEarned(std::int32_t value) {
  const bool changed = value != Current().m_totalHomeStarsEarned;
  Current().m_totalHomeStarsEarned = value;
  // Raised after the new value is stored, so a listener that reads the total gets the new one;
  // setting the same value raises nothing.
  if (changed) Current().OnHomeStarsChanged.Invoke();
}

void LevelDataManager::ReTallyNumStarsEarned() {
  // Read before either total is written, so the comparison at the end can tell whether this tally
  // changed anything.
  const std::int32_t before = TotalStarsEarned();
  const ::ashvale::LevelData* current = CurrentLevel();
  const bool inHomeArea = current != nullptr && current->IsAHomeArea;

  std::int32_t campStars = 0;
  std::int32_t levelStars = 0;
  for (const auto& [id, level] : Current().LevelData) {
    // The camp being played is counted from the goals of the current level's own data, which may
    // be ahead of its saved statistics; other camps use their saved record.
    if (level->IsAHomeArea && inHomeArea && current->LevelID == level->LevelID) {
      campStars += current->GoalsCompleteInAllChains();
    } else if (level->IsAHomeArea && level->HomeStats) {
      campStars += level->HomeStats->m_starsEarned;
    } else {
      // Everything else lands here, including a camp that has no statistics record and is not
      // being played.
      levelStars += level->MaxStarsAchieved + (level->IsChallenge ? level->ChallengeStars() : 0);
    }
  }
  Current().TotalLevelStarsEarned = levelStars;

  const LevelDataHooks& hooks = Hooks();
  // Has to run before the new camp total is stored, as it compares with the old one. Statistics
  // are sent only when camp stars rise; the other values are passed back as the player's model
  // holds them, and the outcome is ignored.
  if (campStars > TotalHomeStarsEarned()) {
    ISocialModuleFriendService* friends = hooks.friendService();
    if (friends != nullptr && friends->HasCampProfileBeenSet()) {
      if (const std::shared_ptr<QVUserModel::Player> me = friends->GetMyUserModel())
        friends->SetUserStats(
            me->DragonPower, campStars, me->Score, me->DragonsDiscovered, me->BestLevelId, [] {}, [] {});
    }
  }
  SetTotalHomeStarsEarned(campStars);
  // Comes after both totals are stored, so the recount works with the new stars.
  hooks.updateShopPips();
  if (TotalStarsEarned() != before) hooks.raiseSystemEvent(SystemEventType::TotalStarsChanged);
}

// Camp and dragon-house totals.

std::int32_t LevelDataManager::GetTotalDragonPowerInAllCamps() {
  std::int32_t power = 0;
  for (const auto& [id, level] : Current().LevelData) {
    if (level->IsAHomeArea && level->HomeStats) power += level->HomeStats->m_dragonPower;
  }
  return power;
}

std::int32_t LevelDataManager::GetTotalMoodPointsInAllHouses() {
  std::int32_t points = 0;
  for (const auto& [id, level] : Current().LevelData) {
    if (level->IsDragonHouseLevel() && level->HomeStats) points += level->HomeStats->m_moodPoints;
  }
  return points;
}

std::string LevelDataManager::GetIdOfBestHome() {
  for (const auto& [id, level] : Current().LevelData) {
    // The first camp in table order that has a record decides; later camps are not compared.
    if (level->IsAHomeArea && level->HomeStats) return level->HomeStats->m_bestHomeId;
  }
  return std::string(k_defaultBestHomeId);
}

std::int32_t LevelDataManager::GetBestHomeDiscount() {
  // In a camp or a level the discount is read from the best home's definition, with the fraction
  // cut off (12.9 gives 12), and is 0 if that definition is missing. Elsewhere it is the value
  // saved with the camp statistics.
  if (InAHomeArea() || GameRoot::GameState() == GameStateID::InLevel) {
    const auto* definition = MatchObjectDefinition::Definitions.Find(GetIdOfBestHome());
    if (definition == nullptr || !*definition) return 0;
    return static_cast<std::int32_t>(std::trunc((*definition)->FloatRegister3));
  }
  for (const auto& [id, level] : Current().LevelData) {
    if (level->IsAHomeArea && level->HomeStats) return level->HomeStats->m_homeSleepDiscount;
  }
  return 0;
}

// Goes further than ReloadFromSave: the earned totals return to 0 without raising the change
// event, and the listeners are dropped, so they must subscribe again afterwards.
void LevelDataManager::Clear() {
  Current().LevelData.Clear();
  Current().LevelsThatDestroyZomblinTowers.clear();
  Current().TotalLevelStarsEarned = 0;
  Current().TotalLevelStarsPossible = 0;
  Current().TotalHomeStarsPossible = 0;
  Current().m_totalHomeStarsEarned = 0;
  Current().OnHomeStarsChanged.Clear();
}

}  // namespace ashvale
