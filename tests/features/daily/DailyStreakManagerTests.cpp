// The daily streak over small fixture sheets, a frozen local clock and a captured save: its sheets,
// its state by local day, its milestones and groups, and its experiment record's fetch.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/IKVStoreService.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "core/TermTable.h"
#include "features/daily/ui/Component_UGUI_ModalDailyStreak.h"
#include "features/daily/ui/Component_UGUI_ModalDailyStreakLost.h"
#include "features/daily/ui/DailyStreakRewardViews.h"
#include "features/daily/ui/DailyStreakUI.h"
#include "features/daily/ui/MultiSpriteUICompositeObject.h"
#include "features/daily/ui/DailyStreakPlinth.h"
#include "board/DrawnObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/TermsForTests.h"
#include "ui/widgets/StateSwitch.h"
#include "features/daily/DailyStreakManager.h"
#include "game/GameDailyStreakSource.h"
#include "game/experiments/KvStoreManager.h"
#include "platform/engine/Resources.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Row = std::vector<std::string>;
using State = DailyStreakManager::State;
// A day has a fixed length here, so kMidnight + n * kDay is the midnight n days later, and the
// tests can name any moment as a day number plus seconds.
constexpr std::int64_t kDay = 86400;
// A local midnight well after the epoch (the clock counts local wall-clock seconds).
constexpr std::int64_t kMidnight = 20000 * kDay;

