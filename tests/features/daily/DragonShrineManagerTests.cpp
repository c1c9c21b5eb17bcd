/*
 * Checks the shrine's configuration parser and its manager in memory, with no store, clock, wallet
 * or network behind them. The fixture's Services() gives the manager callbacks that read fixture
 * fields and record into others, so a test sets a field such as entry, now or draw, calls the
 * manager, then reads the recorders. Start() runs the order the manager needs, construction,
 * Init(), then OnLoad(), and afterwards clears some recorders so that a test counts from zero.
 * Tests that check the start itself run those steps by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/ExcelTextDataObject.h"
#include "features/daily/DragonShrineData.h"
#include "features/daily/DragonShrineManager.h"
#include "support/LogCapture.h"

namespace {

using namespace ashvale;
using Json = nlohmann::ordered_json;

// The clock counts in seconds: the tests below add 5 for a short wait and 86400 for a day.
constexpr std::int64_t kStart = 1'700'000'000;

// Six tiers of nine rewards at 10, 20, ... 90 wishes; reward i of tier t is "T<t>_R<i>" with amount
// i + 1. Each tier rolls the bonuses of level t + 1 and needs (t * 100) dragon power.
Json Tiers() {
  // For example, tier 2's reward 4 is "T2_R4", amount 5, at 50 wishes. The names tell both tier
  // and index, so a test can see which list a reward came from.
  Json tiers = Json::array();
  for (int t = 0; t < 6; ++t) {
    Json rewards = Json::array();
    for (int i = 0; i < 9; ++i)
      rewards.push_back({{"Name", "T" + std::to_string(t) + "_R" + std::to_string(i)}, {"Amount", i + 1},
                         {"UnlockThresholds", 10 * (i + 1)}});
    tiers.push_back({{"RewardData", rewards}, {"RewardTierBonusLevel", t + 1}, {"RewardTierRequiredDp", t * 100}});
  }
  return tiers;
}

// Level 1 has "First" (only a first pick) and "Other" (only later picks), 2 to 4 copies each.
Json Bonuses() {
  // The zero weights make the pick certain whatever number is drawn: a first pick at level 1 can
  // give nothing but "First", a later one nothing but "Other". Levels 3 and up have no bonus at
  // all.
  return Json::array({
      {{"Prefab", "First"}, {"FirstPickWeight", 5}, {"OtherPickWeight", 0}, {"MinDrop", 2}, {"MaxDrop", 4}, {"Level", 1}},
      {{"Prefab", "Other"}, {"FirstPickWeight", 0}, {"OtherPickWeight", 5}, {"MinDrop", 2}, {"MaxDrop", 4}, {"Level", 1}},
      {{"Prefab", "Level2"}, {"FirstPickWeight", 1}, {"OtherPickWeight", 1}, {"MinDrop", 1}, {"MaxDrop", 1}, {"Level", 2}},
  });
}

// The store's entry as it comes: the JSON pieces as text.
Json Entry() {
  // The nested pieces are dumped to strings here, so a test that wants another tier or resource
  // must build that piece again and replace the whole text; it can't reach into it through the
  // entry.
  return Json{{"enabled", true},
              {"rewards", Json{{"TierData", Tiers()}}.dump()},
              {"completion_bonus", Json{{"BonusData", Bonuses()}}.dump()},
              {"external_resources",
               Json{{"ProductionServerUrl", "https://art.example/"}, {"Teaser", "shrine.png"}}.dump()},
              {"chest_price", 120}};
}

// GoogleTest builds a new fixture for each test, so the fields below start from their defaults
// every time; within one test they carry over from one manager to the next.
class DragonShrineTest : public ::testing::Test {
 protected:
  // The callbacks hold the fixture's pointer and read its fields when called, so a change to now
  // or dragonPower reaches a manager that already exists. A manager must not outlive the fixture.
  DragonShrineServices Services() {
    DragonShrineServices s;
    s.kvData = [this] { return entry; };
    s.now = [this] { return now; };
    // A key that was never set is inserted by operator[] and reads as false.
    s.preference = [this](std::string_view key) { return preferences[std::string(key)]; };
    s.setPreference = [this](std::string_view key, bool value) { preferences[std::string(key)] = value; };
    s.savePlayerData = [this] { ++playerSaves; };
    s.campDragonPower = [this] { return dragonPower; };
    s.raiseEvent = [this](SystemEventType type) { events.push_back(type); };
    s.funnel = [this](const std::map<std::string, std::string>& fields) { funnels.push_back(fields); };
    s.recordException = [this](const std::string& name, const std::string&) { exceptions.push_back(name); };
    // The draw is a fixed fraction of the bound: with a total weight of 5, the default 0.5 gives
    // 2.5 and 0.99 gives 4.95.
    s.randomBelow = [this](float bound) { return bound * draw; };
    // Keeps the bounds asked for and answers with the upper one, so a bonus of 2 to 4 copies
    // always comes as 4.
    s.randomRange = [this](std::int32_t low, std::int32_t high) {
      ranges.emplace_back(low, high);
      return high;
    };
    // The sheet holds nothing but the name it was asked for. The parser below copies that name
    // into the egg's Type, which lets a test see which sheet was looked up.
    s.sheet = [](std::string_view name) {
      auto sheet = std::make_shared<ExcelTextDataObject>();
      sheet->Name = std::string(name);
      return std::shared_ptr<const ExcelTextDataObject>(sheet);
    };
    s.parseEggContent = [](const ExcelTextDataObject& sheet) {
      QVEggBankExperiment::EggContentMap map;
      map[QVEggBankExperiment::EggContentSlot::Decision1].push_back({sheet.Name, 0, 1.0f});
      return map;
    };
    // The attempt is recorded before the answer, so a refused purchase also leaves its contents in
    // bought.
    s.buyChest = [this](const DragonShrineChestContents& contents, std::int32_t price) {
      bought.push_back(contents);
      prices.push_back(price);
      return chestCanBeBought;
    };
    s.saveBoughtChest = [this] { ++chestSaves; };
    // Only the address is kept; the completion callback is never called, so no picture arrives in
    // these tests.
    s.fetchImage = [this](const std::string& url, auto) { fetched.push_back(url); };
    return s;
  }

  // A manager after the start: configuration read, player data loaded.
  std::unique_ptr<DragonShrineManager> Start(std::optional<QVSyncObject> saved = SaveData_DragonShrine().Export()) {
    // The default argument is the export of a fresh record, a player who has a save but no shrine
    // progress yet.
    auto manager = std::make_unique<DragonShrineManager>(Services());
    manager->Init();
    manager->OnLoad(saved);
    // Loading a fresh record fills its reward lists and saves, which would otherwise count against
    // the test. The recorders not cleared here, such as bought, prices, ranges, exceptions,
    // fetched and chestSaves, keep growing over several starts in one test.
    playerSaves = 0;
    funnels.clear();
    events.clear();
    return manager;
  }

  // Empty stands for a store without shrine data. The manager reads the entry in Init(), so a
  // change takes effect at the next start.
  std::optional<Json> entry = Entry();
  std::int64_t now = kStart;
  std::map<std::string, bool> preferences;
  // Saves of the player data and saves of a bought chest are counted apart, so a test can tell
  // that a purchase went through the second path alone.
  int playerSaves = 0;
  int chestSaves = 0;
  std::int32_t dragonPower = 0;
  // The share of the bound that randomBelow returns, from 0 up to but not including 1.
  float draw = 0.5f;
  bool chestCanBeBought = true;
  std::vector<SystemEventType> events;
  std::vector<std::map<std::string, std::string>> funnels;
  std::vector<std::string> exceptions;
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  std::vector<DragonShrineChestContents> bought;
  std::vector<std::int32_t> prices;
  std::vector<std::string> fetched;
};

// Reduces each funnel event to its step name, in the order sent. A missing "type" makes at()
// throw, which fails the test.
std::vector<std::string> Steps(const std::vector<std::map<std::string, std::string>>& funnels) {
  std::vector<std::string> steps;
  for (const auto& fields : funnels) steps.push_back(fields.at("type"));
  return steps;
}

TEST(DragonShrineData, TheLevelCountsTheUnlockedRewardsAmongAllButTheLast) {
  std::vector<DragonShrineRewardData> track;
  for (int i = 1; i <= 9; ++i) track.push_back({"R", 1, 10 * i});
  struct Case {
    std::int32_t wishes;
    DragonShrineRewardProgress expected;
  };
  // The expected numbers are the level, the wishes between two thresholds and the wishes gathered
  // since the last one. At 25 wishes the thresholds 10 and 20 are passed, giving level 2 with 5 of
  // 10. From 80 on the level stays at 8 with a full 10 of 10, since the ninth reward doesn't count
  // as a level.
  const Case cases[] = {
      {0, {0, 10, 0}},  {9, {0, 10, 9}},   {10, {1, 10, 0}},  {25, {2, 10, 5}},  {75, {7, 10, 5}},
      {79, {7, 10, 9}}, {80, {8, 10, 10}}, {85, {8, 10, 10}}, {90, {8, 10, 10}}, {5000, {8, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wishes);
    const auto progress = DragonShrineData::Progress(track, c.wishes);
    ASSERT_TRUE(progress);
    EXPECT_EQ(*progress, c.expected);
  }
  EXPECT_FALSE(DragonShrineData::Progress({{"R", 1, 10}}, 50)) << "a track of one reward has no level";
}

TEST(DragonShrineData, TheKeysAreReadWithoutRegardToCaseAsTextOrAsObjects) {
  // The rewards come as an object and the bonuses as text, the switch and the price as strings:
  // each form must give the same typed values as the store's usual one.
  Json entry{{"Enabled", "true"},
             {"REWARDS", Json{{"tierdata", Tiers()}}},
             {"Completion_Bonus", Json{{"bonusdata", Bonuses()}}.dump()},
             {"Chest_Price", "75"}};
  const auto imported = DragonShrineData::Import(entry);
  EXPECT_TRUE(imported.problems.empty());
  EXPECT_TRUE(imported.data.IsFeatureEnabled);
  ASSERT_TRUE(imported.data.Rewards && imported.data.Rewards->TierData);
  EXPECT_EQ(imported.data.Rewards->TierData->size(), 6u);
  EXPECT_EQ((*imported.data.Rewards->TierData)[2].RewardData[4].Name, "T2_R4");
  ASSERT_TRUE(imported.data.CompletionBonuses && imported.data.CompletionBonuses->BonusData);
  EXPECT_EQ((*imported.data.CompletionBonuses->BonusData)[0].MaxDrop, 4);
  EXPECT_EQ(imported.data.ChestPrice, 75);
  // A missing piece leaves its field empty and is not a problem; the problem list above stayed
  // empty without it.
  EXPECT_FALSE(imported.data.ExternalResources);

  // Text that doesn't parse empties that one piece and adds one problem instead of throwing. The
  // absent bonus and price add none, so the count is exactly 1.
  const auto broken = DragonShrineData::Import(Json{{"enabled", true}, {"rewards", "{not json"}});
  EXPECT_FALSE(broken.data.Rewards);
  EXPECT_EQ(broken.problems.size(), 1u);
}

TEST_F(DragonShrineTest, ThePriceIs250WithoutAConfigurationAnd0WithoutItsKey) {
  // Init() is not called, so this manager has read no configuration.
  DragonShrineManager none(Services());
  EXPECT_EQ(none.DragonShrineChestPrice(), 250);

  entry->erase("chest_price");
  auto manager = Start();
  EXPECT_EQ(manager->DragonShrineChestPrice(), 0);
}

TEST_F(DragonShrineTest, WithoutStoreDataTheStartLogsAndKeepsTheFeatureOff) {
  entry.reset();
  // The capture has to stand before Start(), because the message is logged during it.
  testing_support::LogCapture log;
  auto manager = Start();
  EXPECT_TRUE(log.Contains("Could not initialize Dragon Shrine! No KVStore Data"));
  EXPECT_FALSE(manager->DragonShrineFeatureEnabled());
}

TEST_F(DragonShrineTest, AnUnusableConfigurationLeavesTheFeatureOffAndTheStoredRecordAsItWas) {
  // Alters the reward list of the first tier and dumps the tiers again, leaving the rest of the
  // entry valid, so that each case fails for one reason.
  const auto withTier0 = [](auto change) {
    Json tiers = Tiers();
    change(tiers[0]["RewardData"]);
    Json e = Entry();
    e["rewards"] = Json{{"TierData", tiers}}.dump();
    return e;
  };
  struct Case {
    const char* name;
    Json entry;
  };
  Json disabled = Entry();
  disabled["enabled"] = false;
  Json noBonus = Entry();
  noBonus.erase("completion_bonus");
  // A track needs exactly nine rewards in the good entry's shape, and thresholds that don't fall:
  // reward 5 drops from 60 to 5 here, below the 50 of reward 4.
  const Case cases[] = {
      {"disabled", disabled},
      {"no completion bonus", noBonus},
      {"eight rewards", withTier0([](Json& rewards) { rewards.erase(rewards.size() - 1); })},
      {"a falling threshold", withTier0([](Json& rewards) { rewards[5]["UnlockThresholds"] = 5; })},
  };
  // Values unlike a fresh record's, so handing back a default record on save would show.
  SaveData_DragonShrine stored;
  stored.m_progress = 42;
  stored.m_dragonShrineTier = 3;
  stored.m_numberOfChestsUnlocked = 4;
  stored.m_currentRewardList = EventRewardList{{"Kept", 2}};
  const QVSyncObject storedObject = stored.Export();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry = c.entry;
    auto manager = Start(storedObject);
    EXPECT_FALSE(manager->DragonShrineFeatureEnabled());
    EXPECT_EQ(manager->WishCount(), 0) << "a fresh record in use";
    EXPECT_EQ(playerSaves, 0);
    // The stored record is kept aside while the feature is off. Saving the fresh one in its place
    // would wipe the player's 42 wishes, tier and chest count.
    EXPECT_EQ(manager->OnSave(), storedObject) << "the player's record goes back unchanged";
    EXPECT_FALSE(manager->RewardDragonShrineChest());
    EXPECT_TRUE(bought.empty());
    manager->SendFunnelEvent("open", 0);
    EXPECT_TRUE(funnels.empty());
    // Start() doesn't clear the exceptions, so from the second case on the list also holds earlier
    // ones and the last entry is the one to read.
    ASSERT_FALSE(exceptions.empty());
    EXPECT_EQ(exceptions.back(), "Dragon shrine feature is disabled but shrine analytics event called");
  }
}

TEST_F(DragonShrineTest, TheLoadFillsMissingListsFromThisTierAndTheNextAndSavesAtOnce) {
  // Built by hand instead of through Start(), which would reset the very save count this test
  // checks.
  auto manager = std::make_unique<DragonShrineManager>(Services());
  manager->Init();
  manager->OnLoad(SaveData_DragonShrine().Export());
  EXPECT_TRUE(manager->DragonShrineFeatureEnabled());
  EXPECT_EQ(playerSaves, 1);
  ASSERT_TRUE(manager->CurrentRewardList() && manager->PreviewRewardList());
  ASSERT_EQ(manager->CurrentRewardList()->size(), 9u);
  // A fresh record is at tier 0, so the current list comes from tier 0 and the preview from tier
  // 1, each entry a name with its amount.
  EXPECT_EQ((*manager->CurrentRewardList())[0], (std::pair<std::optional<std::string>, std::int32_t>{"T0_R0", 1}));
  EXPECT_EQ((*manager->PreviewRewardList())[8], (std::pair<std::optional<std::string>, std::int32_t>{"T1_R8", 9}));
  // Both lists travel with the saved record.
  const SaveData_DragonShrine saved(manager->OnSave());
  EXPECT_EQ(saved.m_currentRewardList, manager->CurrentRewardList());
  EXPECT_EQ(saved.m_previewRewardList, manager->PreviewRewardList());
  EXPECT_EQ(fetched, std::vector<std::string>{"https://art.example/shrine.png"});
}

TEST_F(DragonShrineTest, ThePromoArtComesOnlyOverHttpsOrFromTheLoopbackHost) {
  struct Case {
    const char* base;
    bool fetched;
  };
  const Case cases[] = {{"https://art.example/", true},
                        {"http://127.0.0.1:8080/pictures/", true},
                        {"http://localhost:9/", true},
                        {"http://art.example/", false},
                        {"file:///etc/", false},
                        {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    // Start() leaves fetched alone, so it is emptied here; the entry is then rebuilt so that
    // nothing of the previous case remains.
    fetched.clear();
    entry = Entry();
    (*entry)["external_resources"] = Json{{"ProductionServerUrl", c.base}, {"Teaser", "shrine.png"}}.dump();
    // The picture is requested during the start itself, so the returned manager can be dropped at
    // once.
    Start();
    EXPECT_EQ(fetched.size(), c.fetched ? 1u : 0u);
  }
}

TEST_F(DragonShrineTest, TheTimerStartsOnceWhenTheNinthThresholdIsReached) {
  auto manager = Start();
  // 85 wishes pass the eighth threshold at 80 but not the ninth at 90. The level is already at its
  // highest, 8, and the timer must still stand still, so the timer can't be driven by the level.
  manager->SetWishProgress(85);
  EXPECT_EQ(manager->GetCurrentDragonShrineProgress()->Level, 8);
  EXPECT_FALSE(manager->SaveData().m_chestExpiring);
  EXPECT_FALSE(manager->ShowHUDFullNotification());
  // A jump over eight thresholds in one update sends one event, not eight.
  EXPECT_EQ(Steps(funnels), std::vector<std::string>{"receive"});

  now = kStart + 10;
  // 85 + 5 lands exactly on 90: reaching the threshold is enough.
  manager->AddWishes(5);
  EXPECT_TRUE(manager->SaveData().m_chestExpiring);
  EXPECT_EQ(manager->SaveData().m_timeOfChestComplete, kStart + 10);
  EXPECT_TRUE(manager->ShowHUDFullNotification()) << "the update that starts the timer";
  EXPECT_TRUE(manager->IsWaitingForChestToExpire());

  // Lowered by hand to show that a later wish update on a full track raises it again.
  manager->SetShowHUDFullNotification(false);
  now = kStart + 500;
  // The count runs on past the last threshold, 90 + 30 = 120, without a cap.
  manager->AddWishes(30);
  EXPECT_EQ(manager->WishCount(), 120);
  EXPECT_EQ(manager->SaveData().m_timeOfChestComplete, kStart + 10) << "not restarted";
  EXPECT_TRUE(manager->ShowHUDFullNotification());
  // One for each change of the count: to 85, to 90 and to 120.
  EXPECT_EQ(std::count(events.begin(), events.end(), SystemEventType::DragonShrineWishValueChange), 3);

  // The day is measured from the moment the track was completed, not from the later wishes at
  // kStart + 500, and its last second already counts as expired.
  now = kStart + 10 + 86400;
  EXPECT_TRUE(manager->HasChestExpire());
  EXPECT_EQ(playerSaves, 0) << "wishes ride on the next save";
}

TEST_F(DragonShrineTest, NoRewardEventBeforeTheLoadAndTimesUpReadsTheTimersClock) {
  DragonShrineManager early(Services());
  early.Init();
  early.SetWishProgress(50);
  EXPECT_TRUE(funnels.empty()) << "the level seen before the load is 100";

  auto manager = Start();
  // Sets the timer so that 5 seconds are left on it, which the next lines let run out through the
  // same clock.
  manager->TimesUp();
  EXPECT_TRUE(manager->IsWaitingForChestToExpire());
  EXPECT_EQ(manager->TimeOfChestExpiring() - now, 5);
  now += 5;
  EXPECT_TRUE(manager->HasChestExpire());
  EXPECT_TRUE(events.empty()) << "without events";
}

TEST_F(DragonShrineTest, AChestHoldsTheUnlockedRewardsAndTheBonusOnlyWhenAllButTheLastAreUnlocked) {
  struct Case {
    std::int32_t wishes;
    std::vector<std::pair<std::string, std::int32_t>> rewards;
    bool bonus;
  };
  // The ninth reward is left out of the plain rewards: its name becomes the bonus's template and
  // its amount the number of bonus rolls.
  std::vector<std::pair<std::string, std::int32_t>> eight;
  for (int i = 0; i < 8; ++i) eight.emplace_back("T0_R" + std::to_string(i), i + 1);
  const Case cases[] = {
      {35, {{"T0_R0", 1}, {"T0_R1", 2}, {"T0_R2", 3}}, false},
      {80, eight, true},
      {200, eight, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wishes);
    // These recorders survive Start(), so each round empties them here or at its end.
    bought.clear();
    ranges.clear();
    auto manager = Start();
    manager->SetWishProgress(c.wishes);
    // Drops the "receive" event of the progress just set, leaving the purchase as the one event to
    // check.
    funnels.clear();
    ASSERT_TRUE(manager->RewardDragonShrineChest());
    ASSERT_EQ(bought.size(), 1u);
    const DragonShrineChestContents& chest = bought[0];
    EXPECT_EQ(chest.chestTemplate, "DragonShrine_Chest_1");
    EXPECT_EQ(prices, std::vector<std::int32_t>{120});
    EXPECT_EQ(chest.rewards, c.rewards);
    ASSERT_EQ(chest.bonus.has_value(), c.bonus);
    if (c.bonus) {
      EXPECT_EQ(chest.bonus->templateName, "T0_R8");
      // Nine rolls (the last reward's amount), the first by FirstPickWeight, each its MaxDrop here.
      std::vector<std::string> loot(4, "First");
      // With a fixed draw and the upper count each time, one roll gives 4 "First" and eight rolls
      // give 32 "Other", 36 names in all.
      loot.insert(loot.end(), 8 * 4, "Other");
      EXPECT_EQ(chest.bonus->loot, loot);
      const std::vector<std::pair<std::int32_t, std::int32_t>> nineRolls(9, {2, 4});
      EXPECT_EQ(ranges, nineRolls);
    }
    ASSERT_EQ(Steps(funnels), std::vector<std::string>{"purchase"});
    std::string purchased;
    // The funnel's text must be the chest's object names joined by commas without spaces, so
    // analytics and chest can't disagree.
    for (const std::string& name : chest.ObjectNames()) purchased += (purchased.empty() ? "" : ",") + name;
    EXPECT_EQ(funnels[0].at("purchased_rewards"), purchased);
    // A new track, counted, saved with the chest as one set.
    EXPECT_EQ(manager->WishCount(), 0);
    EXPECT_FALSE(manager->SaveData().m_chestExpiring);
    EXPECT_EQ(manager->SaveData().m_timeOfChestComplete, 0);
    EXPECT_EQ(manager->SaveData().m_numberOfChestsUnlocked, 1);
    EXPECT_EQ(manager->NumberUnlockedThisTier(), 1);
    EXPECT_EQ(manager->CurrentRewardList()->size(), 9u);
    EXPECT_EQ(chestSaves, 1);
    EXPECT_EQ(playerSaves, 0) << "no separate save of the player data before the chest's set";
    chestSaves = 0;
    prices.clear();
  }
}

TEST_F(DragonShrineTest, AChestThatCannotBeMadeOrPaidChangesNothing) {
  auto manager = Start();
  // With no threshold reached there is nothing to put in a chest, so the purchase is not even
  // tried and bought stays empty.
  manager->SetWishProgress(0);
  EXPECT_FALSE(manager->RewardDragonShrineChest()) << "nothing unlocked";
  EXPECT_TRUE(bought.empty());

  manager->SetWishProgress(45);
  // Here the chest can be made, but the purchase is refused. The track may be reset, counted,
  // saved and reported only after buyChest has said yes; otherwise the player would lose 45 wishes
  // for nothing.
  chestCanBeBought = false;
  funnels.clear();
  EXPECT_FALSE(manager->RewardDragonShrineChest());
  EXPECT_EQ(manager->WishCount(), 45);
  EXPECT_EQ(manager->SaveData().m_numberOfChestsUnlocked, 0);
  EXPECT_EQ(chestSaves, 0);
  EXPECT_TRUE(funnels.empty());
}

TEST_F(DragonShrineTest, ABonusRollPicksByWeightAndDrawsItsCountWithBothEndsIncluded) {
  auto manager = Start();
  struct Case {
    bool first;
    float draw;
    std::int32_t level;
    std::optional<std::string> picked;
  };
  // "First" stands before "Other" in the list with weight 0 for later picks, so a draw of 0.0 must
  // pass over it. A draw of 0.99 gives 4.95, still inside the weight of 5. Level 7 has no bonuses,
  // so nothing is picked.
  const Case cases[] = {{true, 0.0f, 1, "First"}, {true, 0.99f, 1, "First"}, {false, 0.0f, 1, "Other"},
                        {false, 0.5f, 2, "Level2"}, {true, 0.5f, 7, std::nullopt}};
  for (const Case& c : cases) {
    draw = c.draw;
    ranges.clear();
    const auto rolled = manager->GetRandomCompletionBonus(c.first, c.level);
    ASSERT_EQ(rolled.has_value(), c.picked.has_value());
    if (!rolled) continue;
    EXPECT_EQ(rolled->first, *c.picked);
    if (*c.picked != "Level2") EXPECT_EQ(ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 4}}));
  }
  // The preview names every bonus of the current tier's level, whatever its weights, and leaves
  // out "Level2".
  EXPECT_EQ(manager->GetCompletionBonusPreview(), (std::vector<std::string>{"First", "Other"}));
}

TEST_F(DragonShrineTest, AnUpgradeAfterOneChestMovesThePreviewInOnceTheDragonPowerIsThere) {
  auto manager = Start();
  // A fresh shrine has sold no chest yet, which alone keeps the upgrade closed.
  EXPECT_FALSE(manager->IsUpgradeAvailable());
  EXPECT_FALSE(manager->UpgradeDragonShrine());
  // 15 wishes unlock one reward, the least a chest can be made of.
  manager->SetWishProgress(15);
  ASSERT_TRUE(manager->RewardDragonShrineChest());
  // Copied before the upgrade, which moves this list into the current one and puts the next tier's
  // in its place.
  const EventRewardList preview = *manager->PreviewRewardList();
  EXPECT_TRUE(manager->IsUpgradeAvailable());
  EXPECT_EQ(manager->DragonPowerRequiredForNextLevel(), 100);
  // The requirement is inclusive: 99 falls short of tier 1's 100, and 100 meets it.
  dragonPower = 99;
  EXPECT_FALSE(manager->ReachedDragonPowerForNextLevel());
  dragonPower = 100;
  EXPECT_TRUE(manager->ReachedDragonPowerForNextLevel());
  // The purchase set the count back to 0, so new wishes are needed to see that an upgrade keeps
  // them. The recorders are cleared next, because the purchase and the wishes used them too.
  manager->SetWishProgress(25);
  playerSaves = 0;
  events.clear();

  ASSERT_TRUE(manager->UpgradeDragonShrine());
  EXPECT_EQ(manager->CurrentShrineTier(), 1);
  EXPECT_EQ(*manager->CurrentRewardList(), preview);
  EXPECT_EQ((*manager->PreviewRewardList())[0].first, "T2_R0");
  EXPECT_EQ(manager->WishCount(), 25) << "unlocked rewards stay unlocked";
  EXPECT_EQ(manager->NumberUnlockedThisTier(), 1);
  EXPECT_EQ(manager->CurrentDragonShrineChestID(), "DragonShrine_Chest_2");
  EXPECT_EQ(events, std::vector<SystemEventType>{SystemEventType::DragonShrineUpgraded});
  EXPECT_EQ(playerSaves, 1);
  EXPECT_FALSE(manager->IsUpgradeAvailable()) << "until another chest is bought";
}

TEST_F(DragonShrineTest, AtTheLastTierTheShrineStaysThereWithItsOwnRewards) {
  SaveData_DragonShrine stored;
  // Tiers count from 0, so 5 is the last of the six. The nine bought chests show that it is the
  // tier and not the chest count that closes the upgrade.
  stored.m_dragonShrineTier = 5;
  stored.m_numberOfChestsUnlocked = 9;
  auto manager = Start(stored.Export());
  EXPECT_TRUE(manager->IsMaxTier());
  EXPECT_FALSE(manager->IsUpgradeAvailable());
  // With no tier after it, the last one answers with its own values: its own 500 dragon power, its
  // own data for an index of 7, its own rewards as the preview.
  EXPECT_EQ(manager->DragonPowerRequiredForNextLevel(), 500);
  EXPECT_EQ(manager->GetRewardTierData(7), manager->GetRewardTierData(5));
  EXPECT_EQ((*manager->PreviewRewardList())[0].first, "T5_R0");
}

TEST_F(DragonShrineTest, ReplacingARewardTakesOnlyAnIndexWithinTheList) {
  auto manager = Start();
  const EventRewardList before = *manager->CurrentRewardList();
  // Index 9 is one past the end of nine rewards: the list stays as it was and nothing is saved.
  manager->ReplaceCurrentRewardAtIndex(9, "Egg");
  EXPECT_EQ(*manager->CurrentRewardList(), before);
  EXPECT_EQ(playerSaves, 0);
  manager->ReplaceCurrentRewardAtIndex(3, "Egg");
  // The new reward comes with amount 1, not with the 4 of the "T0_R3" it replaces.
  EXPECT_EQ((*manager->CurrentRewardList())[3], (std::pair<std::optional<std::string>, std::int32_t>{"Egg", 1}));
  EXPECT_EQ(playerSaves, 1);
}

TEST_F(DragonShrineTest, TheFunnelWritesTheRewardListWithItsBracketsEscapedInNames) {
  // Brackets, commas and backslashes in a name get a backslash, so they can't be taken for the
  // list's own separators. A reward without a name is written as empty text.
  EXPECT_EQ(DragonShrineManager::RewardListText({{"A", 1}, {"B[x],y\\z", 2}, {std::nullopt, 0}}),
            "[A, 1],[B\\[x\\]\\,y\\\\z, 2],[, 0]");
  auto manager = Start();
  manager->SetWishProgress(25);
  funnels.clear();
  // The 3 is the amount reported with this event; the total of 25 comes from the manager's own
  // count, which passes the thresholds 10 and 20 and so gives a reached tier of 2.
  manager->SendFunnelEvent("open", 3);
  ASSERT_EQ(funnels.size(), 1u);
  const auto& f = funnels[0];
  EXPECT_EQ(f.at("shrine_level"), "0");
  EXPECT_EQ(f.at("wishes_collected"), "3");
  EXPECT_EQ(f.at("total_wishes"), "25");
  EXPECT_EQ(f.at("reached_reward_tier"), "2");
  EXPECT_EQ(f.at("timer"), "0");
  EXPECT_EQ(f.at("purchased_rewards"), "");
  EXPECT_EQ(f.count("level"), 0u) << "outside a level";
  EXPECT_EQ(f.at("current_reward_list").substr(0, 18), "[T0_R0, 1],[T0_R1,");
}

TEST_F(DragonShrineTest, TheSixDecisionEggsReadTheirOwnSheets) {
  // Neither Init() nor OnLoad() has run, so the shrine counts as off.
  DragonShrineManager off(Services());
  EXPECT_TRUE(off.GetDragonShrineDecisionEggContent("Decision_Egg_1").empty()) << "off: no lookup";
  auto manager = Start();
  for (int k = 1; k <= 6; ++k) {
    const std::string egg = "Decision_Egg_" + std::to_string(k);
    EXPECT_TRUE(manager->CheckIfDecisionEgg(egg));
    const auto content = manager->GetDragonShrineDecisionEggContent(egg);
    ASSERT_EQ(content.size(), 1u);
    // The Type is the sheet's name handed through by the fixture's parser, so this proves that egg
    // k reads sheet k.
    EXPECT_EQ(content.begin()->second[0].Type, "_Data_EggDragonShrineDecision" + std::to_string(k));
  }
  EXPECT_FALSE(manager->CheckIfDecisionEgg("Decision_Egg_7"));
  EXPECT_TRUE(manager->GetDragonShrineDecisionEggContent("Chest_Red_1").empty());
}

TEST_F(DragonShrineTest, TheConfigurationStaysWithTheManagerWhenTheStoreLaterHasNone) {
  auto manager = Start();
  // The second Init() finds no store data and must leave the configuration of the first one in
  // place, price included.
  entry.reset();
  manager->Init();
  EXPECT_TRUE(manager->Configuration().has_value());
  EXPECT_EQ(manager->DragonShrineChestPrice(), 120);
}

}  // namespace

namespace {

TEST_F(DragonShrineTest, ASparkGivesTheIntegerPartOfItsStrengthTwiceWhenTappedAndOnceWhenItTapsItself) {
  struct Case {
    float strength;
    bool tapped;
    std::int32_t wishes;
  };
  // The strength is cut to an integer before it is doubled: 2.7 tapped gives 2 * 2 = 4, where
  // doubling first would give 5. Strengths below 1, negative ones included, give 0.
  const Case cases[] = {{3.0f, true, 6}, {3.0f, false, 3}, {2.7f, false, 2}, {2.7f, true, 4}, {0.5f, true, 0}, {-1.0f, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strength << (c.tapped ? " tapped" : " by itself"));
    EXPECT_EQ(DragonShrineManager::SparkWishes(c.strength, c.tapped), c.wishes);
  }

  auto manager = Start();
  manager->SetWishProgress(4);
  funnels.clear();
  DragonShrineSparkCollected spark{3.0f, true, "Wish_Spark1", "Wish_Spark", "77", "Loot_Box", "Loot Loot_Box"};
  EXPECT_EQ(manager->CollectSpark(spark), 6);
  EXPECT_EQ(manager->WishCount(), 10);
  // The count goes from 4 to 10 and unlocks the first reward, so other events may follow; the
  // progress event has to come first.
  ASSERT_EQ(Steps(funnels).front(), "progress");
  EXPECT_EQ(funnels.front().at("wishes_collected"), "6");
  spark.tapped = false;
  EXPECT_EQ(manager->CollectSpark(spark), 3);
  EXPECT_EQ(manager->WishCount(), 13);
}

TEST_F(DragonShrineTest, TheWishEventNamesTheSparkAndTheCountBeforeIt) {
  std::vector<std::map<std::string, std::string>> wishEvents;
  // The fixture sets neither a wish event nor a level, so both are added before the services move
  // into the manager.
  auto services = Services();
  services.wishEvent = [&wishEvents](const std::map<std::string, std::string>& fields) { wishEvents.push_back(fields); };
  services.currentLevelId = [] { return std::optional<std::string>("Camp"); };
  DragonShrineManager manager(std::move(services));
  manager.Init();
  manager.OnLoad(SaveData_DragonShrine().Export());
  manager.SetWishProgress(4);
  (void)manager.CollectSpark({3.0f, false, "Wish_Spark1", "Wish_Spark", "77", "Loot_Box", "Loot Loot_Box"});
  ASSERT_EQ(wishEvents.size(), 1u);
  // "amount" is the count before the spark, 4, and "score" what the spark gave, 3. A spark that
  // was not tapped is reported as "expire".
  const std::map<std::string, std::string> expected{{"collect", "expire"}, {"level", "Camp"},   {"item_id", "Wish_Spark1"},
                                                    {"item_fid", "Wish_Spark"}, {"item_iid", "77"}, {"item", "Loot_Box"},
                                                    {"amount", "4"},           {"score", "3"}};
  EXPECT_EQ(wishEvents.front(), expected);
}

// The promo's first spark is owed from the promo's queueing until it is collected: a start that ends
// before the promo's confirm, or before the spark has landed and been saved, finds it owed at the
// next camp load, which drops it again unless it already lies in the camp.
TEST_F(DragonShrineTest, ThePromosFirstSparkIsOwedUntilItIsCollectedAndDropsAgainAtACampLoadWithoutOne) {
  int drops = 0;
  int promos = 0;
  // Each call stands for a new start of the game: a new manager over a fresh record, while the
  // preferences live on in the fixture and carry the debt from one start to the next.
  const auto start = [&] {
    auto services = Services();
    services.dropFirstSpark = [&drops] { ++drops; };
    // The promo is counted but its confirm callback is not kept, so the test runs the confirm's
    // action itself.
    services.queuePromo = [&promos](std::function<void()>) { ++promos; };
    auto manager = std::make_unique<DragonShrineManager>(std::move(services));
    manager->Init();
    manager->OnLoad(SaveData_DragonShrine().Export());
    return manager;
  };
  // The last field marks the spark as the promo's own. The board's spark leaves it out, and
  // collecting that one must not settle the debt.
  const DragonShrineSparkCollected promoSpark{3.0f, true, "Wish_Spark1", "", "5", "", "Untracked", true};
  const DragonShrineSparkCollected boardSpark{3.0f, true, "Wish_Spark1", "", "6", "Chest_Red_1", "Loot Chest_Red_1"};

  auto first = start();
  // The argument tells whether the promo's spark already lies in the camp.
  first->OnCampLoaded(false);
  EXPECT_EQ(drops, 0) << "nothing is owed before the promo";
  first->ShowEventTeaserPopup();
  EXPECT_EQ(promos, 1);
  EXPECT_TRUE(first->FirstSparkOwed()) << "a start that ends with the promo up still owes the spark";
  EXPECT_TRUE(preferences[DragonShrineManager::DB_DRAGON_SHRINE_FIRST_SPARK_OWED]) << "kept in the preferences";
  first->RunFirstSparkAction();
  EXPECT_EQ(drops, 1) << "the confirm drops it";

  // The start ended before the spark was saved: the next one's camp drops it again, once per camp
  // load without it, and not while it lies there.
  auto next = start();
  next->OnCampLoaded(true);
  EXPECT_EQ(drops, 1);
  next->OnCampLoaded(false);
  EXPECT_EQ(drops, 2);
  (void)next->CollectSpark(boardSpark);
  EXPECT_TRUE(next->FirstSparkOwed()) << "a spark from a chest is not the promo's";
  EXPECT_EQ(next->CollectSpark(promoSpark), 6);
  EXPECT_FALSE(next->FirstSparkOwed());
  next->OnCampLoaded(false);
  EXPECT_EQ(drops, 2) << "collected: nothing more is owed";

  // While the shrine is off an owed spark waits.
  preferences[DragonShrineManager::DB_DRAGON_SHRINE_FIRST_SPARK_OWED] = true;
  // The switch goes off before the next start, which reads it; the debt is set but no spark is
  // dropped.
  entry->at("enabled") = false;
  start()->OnCampLoaded(false);
  EXPECT_EQ(drops, 2);
}

// What the log tells of a collected spark, of the rewards it unlocks and of the track it completes.
TEST_F(DragonShrineTest, TheLogNamesEachCollectedSparksSourceAndTheRewardsItUnlocks) {
  auto manager = Start();
  // Captures from here on, so messages of the start don't enter the counts.
  testing_support::LogCapture log;
  (void)manager->CollectSpark({3.0f, true, "Wish_Spark1", "", "5", "", "Untracked", true});
  (void)manager->CollectSpark({3.0f, false, "Wish_Spark1", "", "6", "Chest_Red_1", "Loot Chest_Red_1"});
  EXPECT_EQ(log.Count("Dragon Shrine: collected the promo's first spark, tapped: 6 wishes, 6 in all"), 1);
  EXPECT_EQ(log.Count("Dragon Shrine: collected a spark dropped by Chest_Red_1, by itself: 3 wishes, 9 in all"), 1);
  // At 9 wishes the first threshold of 10 is not reached, and no line about zero rewards may be
  // logged.
  EXPECT_EQ(log.Count("Dragon Shrine: 0 of 9 rewards unlocked"), 0);
  (void)manager->CollectSpark({3.0f, true, "Wish_Spark1", "", "7", "Nest_Crimson_1", "Loot Nest_Crimson_1"});
  // 9 + 6 = 15 passes the threshold of 10.
  EXPECT_EQ(log.Count("Dragon Shrine: 1 of 9 rewards unlocked at 15 wishes"), 1);
  // From 15 to 115 in one step: seven more rewards and the completed track are each told in a
  // single line.
  manager->AddWishes(100);
  EXPECT_EQ(log.Count("Dragon Shrine: 8 of 9 rewards unlocked at 115 wishes"), 1);
  EXPECT_EQ(log.Count("Dragon Shrine: the track is complete at 115 wishes; its chest waits 24 hours"), 1);
  ASSERT_TRUE(manager->RewardDragonShrineChest());
  // The unlocked count ends at 8, but the chest holds 9 of 9, because its bonus stands for the
  // ninth reward.
  EXPECT_EQ(log.Count("Dragon Shrine: bought the chest DragonShrine_Chest_1 with 9 of 9 rewards for 120 gems"), 1);
}

TEST_F(DragonShrineTest, ASparkCollectedWhileTheShrineIsOffIsReportedAndGivesNothing) {
  // Has to come before Start(), since the manager reads the switch while starting.
  entry->at("enabled") = false;
  auto manager = Start();
  EXPECT_EQ(manager->CollectSpark({3.0f, true, "Wish_Spark1", "", "1", "Box", "Loot Box"}), 0);
  EXPECT_EQ(manager->WishCount(), 0);
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_EQ(exceptions.front(), "Dragon shrine spark spawned while feature is not enabled");
}

TEST_F(DragonShrineTest, OnlyWishTablesAreBlockedAndOnlyWhileTheShrineIsLockedOrOff) {
  auto manager = Start();
  // A newly started shrine is still locked, so its wish tables are held back while other loot
  // tables pass.
  EXPECT_TRUE(manager->BlockSpawningSparks("Loot_Wishes_Small"));
  EXPECT_FALSE(manager->BlockSpawningSparks("Loot_Chest_Red_1"));
  manager->SetUnlocked(true);
  EXPECT_FALSE(manager->BlockSpawningSparks("Loot_Wishes_Small"));

  entry->at("enabled") = false;
  auto off = Start();
  // Unlocking doesn't help while the feature is off: both conditions must hold before wish tables
  // may spawn. The name without a size ending counts as a wish table too.
  off->SetUnlocked(true);
  EXPECT_TRUE(off->BlockSpawningSparks("Loot_Wishes"));
  EXPECT_FALSE(off->BlockSpawningSparks("Loot_Stones"));
}

}  // namespace
