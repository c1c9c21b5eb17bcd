// The level sheet and the level table: cells read by column position, level kinds, stars and
// progress rewards, the tallies, re-run event levels and the refusal of level ids that could name a
// file or resource they should not.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/ISocialModuleFriendService.h"
#include "assets/PrefabDB.h"
#include "board/DeadLevel.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "game/Data_Levels.h"
#include "game/GameContext.h"
#include "game/LevelData.h"
#include "game/LevelDataHooks.h"
#include "game/LevelDataManager.h"
#include "platform/engine/Engine.h"
#include "support/FriendServiceDouble.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using testing::ElementsAre;
using testing_support::LogCapture;

using Cells = std::map<std::string, std::string>;

// The sheet text with the level columns; every cell a row does not name is empty.
std::string LevelSheetText(const std::vector<Cells>& rows) {
  // The column order comes from the enum itself, so each value lands at the position its column
  // has there. The text opens with the column count and one name per line, and the rows follow.
  const auto members = EnumMembers(_Data_Levels{});
  std::string text = "Num Columns: " + std::to_string(members.size()) + "\n";
  for (const auto& member : members) text += std::string(member.name) + "\n";
  int number = 0;
  for (const Cells& row : rows) {
    for (const auto& [name, value] : row) {
      // The writing loop below walks the enum and looks cells up by name, so a misspelled column
      // would vanish without a trace. This check makes such a row fail the test. It is an EXPECT
      // because gtest's ASSERT macros need a function that returns void.
      bool known = false;
      for (const auto& member : members) known = known || member.name == name;
      EXPECT_TRUE(known) << "no column " << name;
    }
    text += "ROW:" + std::to_string(++number) + "\n";
    // Neighbouring empty cells are folded into one "e:" line that holds their number. With five
    // columns and values in the second and fifth, a row becomes e:1, d:value, e:2, d:value.
    int empties = 0;
    for (const auto& member : members) {
      const auto it = row.find(std::string(member.name));
      // A cell given as "" counts as absent, so a test can choose between "x" and "" in one
      // expression instead of building two different maps.
      if (it == row.end() || it->second.empty()) {
        ++empties;
        continue;
      }
      if (empties > 0) text += "e:" + std::to_string(empties) + "\n";
      empties = 0;
      // The value is written as it stands, and the format is one cell per line. A value with a
      // line break would spill into the next line, so callers must keep such values out.
      text += "d:" + it->second + "\n";
    }
    // The run still open at the end of the row is flushed here. Without it a row that ends in
    // empty cells would describe fewer columns than the header declares.
    if (empties > 0) text += "e:" + std::to_string(empties) + "\n";
  }
  return text;
}

// A friends service that records the stats it is asked to send.
class RecordingFriends final : public testing_support::FriendServiceDouble {
 public:
  // These are the player values that go out next to the star count.
  // StarEventsAndFriendStatsGoOutOnlyOnAChange expects them in the sent text, so changing one here
  // means changing that string too. The member initialiser of `me` runs before this body, so the
  // pointer is already set.
  RecordingFriends() {
    me->DragonPower = 40;
    me->Score = 120;
    me->DragonsDiscovered = 7;
    me->BestLevelId = "Level_Grasslands_2";
  }
  bool HasCampProfileBeenSet() override { return profileSet; }
  std::shared_ptr<QVUserModel::Player> GetMyUserModel() override { return me; }
  // The two callbacks are unnamed and not called, so a sender gets no answer from this double.
  void SetUserStats(std::int32_t dragonPower, std::int32_t starCount, std::int32_t score,
                    std::int32_t dragonsDiscovered, std::string bestLevelId, Callback, Callback) override {
    // One call becomes one string, with the arguments in their own order and slashes between them.
    // Dragon power 40, 4 stars, score 120 and 7 dragons give "40/4/120/7/" followed by the best
    // level's id.
    sent.push_back(std::to_string(dragonPower) + "/" + std::to_string(starCount) + "/" + std::to_string(score) + "/" +
                   std::to_string(dragonsDiscovered) + "/" + bestLevelId);
  }
  std::shared_ptr<QVUserModel::Player> me = std::make_shared<QVUserModel::Player>();
  // Tests switch this off to play a player without a camp profile. It is read at each call, so a
  // change takes effect at once.
  bool profileSet = true;
  std::vector<std::string> sent;
};

// The table, its hooks, the object definitions, the prefab cache and the reward constants are
// static state shared by the whole process. The fixture therefore clears them before and after
// each test, and everything a hook answers or records lives in its members. Tests go through Load
// when they need the table and its totals, or through Build when one level on its own is enough.
class LevelDataTest : public testing::Test {
 protected:
  void SetUp() override {
    // The same clearing runs in TearDown. Doing it here as well means a test does not depend on
    // what other code in the process left behind.
    Reset();
    platform::EngineOptions options;
    options.dataDir = m_dataDir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    engine = std::make_unique<platform::Engine>(options);
    // Object cells are looked up by name among these definitions. Names outside the list, such as
    // Egg_Missing and Unknown_Reward, are used by tests to get a null object. Chest_Silver and
    // Chest_Gold can stay out because progress rewards are compared as plain names.
    for (const char* name : {"Egg_Basic", "Egg_Rare", "Coin_1", "Reward_A", "Reward_B", "Chest_Premium", "Nest_Elite",
                             "Nest_Exalted", "Dragon_Reward_1", "Dragon_Reward_2", "Dragon_Reward_3"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::AddDefinitionToDictionary(definition);
    }
    // Wins needed for the three progress rewards of the first round, and the amount added for each
    // later round. The table in ProgressRewardsNeedW1W2W3ThenTheIncrementOnTop is worked out from
    // these four numbers.
    LevelData::k_baseWinsToReward1 = 1;
    LevelData::k_baseWinsToReward2 = 3;
    LevelData::k_baseWinsToReward3 = 6;
    LevelData::k_winRequirementIncrement = 2;
    LevelData::k_levelProgressReward2 = "Chest_Silver";
    LevelData::k_levelProgressReward3 = "Chest_Gold";
    InstallHooks();
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    // The keys may come as a null pointer, which is stored as an empty map. They are copied into
    // the report, so a test can look at them after the reporting call has returned.
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      reports.push_back({message, keys ? *keys : ErrorKeys{}});
    };
    errorBackend.emplace(backend);
  }
  // Statics are cleared first, which also takes out the hooks that point into this fixture. The
  // engine goes next, and its data folder is deleted last, so the folder outlives the engine that
  // was given it.
  void TearDown() override {
    Reset();
    engine.reset();
    std::filesystem::remove_all(m_dataDir);
  }
  static void Reset() {
    LevelDataManager::Clear();
    // The installed hooks capture the fixture by pointer. If they stayed in place after a test,
    // the next use of the table would call into a destroyed object.
    LevelDataManager::ResetHooks();
    MatchObjectDefinition::ClearAllDefinitions();
    PrefabDB::ClearCache();
    DeadLevel::ClearDeadLevels();
    // Zero and empty stand for "not configured". A test that needs progress rewards gets its
    // numbers from SetUp, which sets them after this call.
    LevelData::k_baseWinsToReward1 = LevelData::k_baseWinsToReward2 = LevelData::k_baseWinsToReward3 = 0;
    LevelData::k_winRequirementIncrement = 0;
    LevelData::k_levelProgressReward2.reset();
    LevelData::k_levelProgressReward3.reset();
  }

  // The lambdas hold only the fixture pointer and read its members when they are called. A test
  // can therefore change `saved`, `homeStats` or `current` after this point, and the next question
  // gets the new answer.
  void InstallHooks() {
    LevelDataHooks hooks;
    hooks.loadLevelStats = [this](const std::string& id) -> std::optional<SaveData_LevelStats> {
      // The id is noted before the lookup, so ids without a record are listed too. The tests on
      // refused ids depend on this: an empty list means that no question was asked at all, not
      // that nothing was found.
      statsAsked.push_back(id);
      const auto it = saved.find(id);
      if (it == saved.end()) return std::nullopt;
      return it->second;
    };
    hooks.loadHomeStats = [this] { return homeStats; };
    hooks.currentLevel = [this]() -> const LevelData* { return current; };
    hooks.raiseSystemEvent = [this](SystemEventType type) {
      // Other event types are ignored, so the counter stands for changes of the star total alone.
      if (type == SystemEventType::TotalStarsChanged) ++starsChangedEvents;
    };
    hooks.friendService = [this]() -> ISocialModuleFriendService* { return &friends; };
    hooks.updateShopPips = [this] { ++pipRefreshes; };
    LevelDataManager::InstallHooks(hooks);
  }

