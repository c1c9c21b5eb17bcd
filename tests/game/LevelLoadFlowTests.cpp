// A level load through the game root's frames, from the loaded game data to play: the request saves
// and waits for the flush, the next frame swaps the scene, the scene-loaded hook sets the level
// scene, the finish handler builds the level from its content map and enters InLevel, and play
// starts. The level's state rules as a table. Over a save database: which failed loads keep the
// level's save and which give it up (after a backup), and the levels whose save is never deleted.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "app/PromiseGameModuleLoader.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/LevelSceneTemplates.h"
#include "game/SceneID.h"
#include "core/ErrorReporting.h"
#include "core/LoadedXmlData.h"
#include "game/LevelData.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncAction.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/SyncAction.h"
#include "support/TempDir.h"

namespace ashvale::game_test {
namespace {

class LevelLoadFlowTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    LevelDataManager::Clear();
    ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
    engine.RegisterScene("Scene_Level", [](platform::Engine& e) { LevelSceneTemplates::BuildLevelScene(e); });
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    Game::Boot boot;
    boot.startServices = [this](QVServices::ConfigurationFunction onReady) {
      onServicesReady = std::move(onReady);
      return false;
    };
    boot.startDataLoad = [this](const LoadGameDataParameters& p) {
      onGameDataLoaded = p.OnGameDataLoaded;
      return PromiseGameModuleLoader::Start(p, [](PromiseGameModuleLoader&, const LoadGameDataParameters&) {});
    };
    gameObject = engine.CreateGameObject("Game");
    engine.DontDestroyOnLoad(gameObject);
    game = gameObject->AddComponent<Game>(boot);
    ASSERT_TRUE(onServicesReady());
    Frames(1);
    ASSERT_NE(onGameDataLoaded, nullptr);
    onGameDataLoaded(true);
  }
  void TearDown() override {
    engine.DestroyImmediate(gameObject);
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    LevelDataManager::Clear();
    InputSessionFixture::TearDown();
  }

  // One frame: the game state and the scene after it.
  std::string Frame() {
    Frames(1);
    return ToString(Game::GameState()) + " " + ToString(game->CurrentScene());
  }

  QVServices::ConfigurationFunction onServicesReady;
  std::function<void(bool)> onGameDataLoaded;
  platform::GameObject* gameObject = nullptr;
  Game* game = nullptr;
};

TEST_F(LevelLoadFlowTest, ALevelLoadGoesFromTheRequestThroughTheFlushAndTheSceneSwapToPlay) {
  EXPECT_FALSE(Game::didFirstSceneLoad);
  game->LoadLevel("Level_Start_1");
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingLevel);
  EXPECT_TRUE(Game::IsChangingScenes);
  std::vector<std::string> frames;
  for (int i = 0; i < 8 && Game::GameState() != GameStateID::InLevel; ++i) frames.push_back(Frame());
  // 20 ms of flush wait, the swap on the next frame, the level built once the level scene is there.
  ASSERT_EQ(Game::GameState(), GameStateID::InLevel) << ::testing::PrintToString(frames);
  EXPECT_EQ(frames.front(), "LoadingLevel GAME_LOADER");
  EXPECT_EQ(frames.back(), "InLevel Scene_Level");
  EXPECT_TRUE(Game::didFirstSceneLoad) << "the last load module's wait ends";
  EXPECT_FALSE(Game::IsChangingScenes);
  ASSERT_NE(game->CurrentLevel(), nullptr);
  EXPECT_EQ(game->CurrentLevel()->ID(), "Level_Start_1");
  EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Playing);
  ASSERT_NE(game->CurrentLevel()->GetBoard(), nullptr);
  EXPECT_GT(game->CurrentLevel()->GetBoard()->LivingCells().Count(), 0);
  EXPECT_TRUE(log.Contains("Level Level_Start_1: built fresh from its map"));

  // A second swap while one runs is refused; a second flush while one waits is ignored.
  game->Request_LoadWorldMap();
  game->Request_LoadWorldMap();
  EXPECT_TRUE(log.Contains("a scene change waits for its flush already"));
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
}

