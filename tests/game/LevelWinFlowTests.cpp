// A content level won through its goals in the game root's frames, over a save database of its own:
// with the dead land healed first, merging up to the level's completion template wins it; the win
// sequence then shows the banner 2.5 s later, slams the stars 0.6 s apart, counts the score up,
// waits for a tap, saves the level statistics once, reports the level's end once and reaches the
// world map. Also: the level statistics counted from the board's merges and moves, and the back
// button in a level and on the world map.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "InputSessionTestSupport.h"
#include "app/PromiseGameModuleLoader.h"
#include "assets/audio/AudioManager.h"
#include "board/BoardContext.h"
#include "board/FogMap.h"
#include "board/MergeServices.h"
#include "board/data/ItemSource.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_Monster.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/Globals.h"
#include "core/QVTaskExtensions.h"
#include "core/Rarity.h"
#include "economy/Currencies.h"
#include "game/AudioManagerLoadModule.h"
#include "game/ChallengeLevelData.h"
#include "game/ChallengeLevelDialogs.h"
#include "game/Component_NGUI_ChallengeVictory.h"
#include "game/Game.h"
#include "game/GameBoardHooks.h"
#include "game/GameMergeServices.h"
#include "game/Goal.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelHudScene.h"
#include "game/LevelSceneTemplates.h"
#include "game/LevelUtils.h"
#include "game/LevelWinSequence.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/chests/VictoryChestManager.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "game/effects/FloatingText.h"
#include "game/hud/Component_NGUI_BringHomeMenu.h"
#include "game/hud/Component_NGUI_ModalLevelOptions.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/AudioSource.h"
#include "platform/tween/TweenRecorder.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_LevelStats.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_VictoryChest.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/TempDir.h"
#include "support/OwnSlot.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/localisation/Localization_TextObjectToggler.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UISceneBuilder.h"

namespace ashvale::game_test {
namespace {

struct SaveHost final : platform::Component {};

class LevelWinFlowTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir);
    InputSessionFixture::SetUp();
    host = engine.CreateGameObject("SaveHost");
    engine.DontDestroyOnLoad(host);
    manager =
        QVSyncManager::CreateLegacyInstance(std::make_unique<QVSyncManagerSQLite>((dir / "av_db.db").string(), "av_db"),
                                            host->AddComponent<SaveHost>(), true);
    ASSERT_NE(manager, nullptr);
    LevelDataManager::Clear();
    ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
    GoalManager::Init();
    ASSERT_TRUE(GoalManager::LoadGoals().Ok());
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
      std::shared_ptr<const MatchObjectDefinition> bound = definition;
      if (!engine.HasTemplate(name))
        engine.RegisterTemplate(
            name, [bound](platform::GameObject& go) { go.AddComponent<DrawnObject>()->SetDefinition(bound); });
    }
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
    boot.save.databaseInfo = [this] { return SqliteDatabaseInfo{(dir / "av_db.db").string(), "av_db"}; };
    boot.save.createSyncManager = [this](const SqliteDatabaseInfo&, platform::Component&, bool) { return manager; };
    // The loader scene's language selection, which the start-up runs before the game root loads.
    LanguageManager::SelectStartupLanguage(engine);
    gameObject = engine.CreateGameObject("Game");
    engine.DontDestroyOnLoad(gameObject);
    game = gameObject->AddComponent<Game>(boot);
    // The level scene, built for this root.
    // The UI scene that the first scene change loads.
    UISceneBuilder::Register(engine);
    engine.RegisterScene("Scene_Level",
                         [root = game->Link()](platform::Engine& e) { LevelSceneTemplates::BuildLevelScene(e, root); });
    ASSERT_TRUE(onServicesReady());
    Frames(1);
    ASSERT_NE(onGameDataLoaded, nullptr);
    onGameDataLoaded(true);
    AnalyticsRecorder::Clear();
    // Scene saves are on once the loader has started.
    QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
  }
  void TearDown() override {
    QVSaveLoad::GameRecompiled_SAVE_DISABLED = true;
    engine.DestroyImmediate(gameObject);
    Game::m_gameDataLoaded = false;
    Game::didFirstSceneLoad = false;
    GoalManager::Shutdown();
    GoalManager::ClearAllGoals();
    GoalManager::DisableGoalProgression();
    LevelDataManager::Clear();
    syncManager.reset();
    InputSessionFixture::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Enters the level through the game root and points the fixture at its board.
  void Enter(const std::string& levelId) {
    game->LoadLevel(levelId);
    for (int i = 0; i < 24 && Game::GameState() != GameStateID::InLevel; ++i) Frames(1);
    ASSERT_EQ(Game::GameState(), GameStateID::InLevel);
    ASSERT_NE(game->CurrentLevel(), nullptr);
    level = game->CurrentLevel();
    board = level->GetBoard();
    ASSERT_NE(board, nullptr);
    // The level scene brings its own camera.
    ASSERT_NE(platform::Camera::Main(), nullptr);
    camera = &platform::Camera::Main()->gameObject();
    camera->GetComponent<platform::Camera>()->SetOrthographicSize(14.0f);
    camera->transform().SetPosition({board->CenterX(), board->CenterY(), -10.0f});
    Frames(1);
  }

  // Opens the fog and heals every dead cell, so nothing is left for the win to heal.
  void HealAllLand() {
    if (FogMap* fog = board->GetFogMap())
      for (int x = 0; x < fog->Width(); ++x)
        for (int y = 0; y < fog->Height(); ++y) fog->Set(x, y, FogGroupID::NONE);
    std::vector<Cell*> dead(board->DeadCells().begin(), board->DeadCells().end());
    for (Cell* cell : dead) cell->TryInstantHeal();
    Frames(60);
    ASSERT_FALSE(board->HasDeadCells());
  }

  bool Free(int x, int y) const {
    const Cell* cell = board->GetCell(x, y);
    const FogMap* fog = board->GetFogMap();
    return cell != nullptr && !cell->Dead() && cell->Occupant() == nullptr && !(fog && fog->FoggedAt(x, y));
  }

  // Three alike placed and the third dragged onto the other two; returns right after the drop.
  void MergeThree(const std::string& kind) {
    for (int y = 1; y < board->HeightInCells(); ++y) {
      for (int x = 0; x + 3 < board->WidthInCells(); ++x) {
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
        input().Release(kFinger);
        return;
      }
    }
    ADD_FAILURE() << "no room for three " << kind;
  }

  const LevelWinScreen& Screen() const { return level->WinSequence().Screen(); }

  int EventsNamed(const std::string& name, const std::string& key = {}, const std::string& value = {}) const {
    int count = 0;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
      if (event.name != name) continue;
      if (!key.empty() && (!event.data.contains(key) || event.data.at(key) != value)) continue;
      ++count;
    }
    return count;
  }

  std::shared_ptr<QVSyncObject> SavedFile(const std::string& fileId) const {
    return manager->GameStateHasData(fileId) ? manager->GetGameState(fileId) : nullptr;
  }

  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  const std::filesystem::path dir = testing_support::UniqueTempPath("level-win-flow");
  platform::GameObject* host = nullptr;
  IQVSyncManager* manager = nullptr;
  QVServices::ConfigurationFunction onServicesReady;
  std::function<void(bool)> onGameDataLoaded;
  platform::GameObject* gameObject = nullptr;
  Game* game = nullptr;
  Level* level = nullptr;
};