  void SetSheet(const std::vector<Cells>& rows) {
    // The text is registered under the resource path of the level sheet and is found ahead of the
    // sheet in the content folder. Tests for a missing sheet must therefore remove this text and
    // also point the resources away from that folder.
    engine->resources().AddText("Data/_Data_Levels", LevelSheetText(rows));
  }
  // Loads rows into the table of the game context in use, or into the process table when none is.
  // The tally runs only after a successful load, so star totals are up to date on return, and star
  // events and friend stats may already have gone out. Listeners that should see them must be
  // added beforehand.
  LevelDataLoadResult Load(const std::vector<Cells>& rows, const std::string& overrideJson = "") {
    SetSheet(rows);
    const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Levels");
    EXPECT_NE(sheet, nullptr);
    LevelDataLoadResult result = LevelDataManager::LoadSheet(sheet.get(), overrideJson);
    if (result.Ok()) LevelDataManager::ReTallyNumStarsEarned();
    return result;
  }
  // One level built from one row.
  std::unique_ptr<LevelData> Build(const Cells& cells) {
    // The level is built straight from the first row and does not enter the table, so Item does
    // not find it and the caller owns it. Its progress still comes from the installed hooks, which
    // means `saved` and `homeStats` must be filled before the call.
    SetSheet({cells});
    const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Levels");
    return std::make_unique<LevelData>(sheet->Rows.at(0), LevelDataManager::Hooks());
  }
  int ReportsNamed(const std::string& name) const {
    int count = 0;
    // Reports read "name -- text". Matching the separator as well keeps a name from counting
    // reports whose longer name merely begins with it.
    for (const auto& report : reports) count += report.message.starts_with(name + " -- ") ? 1 : 0;
    return count;
  }

  struct Report {
    std::string message;
    ErrorKeys keys;
  };
  // Each fixture object takes a path of its own, since TearDown deletes the whole folder.
  std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-level-data");
  std::unique_ptr<platform::Engine> engine;
  // Records by level id. A level reads its record while it is being built, so an entry added later
  // shows only in levels created after it.
  std::map<std::string, SaveData_LevelStats> saved;
  // One value answers for every level that asks. Two camps and a dragon house loaded together all
  // get the same stats, which the camp totals test takes into account when it expects 30 + 30 =
  // 60.
  std::optional<SaveData_HomeStats> homeStats;
  std::vector<std::string> statsAsked;
  // Plays the level the player is in; null means none. It points at a level owned elsewhere, so
  // tests set it back to null before that level's table is cleared.
  const LevelData* current = nullptr;
  int starsChangedEvents = 0;
  int pipRefreshes = 0;
  RecordingFriends friends;
  std::vector<Report> reports;
  // Declared last and so destroyed first. The backend writes into `reports`, which must still
  // exist for as long as the backend is installed.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

// The goal's place in its chain is not set here, because AddChainGoal numbers it. Goals meant for
// ActiveStarGoals use GoalChainID::NONE.
std::shared_ptr<Goal> MakeGoal(const std::string& id, GoalChainID chain, bool completed = false) {
  auto goal = std::make_shared<Goal>();
  goal->LocalID = id;
  goal->ChainID = chain;
  goal->m_completed = completed;
  return goal;
}

// --- The built-in sheet ---------------------------------------------------------------------

TEST_F(LevelDataTest, TheBuiltInSheetHoldsEveryKindOfLevelEachWithItsMap) {
  LogCapture log;
  ASSERT_TRUE(LevelDataManager::LoadLevelData().Ok());
  // gtest evaluates the streamed part only when the expectation fails, so front() is not reached
  // while the list is empty.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  struct Kind {
    const char* id;
    bool camp, challenge;
    int eventType;
  };
  const Kind kinds[] = {{"Level_Home", true, false, 0},
                        {"Level_Start_1", false, false, 0},
                        {"Level_Grasslands_1", false, false, 0},
                        {"Level_Grasslands_2", false, false, 0},
                        {"Level_Grasslands_3", false, false, 0},
                        {"Level_Grasslands_4", false, false, 0},
                        {"Level_Challenge_1", false, true, 0},
                        {"Level_Event_Harvest_1", false, false, 1},
                        {"Level_Event_WishingWell_1", false, false, 1},
                        {"Level_Event_Puzzle_1", false, false, 2},
                        {"Level_MonsterHouse_1", false, false, 3},
                        {"Level_Zomblin_1", false, false, 0},
                        {"Level_Meadow_Bush_1", false, false, 0},
                        {"Level_Zomblin_2", false, false, 0},
                        {"Level_Arcadia", false, false, 0}};
  // The count is compared too, so a level added to the built-in sheet fails here until it gets a
  // line in the table above.
  ASSERT_EQ(LevelDataManager::Current().LevelData.Count(), static_cast<int>(std::size(kinds)));
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.id);
    const LevelData* level = LevelDataManager::Item(kind.id);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->IsAHomeArea, kind.camp);
    EXPECT_EQ(level->IsChallenge, kind.challenge);
    EXPECT_EQ(level->EventType, kind.eventType);
    EXPECT_TRUE(level->HasStartCameraVars);
    // The level's map is the resource of its name.
    EXPECT_TRUE(engine->resources().Exists(std::string("Levels/") + kind.id));
  }
  const LevelData* home = LevelDataManager::Item("Level_Home");
  EXPECT_THAT(home->Children, ElementsAre(LevelDataManager::Item("Level_Start_1")));
  EXPECT_EQ(LevelDataManager::Item("Level_Grasslands_2")->Parents.size(), 1u);
  EXPECT_TRUE(LevelDataManager::Item("Level_Challenge_1")->ChallengeData);
  EXPECT_TRUE(LevelDataManager::Item("Level_Grasslands_3")->WindLootData);
  // Level_Grasslands_3 is in this sheet but has no win on record, so rewards are still locked. In
  // a table without that level the same call answers true.
  EXPECT_FALSE(LevelDataManager::UnlockedRewardsYet());
  EXPECT_EQ(LevelDataManager::Current().LevelsThatDestroyZomblinTowers.size(), 2u);
}

// --- Cells -----------------------------------------------------------------------------------

