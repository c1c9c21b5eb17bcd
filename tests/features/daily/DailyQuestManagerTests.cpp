// Vavu's daily quest over a small fixture sheet, a frozen device clock and a scripted random
// source: the camp entries that switch it on, the refresh after the period, the draw by level range
// and weight, the hand-over, the payout with its bonus roll, the dragon-power unlock, the save
// record, and sheets that cannot give a quest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ExcelTextDataObject.h"
#include "features/daily/DailyQuestManager.h"
#include "platform/engine/Resources.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_DailyQuest.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Row = std::vector<std::string>;
// The fixture clock counts Unix seconds, and the offsets in the tests are in seconds too. Only the
// save record uses another unit.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kNow = 1'800'000'000;

// Writes the rows in the text form the sheet loader reads, so the tests go through the real
// parser. Rows are numbered from 1, and an empty or absent cell is written as `e:1`, so a short
// row is filled up to ten columns.
std::shared_ptr<ExcelTextDataObject> QuestSheet(const std::vector<Row>& rows) {
  constexpr int kColumns = 10;
  std::string text = "Num Columns: " + std::to_string(kColumns) + "\n";
  for (int c = 0; c < kColumns; ++c) text += "Col" + std::to_string(c) + "\n";
  int number = 0;
  for (const Row& row : rows) {
    text += "ROW:" + std::to_string(++number) + "\n";
    for (int c = 0; c < kColumns; ++c) {
      const std::string cell = c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : "";
      text += cell.empty() ? "e:1\n" : "d:" + cell + "\n";
    }
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{"_Data_DailyQuests", text};
  const platform::TextAsset* texts[] = {&asset};
  EXPECT_TRUE(sheet->LoadFromTextAssets("_Data_DailyQuests", texts));
  return sheet;
}

// id, level range, weight, requested, count range, reward table, reward count, bonus chance, bonus table.
Row Quest(std::string id, std::string range = "0,100", std::string weight = "10", std::string count = "3") {
  // Tests change single cells by position afterwards, the requested id at index 3 and the bonus
  // chance at index 7, so the order of the cells must stay as it is.
  return {std::move(id), std::move(range), std::move(weight), "Flower", std::move(count), "Loot_Reward", "2", "0.25",
          "Loot_Bonus", "1"};
}

// The game as the quest sees it, recording what it was asked to do.
struct FakeGame {
  // Left null until a test sets it or Make() fills in the default sheet with q_a and q_b.
  std::shared_ptr<ExcelTextDataObject> sheet;
  std::map<std::string, std::vector<std::string>> drops = {{"Loot_Reward", {"Gem_1"}}, {"Loot_Bonus", {"Stone_1"}}};
  // Ids outside this set count as unknown objects, so a quest that asks for one or would reward
  // one is turned down.
  std::set<std::string> definitions = {"Flower", "Gem_1", "Stone_1"};
  std::int64_t now = kNow;
  std::int32_t levelsWon = 0;
  std::int32_t threshold = 10;
  // One count for whatever id is asked about. Handing items over does not lower it, so a test
  // changes it by hand.
  std::int32_t live = 0;
  bool ship = false;
  // Answers of the random source in order; when empty, the lowest value.
  std::deque<std::int32_t> rolls;
  // The bounds of each draw in order, with the upper one excluded, so a test can check what was
  // asked for as well as what came of it.
  std::vector<std::pair<std::int32_t, std::int32_t>> rollRanges;
  std::vector<std::string> events;  // "<id>:<step>"
  std::vector<std::string> calls;
  std::vector<DailyQuestPayout> payouts;
  std::function<void()> banner;
  // -1 means that no hand-over was asked for, which a count of 0 could not tell apart from an
  // empty one.
  std::int32_t handedOverCount = -1;
  std::function<void()> arrived;
  std::function<void()> handOverDone;

  // The callbacks hold the address of this object. Assigning `game = FakeGame{}` changes its
  // contents in place, so a manager made earlier still points at a live object and sees the new
  // state.
  DailyQuestServices Services() {
    DailyQuestServices s;
    s.sheet = [this](std::string_view) -> std::shared_ptr<const ExcelTextDataObject> { return sheet; };
    s.lootDrops = [this](const std::string& table) {
      const auto found = drops.find(table);
      return found == drops.end() ? std::vector<std::string>{} : found->second;
    };
    s.definitionExists = [this](const std::string& name) { return definitions.contains(name); };
    s.utcNow = [this] { return now; };
    s.refreshHours = [] { return 24; };
    s.levelsWon = [this] { return levelsWon; };
    s.randomInt = [this](std::int32_t min, std::int32_t maxExclusive) {
      rollRanges.emplace_back(min, maxExclusive);
      // Without a script the first eligible row, the lowest count and a bonus roll of 0 come out.
      // Scripted values are handed back without a check against the range, so a test must list
      // ones that fit.
      if (rolls.empty()) return min;
      const std::int32_t value = rolls.front();
      rolls.pop_front();
      return value;
    };
    s.dpThreshold = [this] { return threshold; };
    s.shipRegistered = [this] { return ship; };
    s.liveCountInCamp = [this](const std::string&) { return live; };
    s.spawnShip = [this] {
      calls.push_back("spawnShip");
      // From now on the ship counts as registered, so the next camp entry does not ask for a
      // second one.
      ship = true;
    };
    s.shopGenerate = [this] { calls.push_back("shopGenerate"); };
    s.shopReload = [this] { calls.push_back("shopReload"); };
    s.questEvent = [this](const std::string& id, const std::string& step) { events.push_back(id + ":" + step); };
    s.beaconFunnel = [this](const std::string& step) { events.push_back("vavu:" + step); };
    s.showUnlockBanner = [this](std::function<void()> post) {
      calls.push_back("banner");
      // The banner's follow-up is kept and not run, so a test can look at the state while the
      // banner is still up.
      banner = std::move(post);
    };
    s.showQuestDialog = [this] { calls.push_back("questDialog"); };
    s.showLockedDialog = [this] { calls.push_back("lockedDialog"); };
    s.removeQuestDialogFromQueue = [this] { calls.push_back("removeDialog"); };
    s.handOver = [this](const std::string&, std::int32_t count, std::function<void()> onArrived, std::function<void()> done) {
      // Neither callback runs by itself. The test calls `arrived` once for each item and
      // `handOverDone` at the end, which lets it check the steps in between.
      handedOverCount = count;
      arrived = std::move(onArrived);
      handOverDone = std::move(done);
    };
    s.payOut = [this](const DailyQuestPayout& payout) { payouts.push_back(payout); };
    s.saveCampAndPlayer = [this] { calls.push_back("save"); };
    return s;
  }
};

class DailyQuestTest : public ::testing::Test {
 protected:
  DailyQuestManager& Make() {
    if (!game.sheet) game.sheet = QuestSheet({Quest("q_a"), Quest("q_b")});
    // Replaces the manager of an earlier call, so references returned before must not be used any
    // more. A test that wants its own sheet has to set it before this.
    manager = std::make_unique<DailyQuestManager>(game.Services(), true);
    return *manager;
  }
  // A manager switched on by two camp entries, with its first quest open.
  DailyQuestManager& Running() {
    DailyQuestManager& quest = Make();
    quest.OnEnterCamp(true);
    quest.OnEnterCamp(true);
    // Drops what the two entries recorded, so a test sees only its own events and calls. The
    // recorded draws stay.
    game.events.clear();
    game.calls.clear();
    return quest;
  }
  // The whole record as text, so that a single comparison covers its saved fields.
  std::string Saved() const { return manager->GetSaveDataObject().Export().WriteToJson(); }

  // One capture for the whole test. A test that goes through several cases clears it between them.
  testing_support::LogCapture log;
  FakeGame game;
  // Declared after the fake game, so it is destroyed first, while the game its callbacks point to
  // still exists.
  std::unique_ptr<DailyQuestManager> manager;
};

TEST_F(DailyQuestTest, TheFirstCampEntryOnlyCountsAndTheSecondSwitchesOnWithTheShipAndAQuest) {
  DailyQuestManager& quest = Make();
  quest.OnEnterCamp(true);
  EXPECT_FALSE(quest.IsEnabled());
  EXPECT_FALSE(quest.HasQuest());
  EXPECT_EQ(game.calls, (std::vector<std::string>{"shopReload"})) << "the first entry only keeps the shop's stock";
  EXPECT_TRUE(game.events.empty());

  game.calls.clear();
  quest.OnEnterCamp(true);
  EXPECT_TRUE(quest.IsEnabled());
  ASSERT_TRUE(quest.HasQuest());
  EXPECT_EQ(game.calls, (std::vector<std::string>{"spawnShip", "shopGenerate"}));
  // No rolls are scripted, so the draw gives 0 and picks the first row, q_a.
  EXPECT_EQ(game.events, (std::vector<std::string>{"q_a:visible"}));
  EXPECT_EQ(quest.quest().lastRefreshTime, kNow);

  // The ship stands now; a third entry before the refresh keeps the quest and reloads the stock.
  game.calls.clear();
  game.events.clear();
  game.now += kHour;
  quest.OnEnterCamp(false);
  EXPECT_EQ(quest.quest().activeQuestInfo->questId, "q_a");
  EXPECT_EQ(game.calls, (std::vector<std::string>{"shopReload"}));
  EXPECT_TRUE(game.events.empty()) << "\"visible\" is sent once";
  EXPECT_EQ(quest.quest().numOfTimesPlayerEnteredCamp, 3);
}

TEST_F(DailyQuestTest, AQuestIsReplacedOnlyStrictlyAfterTheRefreshPeriodOnTheDeviceClock) {
  struct Case {
    const char* name;
    std::int64_t offset;
    bool replaced;
  };
  const Case cases[] = {
      {"one hour later", kHour, false},
      {"exactly 24 h later", 24 * kHour, false},
      {"one second past 24 h", 24 * kHour + 1, true},
      {"a clock set back a day", -24 * kHour, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each case puts the clock back to kNow before Running() opens the quest.
    // Otherwise the offset of one case would carry over into the next.
    game = FakeGame{};
    DailyQuestManager& quest = Running();
    game.now = kNow + c.offset;
    quest.OnEnterCamp(false);
    ASSERT_TRUE(quest.HasQuest());
    if (c.replaced) {
      // An exact match: the old quest times out, and the new one does not report itself visible
      // during this entry.
      EXPECT_EQ(game.events, (std::vector<std::string>{"q_a:time_out"}));
      EXPECT_EQ(quest.quest().activeQuestInfo->questId, "q_b") << "no repeat while there is a choice";
      EXPECT_EQ(quest.quest().previousQuestId, "q_a");
      EXPECT_EQ(quest.quest().lastRefreshTime, game.now);
      EXPECT_EQ(game.calls, (std::vector<std::string>{"shopGenerate"}));
    } else {
      EXPECT_TRUE(game.events.empty());
      EXPECT_EQ(quest.quest().activeQuestInfo->questId, "q_a");
      EXPECT_EQ(quest.quest().lastRefreshTime, kNow);
      EXPECT_EQ(game.calls, (std::vector<std::string>{"shopReload"}));
    }
  }
}

TEST_F(DailyQuestTest, TheTimeRemainingCountsDownAndReadsAsNothingLeftOnAClockSetBack) {
  DailyQuestManager& quest = Running();
  game.now = kNow + 2 * kHour;
  // 24 hours less the 2 that have passed. The value is in seconds and goes below zero once the
  // period is over, as the next check shows with -1 hour.
  EXPECT_EQ(quest.GetTimeRemaining(), 22 * kHour);
  game.now = kNow + 25 * kHour;
  EXPECT_EQ(quest.GetTimeRemaining(), -kHour);
  game.now = kNow - kHour;
  // Plain subtraction would give 24 - (-1) = 25 hours, more than a whole period. The lowest value
  // marks the broken clock instead, so callers must not take a very negative time to mean that a
  // refresh is due.
  EXPECT_EQ(quest.GetTimeRemaining(), std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(quest.IsRefreshDue()) << "a clock set back never refreshes early";
}

TEST_F(DailyQuestTest, TheLevelRangeIsHalfOpenAndASingleNumberMatchesNothing) {
  struct Case {
    const char* range;
    std::int32_t levelsWon;
    bool eligible;
  };
  // "5,10" covers 5 to 9 levels won. A single number has no upper end and does not stand for
  // exactly that level, so \"5\" with 5 won still falls back to the first row.
  const Case cases[] = {{"5,10", 5, true}, {"5,10", 9, true}, {"5,10", 10, false}, {"5,10", 4, false},
                        {"5", 5, false},   {"", 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " with " + std::to_string(c.levelsWon) + " won");
    game = FakeGame{};
    // The first row is the fallback when nothing is eligible; it never matches on its own.
    game.sheet = QuestSheet({Quest("fallback", "1000,1001"), Quest("tested", c.range)});
    game.levelsWon = c.levelsWon;
    DailyQuestManager& quest = Make();
    // Draws directly, without camp entries, because only the choice of the row matters here.
    ASSERT_NE(quest.ChooseNewQuest(), nullptr);
    EXPECT_EQ(quest.quest().activeQuestInfo->questId, c.eligible ? "tested" : "fallback");
  }
}

TEST_F(DailyQuestTest, TheDrawWalksTheWeightsAndRepeatsOnlyWithoutAChoice) {
  // No levels are won, so the row from 50 up is out and the others make a range of 1 + 3 = 4. Were
  // the late row counted, the range would be 9.
  game.sheet = QuestSheet({Quest("light", "0,100", "1"), Quest("heavy", "0,100", "3"), Quest("late", "50,100", "5")});
  // A roll of 0 takes the first row; 1 to 3 the second (weight 3); the third row is out of range.
  for (const auto& [roll, expected] : std::vector<std::pair<int, std::string>>{{0, "light"}, {1, "heavy"}, {3, "heavy"}}) {
    game.rolls = {roll};
    // A new manager for each roll has no previous quest. With a reused one the last row would be
    // left out of the draw and the range would no longer be 4.
    manager = std::make_unique<DailyQuestManager>(game.Services(), true);
    ASSERT_NE(manager->ChooseNewQuest(), nullptr);
    EXPECT_EQ(manager->quest().activeQuestInfo->questId, expected) << "roll " << roll;
    EXPECT_EQ(game.rollRanges.front(), std::make_pair(0, 4)) << "the weights of the eligible rows sum to 4";
    // Emptied so that front() is the row draw of the next manager. The later draws of the same
    // choice also land in this list.
    game.rollRanges.clear();
  }

  // With only one eligible row the same quest comes again.
  game.sheet = QuestSheet({Quest("only")});
  manager = std::make_unique<DailyQuestManager>(game.Services(), true);
  ASSERT_NE(manager->ChooseNewQuest(), nullptr);
  // The first call leaves \"only\" as the active quest. The second has no other row to go to, so
  // it becomes both the previous and the active one.
  ASSERT_NE(manager->ChooseNewQuest(), nullptr);
  EXPECT_EQ(manager->quest().activeQuestInfo->questId, "only");
  EXPECT_EQ(manager->quest().previousQuestId, "only");
}

TEST_F(DailyQuestTest, TheRequestedCountIsDrawnWithBothEndsIncluded) {
  game.sheet = QuestSheet({Quest("q", "0,100", "10", "3,5")});
  for (const std::int32_t drawn : {3, 4, 5}) {
    // The draws follow one fixed order, so a new draw placed before the count would shift the
    // script and break the index used below.
    game.rolls = {0, 0, drawn};  // row, text key, count
    game.rollRanges.clear();
    manager = std::make_unique<DailyQuestManager>(game.Services(), true);
    ASSERT_NE(manager->ChooseNewQuest(), nullptr);
    EXPECT_EQ(manager->GetRequestItemCount(), drawn);
    ASSERT_GE(game.rollRanges.size(), 3u);
    EXPECT_EQ(game.rollRanges[2], std::make_pair(3, 6)) << "3 to 5, both included";
  }
  EXPECT_EQ(manager->GetRewardItemCount(), 2);
  // Each loot table of the fake game has a single drop, so the rewarded ids are certain whatever
  // is rolled.
  EXPECT_EQ(manager->quest().activeQuestInfo->rewardedItemId, "Gem_1");
  EXPECT_EQ(manager->quest().activeQuestInfo->bonusItemId, "Stone_1");
  // The sheet's share of 0.25 is given out as whole percent.
  EXPECT_EQ(manager->GetBonusChance(), 25);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // ending, which depends on the drawn text key, open.
  EXPECT_EQ(manager->GetQuestText().rfind("Script/Daily_Quest_Giver_Intro_", 0), 0u);
}

TEST_F(DailyQuestTest, TheBonusIsWonByItsShareOfAHundredRolls) {
  struct Case {
    const char* chance;
    int wins;
  };
  // 0.07 × 100 is a hair above 7 in single precision: it must not win an eighth roll.
  const Case cases[] = {{"0.25", 25}, {"0", 0}, {"1", 100}, {"0.07", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    game = FakeGame{};
    Row row = Quest("q", "0,100", "10", "1");
    row[7] = c.chance;
    game.sheet = QuestSheet({row});
    // One item asked for and one on the board, so a single arrival completes the quest in each
    // round.
    game.live = 1;
    DailyQuestManager& quest = Make();
    int wins = 0;
    // Goes through each value from 0 to 99 once, so the wins are an exact count and not a sample:
    // a chance of 0.25 must win for 25 of the 100 values.
    for (int roll = 0; roll < 100; ++roll) {
      ASSERT_NE(quest.ChooseNewQuest(), nullptr);
      quest.CollectAvailableItemsFromCamp();
      game.arrived();
      ASSERT_TRUE(quest.IsCompleted());
      // Scripted only now, because choosing the quest draws as well and would have used up the
      // value meant for the bonus.
      game.rolls = {roll};
      game.payouts.clear();
      quest.CompleteQuest();
      ASSERT_EQ(game.payouts.size(), 1u);
      if (game.payouts.front().bonusWon) ++wins;
    }
    EXPECT_EQ(wins, c.wins);
  }
}

TEST_F(DailyQuestTest, HandingOverMovesOnlyWhatIsStillNeededAndCountsEachArrivalOnce) {
  game.sheet = QuestSheet({Quest("q", "0,100", "10", "4")});
  game.threshold = 0;
  DailyQuestManager& quest = Running();
  // With a threshold of 0 this unlocks the feature, so the buttons below are judged on the items
  // alone.
  quest.OnCampLoaded(0, nullptr);
  // Seven live objects on the board (the dead ones are not in the count), four needed.
  game.live = 7;
  // The smaller of the 7 on the board and the 4 still needed.
  EXPECT_EQ(quest.GetCountOfRequestedItemAvailableInCamp(), 4);
  EXPECT_TRUE(quest.ShouldShowCollectItemsButton());
  quest.CollectAvailableItemsFromCamp();
  EXPECT_EQ(game.handedOverCount, 4);
  EXPECT_EQ(game.calls.front(), "removeDialog");
  // Two arrivals more than were asked for: the count stops at 4, so late callbacks cannot push a
  // quest past its goal.
  for (int i = 0; i < 6; ++i) game.arrived();
  EXPECT_EQ(quest.GetCollectedItemCount(), 4) << "arrivals past the requested count add nothing";
  EXPECT_TRUE(quest.IsCompleted());
  EXPECT_FALSE(quest.ShouldShowCollectItemsButton());
  EXPECT_TRUE(quest.ShouldShowCompleteQuestButton());
  // The save waits for the end of the whole hand-over and is not made at each arrival.
  game.handOverDone();
  EXPECT_EQ(game.calls.back(), "save");

  // Nothing on the board: no hand-over.
  game = FakeGame{};
  game.sheet = QuestSheet({Quest("q", "0,100", "10", "4")});
  DailyQuestManager& empty = Running();
  // The new fake game has no live objects, so the request is dropped before it reaches the
  // hand-over service and its count stays at -1.
  empty.CollectAvailableItemsFromCamp();
  EXPECT_EQ(game.handedOverCount, -1);
  EXPECT_FALSE(empty.ShouldShowCollectItemsButton());
}

TEST_F(DailyQuestTest, CollectingPaysOnceClosesTheQuestAndWaitsForTheNextRefresh) {
  game.sheet = QuestSheet({Quest("q_a", "0,100", "10", "1"), Quest("q_b", "0,100", "10", "1")});
  DailyQuestManager& quest = Running();
  // Nothing has been handed over yet, so completing has to do nothing and leave the quest open.
  quest.CompleteQuest();
  EXPECT_TRUE(game.payouts.empty()) << "not completed yet";
  game.live = 1;
  quest.CollectAvailableItemsFromCamp();
  game.arrived();
  // With a chance of 25 in a hundred the highest roll loses, so the payout holds the plain reward
  // without the bonus.
  game.rolls = {99};
  quest.CompleteQuest();
  ASSERT_EQ(game.payouts.size(), 1u);
  EXPECT_EQ(game.payouts.front().rewardedItemId, "Gem_1");
  EXPECT_EQ(game.payouts.front().rewardItemCount, 2);
  EXPECT_FALSE(game.payouts.front().bonusWon);
  EXPECT_FALSE(quest.HasQuest());
  EXPECT_EQ(quest.GetNumOfHelp(), 1);
  // The collected quest is remembered as the previous one, which is why the draw after the refresh
  // gives q_b although the roll of 0 would take the first row.
  EXPECT_EQ(quest.quest().previousQuestId, "q_a");
  EXPECT_EQ(game.events.back(), "q_a:collect");
  quest.CompleteQuest();
  EXPECT_EQ(game.payouts.size(), 1u) << "a closed quest pays nothing again";

  // The next entries before the refresh bring no quest; the first one after it does.
  game.now += 23 * kHour;
  quest.OnEnterCamp(false);
  EXPECT_FALSE(quest.HasQuest());
  // The period runs from the refresh that opened the first quest at kNow, not from the collection,
  // so finishing early does not bring the next quest sooner.
  game.now = kNow + 24 * kHour + 1;
  quest.OnEnterCamp(false);
  ASSERT_TRUE(quest.HasQuest());
  EXPECT_EQ(quest.quest().activeQuestInfo->questId, "q_b");
}

TEST_F(DailyQuestTest, DragonPowerUnlocksOnceWithItsBannerAndThePostUnlockActionAfterIt) {
  DailyQuestManager& quest = Running();
  int posts = 0;
  const auto post = [&posts] { ++posts; };
  // One below the threshold of 10. The action must run even though nothing unlocks, or whatever
  // waits for it would never continue.
  quest.OnDragonPowerChanged(9, post);
  EXPECT_FALSE(quest.IsUnlockedByDP());
  EXPECT_EQ(posts, 1) << "nothing unlocks: the action runs at once";
  quest.OnTap();
  EXPECT_EQ(game.calls, (std::vector<std::string>{"lockedDialog"}));
  EXPECT_EQ(game.events.back(), "vavu:locked");

  // Reaching the threshold exactly is enough.
  quest.OnDragonPowerChanged(10, post);
  EXPECT_TRUE(quest.IsUnlockedByDP());
  EXPECT_EQ(posts, 1) << "the action waits for the banner";
  EXPECT_EQ(game.events.back(), "vavu:unlocked");
  ASSERT_TRUE(game.banner);
  game.banner();
  EXPECT_EQ(posts, 2);

  // Far below the threshold again. With no banner to wait for, the action runs at once, as it did
  // before the unlock.
  quest.OnDragonPowerChanged(3, post);
  EXPECT_TRUE(quest.IsUnlockedByDP()) << "the unlock never reverts";
  EXPECT_EQ(posts, 3);
  game.calls.clear();
  quest.OnTap();
  EXPECT_EQ(game.calls, (std::vector<std::string>{"questDialog"}));
  EXPECT_EQ(game.events.back(), "vavu:click");

  // A threshold of 0 unlocks without a banner.
  game = FakeGame{};
  game.threshold = 0;
  DailyQuestManager& open = Make();
  // Unlocks as the camp loads, so the action passed in runs straight away and takes the count from
  // 3 to 4.
  open.OnCampLoaded(0, post);
  EXPECT_TRUE(open.IsUnlockedByDP());
  EXPECT_EQ(posts, 4);
  EXPECT_TRUE(game.calls.empty());
}

TEST_F(DailyQuestTest, TheSaveRecordRoundTripsWithItsFileTimeAndLoadsOlderFilesUnlocked) {
  DailyQuestManager& quest = Running();
  game.live = 2;
  quest.OnQuestPopupOpen();
  quest.CollectAvailableItemsFromCamp();
  // One of the three requested items has arrived, so the record has progress that is neither zero
  // nor complete to carry over.
  game.arrived();
  const SaveData_DailyQuest record = quest.GetSaveDataObject();
  EXPECT_TRUE(record.hasActiveQuest);
  // File time counts steps of 100 nanoseconds from the year 1601, so the Unix seconds are
  // multiplied by 10,000,000 and moved by the offset between the two starting points.
  EXPECT_EQ(record.lastRefreshTime, DailyQuestManager::k_FileTimeOfUnixEpoch + kNow * 10'000'000);
  const SaveData_DailyQuest reread(record.Export());
  const DailyQuestManager loaded(game.Services(), reread);
  // The text form compares the whole state at once and names the differing value when it fails.
  EXPECT_EQ(loaded.quest().ToString(), quest.quest().ToString());
  EXPECT_EQ(loaded.GetCollectedItemCount(), 1);

  // A fresh record counts as never refreshed; one without the unlock key is unlocked.
  SaveData_DailyQuest fresh;
  fresh.hasFeature = false;
  nlohmann::json form = nlohmann::json::parse(fresh.Export().WriteToJson());
  // The record's JSON is keyed by the number of each field. Checking that exactly one entry went
  // away proves that the key had been written, so the load below really meets a record without it.
  ASSERT_EQ(form.erase(std::to_string(SyncData_DailyQuest::HasDPUnlocked)), 1u) << form.dump();
  const DailyQuestManager older(game.Services(), SaveData_DailyQuest(QVSyncObject(form.dump())));
  EXPECT_TRUE(older.IsUnlockedByDP());
  EXPECT_TRUE(older.quest().hasFeature) << "a loaded record always has the feature";
  EXPECT_TRUE(older.IsRefreshDue());
  // The counterpart: a new game starts locked, so the unlocked state above comes from loading the
  // older record and is not the general default.
  const DailyQuestManager brandNew(game.Services(), true);
  EXPECT_FALSE(brandNew.IsUnlockedByDP());
}

TEST_F(DailyQuestTest, ASheetThatGivesNoQuestIsReportedAndChangesNothing) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::function<void(FakeGame&)> tweak;
    const char* error;
  };
  Row unknown = Quest("q");
  // Everything else in the row is valid, so the error can only come from the requested id.
  unknown[3] = "Nothing_Like_It";
  const Case cases[] = {
      {"no rows", {}, nullptr, "has no quest rows"},
      {"weights summing to 0", {Quest("q", "0,100", "0")}, nullptr, "the weights sum to 0"},
      {"a reward table with no drop", {Quest("q")}, [](FakeGame& g) { g.drops.erase("Loot_Reward"); }, "drops no known object"},
      {"an unknown requested id", {unknown}, nullptr, "names no object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game = FakeGame{};
    game.sheet = QuestSheet(c.rows);
    if (c.tweak) c.tweak(game);
    // The capture lasts for the whole test, so without this an error of an earlier case could
    // satisfy the count below.
    log.Clear();
    DailyQuestManager& quest = Make();
    quest.OnEnterCamp(true);
    // Taken between the entries: the first one only counts, and the second is the one that tries
    // to switch the feature on and draw.
    const std::string before = Saved();
    quest.OnEnterCamp(true);
    EXPECT_FALSE(quest.HasQuest());
    EXPECT_FALSE(quest.IsEnabled()) << "the feature waits for a sheet that gives a quest";
    EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "spawnShip"), 0);
    EXPECT_TRUE(game.events.empty());
    EXPECT_GE(log.Count(c.error), 1) << testing::PrintToString(log.Errors());
    // Only the entry count moved.
    SaveData_DailyQuest expected{QVSyncObject(before)};
    // Comparing whole records also catches quieter changes, such as a refresh time stamped by a
    // failed draw, which would hold back the next try for a full period.
    expected.numOfTimesPlayerEnteredCamp += 1;
    EXPECT_EQ(Saved(), expected.Export().WriteToJson());
  }
}

}  // namespace
}  // namespace ashvale