TEST_F(LevelWinFlowTest, ALevelWonThroughItsGoalsPlaysItsWinFrameByFrameSavesItsStatisticsOnceAndReachesTheMap) {
  Enter("Level_Start_1");
  LevelData* data = level->Data();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->TimesWon, 0);
  const int maxStars = data->MaxStars();
  ASSERT_GE(maxStars, 1);
  HealAllLand();
  const int mergesBefore = LevelUtils::Stats().mergeCount;

  MergeThree("Dreamflower_3");
  int frame = 0;
  for (; frame < 600 && level->State() != LevelStateID::Complete; ++frame) Frames(1);
  ASSERT_EQ(level->State(), LevelStateID::Complete) << "the completion template on living land wins the level";
  EXPECT_GT(LevelUtils::Stats().mergeCount, mergesBefore) << "the board's merges count in the level statistics";
  EXPECT_GE(LevelUtils::Stats().movesCount, 1) << "and so do the player's drops";
  EXPECT_GE(static_cast<int>(level->CompletedState()), static_cast<int>(LevelCompleteStateID::UnSummon))
      << "nothing to heal or bring to life: the dragons' return first";

  // Frame by frame from the win: the time of every change the player sees.
  struct Seen {
    double banner = -1, starTally = -1, star[3] = {-1, -1, -1}, score = -1, countedUp = -1, waiting = -1;
  } seen;
  std::vector<int> shownScores;
  const double dt = kFrame;
  double t = 0.0;
  for (int i = 0; i < 60 * 10 && level->WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap;
       ++i) {
    Frames(1);
    t += dt;
    if (seen.banner < 0 && LevelWinScreen::Shown(Screen().Banner())) seen.banner = t;
    if (seen.starTally < 0 && level->CompletedState() == LevelCompleteStateID::StarTally) seen.starTally = t;
    for (int s = 0; s < 3; ++s)
      if (seen.star[s] < 0 &&
          (LevelWinScreen::Shown(Screen().Star(s + 1, true)) || LevelWinScreen::Shown(Screen().Star(s + 1, false))))
        seen.star[s] = t;
    if (seen.score < 0 && LevelWinScreen::Shown(Screen().ScoreContainer())) seen.score = t;
    if (const platform::TextLabel* label = Screen().YourScoreLabel(); label && seen.score >= 0) {
      const int shown = std::stoi(label->text());
      if (shownScores.empty() || shownScores.back() != shown) shownScores.push_back(shown);
      if (seen.countedUp < 0 && shown == level->Points && label->textWrites() > 1) seen.countedUp = t;
    }
  }
  seen.waiting = t;
  const double frameSlack = 1.5 * dt;
  EXPECT_NEAR(seen.banner, 2.5, frameSlack) << "the banner 2.5 s after the win";
  EXPECT_TRUE(log.Contains("Level Level_Start_1: the level-complete banner is shown"));
  EXPECT_EQ(game->m_levelJustWon, "Level_Start_1");
  EXPECT_EQ(game->m_levelIDJustCompletedForFirstTime, "Level_Start_1");
  EXPECT_NEAR(seen.starTally, seen.banner + 1.5, frameSlack) << "the banner shows for 1.5 s";
  for (int s = 0; s < maxStars; ++s) {
    SCOPED_TRACE(s + 1);
    EXPECT_NEAR(seen.star[s], seen.starTally + 0.6 * (s + 1), frameSlack) << "the stars 0.6 s apart";
  }
  for (int s = maxStars; s < 3; ++s) EXPECT_LT(seen.star[s], 0) << "no star beyond the level's stars";
  EXPECT_NEAR(seen.score, seen.starTally + 1.8, frameSlack) << "the score part in the frame of the third star";
  ASSERT_FALSE(shownScores.empty());
  EXPECT_EQ(shownScores.front(), 0);
  EXPECT_TRUE(std::is_sorted(shownScores.begin(), shownScores.end())) << "the score counts up";
  EXPECT_EQ(shownScores.back(), level->Points);
  if (level->Points > 0) EXPECT_NEAR(seen.countedUp, seen.score + 0.2 + 0.5, 2 * frameSlack);
  EXPECT_EQ(Screen().SpeedBonusLabel()->text(), "-");
  EXPECT_EQ(Screen().SoundCount("SFX_WinScreenTickUps"), 2) << "the tick on the first frame and 20 frames later";
  ASSERT_EQ(level->WinSequence().PointsTallyState(), PointsTallyStateID::WaitForContinueTap);
  EXPECT_EQ(EventsNamed("endgame"), 1) << "the level end is reported when the count-up ends";
  EXPECT_EQ(EventsNamed("endgame", "type", "success"), 1);
  EXPECT_EQ(EventsNamed("endgame", "level", "Level_Start_1"), 1);

  // Nothing goes on without the player's tap.
  Frames(120);
  EXPECT_EQ(level->WinSequence().PointsTallyState(), PointsTallyStateID::WaitForContinueTap);
  EXPECT_EQ(Game::GameState(), GameStateID::InLevel);
  EXPECT_FALSE(SavedFile("Level_Start_1_stats")) << "the statistics are saved only once the win is locked in";

  input().PressAt(kFinger, ScreenOf(4, 4));
  Frames(1);
  input().Release(kFinger);
  for (int i = 0; i < 60 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap) << "the tap leads back to the world map";
  EXPECT_EQ(game->CurrentLevel(), nullptr);
  Frames(10);

  // The statistics once, with the win locked in; the level's own save is gone (it starts anew).
  EXPECT_EQ(log.Count("Level Level_Start_1: the level statistics are saved (won 1 times)"), 1);
  const std::shared_ptr<QVSyncObject> stats = SavedFile("Level_Start_1_stats");
  ASSERT_TRUE(stats);
  const SaveData_LevelStats saved{*stats};
  EXPECT_EQ(saved.m_timesWon, 1);
  EXPECT_EQ(saved.m_timesExitedWithoutEnd, 0);
  EXPECT_GE(saved.m_maxStarsAchieved, 1) << "the quests done are locked in";
  EXPECT_EQ(data->TimesWon, 1);
  EXPECT_FALSE(Level::LevelSaveFileExists("Level_Start_1"));
  EXPECT_EQ(EventsNamed("endgame"), 1) << "leaving a won level reports no second end";
  log.Clear();
}