TEST_F(LevelDataTest, CellsReadByTheirTypeAndBadCellsGiveZeroOrFalse) {
  struct Case {
    const char* name;
    Cells cells;
    std::function<void(const LevelData&)> check;
  };
  // A case names just the cells it is about. The loop at the end adds the level id, and everything
  // else stays empty.
  const std::vector<Case> cases = {
      {"sound index empty", {}, [](const LevelData& l) { EXPECT_EQ(l.LevelCompleteSoundIndex, 1); }},
      {"sound index 0",
       {{"Level_Complete_Sound_Index", "0"}},
       [](const LevelData& l) { EXPECT_EQ(l.LevelCompleteSoundIndex, 1); }},
      {"sound index 6",
       {{"Level_Complete_Sound_Index", "6"}},
       [](const LevelData& l) { EXPECT_EQ(l.LevelCompleteSoundIndex, 1); }},
      {"sound index text",
       {{"Level_Complete_Sound_Index", "loud"}},
       [](const LevelData& l) { EXPECT_EQ(l.LevelCompleteSoundIndex, 1); }},
      {"sound index 5",
       {{"Level_Complete_Sound_Index", "5"}},
       [](const LevelData& l) {
         // 5 is the highest index accepted. Empty, 0, 6 and text all fall back to 1, which makes
         // the usable range 1 to 5.
         EXPECT_EQ(l.LevelCompleteSoundIndex, 5);
         EXPECT_EQ(l.LevelCompleteSoundClip(), 5);
       }},
      {"sound index 3",
       {{"Level_Complete_Sound_Index", "3"}},
       [](const LevelData& l) { EXPECT_EQ(l.LevelCompleteSoundClip(), 3); }},
      {"don't save X", {{"Don_t_Save_", "X"}}, [](const LevelData& l) { EXPECT_FALSE(l.Saves); }},
      {"don't save yes (no flag form)", {{"Don_t_Save_", "yes"}}, [](const LevelData& l) { EXPECT_TRUE(l.Saves); }},
      {"don't save TRUE", {{"Don_t_Save_", "TRUE"}}, [](const LevelData& l) { EXPECT_FALSE(l.Saves); }},
      {"whole numbers that do not parse",
       {{"Energy_Cost", "five"}, {"Ver", "2.5"}, {"Music", "x"}},
       [](const LevelData& l) {
         // "2.5" is not cut down to 2: a cell that is not a whole number as a whole counts as
         // unreadable and gives 0.
         EXPECT_EQ(l.EnergyCost, 0);
         EXPECT_EQ(l.MapVersion, 0);
         EXPECT_EQ(l.MusicTrackIndex, 0);
       }},
      {"event type empty and set", {{"Event_Type", "2"}}, [](const LevelData& l) { EXPECT_EQ(l.EventType, 2); }},
      {"camera start with all three",
       {{"Start_X", "4"}, {"Start_Y", "5.5"}, {"Zoom_16x9", "6"}, {"Zoom_4x3", "7"}},
       [](const LevelData& l) {
         // The three values are X, Y and the 16x9 zoom, in that order. The 4x3 zoom is kept apart
         // as an override.
         EXPECT_TRUE(l.HasStartCameraVars);
         EXPECT_THAT(l.StartCameraVars, ElementsAre(4.0f, 5.5f, 6.0f));
         EXPECT_FLOAT_EQ(l.StartZoom4x3Override, 7.0f);
       }},
      {"camera start with two of three",
       {{"Start_X", "4"}, {"Start_Y", "5"}, {"Zoom_4x3", "7"}},
       [](const LevelData& l) {
         // The 16x9 zoom is the missing one. Start values are taken as a set, so the X, Y and 4x3
         // zoom that were given are dropped as well and everything stays 0.
         EXPECT_FALSE(l.HasStartCameraVars);
         EXPECT_THAT(l.StartCameraVars, ElementsAre(0.0f, 0.0f, 0.0f));
         EXPECT_FLOAT_EQ(l.StartZoom4x3Override, 0.0f);
       }},
      {"time and score targets of a level",
       {{"Good_Mins", "2"}, {"Good_Secs", "30"}, {"Great_Secs", "90"}, {"Epic_Mins", "1"}, {"Good_Score", "10"}},
       [](const LevelData& l) {
         // Minutes and seconds are added up: 2 * 60 + 30 = 150. Seconds may go past 59, so 90
         // alone gives 90, and minutes alone work as well, 1 * 60 = 60.
         EXPECT_FLOAT_EQ(l.TimeTarget_Good, 150.0f);
         EXPECT_FLOAT_EQ(l.TimeTarget_Great, 90.0f);
         EXPECT_FLOAT_EQ(l.TimeTarget_Epic, 60.0f);
         EXPECT_EQ(l.ScoreTarget_Good, 10);
       }},
      {"a camp keeps no targets",
       {{"Is_a_Home_Area", "x"}, {"Good_Mins", "2"}, {"Good_Score", "10"}},
       [](const LevelData& l) {
         EXPECT_FLOAT_EQ(l.TimeTarget_Good, 0.0f);
         EXPECT_EQ(l.ScoreTarget_Good, 0);
       }},
      {"reward objects, unknown names give none",
       {{"Basic_Reward_Egg", "Egg_Basic"}, {"Rare_Reward_Egg", "Egg_Missing"}, {"Premium_Loot_Chance", "0.5"}},
       [](const LevelData& l) {
         // A name without a definition leaves the pointer null, so code that uses a reward object
         // must check it first. The unknown rare egg also does not count as a reward to pick from.
         ASSERT_NE(l.FreeRewardEgg, nullptr);
         EXPECT_EQ(l.FreeRewardEgg->PrefabName, "Egg_Basic");
         EXPECT_EQ(l.RareRewardEgg, nullptr);
         EXPECT_TRUE(l.HasFreeRewards());
         EXPECT_FALSE(l.HasPickAndChooseRewards());
         // The chance is read only with a premium object.
         EXPECT_FLOAT_EQ(l.PremiumRewardChance, 0.0f);
       }},
      {"premium loot with its chance",
       {{"Premium_Loot", "Chest_Premium"}, {"Premium_Loot_Chance", "0.25"}},
       [](const LevelData& l) {
         ASSERT_NE(l.PremiumReward, nullptr);
         EXPECT_FLOAT_EQ(l.PremiumRewardChance, 0.25f);
       }},
      {"lists and ranges",
       {{"Shop_Tags", " a , b "}, {"Free_Coin_Count_Range", "2,5"}, {"Level_Unlocks", "L2, L3"}},
       [](const LevelData& l) {
         // Blanks around the entries are cut off, so " a , b " gives "a" and "b". The pointer-like
         // members are empty when the cell is, hence the ASSERT before each is read.
         ASSERT_TRUE(l.ShopTags);
         EXPECT_THAT(*l.ShopTags, ElementsAre("a", "b"));
         EXPECT_EQ(l.FreeCoin_CountRange, RangeI(2, 5));
         ASSERT_TRUE(l.m_levelUnlockIDs);
         EXPECT_THAT(*l.m_levelUnlockIDs, ElementsAre("L2", "L3"));
       }},
      {"victory chests from the prefix",
       {{"Timed_Chest_Prefix", "Chest_V_"}},
       [](const LevelData& l) {
         // The cell holds just a prefix. Three tier endings make the basic names, and "_Big" is
         // added to those for the large ones.
         ASSERT_TRUE(l.HasTimedChests());
         EXPECT_THAT(*l.TimedChests_BasicSize, ElementsAre("Chest_V_T1", "Chest_V_T2", "Chest_V_T3"));
         EXPECT_THAT(*l.TimedChests_BigSize, ElementsAre("Chest_V_T1_Big", "Chest_V_T2_Big", "Chest_V_T3_Big"));
       }},
      {"empty optional cells",
       {},
       [](const LevelData& l) {
         // Empty cells leave optional members unset instead of giving an empty list or a range of
         // 0 to 0. The purchase time is an exception, as it falls back to 60 seconds.
         EXPECT_FALSE(l.ShopTags);
         EXPECT_FALSE(l.FreeCoin_CountRange);
         EXPECT_FALSE(l.HasTimedChests());
         EXPECT_FALSE(l.WindLootData);
         EXPECT_EQ(l.GoalRewardPrefab(), "");
         EXPECT_FLOAT_EQ(l.ChallengeTimeLimitSecondsPurchase, 60.0f);
         EXPECT_FLOAT_EQ(l.BestTime, 0.0f);  // an empty record after the load
       }},
      {"wind loot",
       {{"Wind_Loot", "Wind_A"}, {"Wind_Loot_Speed_Range", "1.5,2"}, {"Wind_Loot_Count_per_Wave_Range", "3"}},
       [](const LevelData& l) {
         ASSERT_TRUE(l.WindLootData);
         EXPECT_EQ(l.WindLootData->LootTable, "Wind_A");
         EXPECT_EQ(l.WindLootData->SpeedRange, RangeF(1.5f, 2.0f));
         // A single number stands for both ends of the range, so "3" reads as 3 to 3. The delay
         // range has no cell here and stays unset.
         EXPECT_EQ(l.WindLootData->CountPerWaveRange, RangeI(3, 3));
         EXPECT_FALSE(l.WindLootData->WaveDelayRangeSeconds);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cells cells = c.cells;
    cells["Level_ID"] = "Level_Test";
    PrefabDB::ClearCache();
    const auto level = Build(cells);
    // An ASSERT inside a check returns from that lambda alone, so a failing case does not keep the
    // later ones from running.
    c.check(*level);
  }
}

TEST_F(LevelDataTest, AChallengeRowBuildsItsThreeChallengesAndTheVersionOneChallenge) {
  // The sheet's own times: the variant that leaves them as they stand.
  ChallengeLevelData::SetVariant(ChallengeLevelV2VariantID::Variant2_Normal);
  // Puts the variant back when the test ends, also when an ASSERT leaves it early. The fixture's
  // Reset does not touch the variant, so without this it would carry over into later tests.
  struct VariantBack {
    ~VariantBack() { ChallengeLevelData::SetVariant(std::nullopt); }
  } variantBack;
  // The third reward has no definition on purpose, to show that a missing object does not take the
  // rest of its challenge with it.
  auto level = Build({{"Level_ID", "Level_Ch"},
                      {"Challenge_", "x"},
                      {"v1_Reward", "Dragon_Reward_1"},
                      {"v1_Dupe_Cost", "50"},
                      {"v1_Mins", "3"},
                      {"v1_Secs", "30"},
                      {"Challenge_Reward_1", "Dragon_Reward_1"},
                      {"Reward_Dupe_Cost_Gems_1", "10"},
                      {"Challenge_Reward_2", "Dragon_Reward_2"},
                      {"Reward_Dupe_Cost_Gems_2", "20"},
                      {"Challenge_Reward_3", "Unknown_Reward"},
                      {"Reward_Dupe_Cost_Gems_3", "30"},
                      {"Good_Mins", "4"},
                      {"Great_Mins", "3"},
                      {"Epic_Mins", "2"},
                      {"Challenge_Secs_Inc", "45"}});
  ASSERT_TRUE(level->ChallengeData);
  // Challenges 0, 1 and 2 take the Good, Great and Epic times: 4 * 60 = 240 for the first and 2 *
  // 60 = 120 for the third.
  EXPECT_FLOAT_EQ(level->GetChallengeTimeLimit(0), 240.0f);
  EXPECT_FLOAT_EQ(level->GetChallengeTimeLimit(2), 120.0f);
  EXPECT_EQ(level->GetChallengeReward(1)->PrefabName, "Dragon_Reward_2");
  EXPECT_EQ(level->GetChallengeReward(2), nullptr);
  // The price is read although the reward itself was not found, so a price above 0 does not mean
  // that there is a reward.
  EXPECT_EQ(level->GetChallengeRewardDupeCost(2), 30);
  EXPECT_EQ((*level->ChallengeData)[2].Difficulty, ChallengeLevelDifficultyID::Level3);
  // The version one time, 3 * 60 + 30 = 210, is also stored in the three newer challenges, next to
  // their own limits.
  EXPECT_FLOAT_EQ((*level->ChallengeData)[1].m_v1TimeLimit, 210.0f);
  ASSERT_TRUE(level->ChallengeData_Version1);
  EXPECT_FLOAT_EQ(level->ChallengeData_Version1->TimeLimit(), 210.0f);
  EXPECT_EQ(level->ChallengeData_Version1->RewardDupeCostGems, 50);
  EXPECT_FLOAT_EQ(level->ChallengeTimeLimitSecondsPurchase, 45.0f);

  // The challenge of the next attempt is chosen by the wins so far.
  for (int wins = 0; wins <= 3; ++wins) {
    SCOPED_TRACE(wins);
    level->TimesWon = wins;
    const ChallengeLevelData* next = level->GetChallengeV2Data();
    if (wins < 3) {
      // Addresses are compared: the call hands out a pointer into the level's own list, not a
      // copy. After 0, 1 or 2 wins it points at the entry of that index, and after the third there
      // is none left.
      EXPECT_EQ(next, &(*level->ChallengeData)[static_cast<std::size_t>(wins)]);
    } else {
      EXPECT_EQ(next, nullptr);
    }
    EXPECT_EQ(level->ChallengeStars(), wins);
    // Up to two wins the display shows the wins. From the third on it shows MaxStarsAchieved,
    // which is 0 here because nothing is saved for this level.
    EXPECT_EQ(level->DisplayStars(), wins < 3 ? wins : level->MaxStarsAchieved);
  }

  const auto plain = Build({{"Level_ID", "Level_Plain"}});
  // Without challenge data the limit falls back to 600 seconds and the price to 0. Both look like
  // ordinary values, so IsValidChallengeIndex is the call that tells whether a challenge exists.
  EXPECT_FLOAT_EQ(plain->GetChallengeTimeLimit(0), 600.0f);
  EXPECT_FALSE(plain->IsValidChallengeIndex(0));
  EXPECT_EQ(plain->GetChallengeRewardDupeCost(0), 0);
}

// --- Kinds and stars -------------------------------------------------------------------------

TEST_F(LevelDataTest, KindsOfLevelFollowTheEventTypeAndTheCampFlag) {
  struct Case {
    const char* eventType;
    bool camp;
    bool event, type1, type2, house, isALevel, dustBunnies, chains, countsPossible;
  };
  // A camp is not a level in the sense of IsALevel, while a dragon house is. The house supports
  // chain goals but its goals stay out of the total of possible stars. An unlisted type such as 7
  // behaves like a row with no event type.
  const Case cases[] = {
      {"", false, false, false, false, false, true, false, false, true},
      {"0", true, false, false, false, false, false, true, true, true},
      {"1", false, true, true, false, false, true, false, true, true},
      {"2", false, true, false, true, false, true, false, true, true},
      {"3", false, false, false, false, true, true, true, true, false},
      {"7", false, false, false, false, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("event type '") + c.eventType + "' camp " + (c.camp ? "yes" : "no"));
    PrefabDB::ClearCache();
    const auto level =
        Build({{"Level_ID", "Level_Kind"}, {"Event_Type", c.eventType}, {"Is_a_Home_Area", c.camp ? "x" : ""}});
    EXPECT_EQ(level->IsEventLevel(), c.event);
    EXPECT_EQ(level->IsEventLevel_Type1_ResourceCollection(), c.type1);
    EXPECT_EQ(level->IsEventLevel_Type2_ScorePuzzle(), c.type2);
    EXPECT_EQ(level->IsDragonHouseLevel(), c.house);
    EXPECT_EQ(level->IsALevel(), c.isALevel);
    EXPECT_EQ(level->CanContainDustBunnies(), c.dustBunnies);
    EXPECT_EQ(level->SupportsChainGoals(), c.chains);
    EXPECT_EQ(level->GoalsCountTowardsTotalPossibleStars(), c.countsPossible);
  }
}

TEST_F(LevelDataTest, MaxStarsCountChainsInCampsAndEventsAndStarGoalsElsewhere) {
  struct Case {
    const char* name;
    Cells cells;
    int maxStars;
    int complete;
  };
  // Chain A: 3 goals (1 done), chain B: 2 goals (done, open); two ordinary star goals (1 done).
  const Case cases[] = {
      {"camp", {{"Is_a_Home_Area", "x"}}, 5, 2},
      {"event type 1", {{"Event_Type", "1"}}, 5, 2},
      {"event type 2", {{"Event_Type", "2"}}, 5, 2},
      {"dragon house (star goals only)", {{"Event_Type", "3"}}, 2, 1},
      {"ordinary level", {}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefabDB::ClearCache();
    Cells cells = c.cells;
    cells["Level_ID"] = "Level_Stars";
    const auto level = Build(cells);
    // The kinds all get the same seven goals, so differences come from the kind alone. Camps and
    // events of type 1 and 2 count chain goals, 3 + 2 = 5 with a1 and b1 done. The others count
    // the two star goals, one of them done.
    for (const auto& goal :
         {MakeGoal("a1", GoalChainID::A, true), MakeGoal("a2", GoalChainID::A), MakeGoal("a3", GoalChainID::A),
          MakeGoal("b1", GoalChainID::B, true), MakeGoal("b2", GoalChainID::B)}) {
      level->AddChainGoal(goal);
    }
    level->ActiveStarGoals = {MakeGoal("s1", GoalChainID::NONE, true), MakeGoal("s2", GoalChainID::NONE)};
    EXPECT_EQ(level->MaxStars(), c.maxStars);
    EXPECT_EQ(level->GoalsCompleteTotal(), c.complete);
    EXPECT_EQ(level->GetNumStarGoalsComplete(), c.complete);
  }
}

TEST_F(LevelDataTest, ChainGoalsFillTheStarSlotsWithTheFirstOpenGoalOfEachChain) {
  const auto camp = Build({{"Level_ID", "Level_Camp"}, {"Is_a_Home_Area", "x"}});
  const auto a1 = MakeGoal("a1", GoalChainID::A, true);
  const auto a2 = MakeGoal("a2", GoalChainID::A, true);
  const auto b1 = MakeGoal("b1", GoalChainID::B, true);
  const auto b2 = MakeGoal("b2", GoalChainID::B);
  const auto b3 = MakeGoal("b3", GoalChainID::B);
  const auto c1 = MakeGoal("c1", GoalChainID::C);
  for (const auto& goal : {a1, a2, b1, b2, b3, c1}) camp->AddChainGoal(goal);
  // A goal without a chain is not taken in, so the total stays at 2 + 3 + 1 = 6.
  camp->AddChainGoal(MakeGoal("loose", GoalChainID::NONE));
  // Numbers run from 1 within a chain, in the order the goals were added.
  EXPECT_EQ(b3->ChainQuestNumber, 3);
  EXPECT_EQ(camp->GoalChainTotalCount(), 6);
  EXPECT_TRUE(camp->HasAnyGoalChains());
  EXPECT_FALSE(camp->HasUncompletedGoals(GoalChainID::A));
  EXPECT_TRUE(camp->HasUncompletedGoals(GoalChainID::B));

  camp->TryUpdateActiveGoalSetIfChainsExist();
  // Chain A is finished and gives no entry, not even an empty one. B gives its first open goal,
  // b2, and C gives c1, so the list is shorter than the number of chains.
  EXPECT_THAT(camp->ActiveStarGoals, ElementsAre(b2, c1));
  // In a camp this lists the goals of all chains, done or not, chain after chain, and not the two
  // active ones.
  EXPECT_THAT(camp->AllStarGoals(), ElementsAre(a1, a2, b1, b2, b3, c1));

  // An ordinary level takes no chain goals and keeps its own star goals.
  const auto level = Build({{"Level_ID", "Level_Plain"}});
  // The goal is ignored without an error, and the chains remain null. Code that walks a chain must
  // therefore expect a null pointer on such levels.
  level->AddChainGoal(b2);
  EXPECT_EQ(level->GoalChainA(), nullptr);
  EXPECT_EQ(level->GoalChainCountB(), 0);
  EXPECT_FALSE(level->HasAnyGoalChains());
  EXPECT_FALSE(level->HasUncompletedGoals(GoalChainID::B));
  level->ActiveStarGoals = {c1};
  level->TryUpdateActiveGoalSetIfChainsExist();
  EXPECT_THAT(level->AllStarGoals(), ElementsAre(c1));

  // The first goal of a local id keeps its entry.
  const auto first = MakeGoal("same", GoalChainID::NONE);
  level->TryVerifyUniqueLocalID_AndAddToGoalIDMap(first);
  level->TryVerifyUniqueLocalID_AndAddToGoalIDMap(MakeGoal("same", GoalChainID::NONE));
  ASSERT_NE(level->AllGoalsIDMap, nullptr);
  EXPECT_EQ((*level->AllGoalsIDMap)["same"], first);
}

TEST_F(LevelDataTest, ProgressRewardsNeedW1W2W3ThenTheIncrementOnTop) {
  const auto level = Build({{"Level_ID", "Level_P"}, {"Progress_Reward_1", "Chest_Bronze"}});
  // W1 = 1, W2 = 3, W3 = 6, I = 2.
  const int wins[] = {1, 3, 6, 3, 5, 8, 5};
  // The first name comes from the level's own row. The other two are the constants shared by all
  // levels and set in SetUp.
  const char* names[] = {"Chest_Bronze", "Chest_Silver", "Chest_Gold",  "Chest_Bronze",
                         "Chest_Silver", "Chest_Gold",   "Chest_Bronze"};
  for (int n = 0; n < 7; ++n) {
    SCOPED_TRACE(n);
    level->NumProgressRewardsCollected = n;
    // One win is on the count throughout. At n = 0 one win is all that is needed, so 0 remain and
    // the progress is 1.0; at n = 1 it is 1 of 3, with 2 to go.
    level->TimesWonSinceLastReward = 1;
    EXPECT_EQ(level->GetTotalWinsNeededForThisProgressReward(), wins[n]);
    EXPECT_EQ(level->GetWinsNeededForNextReward(), wins[n] - 1);
    EXPECT_EQ(level->GetProgressRewardPrefabName(), names[n]);
    EXPECT_EQ(level->GetCurrentProgressRewardNumber(), n % 3 + 1);
    EXPECT_FLOAT_EQ(level->GetProgressPercentToProgressReward(), 1.0f / static_cast<float>(wins[n]));
  }

  for (const Cells& cells : {Cells{{"Level_ID", "Level_Camp"}, {"Is_a_Home_Area", "x"}, {"Progress_Reward_1", "C"}},
                             Cells{{"Level_ID", "Level_None"}}}) {
    PrefabDB::ClearCache();
    const auto none = Build(cells);
    // The largest 32-bit int serves as "out of reach". Adding to it would overflow. A camp gets it
    // even with a reward in its row, and so does a level without a first reward, although the
    // shared second and third ones are set.
    EXPECT_EQ(none->GetTotalWinsNeededForThisProgressReward(), 2147483647);
    EXPECT_EQ(none->GetProgressRewardPrefabName(), "");
  }
}

TEST_F(LevelDataTest, DeadLandOfTheMapLocationFollowsWinsAndStars) {
  for (int i = 1; i <= 10; ++i) DeadLevel::AddDeadLevel(i, 1, 0.5f, 0.5f, 0);
  const auto level = Build({{"Level_ID", "Level_Dead"}});
  struct Case {
    int starGoals, timesWon, maxStars, dead;
  };
  // Without star goals one win clears all the dead land. With three goals the stars decide: a win
  // with 1 of 3 leaves 5 and 3 of 3 leaves 0. An unwon level stays at the full 10 either way.
  const Case cases[] = {{0, 0, 0, 10}, {0, 1, 0, 0}, {3, 0, 0, 10}, {3, 1, 1, 5}, {3, 1, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.starGoals) + " goals, " + std::to_string(c.timesWon) + " wins, " +
                 std::to_string(c.maxStars) + " stars");
    level->ActiveStarGoals.clear();
    // The goals share one id because just their number matters here.
    for (int i = 0; i < c.starGoals; ++i) level->ActiveStarGoals.push_back(MakeGoal("g", GoalChainID::NONE));
    level->TimesWon = c.timesWon;
    level->MaxStarsAchieved = c.maxStars;
    EXPECT_EQ(level->GetMapLocationDeadLevel(), c.dead);
  }
}

TEST_F(LevelDataTest, TheBannerShowsTheChainNumberInPlaceOfTheMark) {
  const auto chained = Build({{"Level_ID", "Level_C"}, {"Chain__", "7"}});
  // Each mark in the text is replaced, not just the first. A level without a chain number gets its
  // text back unchanged, marks included.
  EXPECT_EQ(chained->DoLevelNameAndBannerSubstitutions("Grasslands {#} of {#}"), "Grasslands 7 of 7");
  PrefabDB::ClearCache();
  const auto plain = Build({{"Level_ID", "Level_C"}});
  EXPECT_EQ(plain->DoLevelNameAndBannerSubstitutions("Grasslands {#}"), "Grasslands {#}");
  EXPECT_EQ(plain->LevelBanner(), "");
}

// --- Progress records ------------------------------------------------------------------------

TEST_F(LevelDataTest, ProgressComesFromTheLevelsRecordAndCampStatsWithoutDragonPowerCountAsNone) {
  // Every field has a value that can be checked against the round trip through GetSaveDataObject
  // below. The first two are added for the number of plays, 4 + 2 = 6.
  SaveData_LevelStats stats{4, 2, 3, 900, 61.5f, 1, 2, 5};
  saved["Level_Saved"] = stats;
  const auto level = Build({{"Level_ID", "Level_Saved"}});
  EXPECT_EQ(level->TimesWon, 4);
  EXPECT_EQ(level->TimesPlayed(), 6);
  EXPECT_FLOAT_EQ(level->BestTime, 61.5f);
  EXPECT_EQ(level->TimesExitedWithoutEnd, 5);
  EXPECT_EQ(level->GetSaveDataObject(), stats);
  EXPECT_FALSE(level->HomeStats);

  homeStats = SaveData_HomeStats{};
  homeStats->m_dragonPower = 0;
  PrefabDB::ClearCache();
  const auto campWithoutPower = Build({{"Level_ID", "Level_Camp"}, {"Is_a_Home_Area", "x"}});
  // Saved camp stats with a dragon power of 0 are treated as if there were none, so HomeStats has
  // to be checked before use even in a camp.
  EXPECT_FALSE(campWithoutPower->HomeStats);
  EXPECT_EQ(campWithoutPower->GetSaveDataObject(), SaveData_LevelStats{});

  homeStats->m_dragonPower = 40;
  PrefabDB::ClearCache();
  // Home stats are not limited to camps: a dragon house, event type 3, reads them as well.
  const auto house = Build({{"Level_ID", "Level_House"}, {"Event_Type", "3"}});
  ASSERT_TRUE(house->HomeStats);
  EXPECT_EQ(house->HomeStats->m_dragonPower, 40);
}

// --- The table -------------------------------------------------------------------------------

TEST_F(LevelDataTest, TheTableKeepsSheetOrderSkipsEmptyIdsAndLinksUnlocks) {
  // The second row has a version but no id. It is passed over and the load still succeeds.
  // Level_Missing is named as an unlock without having a row.
  ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}, {"Level_Unlocks", "Level_C, Level_Missing, Level_B"}},
                    {{"Ver", "3"}},
                    {{"Level_ID", "Level_B"}, {"Zomblin_Tower_ID", "Tower_1"}},
                    {{"Level_ID", "Level_C"}, {"Zomblin_Tower_ID", "Tower_2"}},
                    {{"Level_ID", "Level_D"}, {"Zomblin_Tower_ID", "Tower_1"}}})
                  .Ok());
  EXPECT_THAT(LevelDataManager::AllLevelIDs(), ElementsAre("Level_A", "Level_B", "Level_C", "Level_D"));
  LevelData* a = LevelDataManager::Item("Level_A");
  ASSERT_NE(a, nullptr);
  // Children keep the order of the unlock list, C before B, and the unknown id leaves no null
  // entry. The link is also set the other way round, from the child to its parent.
  EXPECT_THAT(a->Children, ElementsAre(LevelDataManager::Item("Level_C"), LevelDataManager::Item("Level_B")));
  EXPECT_THAT(LevelDataManager::Item("Level_B")->Parents, ElementsAre(a));
  EXPECT_EQ(LevelDataManager::Item("Level_Missing"), nullptr);
  EXPECT_EQ(LevelDataManager()["Level_B"], LevelDataManager::Item("Level_B"));

  // The index counts just the levels with this tower id, in table order. Tower_1 therefore gives
  // Level_B at 0 and Level_D at 1, with the Tower_2 level in between left out, and null past the
  // end.
  EXPECT_EQ(LevelDataManager::GetLevelThatDestroysZomblinTowerOfTypeAtIndex("Tower_1", 0),
            LevelDataManager::Item("Level_B"));
  EXPECT_EQ(LevelDataManager::GetLevelThatDestroysZomblinTowerOfTypeAtIndex("Tower_1", 1),
            LevelDataManager::Item("Level_D"));
  EXPECT_EQ(LevelDataManager::GetLevelThatDestroysZomblinTowerOfTypeAtIndex("Tower_1", 2), nullptr);
}

