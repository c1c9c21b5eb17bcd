// Goals in a content level played through the frame loop: scripted merges advance the level's merge
// quest to completion and its star quest completes on the game's event queue; merging up to the
// level's completion template wins the level; healing the last dead land skips the healing quest.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "core/SystemEventsDataModels.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/GoalManager.h"
#include "game/LevelDataManager.h"

namespace ashvale::game_test {
namespace {

using Event = SystemEventManager<SystemEventType>::SystemEvent;

// The board's calls into the goals, as the level's board services make them.
class GoalSessionServices : public SessionServices {
 public:
  std::string completionPrefab;

  void MatchOnDeadLand(DrawnObject& object) override { GoalManager::MatchOnDeadLand(object); }
  void HealLandCell() override { GoalManager::HealLandCell(); }
  void AllLandHealed() override { GoalManager::AllLandHealed(); }
  void HaveObjects(DrawnObject& object) override { GoalManager::HaveObjects(object); }
  std::string LevelCompletionPrefabName() const override { return completionPrefab; }
  void CheckForLevelCompletion(const std::vector<platform::Handle<DrawnObject>>& objects) override {
    GoalManager::CheckForLevelCompletion(objects);
  }
};

class GoalSessionTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    // The game root first: its start installs the game's scene hooks, which the session replaces.
    Game::Boot boot;
    boot.startServices = [](QVServices::ConfigurationFunction) { return false; };
    game = engine.CreateGameObject("Game")->AddComponent<Game>(boot);
    InputSessionFixture::SetUp();
    ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
    GoalManager::Init();
    ASSERT_TRUE(GoalManager::LoadGoals().Ok());
    level = LevelDataManager::Item("Level_Start_1");
    ASSERT_NE(level, nullptr);

    goalServices = std::make_shared<GoalSessionServices>();
    goalServices->completionPrefab = level->LevelCompletion_PrefabName;
    services = goalServices;  // the board is given them with the game's context
    GoalLevelHooks hooks;
    hooks.currentLevelData = [this] { return level; };
    hooks.isPlaying = [this] { return levelsCompleted == 0; };
    hooks.allowGoalProgress = [this] { return levelsCompleted == 0; };
    hooks.levelCompleted = [this] { ++levelsCompleted; };
    hooks.eventBus = [this] { return &game->SystemEventManager(); };
    GoalManager::InstallLevelHooks(hooks);
    for (const SystemEventType type : {SystemEventType::StarQuestProgress, SystemEventType::StarQuestComplete})
      game->SystemEventManager().Subscribe(type, [this](Event event) { delivered.push_back(event); });

    // The level's load, in its order: the board, the load refresh, the active goals, progress on.
    LoadLevel("Level_Start_1");
    Game::SetGameState(GameStateID::InLevel);
    GoalManager::HomeLoaded_RefreshHaveObjectGoals();
    GoalManager::RefreshActiveGoals();
    GoalManager::EnableGoalProgression();
  }
  void TearDown() override {
    GoalManager::Shutdown();
    GoalManager::ClearAllGoals();
    GoalManager::ResetLevelHooks();
    GoalManager::DisableGoalProgression();
    GameActionHandler::OnAction.RemoveAllListeners();
    GameActionHandler::DisconnectBoard();
    LevelDataManager::Clear();
    Game::SetGameState(GameStateID::GameLoad);
    engine.DestroyImmediate(&game->gameObject());
    InputSessionFixture::TearDown();
  }

  static std::shared_ptr<Goal> Quest(const std::string& localId) {
    for (const auto& goal : GoalManager::Current().AllGoals)
      if (goal->LevelID == "Level_Start_1" && goal->LocalID == localId) return goal;
    return nullptr;
  }

  // A clear, living, empty cell.
  bool Free(int x, int y) const {
    const Cell* cell = board->GetCell(x, y);
    const FogMap* fog = board->GetFogMap();
    return cell != nullptr && !cell->Dead() && cell->Occupant() == nullptr && !(fog && fog->FoggedAt(x, y));
  }

  // Three alike: two side by side on (x, y) and (x+1, y), the third on (x+3, y-1), dragged along
  // (x+2, y-1) next to the others and dropped on (x+2, y); the first such place that is free.
  void MergeThree(const std::string& kind) {
    for (int y = 1; y < 9; ++y) {
      for (int x = 0; x + 3 < 9; ++x) {
        if (!Free(x, y) || !Free(x + 1, y) || !Free(x + 2, y) || !Free(x + 2, y - 1) || !Free(x + 3, y - 1)) continue;
        Place(kind, x, y);
        Place(kind, x + 1, y);
        Place(kind, x + 3, y - 1);
        Frames(2);
        Press(x + 3, y - 1);
        MoveTo(x + 2, y - 1);
        Frames(1);
        MoveTo(x + 2, y);
        Frames(3);
        Release();
        Frames(240);
        return;
      }
    }
    ADD_FAILURE() << "no room for three " << kind;
  }

