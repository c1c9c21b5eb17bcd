#include "game/Level.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardLevel.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/TiledTile.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunnySpawnHandler.h"
#include "game/GameRoot.h"
#include "game/GameBoardHooks.h"
#include "game/GoalManager.h"
#include "game/HUD_StarQuests.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelGoalRecords.h"
#include "game/LevelSaveFile.h"
#include "game/LevelUtils.h"
#include "game/LevelBackground.h"
#include "game/LevelSceneTemplates.h"
#include "game/CameraManager.h"
#include "game/creatures/Monster.h"
#include "game/QVChallengeLevelController.h"
#include "game/creatures/Monster.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "save/QVSyncErrors.h"
#include "save/SyncData_Timer.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/PopupManager.h"

namespace ashvale {
namespace {

// The old camp map was this many cells high; the premium-land camp is taller.
constexpr std::size_t k_oldCampHeight = 25;

LevelHooks& HooksSlot() {
  static LevelHooks hooks;
  return hooks;
}

// What the board asks of the level it is built for.
class LevelBoardView final : public BoardLevel {
 public:
  LevelBoardView(std::string id, const LevelData* data) : m_id(std::move(id)), m_data(data) {}
  const std::string& LevelId() const override { return m_id; }
  bool EverCompleted() const override { return m_data && m_data->TimesWon > 0; }
  std::optional<platform::Vector3> StartCameraVars() const override {
    if (!m_data || !m_data->HasStartCameraVars) return std::nullopt;
    return platform::Vector3{m_data->StartCameraVars[0], m_data->StartCameraVars[1], m_data->StartCameraVars[2]};
  }
  float StartZoom4x3Override() const override { return m_data ? m_data->StartZoom4x3Override : 0.0f; }
  void CameraCenterAt(float worldX, float worldY) override {
    if (platform::Camera* camera = platform::Camera::Main()) {
      const platform::Vector3 at = camera->transform().position();
      camera->transform().SetPosition({worldX, worldY, at.z});
    }
  }
  void SetCameraBounds(const GridBounds& bounds) override {
    if (CameraManager* camera = CameraManager::Instance()) camera->bounds = platform::Bounds(bounds.center, bounds.size);
  }