// Two game contexts build tables of their own through their own hooks: the levels, the star totals
// and the home-star listeners of one are not the other's, and the process table stays empty.
TEST_F(LevelDataTest, TwoGameContextsKeepTheirOwnTablesTotalsAndHooks) {
  // The third field holds the stars. Level_X has 1 star here but 3 in the second context's hook,
  // so an answer from the wrong hooks shows up as a wrong total.
  saved["Level_A"] = SaveData_LevelStats{1, 0, 2, 0, 0.0f, 0, 0, 0};
  saved["Level_X"] = SaveData_LevelStats{1, 0, 1, 0, 0.0f, 0, 0, 0};
  std::vector<std::string> askedOfSecond;
  GameContext::Services first;
  // The first context gets a copy of the fixture's hooks. The second is given a loader of its own
  // and no other hook, so the table also has to work with the remaining ones unset.
  first.levels = LevelDataManager::Hooks();
  GameContext::Services second;
  second.levels.loadLevelStats = [&askedOfSecond](const std::string& id) -> std::optional<SaveData_LevelStats> {
    askedOfSecond.push_back(id);
    if (id != "Level_X") return std::nullopt;
    return SaveData_LevelStats{1, 0, 3, 0, 0.0f, 0, 0, 0};
  };
  GameContext a(std::move(first));
  GameContext b(std::move(second));
  {
    // While this object lives, the static calls of LevelDataManager work on the table of that
    // context. The braces end it before the second context takes its turn.
    GameContext::Use use(a);
    ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}}, {{"Level_ID", "Level_B"}}}).Ok());
  }
  PrefabDB::ClearCache();
  int homeStarEventsOfSecond = 0;
  {
    GameContext::Use use(b);
    // Added inside the scope, so the listener belongs to the second table. Loading that table
    // leaves its home stars at 0 and raises nothing, which is why exactly one event, from the
    // value 4, is expected at the end.
    LevelDataManager::Current().OnHomeStarsChanged.Add([&homeStarEventsOfSecond] { ++homeStarEventsOfSecond; });
    ASSERT_TRUE(Load({{{"Level_ID", "Level_X"}}}).Ok());
    LevelDataManager::SetTotalHomeStarsEarned(4);
  }

  struct Case {
    const char* name;
    GameContext* context;  // none: the process table
    std::vector<std::string> levels;
    int levelStars;
    int homeStars;
  };
  const Case cases[] = {
      {"first context", &a, {"Level_A", "Level_B"}, 2, 0},
      {"second context", &b, {"Level_X"}, 3, 4},
      {"process table", nullptr, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The optional allows a round without a context, which reads the process table. It ends with
    // the iteration, so one case does not see the context of the one before.
    std::optional<GameContext::Use> use;
    if (c.context) use.emplace(*c.context);
    EXPECT_EQ(LevelDataManager::AllLevelIDs(), c.levels);
    EXPECT_EQ(LevelDataManager::Current().TotalLevelStarsEarned, c.levelStars);
    EXPECT_EQ(LevelDataManager::TotalHomeStarsEarned(), c.homeStars);
  }
  EXPECT_EQ(homeStarEventsOfSecond, 1);
  EXPECT_THAT(askedOfSecond, testing::Contains("Level_X"));
  EXPECT_THAT(askedOfSecond, testing::Not(testing::Contains("Level_A")));
  EXPECT_THAT(statsAsked, testing::Not(testing::Contains("Level_X")))
      << "the second table read through the first's hooks";
}