// Writes the rows in the loader's text form and loads them. A row shorter than the column count is
// padded with empty cells and cells beyond it are dropped. With three columns, {"Group_B", "M_B"}
// becomes "ROW:1", "d:Group_B", "d:M_B", "e:1".
std::shared_ptr<ExcelTextDataObject> Sheet(const std::string& name, const std::vector<Row>& rows, int columns) {
  std::string text = "Num Columns: " + std::to_string(columns) + "\n";
  for (int c = 0; c < columns; ++c) text += "Col" + std::to_string(c) + "\n";
  int number = 0;
  for (const Row& row : rows) {
    // Row numbers start at 1, since the counter is raised before it is written.
    text += "ROW:" + std::to_string(++number) + "\n";
    for (int c = 0; c < columns; ++c) {
      const std::string cell = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : "";
      text += cell.empty() ? "e:1\n" : "d:" + cell + "\n";
    }
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{name, text};
  const platform::TextAsset* texts[] = {&asset};
  EXPECT_TRUE(sheet->LoadFromTextAssets(name, texts));
  return sheet;
}

// Sheets: two buckets (the second from dragon power 50), an intro group of one two-day milestone,
// groups A (two milestones) and B (one), flames and the default gem-cost rows.
std::map<std::string, std::shared_ptr<ExcelTextDataObject>> FixtureSheets() {
  std::map<std::string, std::shared_ptr<ExcelTextDataObject>> sheets;
  sheets["_Data_DailyStreak_Buckets"] =
      Sheet("_Data_DailyStreak_Buckets", {{"bucket_01", "DailyStreak_Days_01", "0"}, {"bucket_02", "DailyStreak_Days_02", "50"}}, 3);
  // The columns are the day's id, its reward, the amount and two more. Only I2 fills the fifth;
  // the other rows are padded by Sheet.
  const std::vector<Row> days = {{"I1", "Coin_1", "1"}, {"I2", "Chest_1", "1", "", "x"}, {"A1", "Coin_1", "2"},
                                 {"A2", "Coin_1", "2"}, {"A3", "Coin_1", "3"},          {"A4", "Chest_1", "1"},
                                 {"B1", "Coin_1", "5"}, {"B2", "Chest_1", "1"}};
  sheets["_Data_DailyStreak_Days_01"] = Sheet("_Data_DailyStreak_Days_01", days, 5);
  // The second bucket has the same day ids with every amount set to 9, so a reward amount of 9
  // tells a test that the day came from this sheet.
  std::vector<Row> richer = days;
  for (Row& row : richer) row[2] = "9";
  sheets["_Data_DailyStreak_Days_02"] = Sheet("_Data_DailyStreak_Days_02", richer, 5);
  sheets["_Data_DailyStreak_Milestones"] = Sheet(
      "_Data_DailyStreak_Milestones", {{"M_Intro", "I1, I2"}, {"M_A1", "A1,A2"}, {"M_A2", "A3,A4"}, {"M_B", "B1,B2"}}, 2);
  // A filled third cell marks an intro group: "TRUE" does so here and "x" in other tests. Intro
  // groups are left out when the groups start again from the beginning.
  sheets["_Data_DailyStreak_Groups"] = Sheet("_Data_DailyStreak_Groups",
                                             {{"Group_Intro_Conservative", "M_Intro", "TRUE"},
                                              {"Group_A", "M_A1,M_A2", ""},
                                              {"Group_B", "M_B", ""}},
                                             3);
  // The flames are listed out of order, so code that wants them by number of days has to sort them
  // first.
  sheets["_Data_DailyStreak_Flames"] =
      Sheet("_Data_DailyStreak_Flames", {{"Flame_Big", "5"}, {"Flame_Small", "1"}, {"Flame_Mid", "3"}}, 2);
  // A day that has no row takes the nearest row before it: days 1 and 2 cost 10, and days 3 to 6
  // cost 20.
  sheets["_Data_DailyStreak_GemCost_Flat"] = Sheet("_Data_DailyStreak_GemCost_Flat", {{"1", "10"}, {"3", "20"}, {"7", "50"}}, 2);
  return sheets;
}

// An experiment record with the intro group set. The gem-cost sheet is left at its default, which
// is why the fixture has to provide the flat one.
std::shared_ptr<DailyStreakExperimentData> Record(bool active, std::int32_t unlockDp) {
  auto record = std::make_shared<DailyStreakExperimentData>();
  record->Active = active;
  record->FeatureUnlockDP = unlockDp;
  record->IntroGroupId = "Group_Intro_Conservative";
  return record;
}

// Holds the outside world of a manager as plain members: the sheets, the clock, the dragon power
// and what was saved or reported. The services read these members at each call, so a test changes
// the world by assigning to them, without making a new manager.
class DailyStreakTest : public ::testing::Test {
 protected:
  void SetUp() override { sheets = FixtureSheets(); }
  // The source of the experiment record is static and would outlive the test, so one installed by
  // a test is dropped here.
  void TearDown() override { DailyStreakExperimentData::SetSource(nullptr); }

  DailyStreakServices Services() {
    DailyStreakServices s;
    // A name that is not in the map gives null. Erasing an entry is therefore how a test makes a
    // sheet missing.
    s.sheet = [this](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      const auto found = sheets.find(std::string(name));
      return found == sheets.end() ? nullptr : found->second;
    };
    // Two rewards exist and every other name gives null, which makes the day that names it
    // invalid. Each call makes a new object, so tests compare the PrefabName and not the pointer.
    s.findDefinition = [](const std::string& name) -> std::shared_ptr<MatchObjectDefinition> {
      if (name != "Coin_1" && name != "Chest_1") return nullptr;
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      return definition;
    };
    // The manager sees the sum of both. A test can move the synchronised time over midnight while
    // the device's clock stays where it is.
    s.now = [this] { return localClock + serverOffset; };
    s.campDragonPower = [this] { return dragonPower; };
    // The hook runs inside the save, so a test can note what the world looks like at that very
    // moment and not just afterwards.
    s.savePlayerFile = [this] {
      ++saves;
      if (onSave) onSave();
    };
    s.funnel = [this](const std::map<std::string, std::string>& fields) { funnel.push_back(fields); };
    return s;
  }

  // A manager started with a new save record and the given experiment record.
  std::unique_ptr<DailyStreakManager> Start(std::shared_ptr<DailyStreakExperimentData> record) {
    // OnLoad without data makes the new save record, and it has to come first, because handling
    // the experiment record fills in that save record's group, bucket and day entries.
    auto manager = std::make_unique<DailyStreakManager>(Services());
    manager->OnLoad(std::nullopt);
    manager->OnSuccessFromServer(std::move(record));
    return manager;
  }
  // Gives a manager whose first day is ready. The clock and the offset are set back because tests
  // call this in loops after moving them on. A power of 10 just meets the threshold of 10 and
  // stays in the first bucket, below 50.
  std::unique_ptr<DailyStreakManager> StartUnlocked() {
    localClock = kMidnight + 12 * 3600;
    serverOffset = 0;
    auto manager = Start(Record(true, 10));
    dragonPower = 10;
    EXPECT_TRUE(manager->TryCheckDPUnlock());
    return manager;
  }
  // Collects at an exact moment. The state is worked out by RefreshState, so moving the clock
  // alone would leave the old state in place. The ASSERT leaves this helper and not the calling
  // test, which goes on.
  void CollectOn(DailyStreakManager& manager, std::int64_t at) {
    localClock = at;
    manager.RefreshState();
    ASSERT_EQ(manager.CurrentState(), State::ReadyToCollect) << "collect at " << at;
    manager.CollectDayReward();
  }
  // Collects one day each morning from the given day on.
  void CollectDays(DailyStreakManager& manager, int count, int& day) {
    // Each collect is at 01:00. The day is passed by reference and ends on the first day not
    // collected, so calls can follow one another: two days from day 0 collect on days 0 and 1 and
    // leave it at 2. The first 01:00 lies before the noon set by StartUnlocked, which does no harm
    // because whole days are compared and the new record's last login is on the day before.
    for (int i = 0; i < count; ++i, ++day) CollectOn(manager, kMidnight + day * kDay + 3600);
  }

  std::map<std::string, std::shared_ptr<ExcelTextDataObject>> sheets;
  std::int64_t localClock = kMidnight + 12 * 3600;
  std::int64_t serverOffset = 0;
  std::int32_t dragonPower = 0;
  int saves = 0;
  // Empty unless a test sets it. A test that lets it capture its own locals has to clear it before
  // they go out of scope.
  std::function<void()> onSave;
  std::vector<std::map<std::string, std::string>> funnel;
};

TEST_F(DailyStreakTest, TheSheetsReadByPosition) {
  // Repeated ids, an unknown milestone and a bad day are put into the sheets on purpose of the
  // checks below, which show which row wins and what is skipped.
  sheets["_Data_DailyStreak_Milestones"] =
      Sheet("_Data_DailyStreak_Milestones", {{"M_Intro", "I1,I2"}, {"M_Intro", "A1"}, {"M_A1", "A1,A2"}}, 2);
  sheets["_Data_DailyStreak_Groups"] = Sheet("_Data_DailyStreak_Groups",
                                             {{"Group_Intro_Conservative", "M_Intro,M_Missing", "x"},
                                              {"Group_Intro_Conservative", "M_A1", ""},
                                              {"Group_A", "M_A1,M_A1", ""}},
                                             3);
  sheets["_Data_DailyStreak_Days_01"] =
      Sheet("_Data_DailyStreak_Days_01", {{"I1", "Coin_1", "1"}, {"I1", "Chest_1", "4"}, {"I2", "Nothing", "0"}}, 5);
  // The capture starts before the manager, because the messages come while the sheets are being
  // read.
  testing_support::LogCapture log;
  auto manager = Start(Record(true, 10));

  ASSERT_EQ(manager->buckets.size(), 2u);
  EXPECT_EQ(manager->buckets[1].DaysDatasetFileName, "_Data_DailyStreak_Days_02");
  EXPECT_EQ(manager->buckets[1].DPThreshold, 50);
  // The first milestone and group row of an id wins; the last day row does.
  EXPECT_EQ(manager->milestoneConfigCache[std::string("M_Intro")]->DayIds, (std::vector<std::string>{"I1", "I2"}));
  ASSERT_EQ(manager->MilestoneGroups.size(), 2u);
  EXPECT_TRUE(manager->MilestoneGroups[0].IsIntroGroup);
  EXPECT_EQ(manager->MilestoneGroups[0].Milestones.size(), 1u) << "the unknown milestone is skipped";
  // The message speaks of a day although the missing id is a milestone's; the check follows the
  // text as it is logged.
  EXPECT_TRUE(log.Contains("Failed to find day M_Missing in Day Config!"));
  const auto& intro = manager->MilestoneGroups[0].Milestones[0];
  ASSERT_EQ(intro->Days.size(), 2u) << "a bad day stays in its milestone";
  EXPECT_EQ(intro->Days[0]->RewardAmount, 4);
  EXPECT_EQ(intro->Days[0]->RewardDefinition->PrefabName, "Chest_1");
  // I2 names a reward that has no definition. The day keeps its place with a null reward, so the
  // milestone's length and the positions of its days stay right.
  EXPECT_EQ(intro->Days[1]->RewardDefinition, nullptr);
  EXPECT_TRUE(log.Contains("Found invalid reward data for day definition I2!"));
  // A group naming one milestone twice holds the very same object twice.
  EXPECT_EQ(manager->MilestoneGroups[1].Milestones[0], manager->MilestoneGroups[1].Milestones[1]);
  // The sheet lists 5, 1 and 3 days, and the loaded list is sorted upwards, so the small flame is
  // first and the big one last.
  ASSERT_EQ(manager->_flameConfigs.size(), 3u);
  EXPECT_EQ(manager->_flameConfigs[0].Prefab, "Flame_Small");
  EXPECT_EQ(manager->_flameConfigs[2].Prefab, "Flame_Big");
  EXPECT_EQ(manager->_loadedGemCostConfig, "_Data_DailyStreak_GemCost_Flat");
  // The new record gets the intro group's day entries and the bucket of its dragon power.
  EXPECT_EQ(manager->SaveData->ActiveGroupId, "Group_Intro_Conservative");
  // The dragon power is still 0 here, below the second bucket's 50, so the first bucket applies.
  EXPECT_EQ(manager->SaveData->ActiveBucketId, "bucket_01");
  ASSERT_EQ(manager->SaveData->DayStates.size(), 2u);
  EXPECT_EQ(manager->SaveData->DayStates[0].DayID, "I1");
  // Loading a record does not unlock the streak by itself. That takes a successful
  // TryCheckDPUnlock.
  EXPECT_EQ(manager->CurrentState(), State::Locked);
}

TEST_F(DailyStreakTest, MissingAndEmptySheetsNeverStopTheLoad) {
  struct Case {
    const char* name;
    std::vector<std::string> dropped;
    std::vector<std::string> emptied;
    const char* logLine;
    State state;
  };
  const Case cases[] = {
      {"no gem-cost sheet", {"_Data_DailyStreak_GemCost_Flat"}, {}, "a missed day costs 0 gems", State::Locked},
      {"an empty bucket table", {}, {"_Data_DailyStreak_Buckets"}, "The daily streak has no buckets", State::Locked},
      {"no groups sheet", {"_Data_DailyStreak_Groups"}, {}, "Failed to load initial milestone group Group_Intro_Conservative",
       State::Locked},
      {"no day sheet of the first bucket", {"_Data_DailyStreak_Days_01"}, {},
       "Failed to load Daily Streak Days Dataset for bucket bucket_01", State::Locked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the full set again, so only its own change to the sheets is in force.
    sheets = FixtureSheets();
    for (const std::string& name : c.dropped) sheets.erase(name);
    // An emptied sheet is found and loads, but has no rows. That is another path than a dropped
    // sheet, for which the service returns null.
    for (const std::string& name : c.emptied) sheets[name] = Sheet(name, {}, 3);
    testing_support::LogCapture log;
    auto manager = Start(Record(true, 10));
    // The configuration counts as loaded even with a sheet missing; the gap shows in the log and
    // in the values that depend on it.
    EXPECT_TRUE(manager->_isConfigInitialized);
    EXPECT_TRUE(log.Contains(c.logLine));
    EXPECT_EQ(manager->CurrentState(), c.state);
    // With the cost sheet in place the first day costs 10, from the row of day 1. Without it the
    // cost falls to 0 and the call still answers.
    EXPECT_EQ(manager->GetGemCostForDay(), c.dropped == std::vector<std::string>{"_Data_DailyStreak_GemCost_Flat"} ? 0 : 10);
  }
}

TEST_F(DailyStreakTest, TheStateFollowsTheLocalDayOfTheLastCollect) {
  struct Case {
    const char* name;
    std::int64_t collectAt;  // seconds after the fixture's midnight
    std::int64_t checkAt;
    std::int64_t serverOffset;
    State expected;
    std::int32_t daysMissed;
  };
  // What counts is the number of midnights between the collect and the check, not the hours. None
  // gives Cooldown, one gives ReadyToCollect, and two or more give Expired with one day fewer
  // missed than midnights. A collect at 23:59 on day 0 is thus ready a minute later at kDay, and
  // at 2 * kDay it has expired with one missed day.
  const std::int64_t minute = 60;
  const Case cases[] = {
      {"23:59, a minute later", 23 * 3600 + 59 * minute, kDay - 1, 0, State::Cooldown, 0},
      {"23:59, at midnight", 23 * 3600 + 59 * minute, kDay, 0, State::ReadyToCollect, 0},
      {"23:59, the end of the next day", 23 * 3600 + 59 * minute, 2 * kDay - 1, 0, State::ReadyToCollect, 0},
      {"23:59, the midnight after", 23 * 3600 + 59 * minute, 2 * kDay, 0, State::Expired, 1},
      {"00:01, just before midnight", minute, kDay - 1, 0, State::Cooldown, 0},
      {"00:01, at midnight", minute, kDay, 0, State::ReadyToCollect, 0},
      {"00:01, 47h58m later", minute, 2 * kDay - 1, 0, State::ReadyToCollect, 0},
      {"one whole missed day", 12 * 3600, 2 * kDay + 12 * 3600, 0, State::Expired, 1},
      {"23:00, back at 00:30 two days later", 23 * 3600, 2 * kDay + 30 * minute, 0, State::Expired, 1},
      {"two missed days", 12 * 3600, 3 * kDay + 60, 0, State::Expired, 2},
      // The server offset moves the synchronised clock: a device an hour behind is still at 23:30.
      {"a server offset across midnight", 23 * 3600, kDay - 30 * minute, 3600, State::ReadyToCollect, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto manager = StartUnlocked();
    serverOffset = 0;
    CollectOn(*manager, kMidnight + c.collectAt);
    EXPECT_EQ(manager->CurrentState(), State::Cooldown);
    // The offset is set after the collect, so the stored time is free of it. The device then shows
    // 23:30, and 3600 s more make 00:30 of the next day, which is ready.
    serverOffset = c.serverOffset;
    localClock = kMidnight + c.checkAt;
    manager->RefreshState();
    EXPECT_EQ(manager->CurrentState(), c.expected);
    EXPECT_EQ(manager->GetDaysMissed(), c.daysMissed);
  }
}

TEST_F(DailyStreakTest, ANewRecordIsReadyOnceUnlockedAndNotBefore) {
  struct Case {
    const char* name;
    bool active;
    std::int32_t power;
    State expected;
  };
  const Case cases[] = {
      {"off", false, 100, State::Disabled},
      {"below the unlock", true, 9, State::Locked},
      {"at the unlock", true, 10, State::ReadyToCollect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case has far more power than it needs and still ends Disabled: an inactive record
    // counts before the dragon power does.
    dragonPower = c.power;
    auto manager = Start(Record(c.active, 10));
    // The result is not looked at, since the state after the check is what each case compares.
    manager->TryCheckDPUnlock();
    EXPECT_EQ(manager->CurrentState(), c.expected);
    if (c.expected == State::ReadyToCollect) {
      // With the last login set one day back, one midnight has passed since then, and by the usual
      // day rule the first day is ready without a special case.
      EXPECT_EQ(manager->SaveData->LastLoginTime, localClock - kDay) << "a new record starts one day back";
    }
  }
}

TEST_F(DailyStreakTest, AResetInAMilestoneTakesItsDaysBackAndAPaymentKeepsThem) {
  // Both answers to a missed day are run from the same starting point, so the differences below
  // come from the answer alone.
  for (const bool pay : {false, true}) {
    SCOPED_TRACE(pay ? "paid" : "reset");
    auto manager = StartUnlocked();
    int day = 0;
    CollectDays(*manager, 2, day);  // the intro group: on to Group_A
    ASSERT_EQ(manager->SaveData->ActiveGroupId, "Group_A");
    // The group's own count starts at 0 after the intro, so three collects make it 3, while the
    // total also holds the intro's two and reaches 5.
    CollectDays(*manager, 3, day);  // M_A1 whole, then A3 of M_A2
    EXPECT_EQ(manager->SaveData->ProgressionStreak, 3);
    EXPECT_EQ(manager->SaveData->TotalProgressionStreak, 5);
    EXPECT_EQ(manager->GetGemCostForDay(), 20) << "three days done: day 4 costs the row of day 3";
    // The last collect was on day 4 and the day counter stands at 5, so this is the midnight of
    // day 6: two midnights later, with one day missed.
    localClock = kMidnight + (day + 1) * kDay;  // the midnight two days after the last collect
    manager->RefreshState();
    ASSERT_EQ(manager->CurrentState(), State::Expired);
    if (pay) {
      manager->OnLoginMissedDayPayed();
      // A payment leaves all the counts as they were, and the player goes on with A4, the day that
      // was due.
      EXPECT_EQ(manager->SaveData->ProgressionStreak, 3);
      EXPECT_EQ(manager->SaveData->GlobalStreak, 5);
      EXPECT_EQ(manager->GetActiveDay()->Id, "A4");
      EXPECT_EQ(funnel.back().at("step"), "continue_with_gems");
    } else {
      manager->OnLoginMissedDayResetStreak();
      // A3 is the one day done in the unfinished milestone, so a reset takes one off both counts:
      // 3 becomes 2 and 5 becomes 4. The streak shown to the player drops to 0.
      EXPECT_EQ(manager->SaveData->ProgressionStreak, 2);
      EXPECT_EQ(manager->SaveData->TotalProgressionStreak, 4);
      EXPECT_EQ(manager->SaveData->GlobalStreak, 0);
      EXPECT_EQ(manager->GetActiveDay()->Id, "A3") << "the milestone starts again";
      EXPECT_TRUE(manager->milestoneConfigCache[std::string("M_A1")]->IsCompleted) << "completed milestones stay";
      EXPECT_EQ(funnel.back().at("step"), "reset");
      EXPECT_EQ(funnel.back().at("days_missed"), "1");
    }
    // The missed day is counted whichever way the player answers, and both ways end with a day
    // ready to collect.
    EXPECT_EQ(manager->SaveData->TotalDaysMissed, 1);
    EXPECT_EQ(manager->CurrentState(), State::ReadyToCollect);
    funnel.clear();
  }
}

TEST_F(DailyStreakTest, MilestonesAndGroupsMoveOnInSheetOrder) {
  auto manager = StartUnlocked();
  int day = 0;
  CollectDays(*manager, 2, day);
  EXPECT_EQ(manager->SaveData->ActiveGroupId, "Group_A") << "the next non-intro group";
  EXPECT_EQ(manager->SaveData->ProgressionStreak, 0);
  // Group_A has two milestones of two days each, which makes four entries; those of the intro
  // group are gone.
  ASSERT_EQ(manager->SaveData->DayStates.size(), 4u) << "the new group's day entries alone";
  // Two days are done by now. The small flame starts at 1 and the middle one at 3, so the small
  // one is still in use.
  EXPECT_EQ(manager->SaveData->ActiveFlamePrefab, "Flame_Small");

  // A milestone completion re-picks the bucket from the dragon power of that moment.
  dragonPower = 60;
  // The power went up before A1 and A2 were collected, yet the bucket is chosen again when A2
  // completes the milestone. With 60 against a limit of 50 the second bucket is picked.
  CollectDays(*manager, 2, day);
  EXPECT_EQ(manager->SaveData->ActiveBucketId, "bucket_02");
  const auto active = manager->GetActiveDay();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->Id, "A3");
  EXPECT_EQ(active->RewardAmount, 9) << "the next milestone draws its days from the richer sheet";

  CollectDays(*manager, 2, day);
  EXPECT_EQ(manager->SaveData->ActiveGroupId, "Group_B");
  // Group_B is the last row. The search for the next group goes back to the top and passes over
  // the intro group, which leaves Group_A.
  CollectDays(*manager, 2, day);
  EXPECT_EQ(manager->SaveData->ActiveGroupId, "Group_A") << "wrapping past the intro group";
  // Four milestones of two days each, collected without a gap, make 8 for all three counts.
  EXPECT_EQ(manager->SaveData->GlobalStreak, 8);
  EXPECT_EQ(manager->SaveData->MaxAchievedStreak, 8);
  EXPECT_EQ(manager->SaveData->TotalProgressionStreak, 8);
  // Group_A is being played a second time, so the completion mark from its first round has to be
  // gone or the group would count as done already.
  EXPECT_FALSE(manager->milestoneConfigCache[std::string("M_A1")]->IsCompleted) << "the group's milestones start afresh";
  EXPECT_EQ(funnel.size(), 8u);
  EXPECT_EQ(funnel.back().at("step"), "claim_reward");
}

TEST_F(DailyStreakTest, AGroupNamingOneMilestoneTwiceCompletesWithIt) {
  sheets["_Data_DailyStreak_Groups"] = Sheet("_Data_DailyStreak_Groups",
                                             {{"Group_Intro_Conservative", "M_Intro,M_Intro", "x"}, {"Group_B", "M_B", ""}}, 3);
  // Both places in the group hold the same milestone object. Completing it after two days
  // completes both, so the player moves on to Group_B with a total of 2 and not 4.
  auto manager = StartUnlocked();
  int day = 0;
  CollectDays(*manager, 2, day);
  EXPECT_EQ(manager->SaveData->ActiveGroupId, "Group_B");
  EXPECT_EQ(manager->SaveData->TotalProgressionStreak, 2);
}

TEST_F(DailyStreakTest, TheSaveRecordTravelsWithThePlayerData) {
  auto manager = StartUnlocked();
  int day = 0;
  CollectDays(*manager, 1, day);
  // The saved object is all that passes from one manager to the other; the second one is built
  // from it and the same services.
  const QVSyncObject saved = manager->OnSave();

  auto reloaded = std::make_unique<DailyStreakManager>(Services());
  reloaded->OnLoad(saved);
  reloaded->OnSuccessFromServer(Record(true, 10));
  // No unlock check is made on the new manager, so the unlocked state must have come from the
  // saved record.
  EXPECT_TRUE(reloaded->IsDPUnlocked());
  EXPECT_EQ(reloaded->SaveData->GlobalStreak, 1);
  EXPECT_EQ(reloaded->SaveData->ActiveGroupId, "Group_Intro_Conservative");
  EXPECT_EQ(reloaded->GetActiveDay()->Id, "I2");
  // The clock has not moved since the collect, so the reloaded record is still on the same day and
  // in its cooldown.
  EXPECT_EQ(reloaded->CurrentState(), State::Cooldown);
}

TEST_F(DailyStreakTest, TheGameWideRecordWinsOverTheStoreRecord) {
  auto gameWide = Record(true, 99);
  gameWide->GemCostConfig = "_Data_DailyStreak_GemCost_Scaled";
  sheets["_Data_DailyStreak_GemCost_Scaled"] = Sheet("_Data_DailyStreak_GemCost_Scaled", {{"1", "70"}}, 2);
  DailyStreakServices services = Services();
  // Each call hands out a fresh copy, so whatever the manager does with its record cannot change
  // the one the test holds.
  services.gameWideRecord = [gameWide] { return std::make_shared<DailyStreakExperimentData>(*gameWide); };
  DailyStreakManager manager(std::move(services));
  manager.OnLoad(std::nullopt);
  manager.OnSuccessFromServer(Record(true, 10));
  EXPECT_EQ(manager.GetDPUnlockThreshold(), 99);
  EXPECT_EQ(manager._loadedGemCostConfig, "_Data_DailyStreak_GemCost_Scaled");
  EXPECT_EQ(manager.GetGemCostForDay(), 70);
  // 50 would be enough for the store record's threshold of 10 but not for the game-wide 99, so
  // staying locked shows which record is in use.
  dragonPower = 50;
  EXPECT_FALSE(manager.TryCheckDPUnlock());
  EXPECT_EQ(manager.CurrentState(), State::Locked);
}

// Answers every request at once: with the data when set, else with the error code.
class FixedStore final : public IKVStoreService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // The callbacks run before this call returns, so a test needs no waiting. Other keys get the
  // not-found code and are left out of the count, which keeps it to the streak's own requests.
  void GetValueForNamespaceKeyPair(const std::string&, const std::string&, const std::string& key,
                                   SuccessCallback success, ErrorCallback error) override {
    if (key != "av_daily_streak") {
      if (error) error(10000002);
      return;
    }
    ++requests;
    if (data) {
      if (success) success(KVStoreData{data});
    } else if (error) {
      error(code);
    }
  }
  // When this is set the request succeeds and the code is ignored. Left empty, the request fails
  // with the code.
  std::optional<nlohmann::ordered_json> data;
  std::int32_t code = 0;
  int requests = 0;
};

TEST_F(DailyStreakTest, TheRecordIsFetchedThroughTheStore) {
  struct Case {
    const char* name;
    bool heldByStore;
    bool answers;
    std::int32_t code;
    const char* logLine;  // none: no error line
    State state;
  };
  const Case cases[] = {
      {"the store holds the entry", true, true, 0, nullptr, State::Locked},
      {"the fetch answers", false, true, 0, nullptr, State::Locked},
      {"value not found", false, false, 10000002, "ValueNotFound => 10000002", State::Disabled},
      {"namespace or key not found", false, false, 10000001, "NamespaceOrKeyNotFound => 10000001", State::Disabled},
      {"another code", false, false, 7, nullptr, State::Disabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::OwnSlot<GameDailyStreakSource> source;  // the case's, with no attempt kept
    GameDailyStreakSource::Install();
    FixedStore store;
    if (c.answers) store.data = nlohmann::ordered_json{{"active", true}, {"unlock_dp", 30}};
    store.code = c.code;
    // The slot is given the store's address, so the store has to be declared first: locals go in
    // reverse order, and the slot is gone before the store.
    testing_support::OwnSlot<KvStoreManager> kvStore(&store, nullptr);
    if (c.heldByStore) KvStoreManager::Init();
    // Read after KvStoreManager::Init, so the requests made by the store's own loading do not
    // count. An entry already held then costs the manager no request, and one not held costs
    // exactly one.
    const int before = store.requests;
    testing_support::LogCapture log;
    auto manager = std::make_unique<DailyStreakManager>(Services());
    manager->OnLoad(std::nullopt);
    // Unlike the tests above, which hand over a record directly, this goes through Init and the
    // installed source, so the success and error paths of the fetch are the ones under test.
    manager->Init();
    EXPECT_EQ(store.requests - before, c.heldByStore ? 0 : 1);
    EXPECT_EQ(manager->CurrentState(), c.state);
    EXPECT_TRUE(manager->_isConfigInitialized) << "the sheets load with or without a record";
    if (c.logLine) EXPECT_TRUE(log.Contains(c.logLine));
    // A case without an expected line must not log either of the two not-found messages. This
    // covers the unknown code 7 as well as the successes.
    EXPECT_FALSE(log.Contains("NotFound =>") && !c.logLine);
    if (c.answers) {
      EXPECT_EQ(manager->GetDPUnlockThreshold(), 30);
      // A second start after a success hears the kept record and then the one read again.
      int heard = 0;
      DailyStreakExperimentData::GetFromServer([&](auto) { ++heard; }, [] {});
      EXPECT_EQ(heard, 2);
    }
  }
}

// --- The camp flows, over recording dialog, wallet and sound services.

class DailyStreakCampTest : public DailyStreakTest {
 protected:
  // Records what the manager asks for instead of doing it. Calendars and questions are stored with
  // their callbacks, and the test plays the player by calling one of them.
  DailyStreakCampServices Camp() {
    DailyStreakCampServices c;
    c.queueCalendar = [this](DailyStreakCampServices::Calendar calendar) { calendars.push_back(std::move(calendar)); };
    c.queueLostDialog = [this](std::function<void()> loseIt, std::function<void()> keepIt) {
      lost.push_back({std::move(loseIt), std::move(keepIt)});
    };
    c.stackDragonPowerDialog = [this](std::int32_t power) { dragonPowerDialogs.push_back(power); };
    c.chestsUnlockedByDP = [this] { return chestsUnlocked; };
    c.canMakePurchase = [this] { return purchases; };
    // Having exactly the price is enough.
    c.canAffordGems = [this](std::int32_t gems) { return wallet >= gems; };
    // Notes how many saves there had been when the gems were taken, so a test can tell whether
    // anything was saved before the charge. The charge itself is never refused here.
    c.chargeGems = [this](std::int32_t gems) {
      wallet -= gems;
      savesAtCharge = saves;
      return true;
    };
    c.notEnoughGems = [this] { ++notEnough; };
    c.playSound = [this](std::string_view sound) { sounds.emplace_back(sound); };
    c.unlockEvent = [this](std::string_view type) { unlockEvents.emplace_back(type); };
    c.tutorialStep = [this] { ++tutorialSteps; };
    c.inHomeCamp = [this] { return inCamp; };
    c.celebrateUnlock = [this] { ++celebrations; };
    return c;
  }
  // The camp services and the spawn hook are set after the start, so nothing the manager does
  // while loading reaches the recorded lists. A locked manager has a threshold of 10.
  std::unique_ptr<DailyStreakManager> CampManager(bool unlocked) {
    auto manager = unlocked ? StartUnlocked() : Start(Record(true, 10));
    manager->SetCampServices(Camp());
    manager->SpawnDailyReward = [this](const DailyStreakManager::DailyStreakDay& day) { spawned.push_back(day.Id); };
    return manager;
  }
  // Enters the camp and closes the calendar it opens, as the player would.
  void EnterAndClose(DailyStreakManager& manager, std::int64_t at) {
    localClock = at;
    const std::size_t before = calendars.size();
    manager.OnEnterCamp();
    ASSERT_EQ(calendars.size(), before + 1) << "a calendar at " << at;
    calendars.back().onClosed();
  }
  std::vector<std::string> FunnelSteps() const {
    // Relies on every reported entry having a "step" field; at() throws if one has none.
    std::vector<std::string> steps;
    for (const auto& fields : funnel) steps.push_back(fields.at("step"));
    return steps;
  }

  // The two answers to the question about a lost streak. A test calls one of them, as a press of
  // the button would.
  struct Lost {
    std::function<void()> loseIt;
    std::function<void()> keepIt;
  };
  std::vector<DailyStreakCampServices::Calendar> calendars;
  std::vector<Lost> lost;
  std::vector<std::int32_t> dragonPowerDialogs;
  std::vector<std::string> sounds, unlockEvents, spawned;
  bool chestsUnlocked = false, purchases = true, inCamp = true;
  std::int64_t wallet = 0;
  // The value -1 means that no charge has been made, since a count of saves cannot be negative.
  int savesAtCharge = -1, notEnough = 0, tutorialSteps = 0, celebrations = 0;
};

TEST_F(DailyStreakCampTest, CampEntryAfterAnAbsenceDependsOnThePlaceInTheMilestone) {
  struct Case {
    const char* name;
    int daysCollected;  // from the first morning on
    int daysAway;       // after the last collect
    bool purchases;
    std::size_t calendars, questions;
    std::int32_t streakAfter;
    int activeDayIndex;
  };
  const Case cases[] = {
      // The intro group's two days take the player to Group_A's first day: nothing can be lost.
      {"a milestone's first day after two days away", 2, 3, true, 1, 0, 2, 0},
      {"mid-milestone, purchases on: the question", 1, 3, true, 0, 1, 1, 1},
      {"mid-milestone, purchases off: a silent reset", 1, 3, false, 1, 0, 0, 0},
      {"the next day: ready", 1, 1, true, 1, 0, 1, 1},
      {"the same day: cooldown, nothing opens", 1, 0, true, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded lists belong to the fixture and outlive a case, so they are emptied before the
    // counts are compared.
    calendars.clear();
    lost.clear();
    purchases = c.purchases;
    auto manager = CampManager(true);
    int day = 0;
    CollectDays(*manager, c.daysCollected, day);
    // day - 1 is the last day collected. With one day collected and three away this is 02:00 on
    // day 3, so two days were missed. With none away it is 02:00 on day 0, an hour after the
    // collect.
    localClock = kMidnight + (day - 1 + c.daysAway) * kDay + 7200;
    manager->OnEnterCamp();
    EXPECT_EQ(calendars.size(), c.calendars);
    EXPECT_EQ(lost.size(), c.questions);
    EXPECT_EQ(manager->GetGlobalStreak(), c.streakAfter);
    // The place in the milestone decides the outcome. After a silent reset it is back at 0, while
    // the open question leaves it at 1 until the player answers.
    EXPECT_EQ(manager->GetDayIndexInMilestone(manager->GetActiveDay().get()), c.activeDayIndex);
    if (c.calendars == 1) EXPECT_EQ(manager->CurrentState(), State::ReadyToCollect);
    if (c.questions == 1) EXPECT_EQ(manager->CurrentState(), State::Expired);
  }
}

TEST_F(DailyStreakCampTest, TheCalendarOpensOnItsIntroOnceAndItsClosingCollectsOnlyAReadyDay) {
  auto manager = CampManager(true);
  manager->OnEnterCamp();
  // The manager has only queued the calendar; nothing is collected until the closing callback is
  // called.
  ASSERT_EQ(calendars.size(), 1u);
  EXPECT_TRUE(calendars[0].showIntro);
  EXPECT_FALSE(calendars[0].showCelebration);
  EXPECT_EQ(tutorialSteps, 1);
  // The state is ReadyToCollect when the calendar closes, so this one call collects the day,
  // spawns its reward and starts the cooldown.
  calendars[0].onClosed();
  EXPECT_EQ(spawned, (std::vector<std::string>{"I1"}));
  EXPECT_EQ(manager->GetGlobalStreak(), 1);
  EXPECT_EQ(manager->CurrentState(), State::Cooldown);
  EXPECT_EQ(sounds.back(), "SFX_ShortCelebration_1");

  // A tap in cooldown opens the calendar for viewing; closing it collects nothing.
  funnel.clear();
  // The clock has not moved since the collect, so the tap finds the streak in its cooldown.
  manager->OnDailyStreakPlinthTapped();
  ASSERT_EQ(calendars.size(), 2u);
  EXPECT_FALSE(calendars[1].showIntro) << "the intro page opens by itself once";
  calendars[1].onClosed();
  EXPECT_EQ(spawned.size(), 1u);
  EXPECT_EQ(manager->GetGlobalStreak(), 1);
  EXPECT_EQ(sounds.back(), "SFX_UI_DialogClosed");
  // There is no claim step between the two, which shows that nothing was collected on the way.
  EXPECT_EQ(FunnelSteps(), (std::vector<std::string>{"open", "close"}));

  // The next morning the last day of the intro milestone is ready, with the month's celebration.
  localClock = kMidnight + kDay + 3600;
  manager->OnEnterCamp();
  ASSERT_EQ(calendars.size(), 3u);
  EXPECT_TRUE(calendars[2].showCelebration);
  calendars[2].onClosed();
  EXPECT_EQ(spawned, (std::vector<std::string>{"I1", "I2"}));
  // Still 1: the tutorial step belongs to the first opening, and the two later calendars did not
  // add another.
  EXPECT_EQ(tutorialSteps, 1);
}

TEST_F(DailyStreakCampTest, ALockedTapHintsAtTheDragonPowerUnlessThereIsEnough) {
  auto manager = CampManager(false);
  dragonPower = 4;
  manager->OnEnterCamp();
  EXPECT_TRUE(calendars.empty()) << "still locked";
  EXPECT_FALSE(manager->TryCheckDPUnlock());
  manager->OnDailyStreakPlinthTapped();
  // The dialog is given the threshold, 10, and not the player's 4.
  EXPECT_EQ(dragonPowerDialogs, (std::vector<std::int32_t>{10}));
  EXPECT_EQ(unlockEvents, (std::vector<std::string>{"locked"}));
  EXPECT_TRUE(calendars.empty());

  // With enough power the tap's unlock check comes first: the first day is ready at once.
  dragonPower = 10;
  // The check records the unlock, and the tap after it finds a ready day. Without the check the
  // tap would end in the dragon-power hint again.
  EXPECT_TRUE(manager->TryCheckDPUnlock());
  manager->OnDailyStreakPlinthTapped();
  ASSERT_EQ(calendars.size(), 1u);
  EXPECT_EQ(manager->CurrentState(), State::ReadyToCollect);
  EXPECT_EQ(dragonPowerDialogs.size(), 1u);
}

TEST_F(DailyStreakCampTest, TheFirstCampEntryUnlocksAStreakWhoseChestsWereUnlockedOnlyOnce) {
  chestsUnlocked = true;
  auto manager = CampManager(false);
  dragonPower = 10;
  // Entering the camp does the unlock here, with no tap or check by the test. Both conditions
  // hold: the chests were already unlocked and the power has reached 10.
  manager->OnEnterCamp();
  EXPECT_TRUE(manager->IsDPUnlocked());
  // Marks that this check has been made, so that it belongs to the first entry alone.
  EXPECT_TRUE(manager->SaveData->FirstSessionChecked);
  EXPECT_EQ(calendars.size(), 1u);
  EXPECT_EQ(celebrations, 0);
  manager->OnDragonPowerChanged();
  EXPECT_EQ(celebrations, 0) << "no celebration for players whose chests were unlocked";
}

TEST_F(DailyStreakCampTest, KeepingTheStreakChargesOnceAndSavesBothTogether) {
  auto manager = CampManager(true);
  int day = 0;
  CollectDays(*manager, 1, day);
  // The one collect was on day 0 and this is day 3, so two days were missed and the streak has
  // expired in the middle of the intro milestone.
  localClock = kMidnight + 3 * kDay + 3600;
  // One day is done, so day 2 is due and costs 10, from the row of day 1. The wallet is set
  // relative to this value, so the test does not depend on the sheet's numbers.
  const std::int32_t cost = manager->GetGemCostForDay();
  ASSERT_GT(cost, 0);

  // Too few gems: the shop's notice, nothing charged, the question again at the next entry.
  wallet = cost - 1;
  // With one gem too few the streak stays expired and no calendar follows, so the next entry finds
  // the same state and has to ask again.
  manager->OnEnterCamp();
  ASSERT_EQ(lost.size(), 1u);
  lost[0].keepIt();
  EXPECT_EQ(notEnough, 1);
  EXPECT_EQ(wallet, cost - 1);
  EXPECT_EQ(manager->CurrentState(), State::Expired);
  EXPECT_TRUE(calendars.empty());
  manager->OnEnterCamp();
  ASSERT_EQ(lost.size(), 2u);

  wallet = cost;
  // Taken just before the answer and compared with the count noted at the charge: if they are
  // equal, no save came in between.
  const int savesBefore = saves;
  // What each save of the player file holds: the wallet and whether the streak is kept.
  std::vector<std::pair<std::int64_t, bool>> saved;
  // Looks at the wallet and the streak inside each save. A save between the charge and the keeping
  // of the streak would show up here as a pair in which one of the two is missing.
  onSave = [&] { saved.emplace_back(wallet, !manager->IsExpired()); };
  lost[1].keepIt();
  // The hook refers to locals of this test, so it is removed before the second half makes more
  // saves.
  onSave = nullptr;
  EXPECT_EQ(wallet, 0);
  EXPECT_EQ(savesAtCharge, savesBefore) << "nothing saved before the charge";
  ASSERT_FALSE(saved.empty());
  for (const auto& [gems, kept] : saved) {
    EXPECT_EQ(gems, 0) << "every save holds the charge";
    EXPECT_TRUE(kept) << "every save holds the kept streak";
  }
  // The price buys back the missed days and not the reward: the due day is ready and still has to
  // be collected, which closing the calendar does.
  EXPECT_EQ(manager->CurrentState(), State::ReadyToCollect);
  EXPECT_EQ(manager->GetGlobalStreak(), 1);
  EXPECT_EQ(sounds.back(), "SFX_BuyBoost");
  ASSERT_EQ(calendars.size(), 1u);
  calendars[0].onClosed();
  // I1 came from the collect at the start and I2 from this calendar, so the milestone went on and
  // did not start again.
  EXPECT_EQ(spawned, (std::vector<std::string>{"I1", "I2"}));

  // Losing it resets the streak and opens the calendar at the milestone's first day.
  auto other = CampManager(true);
  day = 0;
  CollectDays(*other, 1, day);
  localClock = kMidnight + 3 * kDay + 3600;
  lost.clear();
  calendars.clear();
  // The question comes from a tap this time. It is the same one that entering the camp raises.
  other->OnDailyStreakPlinthTapped();
  ASSERT_EQ(lost.size(), 1u);
  lost[0].loseIt();
  EXPECT_EQ(other->GetGlobalStreak(), 0);
  EXPECT_EQ(other->GetDayIndexInMilestone(other->GetActiveDay().get()), 0);
  EXPECT_EQ(calendars.size(), 1u);
  EXPECT_EQ(sounds.back(), "SFX_Bundle_PageFlipSound");
}

TEST_F(DailyStreakCampTest, TheUnlockCelebratesOnceInTheCampAndTheNextTapUnlocks) {
  struct Case {
    const char* name;
    bool inCamp;
    int celebrations;
  };
  for (const Case& c : {Case{"in the camp", true, 1}, Case{"outside the camp", false, 0}}) {
    SCOPED_TRACE(c.name);
    celebrations = 0;
    calendars.clear();
    unlockEvents.clear();
    inCamp = c.inCamp;
    // The manager begins locked and with no unlock moment seen, so each case can count its own
    // celebrations from 0.
    auto manager = CampManager(false);
    dragonPower = 9;
    manager->OnDragonPowerChanged();
    EXPECT_EQ(celebrations, 0) << "below the threshold";
    dragonPower = 10;
    const int savesBefore = saves;
    // The change is reported twice with the same power. In the camp the first call marks the
    // moment as seen, and the second must not celebrate again.
    manager->OnDragonPowerChanged();
    manager->OnDragonPowerChanged();
    EXPECT_EQ(celebrations, c.celebrations);
    // Outside the camp the moment is not marked as seen, so it has not been used up.
    EXPECT_EQ(manager->SaveData->HasSeenUnlockMoment, c.inCamp);
    // The mark is set in the record without a save of its own, and is written with whatever is
    // saved next.
    EXPECT_EQ(saves, savesBefore) << "nothing saved at the celebration";
    EXPECT_EQ(manager->CurrentState(), State::Locked) << "unlocked only by the next tap";
    // The plinth's tap: its unlock check, then the tap flow.
    EXPECT_TRUE(manager->TryCheckDPUnlock());
    manager->OnDailyStreakPlinthTapped();
    EXPECT_EQ(manager->CurrentState(), State::ReadyToCollect);
    EXPECT_EQ(calendars.size(), 1u);
  }
}

// --- The screens over the same manager, with English texts of their terms.

class DailyStreakScreensTest : public DailyStreakCampTest {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    DailyStreakCampTest::SetUp();
    platform::LocalizationRuntime::MarkInitialized();
    // Each text is short and unlike the others, so a label shows which term was chosen and which
    // values went into its places.
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages":["en"],"terms":{
      "Dialogs/DailyStreak_Subheader_01":{"en":"First!"},
      "Dialogs/DailyStreak_Subheader_02":{"en":"Streak {0}"},
      "Dialogs/DailyStreak_Subheader_03":{"en":"Next in {0}"},
      "Dialogs/DailyStreak_Calendar_Day":{"en":"Day {0}"},
      "Dialogs/DailyStreak_Calendar_Today":{"en":"Today"},
      "Dialogs/DailyStreak_Lost_Header":{"en":"Keep {0}?"},
      "Dialogs/DailyStreak_Lost_Info_Singular":{"en":"one: {0} more day for {1} {2}"},
      "Dialogs/DailyStreak_Lost_Info_Plural":{"en":"many: {0} more days for {1} {2}"},
      "Script/Button_Claim":{"en":"Claim"},
      "Script/Button_Okay":{"en":"Okay"}}})",
                                        "test"));
    ASSERT_TRUE(TermTable::SetLanguage("en"));
    Component_UGUI_ModalDailyStreak::RegisterTemplate(engine);
    Component_UGUI_ModalDailyStreakLost::RegisterTemplate(engine);
  }
  // Takes over the manager and points the screens at it. A second call destroys the manager from
  // the first, so a reference returned earlier must not be used after that.
  DailyStreakManager& Use(std::unique_ptr<DailyStreakManager> made) {
    manager = std::move(made);
    DailyStreakManager* raw = manager.get();
    ownManagerSource->manager = [raw] { return raw; };
    return *manager;
  }
  // The calendar the manager queued, opened from its definition as the popup queue opens it.
  Component_UGUI_ModalDailyStreak* OpenCalendar() {
    // The newest calendar is opened and the list is left as it is. The caller must have made the
    // manager queue one first, or an old one would be opened again.
    if (calendars.empty()) return nullptr;
    auto definition = std::make_shared<Component_UGUI_ModalDailyStreak::ModalDefinition>(calendars.back().showIntro,
                                                                                         calendars.back().showCelebration);
    // The manager's own closing callback becomes the dialog's confirm callback, so closing the
    // dialog runs the same collection as in the camp tests.
    definition->ConfirmCallback = calendars.back().onClosed;
    platform::GameObject* root = engine.InstantiateTemplate(Component_UGUI_ModalDailyStreak::kTemplateName);
    auto* dialog = root ? root->GetComponent<Component_UGUI_ModalDailyStreak>() : nullptr;
    if (dialog) {
      dialog->InitFromDefinition(definition);
      dialog->Show();
    }
    return dialog;
  }
  static std::string Text(const platform::Handle<platform::TextLabel>& label) {
    return label.Get() ? label.Get()->text() : std::string("<none>");
  }

  platform::Engine engine;
  std::unique_ptr<DailyStreakManager> manager;
  // Where the screens find the manager, the test's (gone before the manager).
  testing_support::OwnSlot<DailyStreakUI::ManagerSource> ownManagerSource;
};