  std::vector<const SystemEventsDataModels::StarQuestComplete*> Completions() const {
    std::vector<const SystemEventsDataModels::StarQuestComplete*> found;
    for (const Event& event : delivered)
      if (const auto* payload = event.Data.As<SystemEventsDataModels::StarQuestComplete>()) found.push_back(payload);
    return found;
  }

  Game* game = nullptr;
  LevelData* level = nullptr;
  std::shared_ptr<GoalSessionServices> goalServices;
  std::vector<Event> delivered;
  int levelsCompleted = 0;
};

TEST_F(GoalSessionTest, MergesCompleteTheMergeQuestAndMergingUpToTheCompletionTemplateWins) {
  const std::shared_ptr<Goal> merge = Quest("Start_1_Merge");
  ASSERT_NE(merge, nullptr);
  ASSERT_EQ(merge->PrefabName, "Dreamflower_1");
  ASSERT_EQ(merge->TimesToComplete, 2);

  MergeThree("Dreamflower_1");
  EXPECT_EQ(merge->TimesDoneSoFar, 1);
  EXPECT_FALSE(merge->Complete());
  ASSERT_FALSE(delivered.empty());
  const auto* progress = delivered.back().Data.As<SystemEventsDataModels::StarQuestProgress>();
  ASSERT_NE(progress, nullptr) << "the first merge reports progress";
  EXPECT_EQ(progress->goal, merge.get());
  EXPECT_EQ(progress->goalIndex, 0);

  // The second merge completes the quest; the HUD hears of it with the 1.5 s delay on a later pass.
  delivered.clear();
  MergeThree("Dreamflower_1");
  EXPECT_TRUE(merge->Complete());
  ASSERT_EQ(Completions().size(), 1u);
  EXPECT_EQ(Completions()[0]->goal, merge.get());
  EXPECT_FLOAT_EQ(Completions()[0]->feedbackDelay, Goal::k_completionFeedbackDelay);
  EXPECT_EQ(levelsCompleted, 0) << "star quests never win the level";

  // Three of the third flower (each one a creation quest's count) make the completion template.
  const std::shared_ptr<Goal> create = Quest("Start_1_Create");
  ASSERT_EQ(level->LevelCompletion_PrefabName, "Dreamflower_4");
  MergeThree("Dreamflower_3");
  EXPECT_TRUE(create->Complete());
  EXPECT_EQ(levelsCompleted, 1) << "one completion object on living land wins Level_Start_1";
}

TEST_F(GoalSessionTest, HealingTheLastDeadLandSkipsTheHealingQuest) {
  const std::shared_ptr<Goal> heal = Quest("Start_1_Heal");
  ASSERT_NE(heal, nullptr);
  std::vector<Cell*> dead;
  for (Cell* cell : board->DeadCells()) dead.push_back(cell);
  ASSERT_FALSE(dead.empty());
  ASSERT_LT(static_cast<int>(dead.size()), heal->TimesToComplete) << "the level must run out of dead land first";

  // With fog group A still closed the land under it may be dead: open it first.
  FogMap* fog = board->GetFogMap();
  ASSERT_NE(fog, nullptr);
  for (int x = 0; x < fog->Width(); ++x)
    for (int y = 0; y < fog->Height(); ++y) fog->Set(x, y, FogGroupID::NONE);

  for (std::size_t i = 0; i < dead.size(); ++i) {
    SCOPED_TRACE(i);
    dead[i]->TryInstantHeal();
    Frames(1);  // the land comes back to life in its next update
    if (i + 1 < dead.size()) {
      EXPECT_EQ(heal->TimesDoneSoFar, static_cast<int>(i + 1));
      EXPECT_FALSE(heal->Complete());
    }
  }
  EXPECT_TRUE(board->DeadCells().empty());
  EXPECT_TRUE(heal->Complete());
  EXPECT_EQ(heal->TimesDoneSoFar, heal->TimesToComplete);
  Frames(2);
  ASSERT_EQ(Completions().size(), 1u);
  EXPECT_EQ(Completions()[0]->goal, heal.get());
  EXPECT_FLOAT_EQ(Completions()[0]->feedbackDelay, 0.0f) << "a skip shows at once";
}

}  // namespace
}  // namespace ashvale::game_test
