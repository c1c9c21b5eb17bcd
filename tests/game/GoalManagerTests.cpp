// The goal sheet and the goal manager over the content levels: the columns and their defaults, where
// each kind of goal is attached and what it adds to the possible stars, the load's failures, event
// copies, the reload, the template and category checks, the progress switch with the score
// catch-up, the star-quest events on the game's queue, the level's completion check and its report.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/PrefabDB.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/SystemEventsDataModels.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/GoalManager.h"
#include "game/LevelDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using Row = std::array<std::string, 14>;
using Event = SystemEventManager<SystemEventType>::SystemEvent;

// Writes rows in the sheet's text form: a column count, the column names, then each row as "d:"
// lines for filled cells and "e:" lines for runs of empty ones. A row "L", "", "P" followed by
// eleven empty cells becomes ROW:1, d:L, e:1, d:P, e:11.
std::string GoalSheetText(const std::vector<Row>& rows) {
  std::string text = "Num Columns: 14\n";
  for (int i = 0; i < 14; ++i) text += "Column_" + std::to_string(i) + "\n";
  int number = 0;
  for (const Row& row : rows) {
    text += "ROW:" + std::to_string(++number) + "\n";
    int empties = 0;
    for (const std::string& cell : row) {
      // An empty cell writes nothing yet; it only lengthens the run, which the next filled cell or
      // the end of the row writes out as one line.
      if (cell.empty()) {
        ++empties;
        continue;
      }
      // The run has to go out before the cell's own line, or the value would land in an earlier
      // column.
      if (empties > 0) text += "e:" + std::to_string(empties) + "\n";
      empties = 0;
      text += "d:" + cell + "\n";
    }
    // Cells left empty at the end of a row are written too, so the runs and values of each row add
    // up to 14.
    if (empties > 0) text += "e:" + std::to_string(empties) + "\n";
  }
  return text;
}

// Sets up the goal manager over the content's levels, with hooks that answer from the fixture's
// own fields. A test steers it through currentLevel, playing and points, and reads the outcome
// from delivered, reports and levelsCompleted.
class GoalManagerTest : public testing::Test {
 protected:
  // Levels are loaded first because goals attach to them, and the game is created before the hooks
  // because one of them hands out its event bus. Init follows the hooks, and the log is cleared
  // last so setup messages do not count as a test's own.
  void SetUp() override {
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    // An asset cached by an earlier test would otherwise be served in place of the one under the
    // root just set.
    PrefabDB::ClearCache();
    ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      // The keys may be null, which is stored as an empty set. Message and keys are copied so that
      // a test can read them after the reporting call has returned.
      reports.push_back({message, keys ? *keys : ErrorKeys{}});
    };
    errorBackend.emplace(backend);

    Game::Boot boot;
    boot.startServices = [](QVServices::ConfigurationFunction) { return false; };
    game = engine.CreateGameObject("Game")->AddComponent<Game>(boot);
    Game::SetGameState(GameStateID::InLevel);
    // Both event types go into the same list, which lets a test check the order of progress and
    // completion against each other.
    game->SystemEventManager().Subscribe(SystemEventType::StarQuestProgress,
                                         [this](Event event) { delivered.push_back(event); });
    game->SystemEventManager().Subscribe(SystemEventType::StarQuestComplete,
                                         [this](Event event) { delivered.push_back(event); });