TEST_F(DailyStreakScreensTest, TheSubHeaderReadsTheFirstDayTheStreakOrTheCountdown) {
  DailyStreakManager& streak = Use(CampManager(true));
  streak.OnEnterCamp();
  Component_UGUI_ModalDailyStreak* calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->IntroOn()) << "the first opening shows the intro page";
  EXPECT_EQ(Text(calendar->SubHeader), "First!") << "ready, nothing achieved yet";
  EXPECT_EQ(Text(calendar->OkayBtnText), "Claim");
  // Only as many days as the milestone has: the intro milestone's two.
  ASSERT_EQ(calendar->CalendarViews.size(), 7u);
  EXPECT_EQ(calendar->CalendarViews[0].Get()->StateSwitch.Get()->State(), "today");
  EXPECT_EQ(Text(calendar->CalendarViews[0].Get()->DayLabels[0]), "Today");
  EXPECT_EQ(calendar->CalendarViews[1].Get()->StateSwitch.Get()->State(), "hidden");
  EXPECT_EQ(Text(calendar->CalendarViews[1].Get()->DayLabels[0]), "Day 2");
  EXPECT_EQ(calendar->CalendarViews[2].Get()->StateSwitch.Get()->State(), "") << "a slot past the milestone stays unset";
  // The help button turns the intro page off when it is showing.
  calendar->BTN_Help();
  EXPECT_FALSE(calendar->IntroOn());

  // Hiding it (as the back button does) collects like its main button; then the countdown.
  calendar->Hide();
  EXPECT_EQ(spawned, (std::vector<std::string>{"I1"}));
  // The day is in its cooldown after the first hide and the dialog is closed, so a second reward
  // here would mean that the confirm callback ran twice.
  calendar->Hide();
  EXPECT_EQ(spawned.size(), 1u) << "a second hide of a closed calendar collects nothing";
  streak.OnDailyStreakPlinthTapped();
  Component_UGUI_ModalDailyStreak* viewing = OpenCalendar();
  ASSERT_NE(viewing, nullptr);
  // The clock stands still in these tests, so the label and the string asked for now are worked
  // out from the same moment and can be compared exactly.
  EXPECT_EQ(Text(viewing->SubHeader), "Next in " + streak.GetSecondsRemainingDisplayString());
  EXPECT_EQ(Text(viewing->OkayBtnText), "Okay");
  EXPECT_EQ(viewing->CalendarViews[0].Get()->StateSwitch.Get()->State(), "claimed");
  // Now that the first day is claimed, the second slot changes from hidden to tomorrow, though the
  // active day is already I2.
  EXPECT_EQ(viewing->CalendarViews[1].Get()->StateSwitch.Get()->State(), "tomorrow");
  viewing->BTN_Okay();
  EXPECT_EQ(spawned.size(), 1u);

  // The next day: ready with one day achieved, the streak's text.
  localClock = kMidnight + kDay + 3600;
  streak.OnEnterCamp();
  Component_UGUI_ModalDailyStreak* next = OpenCalendar();
  ASSERT_NE(next, nullptr);
  // The number is the streak achieved so far, 1, and not the second day that is about to be
  // collected.
  EXPECT_EQ(Text(next->SubHeader), "Streak 1");
  EXPECT_EQ(Text(next->CalendarViews[1].Get()->QuantityLabels[0]), "") << "an amount of 1 shows no quantity";
}