 private:
  std::string m_id;
  const LevelData* m_data;
};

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

LevelHooks& LevelHooks::Current() { return HooksSlot(); }
void LevelHooks::Install(LevelHooks hooks) { HooksSlot() = std::move(hooks); }

Level::Level(GameRoot* root, std::string name, LevelData* data) : m_root(root), m_id(std::move(name)), m_data(data) {
  // Every level starts the sequential sound bundles from their first clip.
  AudioManager::ResetSequentialPlayIndicesForAllBundles();
}

// The board stays with the scene: it goes when the scene changes.
Level::~Level() = default;

std::vector<std::string> Level::GetAdditiveMapResourceNames(const std::string& name) {
  if (name == "Level_Random_0") return {"Level_Random_1", "Level_Random_2", "Level_Random_3", "Level_Random_4"};
  if (IsHomeLevel(name) && AshvaleAppConfig::PREMIUM_LAND_2_STATE() != 0) return {"Level_Home - Add PL2"};
  return {};
}

bool Level::LevelSaveFileExists(const std::string& levelId) {
  return LevelData::IsValidLevelId(levelId) && LevelSaveFile::Exists(levelId);
}

std::int32_t Level::GetSaveFileMapVersion_IfSaveExists(const std::string& levelId) {
  if (!LevelData::IsValidLevelId(levelId)) return -1;
  const LevelSaveFile::ReadResult read = LevelSaveFile::Read(levelId);
  return read.record ? read.record->m_mapVersion : -1;
}

bool Level::IsSaveFileMapVersionCurrent(const std::string& levelId) {
  const std::int32_t saved = GetSaveFileMapVersion_IfSaveExists(levelId);
  if (saved < 0) return true;
  const LevelData* data = LevelDataManager::Item(levelId);
  return data && saved == data->MapVersion;
}

void Level::DeleteSaveFileAndBackup(const LevelData* data, GameRoot* root) {
  if (!data) {
    platform::EngineLog::LogError("Tried to delete level save file but the levelData is null.");
    return;
  }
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
    if (root) root->StopOnUnreadableRow(*read.unreadable);
    return;
  }
  // The save is kept under its backup id first, so a deletion never loses the only copy.
  if (!LevelSaveFile::BackUp(data->LevelID, BackupID(data->LevelID))) {
    platform::EngineLog::LogError("Level: the save of " + data->LevelID + " could not be backed up; it is kept");
    return;
  }
  QVTaskExtensions::DoNotAwait(QVSaveLoad::ClearLevelData(data->LevelID, true));
}

bool Level::NeedsMigrationForPremiumLand(const std::string& levelId, const SaveData_Level* save) {
  if (!IsHomeLevel(levelId) || !save || !save->m_boardData.m_fogMapData) return false;
  const auto& columns = save->m_boardData.m_fogMapData->m_fogGroupIDMap;
  return !columns.empty() && columns.front().size() == k_oldCampHeight;
}

void Level::MigrateCampForPremiumLand(const MapData& map, SaveData_Level& save) {
  const TileLayer* ground = map.GetLayer(MapTileLayerID::Ground);
  const TileLayer* fog = map.GetLayer(MapTileLayerID::Fog);
  if (!ground || !save.m_boardData.m_fogMapData) return;
  auto& columns = save.m_boardData.m_fogMapData->m_fogGroupIDMap;
  if (columns.empty()) return;
  const std::int32_t newHeight = ground->Height();
  const std::int32_t offset = newHeight - static_cast<std::int32_t>(columns.front().size());
  if (offset <= 0) return;
  for (std::size_t x = 0; x < columns.size(); ++x) {
    std::vector<FogGroupID> column;
    column.reserve(static_cast<std::size_t>(newHeight));
    for (std::int32_t y = 0; y < offset; ++y) {
      const TiledTile* tile = fog ? fog->At(static_cast<std::int32_t>(x), y) : nullptr;
      column.push_back(tile ? tile->FogGroup : FogGroupID::NONE);
    }
    column.insert(column.end(), columns[x].begin(), columns[x].end());
    columns[x] = std::move(column);
  }
  for (SaveData_Cell& cell : save.m_boardData.m_cellsData) cell.m_yIndex += offset;
  Board::SetUpGridCoordinateSystem();
  const platform::Vector2 shift =
      Board::MapGridToWorld(0.0f, static_cast<float>(offset)) - Board::MapGridToWorld(0.0f, 0.0f);
  for (SaveData_DrawnObject& object : save.m_drawnObjectsData) {
    object.m_position.x += shift.x;
    object.m_position.y += shift.y;
  }
  platform::EngineLog::Log("Migrated old camp data for premium land");
}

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

Level::LoadResult Level::Load(GameRoot* game, const std::string& name,
                               std::shared_ptr<const BoardContext> boardContext) {
  LoadResult result;
  if (game) game->DeleteCurrentLevel = false;
  const std::string path = GetLevelResourceName(name);
  LevelData* data = LevelData::IsValidLevelId(name) ? LevelDataManager::Item(name) : nullptr;
  if (!data) {
    result.failure = LevelLoadFailure::UnknownLevel;
    result.message = "the level " + name + " is not in the level table";
    ErrorReporting::RecordException("LevelLoadException", "Error trying to load xml Level file: " + path);
    return result;
  }

  // The save first: a record that does not read is a known format fault, told apart from a map or
  // build fault so that only it may cost the player the save.
  std::optional<SaveData_Level> save;
  const LevelSaveFile::ReadResult read = LevelSaveFile::Read(name);
  if (read.status == LevelSaveFile::ReadStatus::Unreadable) {
    result.failure = LevelLoadFailure::SaveFormat;
    result.message = read.message;
    result.unreadableSave = read.unreadable;
    ErrorReporting::RecordException("LevelLoadException", "Error trying to load xml Level file: " + path +
                                                              " (the save does not read: " + read.message + ")");
    return result;
  }
  if (read.record) {
    // A save of another map version is given up for an away level (level entry deletes it first).
    // The camp and the protected levels keep theirs: their save can never be deleted, so they are
    // built from it after the report.
    const bool otherVersion = read.record->m_mapVersion >= 0 && read.record->m_mapVersion != data->MapVersion;
    if (otherVersion && (data->IsAHomeArea || data->IsEventLevel() || data->IsDragonHouseLevel())) {
      platform::EngineLog::LogWarning("Level " + name + ": the save is for map version " +
                                      std::to_string(read.record->m_mapVersion) + ", the map is version " +
                                      std::to_string(data->MapVersion) + "; the level is built from the save");
    } else if (otherVersion) {
      result.failure = LevelLoadFailure::SaveVersion;
      result.message = "the save is for map version " + std::to_string(read.record->m_mapVersion);
      ErrorReporting::RecordException("LevelLoadException", "Error trying to load xml Level file: " + path + " (" +
                                                                result.message + ")");
      return result;
    }
    save = *read.record;
  }

  const MapLoadResult map = MapData::Load(name, GetAdditiveMapResourceNames(name), static_cast<EventTypeID>(data->EventType));
  if (!map.Ok()) {
    result.failure = LevelLoadFailure::Map;
    result.message = map.message;
    ErrorReporting::RecordException("LevelLoadException", "Error trying to load xml Level file: " + path);
    return result;
  }

  std::unique_ptr<Level> level(new Level(game, name, data));
  Level* built = level.get();
  // Registered before the board is built: the objects ask for the current level while they restore.
  // Without a game root (tools, tests) the caller owns the level through result.level.
  if (game) {
    game->SetLevel(std::move(level));
  } else {
    (void)level.release();
  }
  try {
    built->Build(map.map, std::move(save), boardContext ? std::move(boardContext) : GameBoardHooks::Context());
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error, "Error trying to load xml Level file: " + path);
    if (game) {
      game->SetLevel(nullptr);
    } else {
      delete built;
    }
    result.failure = LevelLoadFailure::Build;
    result.message = error.what();
    return result;
  }
  if (game) game->SystemEventManager().RaiseEvent(SystemEventType::LevelLoaded, BoxedValue::Box(name));
  LevelUtils::StartLevel(built);
  result.level = built;
  return result;
}