    GoalLevelHooks hooks;
    // Each hook reads its field when it is called, so assigning the field later is enough to
    // change the answer; the hooks need not be installed again.
    hooks.currentLevelData = [this] { return LevelDataManager::Item(currentLevel); };
    hooks.isPlaying = [this] { return playing; };
    // Shares the playing flag with the hook above, so clearing that one field makes both answers
    // false.
    hooks.allowGoalProgress = [this] { return playing; };
    hooks.points = [this] { return points; };
    hooks.levelCompleted = [this] { ++levelsCompleted; };
    hooks.eventBus = [this] { return &game->SystemEventManager(); };
    GoalManager::InstallLevelHooks(hooks);
    GoalManager::Init();
    log.Clear();
  }
  void TearDown() override {
    // The manager is shut down and its hooks are reset while the game still exists, since the
    // hooks capture this fixture and reach the game's event bus. They must not outlive either.
    GoalManager::Shutdown();
    GoalManager::ClearAllGoals();
    GoalManager::ResetLevelHooks();
    // This flag sits on the shared manager, and tests that switch progress on would otherwise pass
    // that state to the next one.
    GoalManager::Current().m_progressAllowedLock = false;
    engine.DestroyImmediate(&game->gameObject());
    Game::SetGameState(GameStateID::GameLoad);
    // Only definitions this test registered are taken out of the shared dictionary; those that
    // were there before stay.
    for (const std::string& name : ownDefinitions) MatchObjectDefinition::Definitions.Remove(name);
    GameActionHandler::OnAction.RemoveAllListeners();
    GameActionHandler::DisconnectBoard();
    LevelDataManager::Clear();
    PrefabDB::ClearCache();
  }

  // Puts the rows in place of the content's goal sheet and loads them. The cache is cleared after
  // the text is added, because a sheet already cached would be returned instead of the new rows.
  GoalLoadResult LoadGoals(const std::vector<Row>& rows) {
    engine.resources().AddText("Data/_Data_Goals", GoalSheetText(rows));
    PrefabDB::ClearCache();
    return GoalManager::LoadGoals();
  }
  // Returns the first loaded goal with this local id, or null. When an id occurs twice, as "Star1"
  // does in one test, the later goal cannot be reached this way.
  static std::shared_ptr<Goal> Find(const std::string& localId) {
    for (const auto& goal : GoalManager::Current().AllGoals)
      if (goal->LocalID == localId) return goal;
    return nullptr;
  }
  // Creates an object of the named prefab and registers a definition on first use. For a name
  // already registered the categories argument is ignored, so categories have to be passed with
  // the first call.
  DrawnObject* Object(const std::string& prefab, std::vector<std::string> categories = {}) {
    if (!MatchObjectDefinition::Definitions.ContainsKey(prefab)) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = prefab;
      definition->ParseCategories(categories);
      MatchObjectDefinition::AddDefinitionToDictionary(definition);
      // Remembered for TearDown, which removes exactly these names.
      ownDefinitions.push_back(prefab);
    }
    auto* object = engine.CreateGameObject(prefab)->AddComponent<DrawnObject>();
    object->SetDefinition(MatchObjectDefinition::Definitions[prefab]);
    return object;
  }
  // Late passes until the queue has delivered what was raised before.
  void Frames(int count = 2) { engine.RunFrames(count, 1.0 / 60.0); }
  // The level and the playing flag are set before progress is switched on, because switching it on
  // can already count: score goals catch up at that moment, using what the hooks answer.
  void Play(const std::string& levelId) {
    currentLevel = levelId;
    playing = true;
    GoalManager::EnableGoalProgression();
  }
  // Counts reports whose message starts with the name and the " -- " separator; the separator
  // keeps a longer name with the same beginning from matching. Reports are not cleared during a
  // test, so the count covers everything since SetUp.
  int ReportsNamed(const std::string& name) const {
    int count = 0;
    for (const auto& report : reports) count += report.message.starts_with(name + " -- ") ? 1 : 0;
    return count;
  }

  struct Report {
    std::string message;
    ErrorKeys keys;
  };
  // Members are destroyed in reverse order, so the log capture and the engine outlast the fields
  // declared after them.
  testing_support::LogCapture log;
  platform::Engine engine;
  // Not owned here: the engine creates the object and TearDown destroys it through the engine.
  Game* game = nullptr;
  std::vector<Event> delivered;
  std::vector<Report> reports;
  std::vector<std::string> ownDefinitions;
  std::string currentLevel;
  bool playing = false;
  std::int32_t points = 0;
  int levelsCompleted = 0;
  // Declared last so that it is destroyed first, while the report list its callback writes to
  // still exists.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

// --- The sheet -------------------------------------------------------------------------------