TEST_F(DailyStreakScreensTest, TheLostTextCountsTheDaysLeftToTheMilestonesBigReward) {
  // An intro milestone of three days whose last pays two coins.
  sheets["_Data_DailyStreak_Days_01"] = Sheet("_Data_DailyStreak_Days_01",
                                              {{"I1", "Coin_1", "1"}, {"I2", "Chest_1", "1"}, {"I3", "Coin_1", "2"},
                                               {"A1", "Coin_1", "2"}, {"A2", "Coin_1", "2"}, {"A3", "Coin_1", "3"},
                                               {"A4", "Chest_1", "1"}, {"B1", "Coin_1", "5"}, {"B2", "Chest_1", "1"}},
                                              5);
  sheets["_Data_DailyStreak_Milestones"] = Sheet(
      "_Data_DailyStreak_Milestones", {{"M_Intro", "I1,I2,I3"}, {"M_A1", "A1,A2"}, {"M_A2", "A3,A4"}, {"M_B", "B1,B2"}}, 2);
  // The first number is the days left after the active one. With I1 collected, I2 and I3 are left,
  // so it is 1. The next value is 2, the amount paid on I3. The name at the end comes out empty
  // for these definitions, so the expected texts end in a space.
  for (const auto& [collected, expected] : std::vector<std::pair<int, std::string>>{
           // I2 active, two days left (I2, I3): the singular text with 1.
           {1, "one: 1 more day for 2 "},
           // I3 active, the last: the plural text with 0.
           {2, "many: 0 more days for 2 "}}) {
    SCOPED_TRACE(collected);
    lost.clear();
    DailyStreakManager& streak = Use(CampManager(true));
    int day = 0;
    CollectDays(streak, collected, day);
    // The counter equals the number of days collected. With one collected this is 01:00 on day 3,
    // three days after the collect, and the streak has expired.
    localClock = kMidnight + (day + 2) * kDay + 3600;
    streak.OnEnterCamp();
    ASSERT_EQ(lost.size(), 1u);
    platform::GameObject* root = engine.InstantiateTemplate(Component_UGUI_ModalDailyStreakLost::kTemplateName);
    auto* dialog = root->GetComponent<Component_UGUI_ModalDailyStreakLost>();
    // The dialog gets the callbacks the manager recorded, so its buttons would answer the very
    // question that was queued.
    dialog->InitFromDefinition(std::make_shared<Component_UGUI_ModalDailyStreakLost::ModalDefinition>(lost[0].loseIt, lost[0].keepIt));
    EXPECT_EQ(Text(dialog->Description), expected);
    EXPECT_EQ(Text(dialog->HeaderText), "Keep " + std::to_string(collected) + "?");
    EXPECT_EQ(Text(dialog->BtnGemCost), std::to_string(streak.GetGemCostForDay()));
    // The back button must not close this dialog, since the player has to choose between losing
    // and keeping the streak.
    EXPECT_FALSE(dialog->Definition()->CloseWithBackButton);
  }
}