TEST_F(LevelLoadFlowTest, ALevelMissingFromTheTableEndsOnTheWorldMapWithTheBrokenStateMachineReported) {
  game->LoadLevel("Level_Nowhere");
  for (int i = 0; i < 8 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_TRUE(log.Contains("Level loading state machine is broken"));
  log.Clear();
}

struct StateCase {
  const char* name;
  LevelStateID from;
  LevelStateID asked;
  LevelStateID expected;
};

class LevelStateRuleTest : public LevelLoadFlowTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LevelStateRuleTest, SetStateFollowsItsRules) {
  const StateCase& c = GetParam();
  game->LoadLevel("Level_Start_1");
  for (int i = 0; i < 8 && Game::GameState() != GameStateID::InLevel; ++i) Frames(1);
  Level* level = game->CurrentLevel();
  ASSERT_NE(level, nullptr);
  if (c.from != LevelStateID::Playing) level->SetState(c.from);
  ASSERT_EQ(level->State(), c.from);
  level->SetState(c.asked);
  EXPECT_EQ(level->State(), c.expected);
  log.Clear();
  if (c.expected == LevelStateID::Complete && c.from == LevelStateID::Playing) {
    EXPECT_TRUE(level->LevelComplete);
    EXPECT_FALSE(level->ShouldSimulateLevel() && level->CompletedState() == LevelCompleteStateID::ReturnToWorldMap);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelStateRuleTest,
    ::testing::Values(StateCase{"PlayingToComplete", LevelStateID::Playing, LevelStateID::Complete, LevelStateID::Complete},
                      StateCase{"DefeatNeverCompletes", LevelStateID::Defeat, LevelStateID::Complete, LevelStateID::Defeat},
                      StateCase{"ResettingNeverCompletes", LevelStateID::Resetting, LevelStateID::Complete,
                                LevelStateID::Resetting},
                      StateCase{"PlayingToDefeat", LevelStateID::Playing, LevelStateID::Defeat, LevelStateID::Defeat},
                      StateCase{"DefeatToResetting", LevelStateID::Defeat, LevelStateID::Resetting,
                                LevelStateID::Resetting},
                      StateCase{"CompleteToResetting", LevelStateID::Complete, LevelStateID::Resetting,
                                LevelStateID::Resetting},
                      StateCase{"SameStateNothing", LevelStateID::Playing, LevelStateID::Playing, LevelStateID::Playing}),
    [](const auto& info) { return std::string(info.param.name); });


struct SaveHost final : platform::Component {};

// The level flow over a save database of its own.
class LevelSaveFlowTest : public LevelLoadFlowTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir);
    host = engine.CreateGameObject("SaveHost");
    engine.DontDestroyOnLoad(host);
    manager = QVSyncManager::CreateLegacyInstance((dir / "av_db.db").string(), "av_db",
                                                  host->AddComponent<SaveHost>(), true);
    ASSERT_NE(manager, nullptr);
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      std::string line = message;
      if (keys)
        for (const auto& [key, value] : *keys) line += " " + key + "=" + value;
      reports.push_back(line);
    };
    ErrorReporting::InstallBackend(backend);
    LevelLoadFlowTest::SetUp();
  }
  void TearDown() override {
    LevelLoadFlowTest::TearDown();
    ErrorReporting::ResetBackend();
    LoadedXmlData::ResetSources();
    QVSyncManager::ResetInstance();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // A level record under the level's id, made for the given map version.
  void PutSave(const std::string& levelId, std::int32_t mapVersion) {
    SaveData_Level save;
    save.m_fileId = levelId;
    save.m_mapVersion = mapVersion;
    save.m_currentPoints = 77;
    // One object on the board: a camp without objects counts as no progress.
    save.m_drawnObjectsData.emplace_back();
    save.m_drawnObjectsData.back().m_prefabName = "Dreamflower_1";
    auto step = std::make_shared<SyncAction_ReplaceFile>(levelId, save.Export());
    ASSERT_TRUE(manager->ApplyActionToGameState(std::make_shared<QVSyncAction>(SyncType::Asynchronous, step), nullptr));
    ASSERT_TRUE(Level::LevelSaveFileExists(levelId));
  }
  bool Has(const std::string& fileId) const {
    const auto state = manager->GetGameState(fileId);
    return manager->GameStateHasData(fileId) && state && !state->IsEmpty();
  }
  bool Reported(const std::string& fragment) const {
    for (const std::string& line : reports)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  const std::filesystem::path dir = testing_support::UniqueTempPath("level-save-flow");
  platform::GameObject* host = nullptr;
  IQVSyncManager* manager = nullptr;
  std::vector<std::string> reports;
};

struct KeptSaveCase {
  const char* name;
  int mapVersionDelta;  // the save's map version against the level's
  bool mapBroken;       // the level's map text does not parse
  bool kept;            // the save is still there afterwards
};

class KeptSaveTest : public LevelSaveFlowTest, public ::testing::WithParamInterface<KeptSaveCase> {};

TEST_P(KeptSaveTest, AFailedLevelLoadGivesUpTheSaveOnlyWhenItDoesNotFitTheLevelAndOnlyAfterABackup) {
  const KeptSaveCase& c = GetParam();
  const std::string id = "Level_Grasslands_1";
  const LevelData* data = LevelDataManager::Item(id);
  ASSERT_NE(data, nullptr);
  ASSERT_FALSE(data->IsAHomeArea || data->IsEventLevel() || data->IsDragonHouseLevel());
  PutSave(id, data->MapVersion + c.mapVersionDelta);
  if (c.mapBroken) {
    XmlTextSources sources;
    sources.isAssetBundled = [id](std::string_view name) { return name == id; };
    sources.getBundledText = [](std::string_view) { return std::optional<std::string>("<map><layer"); };
    LoadedXmlData::InstallSources(sources);
  }
  game->LoadLevel(id);
  for (int i = 0; i < 12 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  Frames(2);
  ASSERT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_EQ(game->CurrentLevel(), nullptr);
  EXPECT_TRUE(Reported("Failed to load level level_fail=" + id));
  EXPECT_EQ(Has(id), c.kept);
  EXPECT_EQ(Has(Level::BackupID(id)), !c.kept) << "a save is given up only after its copy";
  log.Clear();
}

INSTANTIATE_TEST_SUITE_P(Table, KeptSaveTest,
                         ::testing::Values(KeptSaveCase{"AnotherMapVersion", 1, false, false},
                                           KeptSaveCase{"MapDoesNotParse", 0, true, true},
                                           KeptSaveCase{"MapDoesNotParseWithAnOlderSave", -1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSaveFlowTest, TheCampEventLevelsAndTheDragonHouseAreNeverDeletedAndAnOrdinaryLevelIsAfterItsBackup) {
  struct Case {
    const char* id;
    bool isProtected;
  };
  for (const Case& c : {Case{"Level_Home", true}, Case{"Level_Event_Harvest_1", true},
                        Case{"Level_Event_Puzzle_1", true}, Case{"Level_MonsterHouse_1", true},
                        Case{"Level_Grasslands_2", false}}) {
    SCOPED_TRACE(c.id);
    const LevelData* data = LevelDataManager::Item(c.id);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->IsAHomeArea || data->EventType == 1 || data->EventType == 2 || data->EventType == 3,
              c.isProtected);
    PutSave(c.id, data->MapVersion);
    reports.clear();
    Level::DeleteSaveFileAndBackup(data);
    Frames(2);
    EXPECT_EQ(Reported(std::string("Tried to delete a protected level level_protect=") + c.id), c.isProtected);
    EXPECT_EQ(Has(c.id), c.isProtected);
    EXPECT_EQ(Has(Level::BackupID(c.id)), !c.isProtected);
  }
  log.Clear();
}

}  // namespace
}  // namespace ashvale::game_test