void Level::Build(const std::shared_ptr<MapData>& map, std::optional<SaveData_Level> save,
                  std::shared_ptr<const BoardContext> boardContext) {
  if (save && NeedsMigrationForPremiumLand(m_id, &*save)) MigrateCampForPremiumLand(*map, *save);
  // The loaded record is the level's CurrentLoadedData while the board and the level's state are
  // rebuilt from it; it is dropped once that is done, or when the build fails.
  const std::shared_ptr<SaveData_Level> loaded = save ? std::make_shared<SaveData_Level>(std::move(*save)) : nullptr;
  save.reset();
  SaveData_Level::CurrentLoadedData = loaded;
  struct DropLoadedData {
    ~DropLoadedData() { SaveData_Level::CurrentLoadedData.reset(); }
  } dropOnFailure;

  platform::Engine* engine = platform::Engine::Current();
  Board* board = Board::TryGetInstance();
  if (!board) {
    if (!engine) throw std::runtime_error("there is no engine to build the board in");
    board = engine->CreateGameObject("Board")->AddComponent<Board>();
  }
  m_board = board;
  board->SetContext(std::move(boardContext));
  m_boardView = std::make_shared<LevelBoardView>(m_id, m_data);

  BoardLoadSource source;
  if (loaded) {
    source.board = loaded->m_boardData;
    source.objects = loaded->m_drawnObjectsData;
    source.saveFileName = m_id + ".txt";
    if (const OwnedMonsterManager* owned = LoadedOwnedMonsters()) source.ownedMonsters = owned->GetMonstersWithCurrentLevel(m_id);
  }
  if (engine) LevelSceneTemplates::RegisterFor(*engine, *map);
  board->LoadNewBoard(m_boardView, map, loaded ? &source : nullptr);
  if (platform::Camera* camera = platform::Camera::Main()) {
    const platform::Vector3 at = camera->transform().position();
    camera->transform().SetPosition({board->CenterX(), board->CenterY(), at.z});
  }

  platform::EngineLog::Log("Level " + m_id + ": built " +
                           (loaded ? "from its save (" + std::to_string(loaded->m_drawnObjectsData.size()) + " objects)"
                                   : std::string("fresh from its map")));
  if (loaded) InitWithSaveFileData(*loaded);
  SaveData_Level::DisposeLoadedData();
  if (loaded) {
    // The parts of the record no system of this build restores travel on to the next save.
    m_carried = std::move(*loaded);
    m_carried.m_boardData = {};
    m_carried.m_drawnObjectsData.clear();
  }
  // A chained level plays the first open quest of each chain (after its saved progress is back).
  if (m_data) m_data->TryUpdateActiveGoalSetIfChainsExist();
  m_droppedBringHome = BringHomeItems_CheckForAndDrop();
  LevelHooks& hooks = LevelHooks::Current();
  if (hooks.dailyOnCampLoaded) hooks.dailyOnCampLoaded(DrawnObject::TotalDragonPower);
  m_loadComplete = true;
  if (IsAHomeArea()) UnlockedAnyCamps = true;
}

