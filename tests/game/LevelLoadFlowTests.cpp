// A level load through the game root's frames, from the loaded game data to play: the request saves
// and waits for the flush, the next frame swaps the scene, the scene-loaded hook sets the level
// scene, the finish handler builds the level from its content map and enters InLevel, and play
// starts. The level's state rules as a table.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "app/PromiseGameModuleLoader.h"
#include "economy/LootTable.h"
#include "game/Game.h"
#include "game/LevelData.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/LevelSceneTemplates.h"
#include "game/LootTablesScriptLoadModule.h"
#include "game/SceneID.h"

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

// "#LevelLoot_" tables follow the level being played through the level's loot prefix, as the loot
// step connects them to the game.
TEST_F(LevelLoadFlowTest, LevelLootRollsTheTableOfTheCurrentLevelsPrefix) {
  LootTablesScriptLoadModule::InstallLootTableServices();
  game->LoadLevel("Level_Start_1");
  for (int i = 0; i < 8 && Game::GameState() != GameStateID::InLevel; ++i) Frames(1);
  ASSERT_EQ(Game::GameState(), GameStateID::InLevel);
  const std::string prefix = game->CurrentLevel()->Data()->LevelLootPrefix;
  ASSERT_FALSE(prefix.empty());
  LootTable::LootTables.emplace(prefix + "Eggs", std::make_shared<LootTable>("Egg_Of_The_Level", prefix + "Eggs"));
  const std::shared_ptr<LootTable> levelLoot = LootTable::GetLoot_CreateIfNecessary("#LevelLoot_Eggs");
  ASSERT_NE(levelLoot, nullptr);
  EXPECT_EQ(levelLoot->DropPrefab(), std::optional<std::string>("Egg_Of_The_Level"));
  EXPECT_EQ(levelLoot->m_valuesCachedForLevelID, "Level_Start_1");
  LootTable::ClearRegistry();
  LootTableServices::Reset();
}

}  // namespace
}  // namespace ashvale::game_test