TEST_F(LevelDataTest, ADuplicateIdOrAMissingSheetFailsTheLoad) {
  // The second row does not replace the first: the load fails, and the message names the id so
  // that the row can be found.
  const LevelDataLoadResult duplicate = Load({{{"Level_ID", "Level_A"}}, {{"Level_ID", "Level_A"}}});
  EXPECT_EQ(duplicate.code, LevelDataLoadResult::Code::DuplicateLevelId);
  EXPECT_THAT(duplicate.message, testing::HasSubstr("Level_A"));

  LevelDataManager::Clear();
  engine->resources().RemoveText("Data/_Data_Levels");
  // The content folder has a sheet of its own: point the resources at an empty folder.
  engine->resources().SetRoot(m_dataDir / "no-content");
  PrefabDB::ClearCache();
  LogCapture log;
  const LevelDataLoadResult missing = LevelDataManager::LoadLevelData();
  EXPECT_EQ(missing.code, LevelDataLoadResult::Code::MissingSheet);
  EXPECT_TRUE(log.Contains("The data sheet _Data_Levels is missing"));
}

TEST_F(LevelDataTest, TheOverrideReplacesCellsOfTheNamedRowsAndReachesRerunCopies) {
  // The override is JSON, keyed by level id and then by column name. Level_B is not named in it
  // and keeps its 5.
  ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}, {"Energy_Cost", "5"}}, {{"Level_ID", "Level_B"}, {"Energy_Cost", "5"}}},
                   R"({"Level_A": {"Energy_Cost": "9", "Key___Map_Name_Override": "Levels/A_Name"}})")
                  .Ok());
  EXPECT_EQ(LevelDataManager::Item("Level_A")->EnergyCost, 9);
  EXPECT_EQ(LevelDataManager::Item("Level_A")->M_LocKey_OnMap(), "Levels/A_Name");
  EXPECT_EQ(LevelDataManager::Item("Level_B")->EnergyCost, 5);

  LevelData* rerun = LevelDataManager::AddRerunEventLevelDefinition("Level_A", "Level_A_Rerun");
  ASSERT_NE(rerun, nullptr);
  // The copy has the overridden 9 and not the 5 of the sheet.
  EXPECT_EQ(rerun->EnergyCost, 9);

  // Text that does not parse gives no override, and says so.
  LevelDataManager::Clear();
  PrefabDB::ClearCache();
  ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}, {"Energy_Cost", "5"}}}, "{not json").Ok());
  EXPECT_EQ(LevelDataManager::Item("Level_A")->EnergyCost, 5);
  EXPECT_EQ(ReportsNamed("GameDataOverrideError"), 1);
}