TEST_F(GoalManagerTest, EachColumnReadsAsTheSheetMeansAndEmptyCellsTakeTheirDefaults) {
  // The rows differ in which cells are blank, unknown or malformed. A bad type or category only
  // falls back to a default, while an unknown level costs the whole row.
  const GoalLoadResult result = LoadGoals({
      // level, chain, id, fog, type, prefab, category, icon, times, override, skip, text, help, count
      {"Level_Start_1", "", "Plain", "", "Match", "Dreamflower_1", "", "Icon_1", "", "", "", "", "", ""},
      {"Level_Start_1", "", "Zero", "", "Bogus", "", "Bogus", "", "0", "3", "2", "Goals/T", "Goals/H", "7"},
      {"Level_Start_1", "", "Six", "", "22", "", "ANY", "", "4", "6", "x", "", "", ""},
      {"Level_Start_1", "", "Seven", "", "Create", "", "Coins", "", "4", "7", "", "", "", ""},
      {"Level_Start_1", "", "Named", "", "Create", "", "", "", "abc", "Chest_Red_1", "", "", "", ""},
      {"Level_Home", "A", "CampDear", "", "Create", "", "", "", "1", "", "12", "", "", ""},
      {"Level_Home", "Q", "CampCheap", "", "Create", "", "", "", "1", "", "2", "", "", ""},
      {"Level_Nowhere", "", "Lost", "", "Create", "", "", "", "1", "", "", "", "", ""},
      {"", "", "NoLevel", "", "Create", "", "", "", "1", "", "", "", "", ""},
  });
  ASSERT_TRUE(result.Ok()) << result.message;
  // Of nine rows seven load. "Lost" is the dropped one, and "NoLevel" appears in neither number.
  EXPECT_EQ(result.goalsLoaded, 7);
  EXPECT_EQ(result.rowsDropped, 1);  // the unknown level; a row without level id is no row
  EXPECT_EQ(Find("Lost"), nullptr);

  const auto plain = Find("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GoalType, GameActionTypeID::Match);
  EXPECT_EQ(plain->ChainID, GoalChainID::NONE);
  EXPECT_EQ(plain->FogGroup, FogGroupID::NONE);
  EXPECT_EQ(plain->TargetCategory, CategoryID::NONE);
  EXPECT_EQ(plain->PrefabName, "Dreamflower_1");
  EXPECT_TRUE(plain->HasIcon());
  // A blank count means once. The "0" of "Zero" and the "abc" of "Named" also end up as 1, so no
  // goal here starts with a total of zero.
  EXPECT_EQ(plain->TimesToComplete, 1);
  EXPECT_FALSE(plain->HasOverrideReward());
  EXPECT_EQ(plain->SkipCostGems, 0);
  EXPECT_EQ(plain->Text(), "");
  EXPECT_EQ(plain->CountLabelText(), "") << "no count text until the first count";

  const auto zero = Find("Zero");
  // A type name that matches nothing becomes None and the goal is still loaded.
  EXPECT_EQ(zero->GoalType, GameActionTypeID::None);
  EXPECT_EQ(zero->TargetCategory, CategoryID::NONE);
  EXPECT_EQ(zero->TimesToComplete, 1);
  // An override of 3 turns into the star with that number and a 6 into star 0. A 7 is kept as the
  // text "7", and a prefab name passes through unchanged.
  EXPECT_EQ(zero->_overrideReward, "Fallen_Star_3");
  EXPECT_EQ(zero->SkipCostGems, 2) << "full price outside the camp";
  EXPECT_TRUE(zero->CanPayToSkip());
  EXPECT_EQ(zero->LevelCount, 7);
  EXPECT_EQ(zero->m_locKey_helpText, "Goals/H");

  const auto six = Find("Six");
  // The type cell of this row holds the number 22, not a name; a number is taken as the enum's
  // value.
  EXPECT_EQ(six->GoalType, GameActionTypeID::Match5Groups);
  EXPECT_EQ(six->TargetCategory, CategoryID::ANY);
  EXPECT_EQ(six->_overrideReward, "Fallen_Star_0");
  // With a total of 4 the label shows right after the load, whereas "Plain", with a total of 1,
  // has none yet.
  EXPECT_EQ(six->CountLabelText(), "0 / 4");
  EXPECT_EQ(Find("Seven")->_overrideReward, "7");
  EXPECT_EQ(Find("Seven")->TargetCategory, CategoryID::Coins);
  EXPECT_EQ(Find("Named")->_overrideReward, "Chest_Red_1");
  EXPECT_EQ(Find("Named")->TimesToComplete, 1);

  // Camp quests cost a fifth: 12 is 2 gems, 2 rounds to 0 and cannot be skipped.
  EXPECT_EQ(Find("CampDear")->SkipCostGems, 2);
  EXPECT_EQ(Find("CampCheap")->SkipCostGems, 0);
  EXPECT_FALSE(Find("CampCheap")->CanPayToSkip());
  EXPECT_EQ(Find("CampCheap")->ChainID, GoalChainID::A) << "a chain name that names none is A";
}

TEST_F(GoalManagerTest, GoalsAttachByKindAndCountTowardsTheirPossibleStars) {
  ASSERT_TRUE(LoadGoals({
                            {"Level_Start_1", "", "Star1", "", "Create", "", "", "", "", "", "", "", "", ""},
                            {"Level_Start_1", "", "Star2", "", "Create", "", "", "", "", "", "", "", "", ""},
                            {"Level_Start_1", "B", "ChainInLevel", "", "Create", "", "", "", "", "", "", "", "", ""},
                            {"Level_Start_1", "", "FogA", "A", "DragonPower", "", "", "", "5", "", "", "", "", ""},
                            {"Level_Home", "A", "HomeA1", "", "Create", "", "", "", "", "", "", "", "", ""},
                            {"Level_Home", "A", "HomeA2", "", "Create", "", "", "", "", "", "", "", "", ""},
                            {"Level_Home", "C", "HomeC1", "", "Create", "", "", "", "", "", "", "", "", ""},
                            {"Level_Home", "", "HomeLoose", "", "Create", "", "", "", "", "", "", "", "", ""},
                            {"Level_MonsterHouse_1", "A", "House1", "", "Create", "", "", "", "", "", "", "", "", ""},
                            {"Level_Start_1", "", "Star1", "", "Match", "", "", "", "", "", "", "", "", ""},
                        })
                  .Ok());
  LevelData* start = LevelDataManager::Item("Level_Start_1");
  // The three are "Star1", "Star2" and the second "Star1": a repeated local id is still attached
  // to the list. The chain goal and the fog goal of the same level stay out of it.
  ASSERT_EQ(start->ActiveStarGoals.size(), 3u);
  EXPECT_EQ(start->ActiveStarGoals[0], Find("Star1"));
  // A fog goal is found by its group and not by position, which is why a group can hold just one.
  EXPECT_EQ(*start->FogGoals.Find(FogGroupID::A), Find("FogA"));
  // The first goal of a local id keeps the id map's entry.
  EXPECT_EQ(start->AllGoalsIDMap->Find("Star1")->get(), start->ActiveStarGoals[0].get());
  EXPECT_EQ(start->ChainGoals, nullptr) << "an ordinary level takes no chain goal";

  LevelData* home = LevelDataManager::Item("Level_Home");
  EXPECT_EQ(home->GoalChainCountA(), 2);
  EXPECT_EQ(home->GoalChainCountC(), 1);
  // Quest numbers count from 1 within their chain, so the entry at index 1 has number 2.
  EXPECT_EQ(home->GoalChainA()->at(1)->ChainQuestNumber, 2);
  EXPECT_TRUE(home->ActiveStarGoals.empty()) << "a camp goal without chain is not attached";
  EXPECT_EQ(LevelDataManager::Item("Level_MonsterHouse_1")->GoalChainCountA(), 1);

  // Only the three star goals of the start level count here; its fog goal and its chain goal add
  // nothing.
  EXPECT_EQ(LevelDataManager::Current().TotalLevelStarsPossible, 3);
  // Two goals in chain A and one in chain C make three. The camp goal without a chain is not
  // counted, in line with its not being attached.
  EXPECT_EQ(LevelDataManager::Current().TotalHomeStarsPossible, 3) << "the dragon house adds no possible stars";
}

TEST_F(GoalManagerTest, ASecondGoalForOneFogGroupFailsTheLoadWithAReport) {
  // Both rows name fog group A of the same level but with different totals, so accepting either
  // one silently would change what opens that fog.
  const GoalLoadResult result = LoadGoals({
      {"Level_Start_1", "", "FogA", "A", "DragonPower", "", "", "", "5", "", "", "", "", ""},
      {"Level_Start_1", "", "FogA_Again", "A", "DragonPower", "", "", "", "9", "", "", "", "", ""},
  });
  EXPECT_EQ(result.code, GoalLoadResult::Code::DuplicateFogGroup);
  EXPECT_NE(result.message.find("Level_Start_1"), std::string::npos);
  EXPECT_EQ(ReportsNamed("Goal Data Load Error"), 1);
  // The rejected goal must not remain in the manager's list, where it would exist without a place
  // in its level.
  EXPECT_EQ(Find("FogA_Again"), nullptr);
  log.Clear();

  // No sheet at all fails too.
  GoalManager::ClearAllGoals();
  // The sheet can come from the added text, from the content folder or from the cache, so all
  // three have to be taken away before a load finds nothing.
  engine.resources().RemoveText("Data/_Data_Goals");
  engine.resources().SetRoot(std::string(ASHVALE_CONTENT_DIR) + "/no-such-folder");
  PrefabDB::ClearCache();
  EXPECT_EQ(GoalManager::LoadGoals().code, GoalLoadResult::Code::MissingSheet);
  // Two, because the report of the duplicate fog group above is still in the list.
  EXPECT_EQ(ReportsNamed("Goal Data Load Error"), 2);
  log.Clear();
}

TEST_F(GoalManagerTest, EventCopiesReplaceTheEarlierCopyAndCountTheirStarsOnce) {
  ASSERT_TRUE(LoadGoals({
                            {"Level_Event_Harvest_1", "A", "H1", "", "Create", "", "", "", "", "", "", "", "", ""},
                            {"Level_Event_Harvest_1", "B", "H2", "", "Create", "", "", "", "", "", "", "", "", ""},
                        })
                  .Ok());
  // The copied level has to exist before goals can be attached to it.
  ASSERT_NE(LevelDataManager::AddRerunEventLevelDefinition("Level_Event_Harvest_1", "Level_Event_Harvest_R2"), nullptr);
  // Taken after the base goals were loaded and the level was added, so any later difference comes
  // from the copied goals alone.
  const std::int32_t before = LevelDataManager::Current().TotalHomeStarsPossible;
  ASSERT_TRUE(GoalManager::AddEventGoalDefinition("Level_Event_Harvest_1", "Level_Event_Harvest_R2"));
  // The same copy is made again on purpose: the second call has to take out the first set before
  // adding its own, or the level would hold four goals.
  ASSERT_TRUE(GoalManager::AddEventGoalDefinition("Level_Event_Harvest_1", "Level_Event_Harvest_R2"));
  int copies = 0;
  for (const auto& goal : GoalManager::Current().AllGoals) copies += goal->LevelID == "Level_Event_Harvest_R2" ? 1 : 0;
  EXPECT_EQ(copies, 2);
  const LevelData* rerun = LevelDataManager::Item("Level_Event_Harvest_R2");
  EXPECT_EQ(rerun->GoalChainTotalCount(), 2) << "one set of goals in the event level's chains";
  // Two copied goals give two more stars; counting both calls would give four.
  EXPECT_EQ(LevelDataManager::Current().TotalHomeStarsPossible, before + 2);

  EXPECT_FALSE(GoalManager::AddEventGoalDefinition("Level_Nowhere", "Level_Event_Harvest_R2"));
  ASSERT_EQ(ReportsNamed("Goal Definitions Error"), 1);
  EXPECT_EQ(reports.back().message, "Goal Definitions Error -- Goal Definitions Not Found For Event Base Level");
  // LevelId names the level that was to receive the goals, and BaseLevelId the one they were to be
  // copied from.
  EXPECT_EQ(reports.back().keys, (ErrorKeys{{"LevelId", "Level_Event_Harvest_R2"}, {"BaseLevelId", "Level_Nowhere"}}));
  EXPECT_EQ(rerun->GoalChainTotalCount(), 2) << "a failed copy changes nothing";

  engine.resources().RemoveText("Data/_Data_Goals");
  engine.resources().SetRoot(std::string(ASHVALE_CONTENT_DIR) + "/no-such-folder");
  PrefabDB::ClearCache();
  // This fails although the base level's goals are still loaded, because a copy is read from the
  // sheet again and not from the goals in memory.
  EXPECT_FALSE(GoalManager::AddEventGoalDefinition("Level_Event_Harvest_1", "Level_Event_Harvest_R2"));
  ASSERT_EQ(ReportsNamed("Goal Data Load Error"), 1);
  EXPECT_EQ(reports.back().message,
            "Goal Data Load Error -- Loading _Data_Goals returned null when trying to populate event rerun data.");
  log.Clear();
}

TEST_F(GoalManagerTest, AReloadLeavesExactlyTheGoalsOfTheLiveLevels) {
  ASSERT_TRUE(GoalManager::LoadGoals().Ok());  // the content's own sheet
  const std::size_t goals = GoalManager::Current().AllGoals.size();
  const std::int32_t levelStars = LevelDataManager::Current().TotalLevelStarsPossible;
  const std::int32_t homeStars = LevelDataManager::Current().TotalHomeStarsPossible;
  // Without these checks, totals that were zero all along would pass every comparison after the
  // reload.
  ASSERT_GT(levelStars, 0);
  ASSERT_GT(homeStars, 0);
  // Holding the old goal keeps its memory in use, so a goal created by the reload cannot get the
  // same address. That makes the inequality further down meaningful.
  const std::shared_ptr<Goal> oldPremium = GoalManager::GetPremiumLandGoal();
  ASSERT_NE(oldPremium, nullptr);

  // The goals alone, twice, and then with the level table rebuilt as a cloud save's reload does.
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    // The level table is rebuilt before the goals, since goals attach to the level objects that
    // exist when they load.
    if (pass == 2) ASSERT_TRUE(LevelDataManager::ReloadFromSave().Ok());
    ASSERT_TRUE(GoalManager::ReloadFromSave().Ok());
    EXPECT_EQ(GoalManager::Current().AllGoals.size(), goals);
    // A reload that added its stars without first taking back the earlier ones would raise these
    // totals on each pass.
    EXPECT_EQ(LevelDataManager::Current().TotalLevelStarsPossible, levelStars);
    EXPECT_EQ(LevelDataManager::Current().TotalHomeStarsPossible, homeStars);
    for (const auto& goal : GoalManager::Current().AllGoals) {
      const LevelData* level = LevelDataManager::Item(goal->LevelID);
      ASSERT_NE(level, nullptr);
      const auto* byId = level->AllGoalsIDMap->Find(goal->LocalID);
      ASSERT_NE(byId, nullptr);
      // Pointers are compared, because a leftover goal with the same id would look equal by its
      // values. As the map keeps the first goal of an id, this also requires local ids to be
      // unique within each level of the content sheet.
      EXPECT_EQ(byId->get(), goal.get()) << goal->LocalID << " is the goal its live level holds";
    }
    const LevelData* start = LevelDataManager::Item("Level_Start_1");
    EXPECT_EQ(start->ActiveStarGoals.size(), 3u);
  }
  const std::shared_ptr<Goal> premium = GoalManager::GetPremiumLandGoal();
  ASSERT_NE(premium, nullptr);
  EXPECT_NE(premium, oldPremium);
  EXPECT_EQ(LevelDataManager::Item("Level_Home")->FogGoals.Find(premium->FogGroup)->get(), premium.get())
      << "the purchase opens the live camp's premium land";
  currentLevel = "Level_Home";
  EXPECT_TRUE(GoalManager::IsPremiumLandFogGroup(premium->FogGroup));
  EXPECT_FALSE(GoalManager::IsPremiumLandFogGroup(FogGroupID::A));
  EXPECT_FALSE(GoalManager::IsPremiumLandFogGroup(FogGroupID::B));
}