// The points of the merges reach the level's score goal while it plays: the goal mirrors them and
// completes once they reach its total, without the level being won.
TEST_F(LevelWinFlowTest, AScoreGoalFollowsThePointsOfTheMergesAndCompletesDuringPlay) {
  // The level's dragons are rows of the dragon sheet, read after the object sheet as the game's data
  // load reads them.
  ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
  Enter("Level_Grasslands_1");
  std::shared_ptr<Goal> score;
  for (const LevelData::GoalPtr& goal : level->Data()->ActiveStarGoals)
    if (goal && goal->GoalType == GameActionTypeID::Score) score = goal;
  ASSERT_NE(score, nullptr) << "Level_Grasslands_1 has a score goal";
  ASSERT_EQ(score->TimesDoneSoFar, 0);
  const int total = score->TimesToComplete;
  ASSERT_GT(total, 0);
  // Room for the merges: the fog opened and the dead land healed (which brings revival points).
  HealAllLand();
  EXPECT_EQ(score->TimesDoneSoFar, std::min(level->Points, total));

  // Merges of the third flower: each new fourth flower is worth its creation points.
  for (int merge = 0; merge < 12 && !score->Complete(); ++merge) {
    SCOPED_TRACE(merge);
    const int before = level->Points;
    MergeThree("Dreamflower_3");
    Frames(120);
    ASSERT_GT(level->Points, before) << "the merge's new object brought points";
    EXPECT_EQ(score->TimesDoneSoFar, std::min(level->Points, total)) << "the goal mirrors the points";
    // The new flowers have brought their points; they make room for the next merge.
    std::vector<platform::Handle<DrawnObject>> made;
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get(); object && object->PrefabName() == "Dreamflower_4") made.push_back(handle);
    for (const auto& handle : made)
      if (DrawnObject* object = handle.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(2);
  }
  EXPECT_TRUE(score->Complete());
  EXPECT_GE(level->Points, total);
  EXPECT_EQ(level->State(), LevelStateID::Playing) << "a star goal never wins the level";
}

// What the audio sources played of a clip since the record was taken.
int PlaysSince(const platform::AudioRecord& before, const std::string& clip) {
  using Channel = platform::AudioRecord::Channel;
  return platform::AudioRecord::Heard().Count(Channel::Effects, clip) - before.Count(Channel::Effects, clip);
}

TEST_F(LevelWinFlowTest, ASelectATapAMergeAndAWinPlayTheirClipsThroughTheAudioManager) {
  // The game's audio managers with the content's sound tables, as the data load installs them.
  // The level hooks the audio install changes, the test's copy of the game's.
  testing_support::OwnSlot<LevelHooks> levelHooks(game->LevelFeatureHooks());
  AudioManager::RegisterPlayerTemplate(engine);
  AudioManagerLoadModule::InstallSceneManagers(game);
  ASSERT_NE(AudioManager::Instance(), nullptr);
  Enter("Level_Start_1");
  HealAllLand();
  LevelData* data = level->Data();
  ASSERT_NE(data, nullptr);

  // A chest picked up and tapped: the select sound, then the chest's own tap clip.
  platform::AudioRecord before = platform::AudioRecord::Heard();
  DrawnObject* chest = nullptr;
  int chestX = 0, chestY = 0;
  for (int y = 0; y < 9 && !chest; ++y)
    for (int x = 0; x < 9 && !chest; ++x)
      if (Free(x, y)) {
        chest = Place("Chest_Red_1", x, y);
        chestX = x;
        chestY = y;
      }
  ASSERT_NE(chest, nullptr);
  Frames(2);
  Press(chestX, chestY);
  Release(30);
  EXPECT_GE(PlaysSince(before, "select_object_1"), 1) << "picking an object up";
  EXPECT_EQ(PlaysSince(before, "open_chest_low_level"), 1) << "the chest's tap clip";

  // A merge plays the merge bundle by the output's item level; the completion template its win
  // sound; the win the level's complete sound and the win screen's.
  before = platform::AudioRecord::Heard();
  MergeThree("Dreamflower_3");
  for (int frame = 0; frame < 600 && level->State() != LevelStateID::Complete; ++frame) Frames(1);
  ASSERT_EQ(level->State(), LevelStateID::Complete);
  EXPECT_EQ(PlaysSince(before, "match_1") + PlaysSince(before, "match_2") + PlaysSince(before, "match_3"), 1)
      << "one merge, one merge sound";
  EXPECT_EQ(PlaysSince(before, "make_win_match"), 1);
  for (int i = 0; i < 60 * 10 && level->WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap; ++i)
    Frames(1);
  ASSERT_EQ(level->WinSequence().PointsTallyState(), PointsTallyStateID::WaitForContinueTap);
  EXPECT_EQ(PlaysSince(before, "level_complete_" + std::to_string(data->LevelCompleteSoundClip())), 1);
  EXPECT_EQ(PlaysSince(before, "win_screen_tick_ups"), Screen().SoundCount("SFX_WinScreenTickUps"));
  EXPECT_GE(PlaysSince(before, "star_appears_on_win_screen_supplement_impact"), 1) << "every star slams";
  log.Clear();
}