void Level::InitWithSaveFileData(const SaveData_Level& save) {
  Points = std::max(0, save.m_currentPoints);
  m_playerTime = save.m_playTimeData ? Timer(*save.m_playTimeData) : Timer(0.0f);
  m_playerSeconds = m_playerTime.Time();
  RewardsSavedToFile = save.m_rewardsSavedToFile;
  LevelComplete = save.m_levelComplete;
  if (m_data && save.m_goals) LevelGoalRecords::Restore(*m_data, *save.m_goals);
  if (CameraManager* camera = CameraManager::Instance(); camera && save.m_cameraData)
    camera->InitFromSaveData(*save.m_cameraData);
  if (m_data && m_data->IsChallenge) {
    if (QVChallengeLevelController* challenge = QVChallengeLevelController::Instance())
      challenge->SetSavedData(save.m_timeRemaining, save.m_numTimePurchases);
  }
  if (save.m_enemyDirector_exists && save.m_enemyDirector) m_director.InitFromSaveData(*save.m_enemyDirector);
}

SaveData_Level Level::GetSaveDataObject() const {
  SaveData_Level save = m_carried;
  save.m_fileId = m_id;
  save.m_currentPoints = Points;
  if (m_board) {
    save.m_boardData = m_board->GetSaveDataObject();
    save.m_exists_boardData = true;
  }
  save.m_drawnObjectsData = DrawnObject::GetSaveDataForAllDrawnObjects();
  save.m_exists_drawnObjectsData = true;
  save.m_playTimeData = m_playerTime.GetSaveDataObject();
  save.m_playTimeData->m_timeLeft = static_cast<float>(m_playerSeconds);
  save.m_rewardsSavedToFile = RewardsSavedToFile;
  save.m_mapVersion = m_data ? m_data->MapVersion : -1;
  save.m_levelComplete = LevelComplete;
  if (m_data) save.m_goals = LevelGoalRecords::Export(*m_data);
  if (const CameraManager* camera = CameraManager::Instance()) save.m_cameraData = camera->GetSaveDataObject();
  // The director's part: live once it is set up; a restored one not yet set up keeps the record it
  // was restored from (a save in the first frames loses no progress); none without a scenario.
  if (!m_data || !m_data->HasEnemyScenario()) {
    save.m_enemyDirector_exists = false;
    save.m_enemyDirector.reset();
  } else if (m_director.SetupComplete()) {
    save.m_enemyDirector_exists = true;
    save.m_enemyDirector = m_director.GetSaveDataObject();
  }
  // The dust bunnies of the level in use while the scene has a spawner; otherwise an empty record.
  save.m_dustBunnies = DustBunnySpawnHandler::Exists() ? DragonHouseManager::CurrentLevelBunnySaveData()
                                                       : SaveData_DustBunnies();
  if (m_data && m_data->IsChallenge) {
    const QVChallengeLevelController* challenge = QVChallengeLevelController::Instance();
    if (challenge && challenge->State() != QVChallengeLevelController::LevelState::Intro &&
        challenge->State() != QVChallengeLevelController::LevelState::Disabled) {
      save.m_timeRemaining = challenge->TimeLeftInSeconds();
      save.m_numTimePurchases = challenge->NumPurchasesMade();
    }
  }
  return save;
}

QVSaveLoad::LevelRecords Level::GetSaveRecords() const {
  QVSaveLoad::LevelRecords records;
  records.levelId = m_id;
  records.level = std::make_shared<SaveData_Level>(GetSaveDataObject());
  if (m_data) records.stats = std::make_shared<SaveData_LevelStats>(m_data->GetSaveDataObject());
  records.homeStats = GetHomeStatsSaveDataObject();
  records.droppedBringHome = m_droppedBringHome;
  return records;
}

std::shared_ptr<SaveData_HomeStats> Level::GetHomeStatsSaveDataObject() const {
  if (!m_data || !m_data->IsAHomeArea) return nullptr;
  if (!m_data->HomeStats) m_data->HomeStats.emplace();
  SaveData_HomeStats& stats = *m_data->HomeStats;
  stats.m_dragonPower = DrawnObject::TotalDragonPower;
  // The dragon house's mood points keep their value until the dragon house runs here.
  if (m_board) m_board->SetLandHealthStats(stats.m_unhealedLand, stats.m_healedLand, stats.m_fogTilesLeft);
  stats.m_runningScore = Points;
  Monster::SetBestDragons(stats.m_bestDragon1, stats.m_bestDragon2, stats.m_bestDragon3);
  stats.m_starsEarned = m_data->GoalsCompleteInAllChains();
  return std::make_shared<SaveData_HomeStats>(stats);
}