// --- Progress --------------------------------------------------------------------------------

TEST_F(GoalManagerTest, TheHubsActionsCountByTemplateAndByCategory) {
  ASSERT_TRUE(LoadGoals({
                            {"Level_Start_1", "", "ByTemplate", "", "Create", "Gem_T", "", "", "5", "", "", "", "", ""},
                            {"Level_Start_1", "", "Any", "", "Create", "", "ANY", "", "5", "", "", "", "", ""},
                            {"Level_Start_1", "", "Coins", "", "Create", "", "Coins", "", "5", "", "", "", "", ""},
                            {"Level_Start_1", "", "Both", "", "Create", "Gem_T", "ANY", "", "9", "", "", "", "", ""},
                            {"Level_Start_1", "", "Groups", "", "Match5Groups", "", "ANY", "", "3", "", "", "", "", ""},
                        })
                  .Ok());
  Play("Level_Start_1");
  // The gem has no category and the coin has one, so the goals below can tell a template match
  // from a category match.
  DrawnObject* gem = Object("Gem_T");
  DrawnObject* coin = Object("Coin_T", {"Coins"});

  GameActionHandler::RegisterAction(GameActionTypeID::Create, gem, 0);  // a count of 0 advances nothing
  GameActionHandler::RegisterAction(GameActionTypeID::Create, gem, 1);
  GameActionHandler::RegisterAction(GameActionTypeID::Create, coin, 1);
  // An action without an object advances none of the goals, not even the one that takes any
  // category.
  GameActionHandler::RegisterAction(GameActionTypeID::Create, nullptr, 1);
  GameActionHandler::RegisterAction(GameActionTypeID::Match, gem, 1);
  // A merge of 8 (the master and 7 partners) is one group of five.
  GameActionHandler::RegisterAction(GameActionTypeID::Match5Groups, coin, (7 + 1) / 5);

  EXPECT_EQ(Find("ByTemplate")->TimesDoneSoFar, 1);
  // Two actions count: the gem and the coin. The zero count, the missing object and the action of
  // another type do not.
  EXPECT_EQ(Find("Any")->TimesDoneSoFar, 2);
  EXPECT_EQ(Find("Coins")->TimesDoneSoFar, 1);
  // The gem matches by template and again by category, which gives 2, and the coin adds 1 by
  // category.
  EXPECT_EQ(Find("Both")->TimesDoneSoFar, 3) << "counted by both checks";
  EXPECT_EQ(Find("Groups")->TimesDoneSoFar, 1);

  // Switched off, nothing counts.
  GoalManager::DisableGoalProgression();
  GameActionHandler::RegisterAction(GameActionTypeID::Create, gem, 1);
  EXPECT_EQ(Find("ByTemplate")->TimesDoneSoFar, 1);
  // Nor while the level has left its playing states.
  GoalManager::EnableGoalProgression();
  // Progress itself stays switched on here, so only the hooks' answer can hold the count back.
  playing = false;
  GameActionHandler::RegisterAction(GameActionTypeID::Create, gem, 1);
  EXPECT_EQ(Find("ByTemplate")->TimesDoneSoFar, 1);
}