TEST_F(LevelWinFlowTest, TheBackButtonOpensTheLevelOptionsWhoseWorldButtonLeavesWithALeaveReportAndIsIgnoredUnderADialog) {
  Enter("Level_Start_1");
  EXPECT_EQ(EventsNamed("start", "level", "Level_Start_1"), 1) << "the level start is reported once";
  EXPECT_EQ(EventsNamed("start", "type", "newg"), 1);
  // An object that counts as a dialog on screen while it is active.
  platform::GameObject* dialog = engine.CreateGameObject("Dialog");
  dialog->AddComponent<ModalDialogCounter>();
  input().ReleaseKey(platform::Input::Key::Escape);
  Frames(2);
  dialog->SetActive(false);
  EXPECT_EQ(Game::GameState(), GameStateID::InLevel) << "a dialog is showing";

  // In a level the back button opens the level's exit options; their world button leaves.
  input().ReleaseKey(platform::Input::Key::Escape);
  Frames(1);
  auto* options = testing_support::SettledDialog<Component_NGUI_ModalLevelOptions>();
  ASSERT_NE(options, nullptr) << "the level options are open";
  EXPECT_EQ(Game::GameState(), GameStateID::InLevel);
  // The report counts the dragon missions running (as the missions answer it).
  LevelUtils::ActiveDragonMissionCount = [] { return 2; };
  options->Event_WorldButtonPressed();
  LevelUtils::ActiveDragonMissionCount = nullptr;
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
  EXPECT_EQ(EventsNamed("endgame", "type", "leave"), 1);
  EXPECT_EQ(EventsNamed("endgame", "active_missions", "2"), 1);
  for (int i = 0; i < 24 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  ASSERT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_TRUE(Level::LevelSaveFileExists("Level_Start_1")) << "a level left in play keeps its save";
  EXPECT_EQ(LevelDataManager::Item("Level_Start_1")->TimesExitedWithoutEnd, 1);
  log.Clear();
}

TEST_F(LevelWinFlowTest, TheGamesMergeServicesCountIntoTheLevelStatisticsAndShowTheirTextsForAWhile) {
  Enter("Level_Start_1");
  MergeServices& merge = GameBoardHooks::Context()->Merge();
  LevelStats& stats = LevelUtils::Stats();
  const int merges = stats.mergeCount;
  merge.IncrementMergeCount();
  merge.IncrementComboCount();
  EXPECT_EQ(stats.mergeCount, merges + 1);
  EXPECT_EQ(stats.comboCount, 1);
  EXPECT_TRUE(merge.CanCelebrate()) << "in a playing level";

  DrawnObject* object = nullptr;
  for (int y = 0; y < 9 && !object; ++y)
    for (int x = 0; x < 9 && !object; ++x)
      if (Free(x, y)) object = Place("Dreamflower_1", x, y);
  ASSERT_NE(object, nullptr);
  merge.CreateBonusInfoText(*object);
  merge.CreateChainText("Script/Chain_Great", 3, {1.0f, 2.0f, -2.0f});
  const FloatingText* bonus = nullptr;
  const FloatingText* chain = nullptr;
  for (const FloatingText* text : engine.FindObjectsOfType<FloatingText>()) {
    if (text->gameObject().Name() == "FloatingTextPro_InfoNormal_Green(Clone)") bonus = text;
    if (text->gameObject().Name() == "FloatingTextPro_Chain3(Clone)") chain = text;
  }
  ASSERT_NE(bonus, nullptr) << "the green info text";
  ASSERT_NE(chain, nullptr) << "a chain of 3 past the three templates takes the last";
  EXPECT_EQ(bonus->transform().parent(), &object->LocalPositionAnimTarget()->transform()) << "it moves with the object";
  EXPECT_EQ(chain->gameObject().GetComponent<Localization_TextObjectToggler>()->LocKey(), "Script/Chain_Great");
  Frames(static_cast<int>(FloatingText::k_secondsToLive * 60) + 2);
  EXPECT_TRUE(engine.FindObjectsOfType<FloatingText>().empty()) << "the texts go after their life";

  // The statistics describe the scene being played: they start again at the next scene.
  game->Request_LoadWorldMap();
  for (int i = 0; i < 24 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  EXPECT_EQ(stats.mergeCount, 0);
  EXPECT_EQ(stats.comboCount, 0);
  log.Clear();
}

TEST_F(LevelWinFlowTest, AResetReportsARestartOnceAndLeavesForTheMapWithoutAWin) {
  Enter("Level_Start_1");
  level->SetState(LevelStateID::Resetting);
  for (int i = 0; i < 24 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  EXPECT_EQ(EventsNamed("endgame"), 1);
  EXPECT_EQ(EventsNamed("endgame", "type", "restart"), 1);
  EXPECT_EQ(LevelDataManager::Item("Level_Start_1")->TimesWon, 0);
  EXPECT_FALSE(Level::LevelSaveFileExists("Level_Start_1")) << "a reset level starts anew";
  log.Clear();
}

// A camp dragon summoned into a level is sent home by the reset: its owned record points home and
// is saved at once, and the reset waits the 2 s before it leaves; a dragon hatched in the level
// (no home) stays and goes with the level.
TEST_F(LevelWinFlowTest, AResetSendsASummonedCampDragonHomeAndSavesItsRecordAtOnce) {
  ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
  CreatureSceneTemplates::RegisterFor(engine);
  OwnedMonsterManager& owned = *game->OwnedMonsters();
  owned.Init(std::make_shared<SaveData_OwnedMonsters>());
  Enter("Level_Start_1");
  const auto make = [&](bool fromCamp) {
    Monster* dragon = DrawnObject::Create(*board, "Dragon_Crimson_1", ItemSource::Untracked)->AsMonster();
    if (fromCamp) dragon->m_homeLevelID = "Level_Home";
    dragon->SetRootPosition(platform::Vector2{board->CenterX(), board->CenterY()});
    dragon->MainInitialization();
    return dragon;
  };
  Monster* summoned = make(true);
  Monster* local = make(false);
  const std::uint64_t guid = summoned->GUID();
  ASSERT_NE(owned.GetMonsterSaveDataWithGUID(guid), nullptr);
  EXPECT_EQ(owned.GetMonsterSaveDataWithGUID(local->GUID()), nullptr);

  level->SetState(LevelStateID::Resetting);
  Frames(3);
  EXPECT_TRUE(summoned->IsDying());
  EXPECT_FALSE(local->IsDying());
  const auto part = [](const QVSyncObject& record) { return SaveData_Monster(record.GetSyncObject(15)); };
  EXPECT_EQ(part(SaveData_OwnedMonsters(*SavedFile("_ownedMonsters")).OwnedMonsters[guid].Export()).m_currentLevelID,
            "Level_Home");
  Frames(60);
  EXPECT_NE(Game::GameState(), GameStateID::WorldMap) << "the reset waits for the dragon";
  for (int i = 0; i < 240 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  EXPECT_EQ(Game::GameState(), GameStateID::WorldMap);
  ASSERT_NE(owned.GetMonsterSaveDataWithGUID(guid), nullptr) << "sent home, not forgotten";
  EXPECT_TRUE(SaveData_Monster(*owned.GetMonsterSaveDataWithGUID(guid)->m_monsterData).IsAtHome());
  MonsterManager::Instance().Clear();
  log.Clear();
}

TEST_F(LevelWinFlowTest, AWonLevelWithTimedChestsPutsTheCampTiersChestInTheRoomAndSavesItWithTheWin) {
  VictoryChestManager::DeleteChestsInventory();
  // The player file is loaded, so saves write the live player record.
  QVSaveLoad::SetSaveAccessor(SaveData_PlayerData::ID, [this]() -> QVSaveLoad::Record {
    return std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(game, nullptr));
  });
  Enter("Level_Start_1");
  LevelData* data = level->Data();
  ASSERT_NE(data, nullptr);
  data->TimedChests_BasicSize = std::array<std::string, 3>{"Chest_Victory_T1", "Chest_Victory_T2", "Chest_Victory_T3"};
  data->TimedChests_BigSize =
      std::array<std::string, 3>{"Chest_Victory_T1_Big", "Chest_Victory_T2_Big", "Chest_Victory_T3_Big"};
  Globals::k_rareEggChance = 0.0f;
  VictoryChestManager::Slot(0)->m_chestPrefabName = "Chest_Victory_T2";  // the room holds one already
  HealAllLand();
  MergeThree("Dreamflower_3");
  for (int i = 0; i < 60 * 20 && level->WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap; ++i)
    Frames(1);
  ASSERT_EQ(level->WinSequence().PointsTallyState(), PointsTallyStateID::WaitForContinueTap);
  EXPECT_FALSE(VictoryChestManager::Slot(1)->IsNotEmpty()) << "the chest comes with the bring-home step";

  input().PressAt(kFinger, ScreenOf(4, 4));
  Frames(1);
  input().Release(kFinger);
  for (int i = 0; i < 60 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  ASSERT_EQ(Game::GameState(), GameStateID::WorldMap);
  Frames(10);
  EXPECT_EQ(VictoryChestManager::Slot(1)->m_chestPrefabName, "Chest_Victory_T1") << "tier 0, the basic size";
  EXPECT_EQ(VictoryChestManager::Slot(1)->GetState(), VictoryChestState::Locked);
  EXPECT_EQ(EventsNamed("reward_chests", "step", "received"), 1);
  EXPECT_EQ(EventsNamed("reward_chests", "chest_slot", "1"), 1) << "the occupied slots before adding";
  EXPECT_TRUE(log.Contains("Level Level_Start_1: won the victory chest Chest_Victory_T1"));
  const std::shared_ptr<QVSyncObject> player = SavedFile("_playerData");
  ASSERT_TRUE(player);
  const SaveData_PlayerData saved{*player};
  ASSERT_EQ(saved.victoryChestsInventory.size(), 3u);
  EXPECT_EQ(SaveData_VictoryChest(saved.victoryChestsInventory[1]).m_chestPrefabName, "Chest_Victory_T1")
      << "the chest is saved with the win";
  VictoryChestManager::DeleteChestsInventory();
  QVSaveLoad::SetSaveAccessor(SaveData_PlayerData::ID, nullptr);
  log.Clear();
}


// With a free slot the won chest goes into the room, and its offer in the bring-home menu flies to
// the HUD's chest button after a second: the button is punched, the landing sound plays and the
// collected mark shows only then.
TEST_F(LevelWinFlowTest, ACollectedVictoryChestFliesToTheHudChestButtonBeforeItShowsCollected) {
  VictoryChestManager::DeleteChestsInventory();
  Enter("Level_Start_1");
  LevelData* data = level->Data();
  ASSERT_NE(data, nullptr);
  data->TimedChests_BasicSize = std::array<std::string, 3>{"Chest_Victory_T1", "Chest_Victory_T2", "Chest_Victory_T3"};
  data->TimedChests_BigSize =
      std::array<std::string, 3>{"Chest_Victory_T1_Big", "Chest_Victory_T2_Big", "Chest_Victory_T3_Big"};
  Globals::k_rareEggChance = 0.0f;
  // The level has rewards to choose.
  data->FreeReward_Chance1 = MatchObjectDefinition::Definitions["Dreamflower_3"];
  data->FreeRewardEgg = MatchObjectDefinition::Definitions["Dragon_Crimson_0"];
  LevelDataManager::Item(std::string(LevelDataManager::LevelIDThatRewardsUnlockOn))->TimesWon = 1;
  HealAllLand();
  MergeThree("Dreamflower_3");
  for (int i = 0; i < 60 * 20 && level->WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap; ++i)
    Frames(1);
  ASSERT_EQ(level->WinSequence().PointsTallyState(), PointsTallyStateID::WaitForContinueTap);
  input().PressAt(kFinger, ScreenOf(4, 4));
  Frames(1);
  input().Release(kFinger);
  Frames(2);
  ASSERT_TRUE(Component_NGUI_BringHomeMenu::IsShowing());
  Component_NGUI_BringHomeMenuItem* chest = nullptr;
  for (const auto& handle : Component_NGUI_BringHomeMenu::MenuItems())
    if (handle.Get() && handle.Get()->Offer().VictoryChestCollected) chest = handle.Get();
  ASSERT_NE(chest, nullptr) << "the collected chest is shown";
  ASSERT_NE(Component_NGUI_VictoryChestsEntryButton::GetChestTransform(), nullptr) << "the HUD has its chest button";
  const int punches = platform::TweenRecorder::StartedCount(Component_NGUI_BringHomeMenuItem::k_chestPunchId);
  EXPECT_FALSE(chest->m_labelVictoryChestCollected->activeSelf()) << "not before it lands";
  EXPECT_TRUE(chest->m_drawnMainIcon->activeSelf());
  EXPECT_EQ(chest->m_mainIconView->PrefabNameOfDrawnObject(), "Chest_Victory_T1") << "the offer draws its chest";
  Frames(50);  // still waiting out its first second
  EXPECT_FALSE(chest->m_labelVictoryChestCollected->activeSelf());
  Frames(60);
  EXPECT_TRUE(chest->m_labelVictoryChestCollected->activeSelf());
  EXPECT_FALSE(chest->m_drawnMainIcon->activeSelf()) << "the icon is gone into the button";
  EXPECT_EQ(platform::TweenRecorder::StartedCount(Component_NGUI_BringHomeMenuItem::k_chestPunchId), punches + 1);
  VictoryChestManager::DeleteChestsInventory();
  log.Clear();
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

// A won challenge level's victory grants one orb into the camp's bring-home rewards however it is
// pressed: a second collect, or a double after a collect, adds nothing; a double alone pays its
// gems for two rewards in the one orb.
TEST_F(LevelWinFlowTest, TheChallengeVictoryGrantsOneOrbHoweverOftenItIsPressed) {
  LevelHudScene::RegisterDialogTemplates(engine);
  // The rewards are dragons: their kinds come from the dragon sheet, and the table links them.
  ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
  LevelDataManager::Clear();
  ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Premium, 99999);
  enum Press { Collect, Double };
  const struct {
    const char* name;
    std::vector<Press> presses;
    int rewards;
    bool paid;
  } cases[] = {
      {"collect twice", {Collect, Collect}, 1, false},
      {"collect then double", {Collect, Double}, 1, false},
      {"double then collect", {Double, Collect}, 2, true},
  };
  const std::string bringHomeFile = QVSaveLoad::GetBringItemsFilename(std::string(Globals::k_homeLevelID));
  std::size_t orbsBefore = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
    Enter("Level_Challenge_1");
    auto* intro = testing_support::SettledDialog<Component_NGUI_ModalChallengeIntro>();
    ASSERT_NE(intro, nullptr);
    intro->Hide();
    Frames(4 * 60);  // the countdown
    ASSERT_EQ(testing_support::ShownDialog(), nullptr);
    const ChallengeLevelData* challenge = level->Data()->GetChallengeV2Data();
    ASSERT_NE(challenge, nullptr);
    const std::string reward = challenge->Reward->PrefabName;
    const std::int32_t cost = challenge->RewardDupeCostGems;
    ASSERT_NE(DrawnObject::CreateInFreeCell(*board, level->Data()->LevelCompletion_PrefabName,
                                            ItemSource::FromGoal("test")),
              nullptr);
    for (int i = 0; i < 60 * 20 && level->WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap;
         ++i)
      Frames(1);
    ASSERT_EQ(level->WinSequence().PointsTallyState(), PointsTallyStateID::WaitForContinueTap);
    input().PressAt(kFinger, ScreenOf(4, 4));
    Frames(1);
    input().Release(kFinger);
    auto* victory = testing_support::SettledDialog<Component_NGUI_ChallengeVictory>();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->RewardDescription.Get()->text(), challenge->Reward->Name());
    EXPECT_EQ(victory->GemCost.Get()->text(), std::to_string(cost));
    log.Clear();
    const float firstX = victory->DrawnObjectIcon.Get()->gameObject().transform().localPosition().x;
    const float doubledX = victory->DoubledDrawnObjectIcon.Get()->gameObject().transform().localPosition().x;
    for (Press press : c.presses) {
      if (press == Collect) {
        victory->OnOKClicked();
      } else {
        victory->OnDoubleRewardsClicked();
      }
    }
    if (c.paid) {
      // The doubled icon comes out beside the first, each moving 170 units apart in 0.2 s.
      EXPECT_TRUE(victory->DoubledDrawnObjectIcon.Get()->gameObject().activeSelf());
      Frames(6);
      EXPECT_GT(victory->DoubledDrawnObjectIcon.Get()->gameObject().transform().localPosition().x, doubledX);
      EXPECT_LT(victory->DoubledDrawnObjectIcon.Get()->gameObject().transform().localPosition().x, doubledX + 170.0f)
          << "still on its way after 0.1 s";
      Frames(12);
      EXPECT_FLOAT_EQ(victory->DoubledDrawnObjectIcon.Get()->gameObject().transform().localPosition().x, doubledX + 170.0f);
      EXPECT_FLOAT_EQ(victory->DrawnObjectIcon.Get()->gameObject().transform().localPosition().x, firstX - 170.0f);
    }
    EXPECT_EQ(log.Count("Challenge victory: " + std::to_string(c.rewards) + " x " + reward + " granted"), 1);
    EXPECT_EQ(log.Count("granted"), 1) << "one grant";
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), c.paid ? 100 - cost : 100);
    for (int i = 0; i < 60 * 5 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
    EXPECT_EQ(Game::GameState(), GameStateID::WorldMap) << "the win ends after the victory";
    std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(bringHomeFile);
    ASSERT_TRUE(bringHome && bringHome->m_drawnObjectsData);
    EXPECT_EQ(bringHome->m_drawnObjectsData->size(), orbsBefore + 1);
    orbsBefore = bringHome->m_drawnObjectsData->size();
  }
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

// The bring-home menu after a won level: a paid offer selected holds its price (the wallet is not
// touched, so a save meanwhile keeps the gems), deselecting releases it, and Done saves the chosen
// rewards after the camp's earlier unclaimed ones together with the wallet that paid for them.
TEST_F(LevelWinFlowTest, TheBringHomeMenuHoldsItsSelectionsPriceAndSavesItWithTheRewardsAtDone) {
  QVSaveLoad::SetSaveAccessor(SaveData_PlayerData::ID, [this]() -> QVSaveLoad::Record {
    return std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(game, nullptr));
  });
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Premium, 99999);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
  // An earlier reward the camp has not dropped yet.
  const std::string bringHomeFile = QVSaveLoad::GetBringItemsFilename(std::string(Globals::k_homeLevelID));
  {
    auto earlier = std::make_shared<SaveData_BringHome>();
    earlier->m_drawnObjectsData.emplace();
    SaveData_DrawnObject stone;
    stone.m_prefabName = std::string("Stone_2");
    earlier->m_drawnObjectsData->push_back(stone);
    SaveSet set;
    set.Add(bringHomeFile, earlier);
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), false));
  }
  Enter("Level_Start_1");
  LevelData* data = level->Data();
  ASSERT_NE(data, nullptr);
  std::shared_ptr<MatchObjectDefinition> egg = MatchObjectDefinition::Definitions["Dragon_Crimson_0"];
  std::shared_ptr<MatchObjectDefinition> flower = MatchObjectDefinition::Definitions["Dreamflower_3"];
  ASSERT_TRUE(egg && flower);
  const std::int32_t eggCost = egg->TakeHomeCost;
  egg->TakeHomeCost = 30;
  data->FreeRewardEgg = egg;
  data->FreeReward_Chance1 = flower;
  data->MaxFreeLoot = 0;  // the egg is paid
  const float eggFree = Globals::k_pickAndChoose_BasicEggIsFreeChance_VictoryChest;
  const float eggIfNotFree = Globals::k_pickAndChoose_ChanceOfBasicEggIfNotFree;
  Globals::k_pickAndChoose_BasicEggIsFreeChance_VictoryChest = 0.0f;
  Globals::k_pickAndChoose_ChanceOfBasicEggIfNotFree = 1.0f;
  LevelDataManager::Item(std::string(LevelDataManager::LevelIDThatRewardsUnlockOn))->TimesWon = 1;
  HealAllLand();
  MergeThree("Dreamflower_3");
  for (int i = 0; i < 60 * 20 && level->WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap; ++i)
    Frames(1);
  ASSERT_EQ(level->WinSequence().PointsTallyState(), PointsTallyStateID::WaitForContinueTap);
  input().PressAt(kFinger, ScreenOf(4, 4));
  Frames(1);
  input().Release(kFinger);
  Frames(2);
  ASSERT_TRUE(Component_NGUI_BringHomeMenu::IsShowing());
  Component_NGUI_BringHomeMenuItem* offer = nullptr;
  for (const auto& handle : Component_NGUI_BringHomeMenu::MenuItems())
    if (handle.Get() && handle.Get()->Offer().Definition == egg) offer = handle.Get();
  ASSERT_NE(offer, nullptr) << "the paid egg is offered";

  offer->Event_Pressed();
  EXPECT_TRUE(offer->Offer().Selected);
  EXPECT_EQ(Component_NGUI_BringHomeMenu::HeldAmount(CurrencyID::Premium), 30);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100) << "held, not paid yet";
  offer->Event_Pressed();
  EXPECT_FALSE(offer->Offer().Selected);
  EXPECT_EQ(Component_NGUI_BringHomeMenu::HeldAmount(CurrencyID::Premium), 0) << "released";
  offer->Event_Pressed();
  EXPECT_EQ(Component_NGUI_BringHomeMenu::NumSelected(), 1);
  // A save while the menu shows keeps every gem.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(QVSaveLoad::GetEssentialSaveObjects(), false));
  Frames(2);
  ASSERT_TRUE(SavedFile("_playerData"));
  EXPECT_EQ(SaveData_PlayerData(*SavedFile("_playerData")).ToSavedWallet().premium, 100);

  // The back key acts as Done.
  const std::size_t offers = Component_NGUI_BringHomeMenu::MenuItems().size();
  AnalyticsRecorder::Clear();
  input().ReleaseKey(platform::Input::Key::Escape);
  Frames(1);
  EXPECT_FALSE(Component_NGUI_BringHomeMenu::IsShowing());
  // Every offer is reported, taken or not, with what it cost.
  std::size_t rewardEvents = 0;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
    if (event.name != "level_reward") continue;
    ++rewardEvents;
    EXPECT_EQ(event.data.at("level"), "Level_Start_1");
    if (event.data.at("item_id") == "Dragon_Crimson_0") {
      EXPECT_EQ(event.data.at("taken"), "True");
      EXPECT_EQ(event.data.at("price"), "30");
    } else {
      EXPECT_EQ(event.data.at("taken"), "False");
    }
  }
  EXPECT_EQ(rewardEvents, offers);
  EXPECT_EQ(testing_support::SettledDialog<Component_NGUI_ModalLevelOptions>(), nullptr) << "and nothing else";
  for (int i = 0; i < 60 && Game::GameState() != GameStateID::WorldMap; ++i) Frames(1);
  ASSERT_EQ(Game::GameState(), GameStateID::WorldMap);
  Frames(10);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 70);
  EXPECT_EQ(SaveData_PlayerData(*SavedFile("_playerData")).ToSavedWallet().premium, 70)
      << "the wallet is saved with the rewards";
  const std::shared_ptr<SaveData_BringHome> saved = QVSaveLoad::Load<SaveData_BringHome>(bringHomeFile);
  ASSERT_TRUE(saved && saved->m_drawnObjectsData);
  std::vector<std::string> names;
  for (const SaveData_DrawnObject& object : *saved->m_drawnObjectsData) names.push_back(object.m_prefabName.value_or(""));
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names.front(), "Stone_2") << "the earlier reward stays first";
  EXPECT_EQ(std::count(names.begin(), names.end(), "Dragon_Crimson_0"), 1);
  for (const SaveData_DrawnObject& object : *saved->m_drawnObjectsData)
    if (object.m_prefabName == std::string("Dragon_Crimson_0")) EXPECT_TRUE(object.m_onTapCostPaid);
  egg->TakeHomeCost = eggCost;
  Globals::k_pickAndChoose_BasicEggIsFreeChance_VictoryChest = eggFree;
  Globals::k_pickAndChoose_ChanceOfBasicEggIfNotFree = eggIfNotFree;
  QVSaveLoad::SetSaveAccessor(SaveData_PlayerData::ID, nullptr);
  log.Clear();
}

