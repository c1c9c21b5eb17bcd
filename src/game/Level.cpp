/*
 * Holds a level's rules outside its board: which extra maps it loads, how its save is checked,
 * deleted and migrated, and how play starts, scores and ends. The save functions are static and
 * work from an id, level data or a loaded record, so they need no running level. Once a level has
 * loaded, LoadComplete_StartPlaying picks its first state from the saved flags and the board.
 * Music starts either straight from ShowLevelStartTipAndStartMusic or, when a tip is shown, from
 * TomeTipFinishedShowing. Optional features are reached through hooks that may be empty.
 */
#include "game/Level.h"

#include <algorithm>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/TiledTile.h"
#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "game/ChallengeLevelData.h"
#include "game/GameRoot.h"
#include "game/GoalManager.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelSaveFile.h"
#include "game/creatures/Monster.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "ui/HUD_UpdatePoints.h"
#include "ui/InLevel_UIEventHandler.h"

namespace ashvale {
namespace {

// The old camp map was this many cells high; the premium-land camp is taller.
constexpr std::size_t k_oldCampHeight = 25;

}  // namespace

const char* ToString(LevelStateID state) {
  switch (state) {
    case LevelStateID::NONE: return "NONE";
    case LevelStateID::Playing: return "Playing";
    case LevelStateID::Complete: return "Complete";
    case LevelStateID::Defeat: return "Defeat";
    case LevelStateID::Resetting: return "Resetting";
  }
  return "?";
}

// The hooks live in the context's slot, so Install replaces the whole set for the context in use
// and Installed reads that same set.
LevelHooks& LevelHooks::Installed() { return ContextSlot<LevelHooks>::Current(); }
void LevelHooks::Install(LevelHooks hooks) { ContextSlot<LevelHooks>::Current() = std::move(hooks); }

const LevelHooks& Level::Hooks() const {
  // An empty set stands in when there is no root, so callers get a valid reference and need to
  // test just the single hook, as StartMusic does.
  static const LevelHooks none;
  return m_root ? m_root->LevelFeatureHooks() : none;
}

// The random level has a fixed list and returns early; after that, levels other than home levels
// get an empty list.
std::vector<std::string> Level::GetAdditiveMapResourceNames(const std::string& name) {
  if (name == "Level_Random_0") return {"Level_Random_1", "Level_Random_2", "Level_Random_3", "Level_Random_4"};
  std::vector<std::string> names;
  if (!IsHomeLevel(name)) return names;
  if (AshvaleAppConfig::PREMIUM_LAND_2_STATE() != 0) names.emplace_back("Level_Home - Add PL2");
  // By its map name, as the other additive maps (the file names it under "Levels/").
  if (std::optional<std::string> plinth = GetDailyRewardLevelFile()) {
    constexpr std::string_view folder = "Levels/";
    // The folder is cut off if present: "Levels/A" becomes "A", while a name without it is moved
    // in unchanged.
    names.push_back(plinth->starts_with(folder) ? plinth->substr(folder.size()) : std::move(*plinth));
  }
  return names;
}

std::optional<std::string> Level::GetDailyRewardLevelFile() {
  const auto& file = LevelHooks::Installed().dailyRewardLevelFile;
  // A hook that is not installed reads the same as no reward file.
  return file ? file() : std::nullopt;
}

bool Level::LevelSaveFileExists(const std::string& levelId) {
  return LevelData::IsValidLevelId(levelId) && LevelSaveFile::Exists(levelId);
}

// -1 covers an invalid id, a missing save and one that does not read; callers cannot tell them
// apart.
std::int32_t Level::GetSaveFileMapVersion_IfSaveExists(const std::string& levelId) {
  if (!LevelData::IsValidLevelId(levelId)) return -1;
  const LevelSaveFile::ReadResult read = LevelSaveFile::Read(levelId);
  return read.record ? read.record->m_mapVersion : -1;
}

bool Level::IsSaveFileMapVersionCurrent(const std::string& levelId) {
  const std::int32_t saved = GetSaveFileMapVersion_IfSaveExists(levelId);
  // With no readable save nothing is outdated, so -1 counts as current. A saved 3 against a data
  // version of 4 is outdated, and so is a save whose level data is not found.
  if (saved < 0) return true;
  const LevelData* data = LevelDataManager::Item(levelId);
  return data && saved == data->MapVersion;
}

// Each check below returns before anything is removed, and the order matters: protection first,
// then readability, then the backup, and the deletion last.
void Level::DeleteSaveFileAndBackup(const LevelData* data, GameRoot* root) {
  if (!data) {
    platform::EngineLog::LogError("Tried to delete level save file but the levelData is null.");
    return;
  }
  // Home areas and these event types are refused and recorded as an exception, so a wrong call is
  // noticed while the save stays in place.
  if (data->IsAHomeArea || data->EventType == 1 || data->EventType == 2 || data->EventType == 3) {
    ErrorReporting::RecordException("DeleteSaveFileAndBackup", "Tried to delete a protected level",
                                    ErrorKeys{{"level_protect", data->LevelID}});
    return;
  }
  if (!LevelData::IsValidLevelId(data->LevelID)) return;
  // A stored save that does not read is damaged, not outdated: like every damaged row it stops the
  // game and is left as it is.
  if (const LevelSaveFile::ReadResult read = LevelSaveFile::Read(data->LevelID); read.unreadable) {
    ReportUnreadableRow(*read.unreadable);
    platform::EngineLog::LogError("Level: the save of " + data->LevelID + " does not read; it is not deleted");
    // Without a root the report and the log entry are all that happens; the save is kept either
    // way.
    if (root) root->StopOnUnreadableRow(*read.unreadable);
    return;
  }
  // The save is kept under its backup id first, so a deletion never loses the only copy.
  if (!LevelSaveFile::BackUp(data->LevelID, BackupID(data->LevelID))) {
    platform::EngineLog::LogError("Level: the save of " + data->LevelID + " could not be backed up; it is kept");
    return;
  }
  // Not awaited: the method may return before the deletion has finished, and its outcome is not
  // seen here.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::ClearLevelData(data->LevelID, true));
}

bool Level::NeedsMigrationForPremiumLand(const std::string& levelId, const SaveData_Level* save) {
  if (!IsHomeLevel(levelId) || !save || !save->m_boardData.m_fogMapData) return false;
  const auto& columns = save->m_boardData.m_fogMapData->m_fogGroupIDMap;
  // The old camp is recognised by a fog column of exactly 25 cells. A migrated save has taller
  // columns, so it fails this test and is not shifted twice.
  return !columns.empty() && columns.front().size() == k_oldCampHeight;
}

// The camp grows at the low end of y, so all saved content moves up by the height difference. From
// 25 to 40 rows the offset is 15, and a saved cell at y = 3 ends at y = 18. Fog, cells and objects
// must shift together, or objects would no longer lie on their cells.
void Level::MigrateCampForPremiumLand(const MapData& map, SaveData_Level& save) {
  const TileLayer* ground = map.GetLayer(MapTileLayerID::Ground);
  const TileLayer* fog = map.GetLayer(MapTileLayerID::Fog);
  if (!ground || !save.m_boardData.m_fogMapData) return;
  auto& columns = save.m_boardData.m_fogMapData->m_fogGroupIDMap;
  if (columns.empty()) return;
  const std::int32_t newHeight = ground->Height();
  // The first column's height is taken for all columns.
  const std::int32_t offset = newHeight - static_cast<std::int32_t>(columns.front().size());
  // The map is no taller than the save, so there is nothing to insert and the save stays
  // unchanged.
  if (offset <= 0) return;
  for (std::size_t x = 0; x < columns.size(); ++x) {
    std::vector<FogGroupID> column;
    column.reserve(static_cast<std::size_t>(newHeight));
    for (std::int32_t y = 0; y < offset; ++y) {
      // The added rows have no saved fog and take theirs from the map; a position without a tile
      // gets no fog group.
      const TiledTile* tile = fog ? fog->At(static_cast<std::int32_t>(x), y) : nullptr;
      column.push_back(tile ? tile->FogGroup : FogGroupID::NONE);
    }
    // The old column follows the new rows, which moves each of its entries up by the offset.
    column.insert(column.end(), columns[x].begin(), columns[x].end());
    columns[x] = std::move(column);
  }
  for (SaveData_Cell& cell : save.m_boardData.m_cellsData) cell.m_yIndex += offset;
  // The grid mapping must be set up before MapGridToWorld is used below, as no board need exist
  // during a migration.
  Board::SetUpGridCoordinateSystem();
  const platform::Vector2 shift =
      Board::MapGridToWorld(0.0f, static_cast<float>(offset)) - Board::MapGridToWorld(0.0f, 0.0f);
  // Objects store world positions, not cell indices, so they move by the offset converted to world
  // units. Subtracting the mapped origin above leaves a pure displacement.
  for (SaveData_DrawnObject& object : save.m_drawnObjectsData) {
    object.m_position.x += shift.x;
    object.m_position.y += shift.y;
  }
  platform::EngineLog::Log("Migrated old camp data for premium land");
}

// Empty outside a level, for a cell the board does not have, or without a main camera.
std::optional<platform::Vector2> Level::ScreenPointOfCell(std::int32_t x, std::int32_t y) const {
  if (GameRoot::GameState() != GameStateID::InLevel) return std::nullopt;
  const Board* board = m_board;
  platform::Camera* camera = platform::Camera::Main();
  const Cell* cell = board ? board->GetCell(x, y) : nullptr;
  if (!cell || !camera) return std::nullopt;
  const platform::Vector2 world = cell->Center();
  const platform::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
  return platform::Vector2{screen.x, screen.y};
}

bool Level::IsAHomeArea() const {
  return m_data && m_data->IsAHomeArea;
}

bool Level::AllowGoalProgress() const {
  if (m_state == LevelStateID::Playing) return true;
  // After a win, goals may still advance while the completion state is one of these two; later
  // steps, defeat and resetting refuse progress.
  return m_state == LevelStateID::Complete && (m_completedState == LevelCompleteStateID::NONE ||
                                               m_completedState == LevelCompleteStateID::PauseBeforeHealDeadLand);
}

void Level::LogState(const char* what) const {
  platform::EngineLog::Log("Level " + m_id + ": state " + ToString(m_state) + what);
}

OwnedMonsterManager* Level::LoadedOwnedMonsters() const {
  OwnedMonsterManager* owned = m_root != nullptr ? m_root->OwnedMonsters() : nullptr;
  // A manager that has not finished loading is treated as absent, so callers need one null test.
  return owned != nullptr && owned->IsLoaded() ? owned : nullptr;
}

// The list holds handles, so a monster destroyed later reads as null instead of leaving a dangling
// pointer. Monsters without a home are left out.
std::vector<platform::Handle<DrawnObject>> Level::SetUnSummonMonsterList() {
  std::vector<platform::Handle<DrawnObject>> list;
  for (const platform::Handle<Monster>& handle : Monster::Monsters())
    if (Monster* monster = handle.Get(); monster != nullptr && monster->HasAHome())
      list.emplace_back(static_cast<DrawnObject*>(monster));
  return list;
}

bool Level::Update_Instant_UnSummonAll() {
  OwnedMonsterManager* owned = LoadedOwnedMonsters();
  if (owned == nullptr) return false;
  bool sentHome = false;
  // A copy: a dragon sent home may leave the registry at once.
  const std::vector<platform::Handle<Monster>> monsters = Monster::Monsters();
  for (const platform::Handle<Monster>& handle : monsters) {
    Monster* monster = handle.Get();
    // Read again for each entry, since sending one monster home may already have removed another
    // from the copied list.
    if (monster == nullptr || !monster->Verify() || !monster->HasAHome()) continue;
    owned->UnSummon(*monster);
    sentHome = true;
  }
  // False means that nothing was sent: either the owned monsters are not loaded or no monster here
  // has a home.
  return sentHome;
}

void Level::SetToUnsummonDelayState() {
  m_stateDelay.Set(k_win_unsummonDelay);
  m_completedState = LevelCompleteStateID::UnSummon;
}

void Level::LoadComplete_StartPlaying() {
  m_state = LevelStateID::Playing;
  LogState(" (play starts)");
  if (m_data && m_data->WindLootData) m_data->WindLootData->InitForNewLevel();
  // Either flag skips play and the earlier completion steps, so a level already won goes straight
  // to the return to the map. This is tested before the living cells, so a won level cannot turn
  // into a defeat.
  if (RewardsSavedToFile || LevelComplete) {
    m_state = LevelStateID::Complete;
    m_completedState = LevelCompleteStateID::ReturnToWorldMap;
    LogState(" (the level was won before it was saved)");
  } else if (m_board && m_board->LivingCells().empty()) {
    // A board without a living cell leaves nothing to play on.
    SetState(LevelStateID::Defeat);
  }
}

void Level::UpdatePointsCount(std::int32_t delta, bool isBonusPoints) {
  // The HUD's counter ticks with the bonus sound until it has caught up.
  if (isBonusPoints) HUD_UpdatePoints::SwapToBonusPointSoundAndVFX();
  // Summed in 64 bits, because 2147483600 + 100 would overflow the 32-bit counter. The clamp then
  // gives 2147483647, and 50 points minus 80 gives 0.
  const std::int64_t sum = static_cast<std::int64_t>(Points) + delta;
  Points = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
  // Score goals mirror the points.
  GoalManager::ScoreUpdated();
}

bool Level::ShowLevelStartTipAndStartMusic() {
  bool shown = false;
  // The level's own tip takes precedence; the challenge tips are used when it has none.
  if (m_data && !m_data->LevelStartTipID.empty()) {
    shown = TomeTipManager::ShowGameTip(m_data->LevelStartTipID);
  } else if (m_data && m_data->IsChallenge) {
    if (const ChallengeLevelData* challenge = m_data->GetChallengeV2Data()) {
      constexpr GameTipTypeID k_stageTips[] = {GameTipTypeID::Tip_Challenge_Stage1, GameTipTypeID::Tip_Challenge_Stage2,
                                               GameTipTypeID::Tip_Challenge_Stage3};
      const auto stage = static_cast<std::int32_t>(challenge->Difficulty);
      // The difficulty indexes the table directly, 0 being the first stage. A value outside the
      // table shows no tip, so the music starts at once.
      if (stage >= 0 && stage < 3) shown = TomeTipManager::ShowGameTip(k_stageTips[stage]);
    }
  }
  // The music waits for the tip to be read.
  if (shown) return true;
  StartMusic();
  return false;
}

void Level::TomeTipFinishedShowing() {
  // The dialog that waited for the tip (the challenge countdown) comes next.
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->OnTomeTipFinish();
  StartMusic();
}

void Level::StartMusic() {
  // Both the level start and the end of a tip lead here, and the flag keeps the track from being
  // started twice.
  if (m_startedMusic) return;
  m_startedMusic = true;
  if (const LevelHooks& hooks = Hooks(); hooks.startMusic)
    hooks.startMusic(m_data ? m_data->MusicTrackIndex : 0);
}

// Passing nothing removes the current wind loot, as StopWindLoot does; a given one is initialised
// for this level right away.
void Level::StartWindLoot(std::optional<WindLoot> windLoot) {
  if (!m_data) return;
  m_data->WindLootData = std::move(windLoot);
  if (m_data->WindLootData) m_data->WindLootData->InitForNewLevel();
}

void Level::StopWindLoot() {
  if (m_data) m_data->WindLootData.reset();
}

}  // namespace ashvale