void Level::AutoSaveLevel() {
  if (!LevelData::IsValidLevelId(m_id)) return;
  platform::EngineLog::Log("Level: auto-save of " + m_id);
  if (OwnedMonsterManager* owned = LoadedOwnedMonsters()) owned->UpdateAllOwnedMonsterDataFromCurrentLevel();
  // Nobody waits for it: a failed save is reported by the save engine and play goes on.
  (void)QVSaveLoad::AutoSaveLevel(GetSaveRecords());
}

void Level::Update() {
  const float dt = platform::Engine::Current() ? static_cast<float>(platform::Engine::Current()->clock().deltaTime())
                                               : 0.0f;
  if (!m_levelUIReady && InLevel_UIEventHandler::Exists()) OnLevelUIReady();
  autoSaveElapsed += dt;
  if (autoSaveElapsed > static_cast<float>(AshvaleAppConfig::AUTO_SAVE_INTERVAL())) {
    AutoSaveLevel();
    autoSaveElapsed = 0.0f;
  }
  m_director.Update(*this);
  switch (m_state) {
    case LevelStateID::Playing:
      Update_Playing(dt);
      break;
    case LevelStateID::Resetting:
      Update_Resetting(dt);
      break;
    case LevelStateID::Complete:
      m_win.Update(*this, dt);
      break;
    case LevelStateID::Defeat:
      m_stateDelay.Update(dt);
      m_defeat.Update(*this);
      break;
    case LevelStateID::NONE:
      break;
  }
}

void Level::OnLevelUIReady() {
  m_levelUIReady = true;
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->CurrentLevelReady();
  LevelBackgroundParticleManager::UpdateBackgroundParticles(this);
  if (m_root) m_root->SystemEventManager().RaiseEvent(SystemEventType::StarQuestActivated);
  QVChallengeLevelController* challenge = QVChallengeLevelController::Instance();
  if (!challenge) return;
  // A challenge loaded already won (or lost) has nothing to count down.
  if (!m_data || !m_data->IsChallenge || m_state != LevelStateID::Playing) {
    challenge->SetAsDisabled();
    return;
  }
  const ChallengeLevelData* current = m_data->GetChallengeV2Data();
  challenge->Init(current ? current->TimeLimit() : LevelData::k_defaultChallengeTimeLimit);
  PopupManager::Show(ModalDialogDefinition::Create(QVChallengeLevelController::k_introDialogId),
                     PopupAdditionMode::ENQUEUE);
}

void Level::Update_Playing(float dt) {
  // The countdown runs exactly while the level simulates.
  if (QVChallengeLevelController* challenge = QVChallengeLevelController::Instance())
    challenge->SetPaused(!ShouldSimulateLevel());
  if (!ShouldSimulateLevel()) return;
  m_playerSeconds += static_cast<double>(dt);
  m_sessionDuration.AddTime(dt);
  if (m_data && m_data->WindLootData) m_data->WindLootData->Update(dt);
  LevelHooks& hooks = LevelHooks::Current();
  if (IsHomeLevel()) {
    if (hooks.dragonHouseUpdateCamp) hooks.dragonHouseUpdateCamp();
  } else if (m_data && m_data->IsDragonHouseLevel()) {
    if (hooks.dragonHouseUpdateDragonHouse) hooks.dragonHouseUpdateDragonHouse();
  }
}

void Level::Update_Resetting(float dt) {
  switch (m_resettingState) {
    case ResettingStateID::NONE:
      m_resettingState = ResettingStateID::StartReset;
      break;
    case ResettingStateID::StartReset:
      if (Update_Instant_UnSummonAll()) {
        m_resettingState = ResettingStateID::PauseBeforeExit;
        m_stateDelay = Timer(k_resetDelayAfterUnsummon);
      } else {
        m_resettingState = ResettingStateID::ResetAndExit;
      }
      LevelUtils::EndLevel(this, m_specialStateID == SpecialStateID::ResetIsASuccess ? EnumLevelEndStatus::SUCCESS
                                                                                       : EnumLevelEndStatus::RESTART);
      break;
    case ResettingStateID::PauseBeforeExit:
      m_stateDelay.Update(dt);
      if (m_stateDelay.Done()) m_resettingState = ResettingStateID::ResetAndExit;
      break;
    case ResettingStateID::ResetAndExit:
      if (m_root) {
        m_root->DeleteCurrentLevel = true;
        m_root->Request_LoadWorldMap();
      }
      break;
  }
}