// An offer's looks follow its rarity: the name in the rarity's colours, the rarity label with one
// "!" per step above uncommon (none for an object without a rarity), one to five stars from
// uncommon to mythical, and rays above uncommon.
TEST_F(LevelWinFlowTest, ABringHomeOfferShowsItsRarityStarsAndRays) {
  struct Case {
    RarityID rarity;
    const char* label;  // nullptr: hidden
    int stars;          // 0: none shown
    bool rays;
  };
  const Case cases[] = {
      {RarityID::NONE, nullptr, 0, false},
      {RarityID::Common, "Script/Rarity_Common", 0, false},
      {RarityID::Uncommon, "Script/Rarity_Uncommon", 1, false},
      {RarityID::Rare, "Script/Rarity_Rare", 2, true},
      {RarityID::Epic, "Script/Rarity_Epic", 3, true},
      {RarityID::Mythical, "Script/Rarity_Mythical", 5, true},
  };
  static constexpr std::array<const char*, 5> kStars{"Star1", "Star2", "Star3", "Star4", "Star5"};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rarity));
    platform::GameObject* object = engine.CreateGameObject("Offer");
    auto* item = object->AddComponent<Component_NGUI_BringHomeMenuItem>();
    const auto label = [&](const char* name) {
      return template_pieces::ToolkitChild(*object, name, 0.0f, 0.0f).AddComponent<platform::UILabel>();
    };
    item->m_labelName = label("Name");
    item->m_rarityLabel = label("Rarity");
    item->m_rays = &template_pieces::ToolkitChild(*object, "Rays", 0.0f, 0.0f);
    for (std::size_t i = 0; i < kStars.size(); ++i)
      item->m_starDecorations[i] = &template_pieces::ToolkitChild(*object, kStars[i], 0.0f, 0.0f);
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = "Fixture_Reward";
    if (c.rarity != RarityID::NONE) definition->Rarity = Rarity::Rarities()[c.rarity];
    BringHomeOffer offer;
    offer.Definition = definition;
    offer.Free = true;
    item->SetInfo(std::move(offer), 0, 0);

    if (c.label) {
      const int marks = std::max(0, static_cast<int>(c.rarity) - static_cast<int>(RarityID::Uncommon));
      EXPECT_TRUE(item->m_rarityLabel->gameObject().activeSelf());
      EXPECT_EQ(item->m_rarityLabel->text(), ScriptLocalization::Get(c.label) + std::string(static_cast<std::size_t>(marks), '!'));
      EXPECT_EQ(item->m_rarityLabel->color(), definition->Rarity->TextColor);
      EXPECT_EQ(item->m_labelName->color(), definition->Rarity->TextColor);
    } else {
      EXPECT_FALSE(item->m_rarityLabel->gameObject().activeSelf());
    }
    for (std::size_t i = 0; i < kStars.size(); ++i)
      EXPECT_EQ(item->m_starDecorations[i]->activeSelf(), static_cast<int>(i) + 1 == c.stars) << kStars[i];
    EXPECT_EQ(item->m_rays->activeSelf(), c.rays);
    engine.DestroyImmediate(object);
  }
}