TEST_F(GoalManagerTest, CountingQueuesProgressThenTheCompletionWithItsDelayForTheNextPass) {
  ASSERT_TRUE(LoadGoals({
                            {"Level_Start_1", "", "First", "", "Match", "Gem_T", "", "", "", "", "", "", "", ""},
                            {"Level_Start_1", "", "Five", "", "Match", "Gem_T", "", "", "5", "", "", "", "", ""},
                        })
                  .Ok());
  Play("Level_Start_1");
  DrawnObject* gem = Object("Gem_T");
  const std::shared_ptr<Goal> five = Find("Five");

  // Four matches bring "Five" to 4 of 5, while "First", with a total of 1, is complete after the
  // first of them and ignores the rest.
  for (int i = 0; i < 4; ++i) GameActionHandler::RegisterAction(GameActionTypeID::Match, gem, 1);
  EXPECT_TRUE(delivered.empty()) << "nothing is delivered inside the action";
  EXPECT_EQ(five->CountLabelText(), "4 / 5");
  Frames();
  // "First" completed on the first action; "Five" reported each count below its total.
  ASSERT_EQ(delivered.size(), 5u);
  // Within the first action "First" is handled before "Five", so its completion is queued ahead of
  // the first progress event.
  EXPECT_EQ(delivered[0].EventType, SystemEventType::StarQuestComplete);
  for (std::size_t i = 1; i < 5; ++i) {
    ASSERT_EQ(delivered[i].EventType, SystemEventType::StarQuestProgress);
    const auto* progress = delivered[i].Data.As<SystemEventsDataModels::StarQuestProgress>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->goal, five.get());
    // The index is the goal's zero-based place among the level's star goals, so the second row has
    // 1.
    EXPECT_EQ(progress->goalIndex, 1);
  }
  delivered.clear();

  // The fifth match completes the goal. It queues only the completion, with no progress event for
  // the last count.
  GameActionHandler::RegisterAction(GameActionTypeID::Match, gem, 1);
  EXPECT_TRUE(five->Complete());
  Frames(1);
  EXPECT_TRUE(delivered.empty()) << "delivered on the pass after the one that first sees it";
  Frames(1);
  ASSERT_EQ(delivered.size(), 1u);
  const auto* complete = delivered[0].Data.As<SystemEventsDataModels::StarQuestComplete>();
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(complete->goal, five.get());
  EXPECT_EQ(complete->goalIndex, 1);
  EXPECT_FLOAT_EQ(complete->feedbackDelay, 1.5f);

  // Completed goals count no further; a skip reports at once (delay 0).
  delivered.clear();
  // If this action queued anything, its event would arrive together with the skip's and break the
  // single-event check below.
  GameActionHandler::RegisterAction(GameActionTypeID::Match, gem, 1);
  EXPECT_EQ(five->CountLabelText(), "5 / 5");
  // The goal is already complete, so it is reset to make the skip act on an open goal.
  five->Reset();
  five->Skip(false);
  // A skip fills the count up to the total, as if the goal had been played.
  EXPECT_EQ(five->TimesDoneSoFar, 5);
  Frames();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_FLOAT_EQ(delivered[0].Data.As<SystemEventsDataModels::StarQuestComplete>()->feedbackDelay, 0.0f);
}