TEST_F(LevelDataTest, RerunLevelsCopyTheirBaseRowOnceAndReportWhatIsMissing) {
  ASSERT_TRUE(Load({{{"Level_ID", "Level_Event"}, {"Event_Type", "1"}, {"Zomblin_Tower_ID", "Tower_1"}}}).Ok());
  // Stored before the registration, since the new level reads its record while it is being built.
  saved["Level_Event_R2"] = SaveData_LevelStats{2, 0, 3, 0, 0.0f, 0, 0, 0};

  LevelData* first = LevelDataManager::AddRerunEventLevelDefinition("Level_Event", "Level_Event_R2");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->LevelID, "Level_Event_R2");
  EXPECT_EQ(first->TimesWon, 2);  // the progress saved under the rerun's own id
  EXPECT_TRUE(first->IsEventLevel_Type1_ResourceCollection());

  // A second registration builds a new level from the row the first one added.
  LevelData* second = LevelDataManager::AddRerunEventLevelDefinition("Level_Event", "Level_Event_R2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(LevelDataManager::Item("Level_Event_R2"), second);
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Levels");
  // The first registration added a row to the sheet itself, next to the base row. The second one
  // reuses it, so repeated registration does not make the sheet grow.
  EXPECT_EQ(sheet->Rows.size(), 2u);
  EXPECT_THAT(LevelDataManager::AllLevelIDs(), ElementsAre("Level_Event", "Level_Event_R2"));
  // The tower list holds each level once, and not the one the table let go.
  EXPECT_THAT(LevelDataManager::Current().LevelsThatDestroyZomblinTowers,
              ElementsAre(LevelDataManager::Item("Level_Event"), second));

  EXPECT_EQ(LevelDataManager::AddRerunEventLevelDefinition("Level_Nowhere", "Level_Event_R3"), nullptr);
  ASSERT_EQ(ReportsNamed("Level Definition Error"), 1);
  EXPECT_EQ(reports.back().message, "Level Definition Error -- Level Definitions Not Found For Event Rerun Base Level");
  EXPECT_EQ(reports.back().keys, (ErrorKeys{{"LevelId", "Level_Event_R3"}, {"BaseLevelId", "Level_Nowhere"}}));

  engine->resources().RemoveText("Data/_Data_Levels");
  engine->resources().SetRoot(m_dataDir / "no-content");
  // Level_Event is still in the table, but the row to copy comes from the sheet. Without a sheet
  // the result is null, with a report of another name than the one for an unknown base.
  EXPECT_EQ(LevelDataManager::AddRerunEventLevelDefinition("Level_Event", "Level_Event_R3"), nullptr);
  ASSERT_EQ(ReportsNamed("Level Data Load Error"), 1);
  EXPECT_EQ(reports.back().message,
            "Level Data Load Error -- Loading _Data_Levels returned null when trying to populate event rerun data.");
  EXPECT_EQ(reports.back().keys, (ErrorKeys{{"LevelId", "Level_Event_R3"}, {"BaseLevelId", "Level_Event"}}));
}