// The badge over a bring-home offer: the daily quest's when its open quest asks for the object,
// which then takes the camp goal's place; the camp goal's for a common or uncommon object a goal of
// the camp asks for.
TEST_F(LevelWinFlowTest, ABringHomeOfferShowsTheDailyQuestsBadgeInsteadOfTheCampGoalsBadge) {
  LevelData* camp = LevelDataManager::Item("Level_Home");
  ASSERT_NE(camp, nullptr);
  const LevelData::GoalList campGoals = camp->ActiveStarGoals;
  const LevelHooks hooks = game->LevelFeatureHooks();
  struct Case {
    const char* name;
    std::optional<std::string> questAsksFor;  // none: no open quest
    bool campGoalAsks;
    RarityID rarity;
    bool vavuBadge, goalBadge;
  };
  const Case cases[] = {
      {"the quest asks for it", "Fixture_Reward", false, RarityID::Common, true, false},
      {"the quest and a goal ask for it", "Fixture_Reward", true, RarityID::Common, true, false},
      {"the quest asks for a rare one", "Fixture_Reward", false, RarityID::Epic, true, false},
      {"the quest asks for another", "Fixture_Other", true, RarityID::Common, false, true},
      {"no open quest", std::nullopt, true, RarityID::Uncommon, false, true},
      {"a goal asks for a rare one", std::nullopt, true, RarityID::Rare, false, false},
      {"nothing asks for it", std::nullopt, false, RarityID::Common, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::OwnSlot<LevelHooks> quest(hooks);  // the case's copy of the game's hooks
    quest->dailyQuestRequests = [&c](const std::string& name) { return c.questAsksFor && *c.questAsksFor == name; };
    camp->ActiveStarGoals.clear();
    if (c.campGoalAsks) {
      auto goal = std::make_shared<Goal>();
      goal->GoalType = GameActionTypeID::Match;
      goal->PrefabName = "Fixture_Reward";
      camp->ActiveStarGoals.push_back(goal);
    }
    platform::GameObject* object = engine.CreateGameObject("Offer");
    auto* item = object->AddComponent<Component_NGUI_BringHomeMenuItem>();
    item->m_vavuNeeds = &template_pieces::ToolkitChild(*object, "VavuNeeds", 0.0f, 0.0f);
    item->m_goalNeeds = &template_pieces::ToolkitChild(*object, "GoalNeeds", 0.0f, 0.0f);
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = "Fixture_Reward";
    definition->Rarity = Rarity::Rarities()[c.rarity];
    BringHomeOffer offer;
    offer.Definition = definition;
    offer.Free = true;
    item->SetInfo(std::move(offer), 0, 0);
    EXPECT_EQ(item->m_vavuNeeds->activeSelf(), c.vavuBadge);
    EXPECT_EQ(item->m_goalNeeds->activeSelf(), c.goalBadge);
    engine.DestroyImmediate(object);
  }
  camp->ActiveStarGoals = campGoals;
}
}  // namespace
}  // namespace ashvale::game_test