// A star goal's completion and skips report its quest step (no common fields); only an event
// level's completion reports the event's quest too, named by the live event being played.
TEST_F(GoalManagerTest, StarGoalsReportTheirQuestStepsAndAnEventLevelsCompletionItsEventQuest) {
  ASSERT_TRUE(LoadGoals({
                            {"Level_Start_1", "", "Camp1", "", "Match", "Gem_T", "", "", "", "", "", "", "", ""},
                            {"Level_Event_Harvest_1", "", "Ev1", "", "Match", "Gem_T", "", "", "", "", "", "", "", ""},
                        })
                  .Ok());
  // The installed hooks are copied and extended, which keeps the fixture's level and playing
  // answers in place while an event name is added.
  GoalLevelHooks hooks = GoalManager::LevelHooks();
  hooks.currentEventName = [] { return std::optional<std::string>("evt_harvest_1"); };
  GoalManager::InstallLevelHooks(hooks);
  struct Case {
    const char* level;
    const char* goal;
    std::function<void(Goal&)> act;  // none: one satisfaction completes the goal
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"Level_Start_1", "Camp1", nullptr, {"quest level=Level_Start_1 quest_id=Camp1 step=completed"}},
      {"Level_Event_Harvest_1", "Ev1", nullptr,
       {"event_quest event_name=evt_harvest_1 quest_id=Ev1",
        "quest level=Level_Event_Harvest_1 quest_id=Ev1 step=completed"}},
      {"Level_Event_Harvest_1", "Ev1", [](Goal& goal) { goal.Skip(false); },
       {"quest level=Level_Event_Harvest_1 quest_id=Ev1 step=skipped"}},
      {"Level_Start_1", "Camp1", [](Goal& goal) { goal.Skip(true); },
       {"quest level=Level_Start_1 quest_id=Camp1 step=rewarded_skip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.goal);
    Play(c.level);
    const std::shared_ptr<Goal> goal = Find(c.goal);
    ASSERT_NE(goal, nullptr);
    // Cases share goals, "Camp1" and "Ev1" being used twice each, so one completed by an earlier
    // case has to be opened again.
    goal->Reset();
    // Cleared after the switch of level and the reset, so that only events caused by the action
    // itself are collected.
    AnalyticsRecorder::Clear();
    if (c.act) {
      c.act(*goal);
    } else {
      goal->SatisfyOnce();
    }
    std::vector<std::string> sent;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
      // Other analytics events are left out, so the test does not depend on what else is sent at
      // the same time.
      if (event.name != "quest" && event.name != "event_quest") continue;
      std::string line = event.name;
      // All fields are written in the order the event holds them, so an extra common field would
      // change the line and fail the comparison.
      for (const auto& [key, value] : event.data) line += " " + key + "=" + value.value_or("<null>");
      sent.push_back(line);
    }
    EXPECT_EQ(sent, c.sent);
  }
}