// --- Level ids -------------------------------------------------------------------------------

class LevelIdRefusalTest : public LevelDataTest, public testing::WithParamInterface<std::string> {};

// Runs once per id in the list below and brings it in by each route a level id can take here: as
// the new id and the base id of a rerun, as a sheet row, and through an override.
TEST_P(LevelIdRefusalTest, AnIdThatCouldNameAnotherFileIsRefusedWithAReport) {
  const std::string& badId = GetParam();
  EXPECT_FALSE(LevelData::IsValidLevelId(badId));
  ASSERT_TRUE(Load({{{"Level_ID", "Level_Base"}}}).Ok());
  // Loading Level_Base has already asked for its record. Clearing the list leaves just the
  // questions that a refused id would cause.
  statsAsked.clear();

  // As a rerun id from the server, in either place.
  EXPECT_EQ(LevelDataManager::AddRerunEventLevelDefinition("Level_Base", badId), nullptr);
  EXPECT_EQ(LevelDataManager::AddRerunEventLevelDefinition(badId, "Level_Rerun"), nullptr);
  EXPECT_EQ(ReportsNamed("Level Definition Error"), 2);
  EXPECT_EQ(reports.at(0).keys.at("BaseLevelId"), "Level_Base");
  EXPECT_THAT(LevelDataManager::AllLevelIDs(), ElementsAre("Level_Base"));
  // The row count shows that the refusal comes before the sheet is extended, so no row with the
  // bad id is left for a later registration to find.
  EXPECT_EQ(PrefabDB::GetAsset<ExcelTextDataObject>("_Data_Levels")->Rows.size(), 1u);

  // As a sheet row (where the line-based sheet text can hold it; an empty id is no row), and as an
  // override of a row's id: the row is left out.
  LevelDataManager::Clear();
  PrefabDB::ClearCache();
  // The length 2 is needed because a string built from the bare literal would end at the null
  // character. A line break would cut the cell in two in this text format: "Level\n1" would be
  // written as "d:Level" followed by a stray "1".
  const bool inSheet = !badId.empty() && badId.find_first_of(std::string("\n\0", 2)) == std::string::npos;
  std::vector<Cells> rows = {{{"Level_ID", "Level_Other"}}};
  if (inSheet) rows.push_back({{"Level_ID", badId}});
  const LevelDataLoadResult sheet =
      Load(rows, R"({"Level_Other": {"Level_ID": )" + nlohmann::json(badId).dump() + "}}");
  EXPECT_TRUE(sheet.Ok());
  // The overridden row is refused for all ids, and the sheet row in addition where the text could
  // hold it. Refused rows are counted and left out, but the load still succeeds.
  EXPECT_EQ(sheet.rowsRefused, inSheet ? 2 : 1);
  EXPECT_TRUE(LevelDataManager::AllLevelIDs().empty());
  // No save file was asked for under a refused id.
  EXPECT_TRUE(statsAsked.empty());
}

// The 65 letters are one more than the longest accepted id. The null character case states its
// length of 7, as it would otherwise end after "Level". The cases are named by number because
// gtest does not allow characters such as "/" in test names.
INSTANTIATE_TEST_SUITE_P(Ids, LevelIdRefusalTest,
                         testing::Values("../x", "Level_1;DROP", "Level/1", "Level\\1", "Level.1", "Level\n1",
                                         std::string("Level\0x", 7), std::string(65, 'L'), ""),
                         [](const testing::TestParamInfo<std::string>& info) { return std::to_string(info.index); });

TEST(LevelIds, PlainIdsAreAccepted) {
  // Spaces and hyphens are accepted next to letters, digits and underscores.
  for (const char* id : {"Level_Home", "Level_Home - Add PL2", "A", "level-7 b"}) {
    EXPECT_TRUE(LevelData::IsValidLevelId(id)) << id;
  }
  // 64 is the longest accepted length; the list of refused ids holds the 65 next to it.
  EXPECT_TRUE(LevelData::IsValidLevelId(std::string(64, 'L')));
}

// --- Tallies ---------------------------------------------------------------------------------

TEST_F(LevelDataTest, TheTallySplitsCampAndLevelStars) {
  struct Case {
    const char* name;
    std::optional<SaveData_HomeStats> homeStats;
    bool inCamp;
    int levelStars;
    int campStars;
  };
  // Saved camp stars count as such only with dragon power. The first case gives 2 + 3 = 5 level
  // stars and 6 camp stars. Without power the saved 6 are ignored and the 1 from the camp's own
  // record joins the level stars, 5 + 1 = 6.
  SaveData_HomeStats withPower;
  withPower.m_dragonPower = 10;
  withPower.m_starsEarned = 6;
  SaveData_HomeStats withoutPower = withPower;
  withoutPower.m_dragonPower = 0;
  // Level_A 2 stars; challenge won twice with 1 star: 1 + 2; the camp saved 6 stars and 1 in its record.
  const Case cases[] = {
      {"camp stats saved", withPower, false, 5, 6},
      {"camp stats without dragon power count as level stars", withoutPower, false, 6, 0},
      {"no camp stats", std::nullopt, false, 6, 0},
      {"in the camp its live chain count holds", withPower, true, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelDataManager::Clear();
    PrefabDB::ClearCache();
    homeStats = c.homeStats;
    saved["Level_A"] = SaveData_LevelStats{1, 0, 2, 0, 0.0f, 0, 0, 0};
    saved["Level_Ch"] = SaveData_LevelStats{2, 0, 1, 0, 0.0f, 0, 0, 0};
    saved["Level_Camp"] = SaveData_LevelStats{0, 0, 1, 0, 0.0f, 0, 0, 0};
    ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}},
                      {{"Level_ID", "Level_Ch"}, {"Challenge_", "x"}},
                      {{"Level_ID", "Level_Camp"}, {"Is_a_Home_Area", "x"}}})
                    .Ok());
    LevelData* camp = LevelDataManager::Item("Level_Camp");
    // Added after the load, so the tally inside Load did not see these goals and a second one is
    // needed below. Two of the three are done, which gives the 2 camp stars of the last case in
    // place of the saved 6.
    camp->AddChainGoal(MakeGoal("a1", GoalChainID::A, true));
    camp->AddChainGoal(MakeGoal("b1", GoalChainID::B, true));
    camp->AddChainGoal(MakeGoal("b2", GoalChainID::B));
    current = c.inCamp ? camp : nullptr;
    LevelDataManager::ReTallyNumStarsEarned();
    EXPECT_EQ(LevelDataManager::Current().TotalLevelStarsEarned, c.levelStars);
    EXPECT_EQ(LevelDataManager::TotalHomeStarsEarned(), c.campStars);
    EXPECT_EQ(LevelDataManager::TotalStarsEarned(), c.levelStars + c.campStars);
    // The next round clears the table that the camp belongs to, so the pointer has to go first.
    current = nullptr;
  }
}