TEST(DailyStreakComposite, EachSpriteLayerBecomesAStretchedImageAtItsPlaceAndARebuildReplacesThem) {
  platform::Engine engine;
  platform::GameObject* rootObject = engine.CreateGameObject("Root");
  rootObject->AddComponent<platform::RectTransform>();
  auto* rootImage = rootObject->AddComponent<platform::Image>();
  MultiSpriteUICompositeObject composite;
  composite.Create(BoardSite(), rootImage, "");
  EXPECT_FALSE(rootImage->enabled()) << "the root image gives way to the layers";
  EXPECT_EQ(composite.Container(), nullptr) << "nothing to build without a template";

  // Makes a board object with one sprite child for each layer, named after its sprite. The layers'
  // order in the list becomes the children's order, which the images must follow.
  const auto build = [&engine](std::vector<std::pair<std::string, platform::Vector3>> layers) {
    platform::GameObject* board = engine.CreateGameObject("Chest_1");
    auto* object = board->AddComponent<DrawnObject>();
    // The object stands away from the origin so that a mix-up of world and local places shows: the
    // lid would come out at (5, 7.5) instead of (0, 0.5).
    board->transform().SetPosition({5.0f, 7.0f, 0.0f});
    for (const auto& [sprite, at] : layers) {
      platform::GameObject* child = engine.CreateGameObject(sprite + "_renderer", &board->transform());
      child->AddComponent<platform::SpriteRenderer>()->SetSprite(sprite);
      child->transform().SetLocalPosition(at);
    }
    return object;
  };
  composite.BuildComposite(*build({{"chest_base", {0.0f, 0.0f, 0.0f}}, {"chest_lid", {0.0f, 0.5f, -0.1f}}}));
  platform::GameObject* container = composite.Container();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->Name(), "MultiSpriteUICompositeObject");
  EXPECT_EQ(&container->transform().parent()->gameObject(), rootObject);
  const auto* stretched = container->GetComponent<platform::RectTransform>();
  ASSERT_NE(stretched, nullptr);
  // Anchors from (0, 0) to (1, 1) tie the container to all four edges of the root image, so it
  // takes on the root's size.
  EXPECT_EQ(stretched->anchorMin(), (platform::Vector2{0.0f, 0.0f}));
  EXPECT_EQ(stretched->anchorMax(), (platform::Vector2{1.0f, 1.0f}));
  const std::vector<platform::Image*> images = container->GetComponentsInChildren<platform::Image>();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0]->sprite(), "chest_base");
  EXPECT_EQ(images[1]->sprite(), "chest_lid");
  EXPECT_TRUE(images[1]->preserveAspect());
  // The board object was moved to the world origin first: a layer sits at its own offset.
  EXPECT_EQ(images[1]->gameObject().transform().localPosition(), (platform::Vector3{0.0f, 0.5f, -0.1f}));

  composite.BuildComposite(*build({{"egg", {0.0f, 0.0f, 0.0f}}}));
  // The engine is advanced before the images are counted, so that the container of the first build
  // is gone by then and its two layers are not counted with the new one.
  engine.Advance(0.0);
  ASSERT_NE(composite.Container(), nullptr);
  const std::vector<platform::Image*> rebuilt = composite.Container()->GetComponentsInChildren<platform::Image>();
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(rebuilt[0]->sprite(), "egg");
  // The search includes the object it starts from, so the disabled root image counts as well: one
  // for the root and one for the egg.
  EXPECT_EQ(rootObject->GetComponentsInChildren<platform::Image>().size(), 2u) << "the root and the one new layer";
}