TEST_F(GoalManagerTest, ScoreGoalsCatchUpWhenProgressIsSwitchedOn) {
  ASSERT_TRUE(LoadGoals({
                            {"Level_Start_1", "", "Score", "", "Score", "", "", "", "800", "", "", "", "", ""},
                        })
                  .Ok());
  currentLevel = "Level_Start_1";
  playing = true;
  points = 900;
  // With progress off the update is ignored and not stored for later; the count below comes from
  // reading the points anew.
  GoalManager::ScoreUpdated();
  EXPECT_EQ(Find("Score")->TimesDoneSoFar, 0) << "earned while progress was off";
  // No further score update is needed: switching progress on reads the current 900 points and
  // completes the goal of 800.
  GoalManager::EnableGoalProgression();
  EXPECT_TRUE(Find("Score")->Complete());
  EXPECT_EQ(Find("Score")->TimesDoneSoFar, 800) << "the mirror stops at the total";
  // A lower total lowers the count but keeps the completion.
  points = 100;
  GoalManager::ScoreUpdated();
  EXPECT_EQ(Find("Score")->TimesDoneSoFar, 800) << "completed goals are not mirrored";
  // Setting the count directly gets past the check that leaves completed goals alone, which shows
  // that completion is kept apart from the count.
  Find("Score")->SetSatisfactionCount(100);
  EXPECT_EQ(Find("Score")->TimesDoneSoFar, 100);
  EXPECT_TRUE(Find("Score")->Complete());
}