TEST_F(LevelDataTest, StarEventsAndFriendStatsGoOutOnlyOnAChange) {
  SaveData_HomeStats stats;
  stats.m_dragonPower = 10;
  stats.m_starsEarned = 4;
  homeStats = stats;
  int homeStarEvents = 0;
  // Added before the load, because the tally inside Load already raises the first change, from 0
  // to 4.
  LevelDataManager::Current().OnHomeStarsChanged.Add([&homeStarEvents] { ++homeStarEvents; });
  ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}}, {{"Level_ID", "Level_Camp"}, {"Is_a_Home_Area", "x"}}}).Ok());
  EXPECT_EQ(starsChangedEvents, 1);
  EXPECT_EQ(homeStarEvents, 1);
  // The 4 is the camp's star count, taken from the tally. The other values come from the player
  // model of the friends double.
  EXPECT_THAT(friends.sent, ElementsAre("40/4/120/7/Level_Grasslands_2"));
  EXPECT_EQ(pipRefreshes, 1);

  // The same totals again: nothing changes, nothing is sent.
  LevelDataManager::ReTallyNumStarsEarned();
  EXPECT_EQ(starsChangedEvents, 1);
  EXPECT_EQ(homeStarEvents, 1);
  EXPECT_EQ(friends.sent.size(), 1u);
  // The shop pips are refreshed by every tally, changed or not, unlike the events and the friend
  // stats.
  EXPECT_EQ(pipRefreshes, 2);

  // More level stars: the total changes, the camp does not.
  LevelDataManager::Item("Level_A")->MaxStarsAchieved = 3;
  LevelDataManager::ReTallyNumStarsEarned();
  EXPECT_EQ(starsChangedEvents, 2);
  EXPECT_EQ(homeStarEvents, 1);
  EXPECT_EQ(friends.sent.size(), 1u);

  // Fewer camp stars are not sent; more are sent only with a camp profile.
  LevelDataManager::Item("Level_Camp")->HomeStats->m_starsEarned = 2;
  LevelDataManager::ReTallyNumStarsEarned();
  EXPECT_EQ(homeStarEvents, 2);
  EXPECT_EQ(friends.sent.size(), 1u);
  friends.profileSet = false;
  LevelDataManager::Item("Level_Camp")->HomeStats->m_starsEarned = 9;
  LevelDataManager::ReTallyNumStarsEarned();
  EXPECT_EQ(friends.sent.size(), 1u);
  // One event each for the load, the 3 level stars, the drop to 2 camp stars and the rise to 9.
  // The missing camp profile holds back the friend stats but not the events.
  EXPECT_EQ(starsChangedEvents, 4);

  // The last tally left the value at 9, so setting it again raises nothing, while 10 does.
  LevelDataManager::SetTotalHomeStarsEarned(9);
  EXPECT_EQ(homeStarEvents, 3);
  LevelDataManager::SetTotalHomeStarsEarned(10);
  EXPECT_EQ(homeStarEvents, 4);
}

TEST_F(LevelDataTest, PicksGrowWithTheStarsEarned) {
  // Both sides of each step are listed. The count starts at 2, goes up by one at 1, 25, 50, 75,
  // 100, 150, 200 and 300 stars, and stays at 10 from there. A negative total is treated like 0.
  const std::pair<int, int> cases[] = {{-1, 2},  {0, 2},   {1, 3},   {24, 3},  {25, 4},   {49, 4},
                                       {50, 5},  {74, 5},  {75, 6},  {99, 6},  {100, 7},  {149, 7},
                                       {150, 8}, {199, 8}, {200, 9}, {299, 9}, {300, 10}, {5000, 10}};
  for (const auto& [stars, picks] : cases) {
    SCOPED_TRACE(stars);
    LevelDataManager::Current().TotalLevelStarsEarned = stars;
    EXPECT_EQ(LevelDataManager::GetNumPickAndChooseRewardsAllowed(), picks);
  }
}

TEST_F(LevelDataTest, RewardsUnlockWithTheirLevelAndInsideIt) {
  ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}}}).Ok());
  EXPECT_TRUE(LevelDataManager::UnlockedRewardsYet());  // no such level in the table

  LevelDataManager::Clear();
  PrefabDB::ClearCache();
  ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}}, {{"Level_ID", "Level_Grasslands_3"}}}).Ok());
  EXPECT_FALSE(LevelDataManager::UnlockedRewardsYet());
  // Being in some other level does not unlock the rewards.
  current = LevelDataManager::Item("Level_A");
  EXPECT_FALSE(LevelDataManager::UnlockedRewardsYet());
  // Inside Level_Grasslands_3 they are open before it has been won. From outside they need a win
  // on its record, as set below.
  current = LevelDataManager::Item("Level_Grasslands_3");
  EXPECT_TRUE(LevelDataManager::UnlockedRewardsYet());
  current = nullptr;
  LevelDataManager::Item("Level_Grasslands_3")->TimesWon = 1;
  EXPECT_TRUE(LevelDataManager::UnlockedRewardsYet());
  EXPECT_EQ(LevelDataManager::GetNumLevelsWon(), 1);
}

TEST_F(LevelDataTest, CampTotalsComeFromTheFirstCampWithStats) {
  ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}}}).Ok());
  // With no camp in the table the call gives a fixed id instead of an empty string, so a caller
  // cannot tell from the id whether there is a best home. The discount is 0.
  EXPECT_EQ(LevelDataManager::GetIdOfBestHome(), "MonsterHouse_1");
  EXPECT_EQ(LevelDataManager::GetBestHomeDiscount(), 0);

  LevelDataManager::Clear();
  PrefabDB::ClearCache();
  SaveData_HomeStats stats;
  stats.m_dragonPower = 30;
  stats.m_moodPoints = 8;
  stats.m_homeSleepDiscount = 4;
  stats.m_bestHomeId = "Dragon_Reward_2";
  homeStats = stats;
  ASSERT_TRUE(Load({{{"Level_ID", "Level_Camp"}, {"Is_a_Home_Area", "x"}},
                    {{"Level_ID", "Level_Camp2"}, {"Is_a_Home_Area", "x"}},
                    {{"Level_ID", "Level_House"}, {"Event_Type", "3"}}})
                  .Ok());
  // All three levels hold the same stats. Dragon power adds up the two camps, 30 + 30, without the
  // house, while mood points count just the house, 8, without the camps.
  EXPECT_EQ(LevelDataManager::GetTotalDragonPowerInAllCamps(), 60);
  EXPECT_EQ(LevelDataManager::GetTotalMoodPointsInAllHouses(), 8);
  EXPECT_EQ(LevelDataManager::GetIdOfBestHome(), "Dragon_Reward_2");
  EXPECT_EQ(LevelDataManager::GetBestHomeDiscount(), 4);
  // In a camp the best home's definition gives the discount.
  (*MatchObjectDefinition::Definitions.Find("Dragon_Reward_2"))->FloatRegister3 = 2.9f;
  current = LevelDataManager::Item("Level_Camp");
  EXPECT_EQ(LevelDataManager::GetBestHomeDiscount(), 2);
  current = nullptr;
}

TEST_F(LevelDataTest, AReloadRebuildsTheTableAndForgetsThePossibleTotals) {
  ASSERT_TRUE(Load({{{"Level_ID", "Level_A"}}}).Ok());
  // Set by hand, as loading does not fill them in this test. The reload has to put both back to 0.
  LevelDataManager::Current().TotalLevelStarsPossible = 12;
  LevelDataManager::Current().TotalHomeStarsPossible = 4;
  LevelData* before = LevelDataManager::Item("Level_A");
  // Saved after the first load, so the 3 stars can only come from reading the record again. No
  // tally is called here either, which means the total of 3 below comes from ReloadFromSave
  // itself.
  saved["Level_A"] = SaveData_LevelStats{1, 0, 3, 0, 0.0f, 0, 0, 0};
  ASSERT_TRUE(LevelDataManager::ReloadFromSave().Ok());
  EXPECT_EQ(LevelDataManager::TotalStarsPossible(), 0);
  EXPECT_EQ(LevelDataManager::Current().LevelData.Count(), 1);
  EXPECT_NE(LevelDataManager::Item("Level_A"), nullptr);
  EXPECT_EQ(LevelDataManager::Item("Level_A")->MaxStarsAchieved, 3);
  EXPECT_EQ(LevelDataManager::Current().TotalLevelStarsEarned, 3);
  (void)before;
}

}  // namespace
}  // namespace ashvale