bool Level::ShouldSimulateLevel() const {
  if (m_state == LevelStateID::Complete && (m_completedState == LevelCompleteStateID::BringHomeMenu ||
                                            m_completedState == LevelCompleteStateID::ReturnToWorldMap))
    return false;
  const LevelHooks& hooks = LevelHooks::Current();
  if (hooks.advertPlaying && hooks.advertPlaying()) return false;
  if (hooks.anyDialogShowing && hooks.anyDialogShowing()) return false;
  if (GameRoot::IsChangingScenes) return false;
  // The challenge shop tutorial holds the level while it runs.
  if (const QVChallengeLevelController* challenge = QVChallengeLevelController::Instance();
      challenge && challenge->ShopTutorialState != QVChallengeLevelController::TutorialState::Disabled)
    return false;
  return true;
}

bool Level::AllowGoalProgress() const {
  if (m_state == LevelStateID::Playing) return true;
  return m_state == LevelStateID::Complete && (m_completedState == LevelCompleteStateID::NONE ||
                                               m_completedState == LevelCompleteStateID::PauseBeforeHealDeadLand);
}

void Level::LogState(const char* what) const {
  platform::EngineLog::Log("Level " + m_id + ": state " + ToString(m_state) + what);
}

void Level::SetState(LevelStateID state) {
  if (state == m_state) return;
  if (state == LevelStateID::Complete) {
    if (m_state != LevelStateID::Playing) return;
    m_state = LevelStateID::Complete;
    LevelComplete = true;
    LogState("");
    if (QVChallengeLevelController* challenge = QVChallengeLevelController::Instance()) challenge->Deactivate();
    if (m_root) m_root->SystemEventManager().RaiseEvent(SystemEventType::LevelWin);
    // The in-level UI that does not belong to the win screen goes: the HUD items and the star quests.
    if (InLevel_UIEventHandler* handler = InLevel_UIEventHandler::Instance()) handler->HideNonLevelWinUI();
    if (HUD_StarQuests* quests = HUD_StarQuests::Instance()) quests->HideNonLevelWinUI();
    if (const LevelHooks& hooks = LevelHooks::Current(); hooks.fadeOutMusic) hooks.fadeOutMusic(5.0f);
    m_win.Begin(*this);
    return;
  }
  m_state = state;
  LogState("");
  if (state == LevelStateID::Resetting) {
    m_resettingState = ResettingStateID::StartReset;
  } else if (state == LevelStateID::Defeat) {
    m_defeat.Begin(*this);
  }
}

OwnedMonsterManager* Level::LoadedOwnedMonsters() const {
  OwnedMonsterManager* owned = m_root != nullptr ? m_root->OwnedMonsters() : nullptr;
  return owned != nullptr && owned->IsLoaded() ? owned : nullptr;
}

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
    if (monster == nullptr || !monster->Verify() || !monster->HasAHome()) continue;
    owned->UnSummon(*monster);
    sentHome = true;
  }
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
  if (RewardsSavedToFile || LevelComplete) {
    m_state = LevelStateID::Complete;
    m_completedState = LevelCompleteStateID::ReturnToWorldMap;
    LogState(" (the level was won before it was saved)");
  } else if (m_board && m_board->LivingCells().empty()) {
    SetState(LevelStateID::Defeat);
  }
}

void Level::UpdatePointsCount(std::int32_t delta, bool /*isBonusPoints*/) {
  const std::int64_t sum = static_cast<std::int64_t>(Points) + delta;
  Points = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
  // Score goals mirror the points.
  GoalManager::ScoreUpdated();
}

bool Level::ShowLevelStartTipAndStartMusic() {
  // The tome tips join with the dialogs; no tip is shown yet.
  StartMusic();
  return false;
}

void Level::StartMusic() {
  if (m_startedMusic) return;
  m_startedMusic = true;
  if (const LevelHooks& hooks = LevelHooks::Current(); hooks.startMusic)
    hooks.startMusic(m_data ? m_data->MusicTrackIndex : 0);
}

void Level::StartWindLoot(std::optional<WindLoot> windLoot) {
  if (!m_data) return;
  m_data->WindLootData = std::move(windLoot);
  if (m_data->WindLootData) m_data->WindLootData->InitForNewLevel();
}

void Level::StopWindLoot() {
  if (m_data) m_data->WindLootData.reset();
}

}  // namespace ashvale