TEST_F(DailyStreakScreensTest, AnOpenCalendarClosesItselfWhenTheStreakExpiresWithoutCollecting) {
  DailyStreakManager& streak = Use(CampManager(true));
  int day = 0;
  CollectDays(streak, 1, day);
  // 01:00 on day 1, the day after the only collect, so the calendar opens on a day that is ready.
  localClock = kMidnight + kDay + 3600;
  streak.OnEnterCamp();
  Component_UGUI_ModalDailyStreak* calendar = OpenCalendar();
  ASSERT_NE(calendar, nullptr);
  funnel.clear();
  // Left open past the next midnight but one.
  localClock = kMidnight + 3 * kDay + 60;
  // The clock is on day 3 while the collect was on day 0, so two days were missed. Refreshing the
  // state is all it takes to close the dialog; neither a button nor a frame is involved.
  streak.RefreshState();
  EXPECT_EQ(streak.CurrentState(), State::Expired);
  EXPECT_FALSE(calendar->IsShowing());
  // The one reward is I1 from the start of the test. The close runs after the state has become
  // Expired, so the closing callback finds no day that it may collect.
  EXPECT_EQ(spawned.size(), 1u) << "an expired day is not collected";
  EXPECT_EQ(FunnelSteps(), (std::vector<std::string>{"close"}));
}