TEST_F(GoalManagerTest, AFogGoalOfTheRealmLevelIsCappedAtItsLevelCount) {
  // The realm level is not in the content: a row of its own makes it known.
  ASSERT_NE(LevelDataManager::AddRerunEventLevelDefinition("Level_Start_1", "Level_Arcadia"), nullptr);
  // Both rows have a total of 3 and a level count of 6, so the different results below come from
  // the level alone.
  ASSERT_TRUE(
      LoadGoals(
          {
              {"Level_Arcadia", "", "Arcane", "Arcane_Fog_A", "ArcanePower", "", "", "", "3", "", "", "", "", "6"},
              {"Level_Start_1", "", "Elsewhere", "A", "ArcanePower", "", "", "", "3", "", "", "", "", "6"},
          })
          .Ok());
  Play("Level_Arcadia");
  game->SystemEventManager().RaiseEvent(SystemEventType::OnArcaneLevelUp, std::int32_t{5});
  // Raised events wait in the queue, so the goal does not see the level until the passes have run.
  Frames();
  EXPECT_EQ(Find("Arcane")->TimesDoneSoFar, 5);
  // Five is past the total of 3, yet the goal stays open: in this level the level count of 6 is
  // what has to be reached.
  EXPECT_FALSE(Find("Arcane")->Complete());
  // A payload of the wrong type is ignored, and the event queued behind it is still handled.
  game->SystemEventManager().RaiseEvent(SystemEventType::OnArcaneLevelUp, std::string("not a level"));
  game->SystemEventManager().RaiseEvent(SystemEventType::OnArcaneLevelUp, std::int32_t{9});
  Frames();
  // Level 9 is cut to 6, the level count, and reaching that completes the goal.
  EXPECT_EQ(Find("Arcane")->TimesDoneSoFar, 6);
  EXPECT_TRUE(Find("Arcane")->Complete());

  // Elsewhere the total is the threshold and the cap.
  Play("Level_Start_1");
  // Called directly, without the event queue, so the result can be read at once. Level 9 is cut to
  // the total of 3, although the row also carries a level count of 6.
  GoalManager::OnEnterArcadia(9);
  EXPECT_EQ(Find("Elsewhere")->TimesDoneSoFar, 3);
  EXPECT_TRUE(Find("Elsewhere")->Complete());
}

TEST_F(GoalManagerTest, CompletionObjectsOnLivingLandWinAndABlockedCheckIsReported) {
  // An empty sheet loads successfully, and it leaves the win to depend on the completion objects
  // alone.
  ASSERT_TRUE(LoadGoals({}).Ok());
  LevelData* start = LevelDataManager::Item("Level_Start_1");
  // The list below holds a single object, which only suffices while the content asks for one; a
  // change there should fail here and not in the later checks.
  ASSERT_EQ(start->LevelCompletion_PrefabAmount, 1);
  currentLevel = "Level_Start_1";
  // Set by hand because Play would also switch progress on, and the blocked check needs it off.
  playing = true;
  const std::vector<platform::Handle<DrawnObject>> one{platform::Handle<DrawnObject>(Object("Win_T"))};

  // Progress still off while the level plays: reported, not won; once per check.
  GoalManager::CheckForLevelCompletion(one);
  GoalManager::CheckForLevelCompletion(one);
  EXPECT_EQ(levelsCompleted, 0);
  // Each blocked check reports on its own; repeated ones are not merged.
  ASSERT_EQ(ReportsNamed("LevelCompletionError"), 2);
  EXPECT_EQ(reports.back().message, "LevelCompletionError -- [AVRG-5591] Level incorrectly failed to complete.");
  EXPECT_EQ(reports.back().keys, (ErrorKeys{{"avrg5591", "gs=InLevel,cl=Level_Start_1,ap=True,pl=False,sg=True"}}));
  log.Clear();

  GoalManager::EnableGoalProgression();
  // With progress on, an empty list still falls short of the one object required, so the level
  // goes on.
  GoalManager::CheckForLevelCompletion({});
  EXPECT_EQ(levelsCompleted, 0);
  GoalManager::CheckForLevelCompletion(one);
  EXPECT_EQ(levelsCompleted, 1);
}

}  // namespace
}  // namespace ashvale
