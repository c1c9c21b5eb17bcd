// Level: building a level from its map and save (the level's composition over the board, the scene's
// templates, the camera and the challenge countdown).
#include <exception>
#include <memory>
#include <utility>

#include "app/ICRMOfferManagementService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardLevel.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "core/ErrorReporting.h"
#include "game/CameraManager.h"
#include "game/EnemyDirector.h"
#include "game/GameBoardHooks.h"
#include "game/GameContext.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelDefeatSequence.h"
#include "game/LevelGoalRecords.h"
#include "game/LevelSaveFile.h"
#include "game/LevelSceneTemplates.h"
#include "game/LevelUtils.h"
#include "game/LevelWinSequence.h"
#include "game/QVChallengeLevelController.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/ConversionEventTracker.h"

namespace ashvale {
namespace {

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

Level::Level()
    : m_win(std::make_unique<LevelWinSequence>()),
      m_defeat(std::make_unique<LevelDefeatSequence>()),
      m_director(std::make_unique<EnemyDirector>()) {}

Level::Level(GameRoot* root, std::string name, LevelData* data)
    : m_root(root),
      m_id(std::move(name)),
      m_data(data),
      m_played(root ? root->Context().BoardInPlay() : PlayedBoard()),
      m_win(std::make_unique<LevelWinSequence>()),
      m_defeat(std::make_unique<LevelDefeatSequence>()),
      m_director(std::make_unique<EnemyDirector>(m_played)) {
  // Every level starts the sequential sound bundles from their first clip.
  AudioManager::ResetSequentialPlayIndicesForAllBundles();
}

// The board stays with the scene: it goes when the scene changes.
Level::~Level() = default;

namespace {

// The started level brings the offers back, asks for the player's offer assignment and shows the
// next offer that may show; the camp also asks for its entry and limited-time offers. A failure
// is reported and the level stays loaded.
void LoadAndRequestOffers(const std::string& levelId) {
  if (!ServiceLocator::Instance().HasService<ICRMOfferManagementService>()) return;
  try {
    ICRMOfferManagementService& offers = QVServices::GetCRMOfferService();
    offers.LoadOffers();
    QVCRMOfferHelper::RequestOfferAssignment();
    (void)offers.ShowOffer(nullptr);
    if (Level::IsHomeLevel(levelId)) {
      QVCRMOfferHelper::RequestDragonPowerOffer();
      // An offer experiment that does not read is reported; the camp still asks for its other offers.
      try {
        QVCRMOfferHelper::RequestCampEntryOffer();
      } catch (const std::exception& error) {
        ErrorReporting::RecordException(error, "Level " + levelId + ": the camp entry offer did not load");
      }
      QVCRMOfferHelper::RequestLimitedTimeOffer();
    }
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error, "Level " + levelId + ": the CRM offers did not load");
  }
}

}  // namespace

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
  ConversionEventTracker::OnLevelStart();
  LoadAndRequestOffers(name);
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
  // A board the level's lists still name (the context's) is built again; else a new one.
  Board* board = boardContext ? boardContext->Registries().board.Get() : m_played.Played();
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
  if (engine) LevelSceneTemplates::RegisterFor(*engine, *map, board->Context());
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
  const LevelHooks& hooks = Hooks();
  if (hooks.dailyOnCampLoaded) hooks.dailyOnCampLoaded(board->Registries().TotalDragonPower);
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
  if (save.m_enemyDirector_exists && save.m_enemyDirector) m_director->InitFromSaveData(*save.m_enemyDirector);
}

}  // namespace ashvale