TEST_F(DailyStreakScreensTest, ThePlinthLooksLockedReadyOrUnlockedAndShowsTheActiveDaysReward) {
  DailyStreakManager& streak = Use(CampManager(false));
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = DailyStreakPlinth::kTemplateName;
  // The plinth's own definition is put into the shared table before the template is made and taken
  // out at the end of the test.
  MatchObjectDefinition::Definitions.Set(DailyStreakPlinth::kTemplateName, definition);
  DailyStreakPlinth::RegisterTemplate(engine);
  // The object is held by a handle so that the check after the first step can tell whether the
  // plinth has removed itself.
  const platform::Handle<platform::GameObject> made(engine.InstantiateTemplate(DailyStreakPlinth::kTemplateName));
  ASSERT_NE(made.Get(), nullptr);
  engine.Advance(0.1);
  ASSERT_NE(made.Get(), nullptr) << "the plinth stays";
  platform::GameObject* root = made.Get();
  auto* plinth = root->GetComponent<DailyStreakPlinth>();
  ASSERT_NE(plinth, nullptr);
  // The plinth makes itself known to the manager during that first step, and the manager reaches
  // it directly from then on.
  EXPECT_EQ(streak.Plinth(), plinth) << "it registers with the manager";
  const auto look = [plinth] { return plinth->VisualStateSwitch.Get()->State(); };
  EXPECT_EQ(look(), "Locked");
  EXPECT_FALSE(plinth->RewardContainer.Get()->activeSelf()) << "no reward while locked";

  dragonPower = 10;
  ASSERT_TRUE(streak.TryCheckDPUnlock());
  // No frame runs between the unlock and this check, so the manager has to update the plinth
  // within the call itself.
  EXPECT_EQ(look(), "ReadyToCollect");
  EXPECT_TRUE(plinth->RewardContainer.Get()->activeSelf());
  EXPECT_EQ(plinth->RewardPrefab(), "Coin_1") << "the first day's reward";
  streak.CollectDayReward();
  EXPECT_EQ(look(), "Unlocked");
  // Collecting I1 makes I2 the active day, so the plinth already shows the chest while the streak
  // is in its cooldown.
  EXPECT_EQ(plinth->RewardPrefab(), "Chest_1") << "the next day's reward";
  EXPECT_EQ(plinth->FlamePrefab(), "Flame_Small") << "the first flame from day 1";

  engine.Destroy(root);
  engine.Advance(0.1);
  // The destroyed plinth has to take itself out of the manager, which would otherwise go on
  // updating an object that no longer exists.
  EXPECT_EQ(streak.Plinth(), nullptr) << "the manager forgets a destroyed plinth";
  MatchObjectDefinition::Definitions.Remove(DailyStreakPlinth::kTemplateName);
}

TEST_F(DailyStreakScreensTest, APlinthWithoutItsRewardItemLogsAndShowsOnlyItsLook) {
  Use(CampManager(true));
  testing_support::LogCapture log;
  platform::GameObject* root = engine.CreateGameObject("BrokenPlinth");
  // The component is added by hand to a bare object, so none of the parts that the template would
  // wire up are set, the reward item among them.
  auto* plinth = root->AddComponent<DailyStreakPlinth>();
  engine.Advance(0.1);
  EXPECT_TRUE(log.Contains("RewardItem cannot be null.")) << "the template's fault is told";
  EXPECT_EQ(manager->Plinth(), nullptr);
  // The manager is unlocked and has a day ready, so this value is the plinth's own: it was not
  // registered and no state has been passed on to it.
  EXPECT_EQ(plinth->CurrentState(), State::Disabled);
}

}  // namespace
}  // namespace ashvale
